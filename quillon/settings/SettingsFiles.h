// The settings-file readers every part of the program reads its .ini, .cfg
// and .def files with. Each call names a first and an optional second file:
// an empty first name means the second file, or else the main settings file
// Setting\JovixStar.ini; the second file is both the fallback (first file
// missing or without the value) and the overlay (its value wins). No reader
// creates a file.
#pragma once

#include <kxplat/Types.h>

#include <string>
#include <vector>

// The main settings file: the program folder + "Setting\JovixStar.ini". The
// program sets it once at start-up, before any settings are read; empty
// until then, and every reader then returns 0.
void SetMainSettingsFile(const std::string& path);
const std::string& GetMainSettingsFile();
// Sets the main settings file to its place in the program folder.
void InitMainSettingsFile();
class ApplicationProfile;
// The application profile over the main settings file, which the program
// installs with SetApplicationProfile at start-up.
ApplicationProfile& GetMainSettingsProfile();

// 1 with the value (at most 126 bytes) when found; 0 leaves it untouched.
int ReadIniString(const char* section, const char* key, std::string& value, std::string first = {},
                  std::string second = {});
// Appends the key names of the section (the section names when it is null)
// of the first file, then those of the second, duplicates kept. A section the
// profile functions cannot list gives its raw lines. 0 when the first file is
// missing without a second, or empty.
int ReadIniKeys(const char* section, std::vector<std::string>& out, std::string first = {},
                std::string second = {});
// 1 when written to the first file (and to the second when it exists too),
// else the result for the second file; 0 when neither exists.
int WriteIniString(const char* section, const char* key, const char* value, std::string first = {},
                   std::string second = {});
// The main settings file's value split at ";" into numbers (text without
// leading digits counts 0, empty pieces are skipped), appended to out.
int ReadIniIntList(const char* section, const char* key, std::vector<int>& out);
// A null file means the main settings file. 0 when the file is missing (the
// value untouched); otherwise 1 and the value, 0 for a missing key.
int ReadIniInt(const char* section, const char* key, int* value, const char* file = nullptr);
std::string CopyStringOrEmpty(const char* text);

// The application profile (the main settings file) with section and key
// names from the string table. Strings read empty and numbers 0 when there
// is no application profile or a name is not in the string table.
std::string GetAppProfileString(UINT sectionId, const char* key, const char* defaultValue);
std::string GetAppProfileStringById(UINT sectionId, UINT keyId, const char* defaultValue);
int GetAppProfileIntById(UINT sectionId, UINT keyId, int defaultValue);
int WriteAppProfileIntById(UINT sectionId, UINT keyId, int value);
int WriteAppProfileStringById(UINT sectionId, const char* key, const char* value);

// String-table ids of the profile names.
enum ProfileNameId : UINT {
    kIdsSystemSection = 30759,  // "system"
    kIdsFontAddSize = 30760,    // "Font_Add_Size"
    kIdsDefBigCode = 30761,     // "DefBigCode"
};
