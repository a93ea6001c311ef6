// Formula passwords are kept as salted hashes. The stored form starts with a
// control character no one can type, so a legacy plain password read from an
// older archive is told apart and still accepted.
#pragma once

#include <string>

std::string HashFormulaPassword(const std::string& password);
// True when stored is the hash of password, or a legacy plain text equal to it.
bool VerifyFormulaPassword(const std::string& stored, const std::string& password);
bool IsHashedFormulaPassword(const std::string& stored);
