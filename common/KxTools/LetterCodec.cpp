/*
 * Turns bytes into pairs of letters and back, and builds the saved-password form on top. Both
 * encoders share one template and differ in whether a byte is read as signed; the decoder works
 * modulo 256, so it needs no flag for the form. Scrambling puts a random byte in front, chains the
 * bytes by XOR and encodes them; unscrambling undoes these steps in reverse order.
 */
#include "LetterCodec.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

// Remainder and quotient truncate toward zero, so negative bytes give
// letters at or below 'A'.
void AppendLetters(std::string& text, int value)
{
    text += static_cast<char>('A' + value % 16);
    text += static_cast<char>('A' + value / 16);
}

template <class ByteValue>
std::string Encode(const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i)
        AppendLetters(text, static_cast<ByteValue>(bytes[i]));
    return text;
}

}  // namespace

std::string EncodeLetterText(const void* data, size_t length)
{
    return Encode<int8_t>(data, length);
}

std::string EncodeUnsignedLetterText(const void* data, size_t length)
{
    return Encode<uint8_t>(data, length);
}

std::string EncodeMarkedText(const void* data, size_t length)
{
    std::string marked(4, '\xFE');
    marked.append(static_cast<const char*>(data), length);
    return EncodeLetterText(marked.data(), marked.size());
}

size_t DecodeProfileText(const char* text, size_t textLength, uint8_t* out, size_t capacity)
{
    size_t i = 0;
    for (; 2 * i < textLength && i < capacity; ++i) {
        const auto low = static_cast<uint8_t>(text[2 * i]);
        if (low == 0)
            break;
        const auto high = 2 * i + 1 < textLength ? static_cast<uint8_t>(text[2 * i + 1]) : 0;
        // 81 is 'A' + 16 * 'A' = 1105 modulo 256, so both letter bases drop out. Signed 0x80 is
        // stored as "A9": 65 + 16 * 57 - 81 = 896, which is 0x80 in the low byte.
        out[i] = static_cast<uint8_t>(low + 16 * high - 81);
    }
    out[i] = 0;
    return i;
}

size_t DecodeLetterText(std::string_view text, uint8_t* out)
{
    // The capacity leaves out an odd last letter, which DecodeProfileText would otherwise decode
    // with a high part of 0.
    return DecodeProfileText(text.data(), text.size(), out, text.size() / 2);
}

std::string ScrambleText(std::string_view text)
{
    thread_local std::mt19937 random{std::random_device{}()};
    std::string bytes(1, '\0');
    // A zero here would leave the first text byte unchanged by the XOR.
    while (bytes[0] == '\0')
        bytes[0] = static_cast<char>(random() % 256);
    bytes.append(text);
    // Runs from the end so that the byte before is still plain; UnscrambleText runs forward, where
    // the byte before is already restored.
    for (size_t i = bytes.size() - 1; i >= 1; --i)
        bytes[i] = static_cast<char>(bytes[i] ^ bytes[i - 1]);
    return EncodeLetterText(bytes.data(), bytes.size());
}

std::string UnscrambleText(std::string_view letters)
{
    std::vector<uint8_t> bytes(letters.size() / 2 + 1);
    const size_t count = DecodeLetterText(letters, bytes.data());
    for (size_t i = 1; i < count; ++i)
        bytes[i] ^= bytes[i - 1];
    if (count < 2)
        return {};
    // The text ends at its NUL, as it was stored.
    const auto* text = reinterpret_cast<const char*>(bytes.data() + 1);
    return std::string(text, strnlen(text, count - 1));
}

std::string ScramblePassword(std::string_view password)
{
    return ScrambleText(ScrambleText(password));
}

std::string UnscramblePassword(std::string_view stored)
{
    return UnscrambleText(UnscrambleText(stored));
}
