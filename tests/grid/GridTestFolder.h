// The scratch program folder of the grid tests: the settings folder, the
// main settings file (the application profile) and the resource tables are
// in place before any test runs.
#pragma once

#include <string>

const std::string& GridTestFolder();
void WriteGridTestFile(const std::string& path, const std::string& bytes);
std::string ReadGridTestFile(const std::string& path);
// Rebuilds the report field dictionary from a fresh state (no overrides
// written back).
void ResetReportFieldDictionary();
