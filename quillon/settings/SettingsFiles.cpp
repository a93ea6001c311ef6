/*
 * Reads and writes INI settings, either in files the caller names or in the main settings file.
 * The string and key calls accept two files: ResolveSettingsFiles settles which come first, then
 * each call handles the first file and calls itself for the second. The main file's path is one
 * global, so it must be set before calls that rely on it. The last group of functions goes through
 * the application profile instead, with section and key names loaded from string resources.
 */
#include "SettingsFiles.h"

#include "ApplicationProfile.h"
#include "SysPath.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <string_view>

namespace {

std::string g_mainSettingsFile;

// The first step of every two-file call: an empty first name takes the
// second's place, and the main settings file stands in for none. False when
// there is still no file to use.
bool ResolveSettingsFiles(std::string& first, std::string& second)
{
    // The swap leaves the second name empty, so the one file given is not visited twice.
    if (first.empty() && !second.empty())
        first.swap(second);
    if (first.empty())
        first = g_mainSettingsFile;
    return !first.empty();
}

bool SettingsFileExists(const std::string& path) { return kx::PathExists(path); }

// Walks a NUL-separated list of names, never past `size` bytes.
void AppendNameList(const char* list, size_t size, std::vector<std::string>& out)
{
    size_t consumed = 0;
    // The list has the form "a\0bc\0\0": the position goes from 0 to 2 to 5 and an empty name ends
    // the walk. Each name must end in a NUL inside the buffer, as the string_view looks for it.
    while (consumed + 1 < size) {
        const std::string_view name(list + consumed);
        if (name.empty())
            break;
        out.emplace_back(name);
        consumed += name.size() + 1;
    }
}

// The lines of the section as they stand in the file, for a section the
// profile functions do not list (lines without a key name).
void AppendRawSectionLines(const char* section, const std::string& file, std::vector<std::string>& out)
{
    std::string bytes;
    if (!section || !kx::ReadWholeFile(file, bytes))
        return;
    const std::string header = std::string("[") + section + "]";
    bool inSection = false;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Dropping the carriage return lets the header match in files with Windows line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (!inSection) {
            // The whole line must equal the header, apart from case; text after the closing
            // bracket prevents a match.
            inSection = kx::EqualsNoCase(line, header);
            continue;
        }
        // The next header ends the section. Blank lines before it are kept as empty entries.
        if (!line.empty() && line.front() == '[')
            break;
        out.push_back(std::move(line));
    }
}

// The path is looked up on each call, so the single profile object follows a later
// SetMainSettingsFile.
class MainSettingsProfile : public ApplicationProfile {
public:
    int GetProfileInt(const char* section, const char* key, int defaultValue) override
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, g_mainSettingsFile.c_str()));
    }
    std::string GetProfileString(const char* section, const char* key, const char* defaultValue) override
    {
        return ReadProfileStringGrow(section, key, defaultValue, g_mainSettingsFile.c_str());
    }
    bool WriteProfileString(const char* section, const char* key, const char* value) override
    {
        return !g_mainSettingsFile.empty() &&
               WritePrivateProfileString(section, key, value, g_mainSettingsFile.c_str());
    }
};

std::string LoadResourceString(UINT id)
{
    // A string that fails to load becomes empty, which the callers below treat as a missing
    // section or key.
    std::string text;
    return KxLoadString(id, text) ? text : std::string();
}

}  // namespace

void SetMainSettingsFile(const std::string& path) { g_mainSettingsFile = path; }

const std::string& GetMainSettingsFile() { return g_mainSettingsFile; }

ApplicationProfile& GetMainSettingsProfile()
{
    static MainSettingsProfile profile;
    return profile;
}

// The file name is appended directly, so the settings path has to end with a separator.
void InitMainSettingsFile() { SetMainSettingsFile(GetSysPath(SysPathSetting) + "JovixStar.ini"); }

int ReadIniString(const char* section, const char* key, std::string& value, std::string first, std::string second)
{
    if (!ResolveSettingsFiles(first, second))
        return 0;
    // The recursive call passes the second file as the first and no other, so it goes one level
    // deep.
    const auto fromSecond = [&] { return second.empty() ? 0 : ReadIniString(section, key, value, second); };
    if (!SettingsFileExists(first))
        return fromSecond();
    // A 128-byte buffer offered as 127: at most 126 bytes of a value.
    char buffer[128] = {};
    GetPrivateProfileString(section, key, "", buffer, sizeof(buffer) - 1, first.c_str());
    // A missing key and an empty value look the same here, and both fall through to the second
    // file. If neither file has a value, the caller's string stays unchanged.
    if (buffer[0] == '\0')
        return fromSecond();
    value = buffer;
    // The second file overrides the first: "1" in the first and "2" in the second leave "2".
    // Without a value in the second, the first one's stays.
    fromSecond();
    return 1;
}

int ReadIniKeys(const char* section, std::vector<std::string>& out, std::string first, std::string second)
{
    if (!ResolveSettingsFiles(first, second))
        return 0;
    const auto fromSecond = [&] { return second.empty() ? 0 : ReadIniKeys(section, out, second); };
    if (!SettingsFileExists(first))
        return fromSecond();
    const LONGLONG size = kx::GetFileLength(first);
    if (size <= 0) {
        fromSecond();
        return 0;
    }
    // The extra zero byte is never offered to the profile call, so a scan of the list always meets
    // a NUL.
    std::string list(static_cast<size_t>(size) + 1, '\0');
    const DWORD offered = static_cast<DWORD>(size);
    // A section with a null key asks for its key names; a null section asks for the section names
    // of the file.
    if (section)
        GetPrivateProfileString(section, nullptr, "", list.data(), offered, first.c_str());
    else
        GetPrivateProfileSectionNames(list.data(), offered, first.c_str());
    // Two leading NULs mean that the profile call listed nothing, so the section's lines are taken
    // raw from the file.
    if (size <= 2 || list[0] != '\0' || list[1] != '\0')
        AppendNameList(list.data(), offered, out);
    else
        AppendRawSectionLines(section, first, out);
    // Names from the second file follow those of the first, and duplicates are kept.
    fromSecond();
    return 1;
}

int WriteIniString(const char* section, const char* key, const char* value, std::string first, std::string second)
{
    if (!ResolveSettingsFiles(first, second))
        return 0;
    // The profile call would create a missing file, so only files that already exist are written.
    if (!SettingsFileExists(first))
        return second.empty() ? 0 : WriteIniString(section, key, value, second);
    WritePrivateProfileString(section, key, value, first.c_str());
    if (!second.empty())
        WriteIniString(section, key, value, second);
    return 1;
}

int ReadIniIntList(const char* section, const char* key, std::vector<int>& out)
{
    std::string text;
    if (!ReadIniString(section, key, text))
        return 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        // Empty parts are skipped, so "1;2;;3" appends 1, 2 and 3 to whatever the list held. Text
        // that is not a number is added as 0.
        if (end > start)
            out.push_back(std::atoi(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return 1;
}

int ReadIniInt(const char* section, const char* key, int* value, const char* file)
{
    // A null file name selects the main settings file. A missing file returns 0 and leaves the
    // value alone, while a missing key returns 1 and stores 0.
    const std::string path = file ? std::string(file) : g_mainSettingsFile;
    if (path.empty() || !SettingsFileExists(path))
        return 0;
    *value = static_cast<int>(GetPrivateProfileInt(section, key, 0, path.c_str()));
    return 1;
}

std::string CopyStringOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

std::string GetAppProfileString(UINT sectionId, const char* key, const char* defaultValue)
{
    ApplicationProfile* profile = GetApplicationProfile();
    const std::string section = LoadResourceString(sectionId);
    // Without a profile or section name the result is empty, not the default; the default serves
    // only once the profile is asked.
    if (!profile || section.empty())
        return {};
    return profile->GetProfileString(section.c_str(), key, defaultValue);
}

std::string GetAppProfileStringById(UINT sectionId, UINT keyId, const char* defaultValue)
{
    const std::string key = LoadResourceString(keyId);
    return key.empty() ? std::string() : GetAppProfileString(sectionId, key.c_str(), defaultValue);
}

int GetAppProfileIntById(UINT sectionId, UINT keyId, int defaultValue)
{
    ApplicationProfile* profile = GetApplicationProfile();
    const std::string section = LoadResourceString(sectionId);
    const std::string key = LoadResourceString(keyId);
    // An unresolved name likewise gives 0 rather than the default value.
    if (!profile || section.empty() || key.empty())
        return 0;
    return profile->GetProfileInt(section.c_str(), key.c_str(), defaultValue);
}

int WriteAppProfileIntById(UINT sectionId, UINT keyId, int value)
{
    ApplicationProfile* profile = GetApplicationProfile();
    const std::string section = LoadResourceString(sectionId);
    const std::string key = LoadResourceString(keyId);
    if (!profile || section.empty() || key.empty())
        return 0;
    // The number is stored as decimal text, the form that GetProfileInt reads back.
    return profile->WriteProfileString(section.c_str(), key.c_str(), std::to_string(value).c_str()) ? 1 : 0;
}

int WriteAppProfileStringById(UINT sectionId, const char* key, const char* value)
{
    ApplicationProfile* profile = GetApplicationProfile();
    const std::string section = LoadResourceString(sectionId);
    if (!profile || section.empty())
        return 0;
    return profile->WriteProfileString(section.c_str(), key, value) ? 1 : 0;
}
