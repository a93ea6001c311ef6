#include "IniEntries.h"

#include <SysPath.h>

#include <WriteReadStandardConfig.h>
#include <kxplat/Text.h>

#include <vector>

namespace {

// Calls match(section, key, value) for each key with a value, in file order,
// until it returns true; false when none did.
template <class Match>
bool WalkIniEntries(const std::string& path, const std::vector<std::string>& sections, std::string* outKey,
                    Match match)
{
    for (const std::string& section : sections) {
        std::vector<std::string> keys;
        ReadProfileSectionNames(section.c_str(), keys, path.c_str());
        for (const std::string& key : keys) {
            if (outKey)
                *outKey = key;
            std::string value;
            if (ReadProfileStringTo(section.c_str(), key.c_str(), value, path.c_str()) && match(section, key, value))
                return true;
        }
    }
    return false;
}

std::string FindEntryIn(const std::string& path, const std::vector<std::string>& sections, int n,
                        std::string* outKey, std::string* outSection, const std::string* name)
{
    int counter = 0;
    std::string found;
    WalkIniEntries(path, sections, outKey, [&](const std::string& section, const std::string& key, std::string& value) {
        const bool matched = name ? kx::EqualsNoCase(*name, key) : counter == n;
        if (!matched) {
            ++counter;
            return false;
        }
        if (outSection)
            *outSection = section;
        found = std::move(value);
        return true;
    });
    return found;
}

}  // namespace

std::string PromptSettingsFile() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

std::string FindIniEntry(std::string file, int n, std::string* outKey, std::string* outSection,
                         const std::string* name)
{
    const std::string path = GetSysPath(SysPathSetting) + file;
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, path.c_str());
    return FindEntryIn(path, sections, n, outKey, outSection, name);
}

std::string FindIniSectionEntry(std::string file, int n, std::string* outKey, std::string section,
                                const std::string* name)
{
    return FindEntryIn(GetSysPath(SysPathSetting) + file, {section}, n, outKey, nullptr, name);
}
