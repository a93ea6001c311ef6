#include "ApplicationProfile.h"

#include "LetterCodec.h"

#include <atomic>

namespace {
std::atomic<ApplicationProfile*> g_profile{nullptr};
}

void SetApplicationProfile(ApplicationProfile* profile)
{
    g_profile = profile;
}

ApplicationProfile* GetApplicationProfile()
{
    return g_profile;
}

bool ApplicationProfile::GetProfileBinary(const char* section, const char* key, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string letters = GetProfileString(section, key, "");
    if (letters.empty())
        return false;
    bytes.resize(letters.size() / 2 + 1);
    bytes.resize(DecodeLetterText(letters, bytes.data()));
    return true;
}

bool ApplicationProfile::WriteProfileBinary(const char* section, const char* key, const void* bytes, size_t length)
{
    return WriteProfileString(section, key, EncodeUnsignedLetterText(bytes, length).c_str());
}
