// Reading and writing named INI files, parsing INI text held in memory, the
// help texts of the question-mark tips, and list helpers of the settings.
#pragma once

#include <climits>
#include <string>
#include <vector>

// The integer reads pass this as their default: getting it back means missing.
constexpr int kMissingProfileInt = INT_MIN;

// Key names of the section (section names when section is null), file order.
// False for a null file name or a missing or empty file.
bool ReadProfileSectionNames(const char* section, std::vector<std::string>& names, const char* file);
// False (and 0) when the file or the key is missing.
bool ReadProfileInt(const char* section, const char* key, int& value, const char* file);
int GetProfileIntFrom(const char* section, const char* key, int defaultValue, const char* file);
// Any length: the buffer doubles while the value fills it.
std::string ReadProfileStringGrow(const char* section, const char* key, const char* defaultValue, const char* file);
// False for a null file name or a missing file; otherwise whether the value is not empty.
bool ReadProfileStringTo(const char* section, const char* key, std::string& value, const char* file);
std::string ReadProfilePath(const char* section, const char* key, const char* defaultValue, const char* file);
// The values of every key of the section, file order; false without file.
bool ReadSectionValues(const char* section, std::vector<std::string>& values, const char* file);
// A null key deletes the section, a null text the key; false for a null file name.
bool WriteProfileStringTo(const char* section, const char* key, const char* text, const char* file);
bool WriteProfileIntTo(const char* section, const char* key, int value, const char* file);

// Whether some text, read as a hexadecimal number, equals the value taken as
// a signed 16-bit number.
bool HasHexValue(const std::vector<std::string>& texts, int value);

// Walks INI text: without a section, collects the section names into names;
// with one, collects that section's key names into names and takes the value
// of key (case-sensitive) into value. True when names were collected, else
// when a value was found. Either output may be null.
bool ParseIniText(const char* section, const char* key, std::string* value, std::vector<std::string>* names,
                  const char* text, size_t length);

// The help text of an id in a help file; an id not found is appended to the
// file to be filled in later. "这是什么?" when there is none.
std::string GetHelpTipText(const std::string& file, const std::string& id);
