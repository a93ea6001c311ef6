// Formula passwords are kept as Argon2id hashes. Every hashed form starts
// with a control byte no one can type, so a legacy plain password read from
// an older archive is told apart and still accepted.
#pragma once

#include <string>

// A fresh salt each call: two hashes of one password differ.
std::string HashFormulaPassword(const std::string& password);
// True when stored is a hash of password (current or older form), or a legacy
// plain text equal to it. A damaged or unknown hashed form refuses everything.
bool VerifyFormulaPassword(const std::string& stored, const std::string& password);
bool IsHashedFormulaPassword(const std::string& stored);
// True when stored is a plain text, an older hashed form or a hash under other
// limits than today's: once its password is known it should be hashed again.
bool FormulaPasswordNeedsRehash(const std::string& stored);
