// Entries of the settings folder's files by number or name.
#pragma once

#include <string>

// Walks the keys of every section of the settings-folder file in file order,
// passing keys with an empty value: entry n (counted from 0), or the key
// named name (any case). The value, or empty; out key holds the last key
// read, out section (when given) the section of the match.
std::string FindIniEntry(std::string file, int n, std::string* outKey, std::string* outSection,
                         const std::string* name);
// The prompt settings, Setting\JovixStar.ini.
std::string PromptSettingsFile();

// The same within one section.
std::string FindIniSectionEntry(std::string file, int n, std::string* outKey, std::string section,
                                const std::string* name);
