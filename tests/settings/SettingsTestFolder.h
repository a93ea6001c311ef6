// The scratch program folder of the settings tests: the main settings file,
// the registry file and the resource table point into it before any test runs.
#pragma once

#include <string>

// Windows form with a trailing backslash.
const std::string& SettingsTestFolder();
// A fresh empty subfolder (Windows form, trailing "\").
std::string MakeSettingsTestFolder(const std::string& name);
void WriteTestFile(const std::string& path, const std::string& bytes);
std::string ReadTestFile(const std::string& path);
