// The private-profile reader over a damaged settings file: every list form,
// every section's lines and keys, with buffers small and large, and the
// records the settings keep as letters.
#include "FuzzTarget.h"

#include <IniProfile.h>

#include <kxplat/Profile.h>

#include <string>
#include <vector>

namespace {

// The strings of a double-NUL list.
std::vector<std::string> ListItems(const std::vector<char>& list)
{
    std::vector<std::string> items;
    for (const char* item = list.data(); *item; item += items.back().size() + 1)
        items.emplace_back(item);
    return items;
}

std::vector<char> SectionNames(DWORD size, const char* file)
{
    std::vector<char> list(size + 2, 0);
    GetPrivateProfileSectionNames(list.data(), size, file);
    return list;
}

std::vector<char> KeyNames(const char* section, DWORD size, const char* file)
{
    std::vector<char> list(size + 2, 0);
    GetPrivateProfileString(section, nullptr, "", list.data(), size, file);
    return list;
}

} // namespace

KX_FUZZ_TARGET(ProfileReader)
{
    const std::string file = kxfuzz::WriteInputFile("Setting\\fuzz.ini", data, size);
    const char* path = file.c_str();
    SectionNames(3, path);
    for (const std::string& section : ListItems(SectionNames(4096, path))) {
        std::vector<char> lines(64);
        GetPrivateProfileSection(section.c_str(), lines.data(), static_cast<DWORD>(lines.size()), path);
        KeyNames(section.c_str(), 7, path);
        for (const std::string& key : ListItems(KeyNames(section.c_str(), 4096, path))) {
            char small[5];
            GetPrivateProfileString(section.c_str(), key.c_str(), "default", small, sizeof small, path);
            GetPrivateProfileInt(section.c_str(), key.c_str(), 0, path);
            uint8_t record[16];
            ReadProfileStruct(section.c_str(), key.c_str(), record, sizeof record, path);
        }
    }
    return 0;
}
