// Character classes of formula text. Formula text is GBK and users type many
// operators in their full-width forms, so every token test accepts both.
#pragma once

#include <kxplat/Text.h>

#include <cstdint>
#include <string>
#include <vector>

// The byte at i, or 0 past the end (the source ends in NULs anyway).
inline uint8_t ByteAt(const std::string& text, int32_t i)
{
    return i >= 0 && size_t(i) < text.size() ? uint8_t(text[size_t(i)]) : 0;
}

enum class Token {
    Plus, Minus, Times, Divide, Not, OpenBracket, CloseBracket, Bar, Semicolon, Comma,
    Colon, Greater, Less, Equals, Point, Dollar, Hash, Blank, DoubleQuote, SingleQuote,
};

// 1 for the ASCII character at pos, 2 for a full-width form, 0 otherwise. A
// full-width match moves pos to the character's second byte, except for Point
// and Blank, which leave it.
int TestToken(Token token, const std::string& text, int32_t& pos);
// The same without moving.
int PeekToken(Token token, const std::string& text, int32_t pos);

bool IsFullWidthDigit(const std::string& text, int32_t pos);        // includes the full stops
bool IsFullWidthPunctuation(const std::string& text, int32_t pos);
bool IsFullWidthBlank(const std::string& text, int32_t pos);

// 1 for '.', 2 for a full-width digit or full stop, 0 otherwise.
int IsNumberPoint(const std::string& text, int32_t pos);
// 1 for a double-byte character that may stand in a name, else 0.
int IsIdentifierDbcs(const std::string& text, int32_t pos);
// 0 single byte; for the double-byte character starting one byte before pos:
// 2 when punctuation or blank (pos moves back with stepBack), else 1.
int ClassifyDbcsChar(const std::string& text, int32_t& pos, bool stepBack);

bool IsPeriodKeyword(const std::string& text);

// Trailing zeros and a trailing point removed; a lone leading zero of a
// two-character text dropped.
std::string TrimNumberText(const std::string& text);
int SplitText(const std::string& text, const std::string& separators, std::vector<std::string>& out);
