/*
 * Recognizes the pieces of formula text in a double-byte encoding, where a lead byte and the byte
 * behind it form one character. The Match and Read functions take pos by reference and move it
 * past what they accept; the Match functions leave it alone when they refuse, and the Starts
 * functions only look. Word operators are compared after folding full-width letters to ASCII. The
 * literals with Chinese characters have to be compiled in the same encoding as the text.
 */
#include "TextScan.h"

#include "CharClass.h"
#include "CompileError.h"

#include <cctype>
#include <cstring>

namespace {
bool AtEnd(const std::string& text, int32_t pos)
{
    return ByteAt(text, pos) == 0 && ByteAt(text, pos + 1) == 0;
}

bool IsLineEnd(uint8_t c) { return c == '\n' || c == '\r'; }

// Skips one comment at pos when there is one; false when there is none.
bool SkipComment(const std::string& text, int32_t& pos)
{
    const uint8_t c = ByteAt(text, pos);
    const uint8_t next = ByteAt(text, pos + 1);
    // The line end itself is left for SkipBlanks, which passes it as a blank.
    if (c == '/' && next == '/') {
        // A last line without its line end is fine: the text's end closes it.
        while (!AtEnd(text, pos) && size_t(pos) < text.size() && !IsLineEnd(ByteAt(text, pos)))
            ++pos;
        return true;
    }
    if (!(c == '{' || (c == '/' && next == '*')))
        return false;
    const int32_t start = pos;
    pos += c == '{' ? 1 : 2;
    while (!AtEnd(text, pos) && size_t(pos) < text.size()) {
        const uint8_t d = ByteAt(text, pos);
        if (d == '}') {
            ++pos;
            return true;
        }
        if (d == '*' && ByteAt(text, pos + 1) == '/') {
            pos += 2;
            return true;
        }
        // A double-byte character is passed whole because its second byte can equal '}'.
        pos += kx::IsLeadByte(d) ? 2 : 1;
    }
    // Recorded only when no error stands yet, so an earlier one is not followed by this.
    if (GetCompileErrorCount() == 0)
        AddCompileError(kErrComment, start, pos);
    return true;
}

bool MatchWordOperator(const std::string& text, int32_t& pos, const char* ascii, const char* chinese)
{
    if (!StartsWord(text, pos))
        return false;
    int32_t end = pos;
    // The whole word is read before comparing, so ORDER is not taken for OR, nor 或B for 或.
    const std::string word = NormalizeName(ReadWord(text, end));
    if (!kx::EqualsNoCase(word, ascii) && word != chinese)
        return false;
    pos = end;
    return true;
}

const char kUnaryMinusFollows[] = "（，＆｜！－＝＜＞《》〈〉";
}  // namespace

void SkipBlanks(const std::string& text, int32_t& pos)
{
    for (;;) {
        // strchr also finds the closing zero of its set, so the second test is what stops the loop
        // at a zero byte.
        while (std::strchr(" \r\n\t", ByteAt(text, pos)) && ByteAt(text, pos))
            ++pos;
        if (!SkipComment(text, pos))
            break;
        if (GetCompileErrorCount() > 0)
            return;
    }
    for (;;) {
        const uint8_t c = ByteAt(text, pos);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            ++pos;
        else if (IsFullWidthBlank(text, pos))
            pos += 2;
        else
            break;
    }
}

int IsUnaryMinus(const std::string& text, int32_t pos)
{
    const int width = PeekToken(Token::Minus, text, pos);
    if (!width)
        return 0;
    if (pos == 0)
        return width;
    // The character before decides: in "A-3" it is a letter and the minus is binary, in "A>-3" it
    // is '>' and the minus is unary. Only ASCII spaces are passed over.
    int32_t before = pos - 1;
    while (before >= 0 && ByteAt(text, before) == ' ')
        --before;
    if (before < 0)
        return 0;
    if (std::strchr("(,&|!-=><", ByteAt(text, before)) && ByteAt(text, before))
        return width;
    // For a full-width character, before stands on its second byte and the lead byte is at before
    // - 1; the table is stepped two bytes at a time to match.
    for (size_t i = 0; kUnaryMinusFollows[i]; i += 2)
        if (before >= 1 && ByteAt(text, before - 1) == uint8_t(kUnaryMinusFollows[i]) &&
            ByteAt(text, before) == uint8_t(kUnaryMinusFollows[i + 1]))
            return width;
    return 0;
}

bool MatchOrKeyword(const std::string& text, int32_t& pos)
{
    const int first = PeekToken(Token::Bar, text, pos);
    if (first) {
        const int second = PeekToken(Token::Bar, text, pos + first);
        // A single bar is refused at once, with no attempt at the word form.
        if (!second)
            return false;
        pos += first + second;
        return true;
    }
    return MatchWordOperator(text, pos, "OR", "或");
}

bool MatchAndKeyword(const std::string& text, int32_t& pos)
{
    if (ByteAt(text, pos) == '&') {
        if (ByteAt(text, pos + 1) != '&')
            return false;
        pos += 2;
        return true;
    }
    return MatchWordOperator(text, pos, "AND", "并且");
}

bool IsOperatorWord(const std::string& word)
{
    // Full-width letters are not folded here, so the word must come normalized.
    return kx::EqualsNoCase(word, "AND") || kx::EqualsNoCase(word, "OR") || word == "并且" ||
           word == "或";
}

bool StartsNumber(const std::string& text, int32_t pos)
{
    const uint8_t c = ByteAt(text, pos);
    return std::isdigit(c) || c == '.' || IsFullWidthDigit(text, pos);
}

std::string ReadNumberRun(const std::string& text, int32_t& pos)
{
    const int32_t start = pos;
    // Points are not counted: "1.2.3" is one run, and nothing here checks that it is a number.
    for (;;) {
        const uint8_t c = ByteAt(text, pos);
        if (std::isdigit(c) || c == '.')
            ++pos;
        else if (IsFullWidthDigit(text, pos))
            pos += 2;
        else
            break;
    }
    return text.substr(size_t(start), size_t(pos - start));
}

bool StartsWord(const std::string& text, int32_t pos)
{
    const uint8_t c = ByteAt(text, pos);
    if (std::isalpha(c))
        return true;
    return kx::IsLeadByte(c) && ByteAt(text, pos + 1) && !IsFullWidthPunctuation(text, pos);
}

std::string ReadWord(const std::string& text, int32_t& pos)
{
    const int32_t start = pos;
    // Digits are accepted here though StartsWord refuses them, so MA5 is one word; an underscore
    // ends it.
    for (;;) {
        const uint8_t c = ByteAt(text, pos);
        if (std::isalnum(c))
            ++pos;
        else if (kx::IsLeadByte(c) && ByteAt(text, pos + 1) && !IsFullWidthPunctuation(text, pos) &&
                 !IsFullWidthBlank(text, pos))
            pos += 2;
        else
            break;
    }
    return text.substr(size_t(start), size_t(pos - start));
}

std::string NormalizeDigits(const std::string& ch)
{
    if (ch == "．" || ch == "。")
        return ".";
    // Trail byte 0xB5 less 0xB0 is 5, giving '5'.
    if (ch.size() == 2 && IsFullWidthDigit(ch, 0))
        return std::string(1, char('0' + (uint8_t(ch[1]) - 0xB0)));
    return ch;
}

namespace {
template <class Fold>
std::string MapCharacters(const std::string& text, Fold fold)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = uint8_t(text[i]);
        // Pairs go to fold whole, so a second byte that equals a small letter is not upper-cased
        // by itself. A lead byte at the very end goes alone.
        if (kx::IsLeadByte(c) && i + 1 < text.size()) {
            out += fold(text.substr(i, 2));
            ++i;
        } else {
            out += fold(std::string(1, char(c)));
        }
    }
    return out;
}
}  // namespace

std::string HalfWidthDigits(const std::string& text)
{
    return MapCharacters(text, NormalizeDigits);
}

std::string NormalizeName(const std::string& text)
{
    return MapCharacters(text, [](const std::string& ch) {
        if (ch.size() == 1)
            return std::string(1, char(std::toupper(uint8_t(ch[0]))));
        const uint8_t lead = uint8_t(ch[0]), trail = uint8_t(ch[1]);
        // Trail 0xC3 gives 'C' here, as trail 0xE3 does in the next test.
        if (lead == 0xA3 && trail >= 0xC1 && trail <= 0xDA)  // full-width capitals
            return std::string(1, char('A' + (trail - 0xC1)));
        if (lead == 0xA3 && trail >= 0xE1 && trail <= 0xFA)  // full-width small letters
            return std::string(1, char('A' + (trail - 0xE1)));
        return NormalizeDigits(ch);
    });
}

std::string NormalizeTrimmedName(const std::string& text)
{
    std::string name = NormalizeName(text);
    const size_t first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = name.find_last_not_of(" \t\r\n");
    return kx::ToUpperAscii(name.substr(first, last - first + 1));
}

std::string CutTextByLength(const std::string& text, int32_t& limit, std::string* rest)
{
    std::string taken;
    std::string left;
    int32_t bytes = 0;
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = uint8_t(text[i]);
        // A zero byte ends the text only when it is last or another zero follows; a lone one is
        // dropped below.
        if (c == 0 && (i + 1 >= text.size() || text[i + 1] == 0))
            break;
        std::string ch;
        if (c >= 0x20 && c <= 0x7E) {
            ch.assign(1, char(c));
            i += 1;
        } else if (c >= 0x80 && i + 1 < text.size() && uint8_t(text[i + 1]) >= 0x80) {
            ch = text.substr(i, 2);
            i += 2;
        } else {
            i += 1;  // control bytes are dropped
            continue;
        }
        // The test comes before adding, so a two-byte character may pass the limit: with limit 3,
        // "AB中C" gives "AB中", limit 4 and rest "C".
        if (bytes < limit && left.empty()) {
            taken += ch;
            bytes += int32_t(ch.size());
        } else {
            left += ch;
        }
    }
    limit = bytes;
    if (rest)
        *rest = left;
    return taken;
}

std::string JoinTokens(const std::string& text, const std::string& delimiters, const char* separator)
{
    std::string joined;
    size_t start = 0;
    while (start < text.size()) {
        start = text.find_first_not_of(delimiters, start);
        if (start == std::string::npos)
            break;
        const size_t end = text.find_first_of(delimiters, start);
        // With delimiter "," and separator ";" the text "a,,b" becomes "a;b;": empty pieces vanish
        // and the last separator stays.
        joined += text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (separator)
            joined += separator;
        start = end == std::string::npos ? text.size() : end;
    }
    return joined;
}
