// Token recognition in formula text: blanks and comments, unary minus, word
// operators, numbers, words and name normalization.
#pragma once

#include <cstdint>
#include <string>

// Skips spaces, line ends, tabs and complete comments ("/* */", "{ }" with
// either closer, "// to the line end"); an unclosed block comment records
// error -1033. Then skips ASCII and full-width blanks.
void SkipBlanks(const std::string& text, int32_t& pos);

// Width of a unary minus at pos (1 or 2), 0 when the minus is binary.
int IsUnaryMinus(const std::string& text, int32_t pos);

// An or-operator ("||", "or", "或") or and-operator ("&&", "and", "并且") at
// pos: pos moves past it when found.
bool MatchOrKeyword(const std::string& text, int32_t& pos);
bool MatchAndKeyword(const std::string& text, int32_t& pos);
bool IsOperatorWord(const std::string& normalizedWord);

bool StartsNumber(const std::string& text, int32_t pos);
// The run of ASCII and full-width digits and points at pos, as written.
std::string ReadNumberRun(const std::string& text, int32_t& pos);
bool StartsWord(const std::string& text, int32_t pos);
std::string ReadWord(const std::string& text, int32_t& pos);

// "．" and "。" to ".", full-width digits to ASCII; other characters stay.
std::string NormalizeDigits(const std::string& character);
std::string HalfWidthDigits(const std::string& text);
// Upper-cased with full-width letters, digits and full stops folded to ASCII.
std::string NormalizeName(const std::string& text);
std::string NormalizeTrimmedName(const std::string& text);

// The leading characters of text up to limit bytes (the last one taken may
// pass it); limit becomes the bytes taken, rest the characters left.
std::string CutTextByLength(const std::string& text, int32_t& limit, std::string* rest = nullptr);
// The pieces between runs of delimiters, each followed by separator.
std::string JoinTokens(const std::string& text, const std::string& delimiters, const char* separator = nullptr);
