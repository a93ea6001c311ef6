// GBK text: conversions, double-byte-aware searching, truncation, comparison
// and formatting. All text in the program is GBK (code page 936); these helpers
// never take a trail byte for an ASCII character.
#pragma once

#include <kxplat/Types.h>

#include <cstdarg>
#include <string>
#include <string_view>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

namespace kx {

// A GBK lead byte (0x81-0xFE) starts a two-byte character.
constexpr bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
constexpr bool IsLeadByte(char c) { return IsLeadByte(static_cast<unsigned char>(c)); }

// Length of the character starting at s[i]: 2 for a lead byte followed by
// another byte, else 1 (a lead byte at the very end counts as one byte).
inline size_t CharLength(std::string_view s, size_t i) {
    return (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
}

// Conversions. Input that the source encoding cannot decode becomes U+FFFD
// (to UTF-8/16) or '?' (to GBK); characters GBK cannot hold become '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);

// Lossless forms for file names: GB18030 holds every Unicode character and
// writes every GBK character as GBK does, so a file name read from the disk
// goes back to the same file. Invalid input bytes are kept as U+FFFD / '?'.
std::string Gb18030ToUtf8(std::string_view gb);
std::string Utf8ToGb18030(std::string_view utf8);

// The longest prefix length <= maxBytes that does not end inside a character.
size_t TruncatedLength(std::string_view s, size_t maxBytes);
inline std::string Truncate(std::string_view s, size_t maxBytes) {
    return std::string(s.substr(0, TruncatedLength(s, maxBytes)));
}
// Copies src into dst[dstSize] with a terminating NUL, cut on a character
// boundary; returns the bytes copied (without the NUL). dstSize 0 writes nothing.
size_t CopyTruncated(char* dst, size_t dstSize, std::string_view src);

// Searches that step over double-byte characters: a trail byte never matches.
// They return std::string_view::npos when nothing is found.
size_t FindChar(std::string_view s, char c, size_t from = 0);
size_t ReverseFindChar(std::string_view s, char c);
// Either separator, '\\' or '/'.
size_t FindSeparator(std::string_view s, size_t from = 0);
size_t ReverseFindSeparator(std::string_view s);

// ASCII case-insensitive comparison; double-byte characters compare as bytes
// (their trail bytes are never case-folded). <0, 0, >0 as strcmp.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
// ASCII letters changed, double-byte characters kept as they are.
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);

// printf into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace kx

// The original platform's test.
inline BOOL IsDBCSLeadByte(BYTE c) { return kx::IsLeadByte(c) ? TRUE : FALSE; }

#pragma GCC visibility pop
