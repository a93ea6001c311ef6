/*
 * Converts text between the GBK family, UTF-8 and UTF-16 through iconv, and gives GBK strings
 * searching, truncation, comparison, ASCII case change and printf-style formatting. A conversion
 * first checks for pure ASCII, which it copies over directly; other input goes to a thread-local
 * Converter, whose loop writes a replacement where iconv stops on bad input. The search,
 * truncation and case helpers walk from the first byte with CharLength, because a GBK trail byte
 * can have the value of an ASCII letter or a backslash. Offsets and lengths count bytes, not
 * characters.
 */
#include <kxplat/Text.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace kx {
namespace {

// One converter per direction and thread: iconv_open is far slower than a
// conversion, and an iconv_t keeps state, so it is never shared by threads.
class Converter {
public:
    // For a pair of encodings iconv can't open, m_cd holds -1; the object still exists and Run
    // then returns an empty string.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; skipBad(in, left) tells how many input bytes to drop at an
    // undecodable or unencodable position, and `replacement` is written instead.
    template <class SkipBad>
    std::string Run(const char* in, size_t inBytes, std::string_view replacement, SkipBad skipBad) {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return out;
        // A call without buffers puts the converter back into its initial state, so nothing left
        // from an earlier string affects this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // A first guess that the E2BIG branch doubles when needed: 10 input bytes start with 36
        // bytes of room.
        out.resize(inBytes * 2 + 16);
        char* src = const_cast<char*>(in);
        size_t srcLeft = inBytes;
        size_t used = 0;
        while (srcLeft > 0) {
            // Worked out anew on each pass, since a resize may have moved the buffer. src and
            // srcLeft carry over, as iconv has already moved them past what it converted.
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            // A failing call may have written output before it stopped, so this is counted before
            // the result is looked at.
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ (bad or unencodable input) or EINVAL (a character cut
            // short): replace one character and go on.
            size_t skip = skipBad(src, srcLeft);
            // A skip of zero would repeat the same error forever, and one above srcLeft would make
            // the unsigned count wrap.
            if (skip == 0 || skip > srcLeft)
                skip = 1;
            src += skip;
            srcLeft -= skip;
            if (out.size() - used < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            // Copied as raw bytes, so the replacement must already be in the target encoding.
            std::memcpy(out.data() + used, replacement.data(), replacement.size());
            used += replacement.size();
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

// Decoding tries again at the very next byte, so each byte dropped this way gets its own
// replacement.
size_t SkipOneByte(const char*, size_t) { return 1; }

// Takes the length the lead byte promises but stops early at a byte that is no continuation: for
// E4 BD 41 it returns 2, so the letter 41 is still converted.
size_t SkipUtf8Char(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(*p);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Stop at the next lead or ASCII byte when the sequence is malformed.
    size_t i = 1;
    while (i < n && i < left && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// A complete surrogate pair counts as one character: D83D DE00 skips 4 bytes and yields one
// replacement, while a lone surrogate skips 2. An odd last byte is dropped alone.
size_t SkipUtf16Char(const char* p, size_t left) {
    if (left < 2)
        return left;
    char16_t u;
    std::memcpy(&u, p, 2);
    if (u < 0xD800 || u > 0xDBFF || left < 4)
        return 2;
    char16_t next;
    std::memcpy(&next, p + 2, 2);
    return (next >= 0xDC00 && next <= 0xDFFF) ? 4 : 2;
}

size_t SkipGbkChar(const char* p, size_t left) {
    return (IsLeadByte(*p) && left >= 2) ? 2 : 1;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

Converter& GbToUtf8() {
    // Built on a thread's first call and kept until that thread ends. The reference must not be
    // handed to another thread.
    thread_local Converter c("UTF-8", "GB18030");
    return c;
}
Converter& Utf8ToGbkConv() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}
Converter& Utf8ToGb18030Conv() {
    thread_local Converter c("GB18030", "UTF-8");
    return c;
}
Converter& GbToUtf16() {
    thread_local Converter c("UTF-16LE", "GB18030");
    return c;
}
Converter& Utf16ToGbkConv() {
    thread_local Converter c("GBK", "UTF-16LE");
    return c;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// GBK is decoded with the GB18030 table, its superset: GBK bytes decode the
// same, and the GB18030 literals of the program decode too.
std::string GbkToUtf8(std::string_view gbk) {
    // ASCII bytes are the same in both encodings. Empty input takes this way too.
    if (IsAscii(gbk))
        return std::string(gbk);
    return GbToUtf8().Run(gbk.data(), gbk.size(), kUtf8Replacement, SkipOneByte);
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    return Utf8ToGbkConv().Run(utf8.data(), utf8.size(), "?", SkipUtf8Char);
}

std::string Gb18030ToUtf8(std::string_view gb) { return GbkToUtf8(gb); }

std::string Utf8ToGb18030(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    return Utf8ToGb18030Conv().Run(utf8.data(), utf8.size(), "?", SkipUtf8Char);
}

std::u16string GbkToUtf16(std::string_view gbk) {
    std::u16string out;
    if (IsAscii(gbk)) {
        out.assign(gbk.begin(), gbk.end());
        return out;
    }
    // Run copies these two bytes as they lie in memory, which matches UTF-16LE output on a
    // little-endian machine.
    static const char16_t replacement = 0xFFFD;
    std::string bytes = GbToUtf16().Run(gbk.data(), gbk.size(),
                                        std::string_view(reinterpret_cast<const char*>(&replacement), 2),
                                        SkipGbkChar);
    out.resize(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
    bool ascii = true;
    for (char16_t c : utf16)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return std::string(utf16.begin(), utf16.end());
    // iconv counts bytes, so three UTF-16 units are passed as 6.
    return Utf16ToGbkConv().Run(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2, "?",
                                SkipUtf16Char);
}

// Gives the longest prefix of whole characters within maxBytes: two double-byte characters with a
// limit of 3 give 2, not half of the second one.
size_t TruncatedLength(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes)
        return s.size();
    size_t i = 0;
    while (i < maxBytes) {
        size_t n = CharLength(s, i);
        if (i + n > maxBytes)
            break;
        i += n;
    }
    return i;
}

// Writes at most dstSize bytes including the terminator and returns the length without it. With
// dstSize 0 nothing is written, not even the terminator.
size_t CopyTruncated(char* dst, size_t dstSize, std::string_view src) {
    if (dstSize == 0)
        return 0;
    size_t n = TruncatedLength(src, dstSize - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
    return n;
}

size_t FindChar(std::string_view s, char c, size_t from) {
    // Walk from the start so that `from` lands on a character boundary.
    size_t i = 0;
    while (i < s.size()) {
        size_t n = CharLength(s, i);
        // Requiring a length of 1 keeps a trail byte with the same value as c from matching.
        if (i >= from && n == 1 && s[i] == c)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

size_t ReverseFindChar(std::string_view s, char c) {
    size_t found = std::string_view::npos;
    // Runs forward and keeps the last match, because a GBK string read backwards doesn't show
    // whether a byte is a trail byte.
    for (size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] == c && CharLength(s, i) == 1)
            found = i;
    return found;
}

size_t FindSeparator(std::string_view s, size_t from) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = CharLength(s, i);
        // The backslash has the value 5C, which is also a valid GBK trail byte, so a plain byte
        // search could cut a path inside a character.
        if (i >= from && n == 1 && (s[i] == '\\' || s[i] == '/'))
            return i;
        i += n;
    }
    return std::string_view::npos;
}

size_t ReverseFindSeparator(std::string_view s) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (CharLength(s, i) == 1 && (s[i] == '\\' || s[i] == '/'))
            found = i;
    return found;
}

// Orders by unsigned byte value with ASCII letters folded to lower case, so '_' (5F) sorts before
// 'A' (compared as 61). If one string is a prefix of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t n = std::min(a.size(), b.size());
    while (i < n) {
        bool lead = IsLeadByte(a[i]);
        unsigned char ca = static_cast<unsigned char>(lead ? a[i] : AsciiLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(IsLeadByte(b[i]) ? b[i] : AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (lead && i + 1 < n) {
            // Same lead byte: the trail bytes compare as they are.
            unsigned char ta = static_cast<unsigned char>(a[i + 1]);
            unsigned char tb = static_cast<unsigned char>(b[i + 1]);
            if (ta != tb)
                return ta < tb ? -1 : 1;
            i += 2;
        } else {
            ++i;
        }
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    // Trail bytes are stepped over; one in the range 61 to 7A would otherwise be taken for a
    // letter and turn into another character.
    for (size_t i = 0; i < out.size(); i += CharLength(out, i))
        out[i] = AsciiUpper(out[i]);
    return out;
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); i += CharLength(out, i))
        out[i] = AsciiLower(out[i]);
    return out;
}

std::string FormatV(const char* fmt, va_list args) {
    char small[256];
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminator: 255 characters still fit in the array, 256 need the second
    // pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with the same
    // zero.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatV(fmt, args);
    va_end(args);
    return out;
}

}  // namespace kx
