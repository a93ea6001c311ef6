// What a security's user-line file ("SaveDrawInfo\<code>.dawline") holds, as
// the tests check it from outside the program.
#pragma once

#include <string>

namespace kxtest {

std::string LineFilePath(const std::string& code);
// The count of lines the file holds; -1 without a file.
int LinesOnFile(const std::string& code);

}  // namespace kxtest
