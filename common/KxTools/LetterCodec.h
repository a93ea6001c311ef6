// Binary values stored as text with two letters per byte: first the letter
// of the low part, then of the high part. The signed form (records, saved
// passwords) takes each byte as -128..127, so bytes 0x80..0xFF give
// characters below 'A'; the unsigned form stays within 'A'..'P'. One
// decoder reads both forms back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string EncodeLetterText(const void* data, size_t length);
std::string EncodeUnsignedLetterText(const void* data, size_t length);
// The settings profile's name for the signed form.
inline std::string EncodeProfileText(const void* data, size_t length)
{
    return EncodeLetterText(data, length);
}
// Four 0xFE bytes in front of the data, then the signed form.
std::string EncodeMarkedText(const void* data, size_t length);

// Decodes pairs while 2i < textLength, stopping at a NUL first letter or at
// capacity bytes, then stores a NUL after them: out holds capacity + 1 bytes.
// Returns the number of bytes decoded.
size_t DecodeProfileText(const char* text, size_t textLength, uint8_t* out, size_t capacity);
// Decodes every pair of the text; out holds text.size() / 2 + 1 bytes.
size_t DecodeLetterText(std::string_view text, uint8_t* out);


// Saved passwords: a random non-zero byte in front, each byte XORed with the
// one before it, then the signed letter form. A password is scrambled twice
// (4n + 6 letters for n bytes). This hides the text from a glance; it is no
// encryption.
std::string ScrambleText(std::string_view text);
std::string UnscrambleText(std::string_view letters);
std::string ScramblePassword(std::string_view password);
std::string UnscramblePassword(std::string_view stored);
