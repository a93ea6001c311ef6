// The scratch program folder of the KxTools tests.
#pragma once

#include <string>

// Windows form with a trailing backslash; the program folder of the tests.
const std::string& TestProgramFolder();
// A fresh empty subfolder of the scratch folder (Windows form, trailing "\").
std::string MakeTestFolder(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
