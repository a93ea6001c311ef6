/*
 * Recognises tokens and character classes in GBK text by comparing one or two bytes at a position.
 * PeekToken does the matching and TestToken adds the move; the class tests search strings of
 * full-width characters two bytes at a time. This works only while the full-width literals here
 * are compiled as GBK, two bytes per character. ByteAt yields 0 outside the text, so looking one
 * byte ahead needs no length check.
 */
#include "CharClass.h"

#include <array>
#include <cstring>

namespace {
struct TokenForms {
    char ascii;
    std::array<const char*, 3> wide;
    bool movesOnWide;
};

const TokenForms& FormsOf(Token token)
{
    // Indexed by the value of Token, so the rows must stay in the order of that enum. Unused wide
    // slots are null, which PeekToken tests for.
    static const TokenForms forms[] = {
        {'+', {"＋"}, true},         {'-', {"－"}, true},          {'*', {"＊"}, true},
        {'/', {"／"}, true},         {'!', {"！"}, true},          {'(', {"（"}, true},
        {')', {"）"}, true},         {'|', {"｜"}, true},          {';', {"；"}, true},
        {',', {"，"}, true},         {':', {"："}, true},          {'>', {"＞", "》", "〉"}, true},
        {'<', {"＜", "《", "〈"}, true}, {'=', {"＝"}, true},     {'.', {"．", "。"}, false},
        {'$', {"＄"}, true},         {'#', {"＃"}, true},          {' ', {"　"}, false},
        {'"', {"＂", "“", "”"}, true}, {'\'', {"＇", "‘", "’"}, true},
    };
    return forms[int(token)];
}

bool PairAt(const std::string& text, int32_t pos, const char* pair)
{
    return ByteAt(text, pos) == uint8_t(pair[0]) && ByteAt(text, pos + 1) == uint8_t(pair[1]);
}

bool PairInSet(const std::string& text, int32_t pos, const char* set)
{
    // Steps by whole characters; a step of one byte could match the second half of one character
    // with the first half of the next.
    for (size_t i = 0; set[i] && set[i + 1]; i += 2)
        if (PairAt(text, pos, set + i))
            return true;
    return false;
}

const char kFullWidthDigits[] = "０１２３４５６７８９．。";
const char kFullWidthPunctuation[] = "！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝";
}  // namespace

int PeekToken(Token token, const std::string& text, int32_t pos)
{
    const TokenForms& forms = FormsOf(token);
    const uint8_t c = ByteAt(text, pos);
    if (c == uint8_t(forms.ascii))
        return 1;
    if (!kx::IsLeadByte(c))
        return 0;
    for (const char* wide : forms.wide)
        if (wide && PairAt(text, pos, wide))
            return 2;
    return 0;
}

int TestToken(Token token, const std::string& text, int32_t& pos)
{
    const int match = PeekToken(token, text, pos);
    // Stops on the second byte, so the caller's normal step of one passes the character: a
    // full-width plus at 4 returns 2 with pos at 5.
    if (match == 2 && FormsOf(token).movesOnWide)
        ++pos;
    return match;
}

// The position must be the first byte of a character, because in GBK a second byte can also lie in
// the lead byte range.
bool IsFullWidthDigit(const std::string& text, int32_t pos)
{
    return kx::IsLeadByte(ByteAt(text, pos)) && PairInSet(text, pos, kFullWidthDigits);
}

bool IsFullWidthPunctuation(const std::string& text, int32_t pos)
{
    return kx::IsLeadByte(ByteAt(text, pos)) && PairInSet(text, pos, kFullWidthPunctuation);
}

bool IsFullWidthBlank(const std::string& text, int32_t pos)
{
    return PairAt(text, pos, "　");
}

int IsNumberPoint(const std::string& text, int32_t pos)
{
    if (ByteAt(text, pos) == '.')
        return 1;
    return IsFullWidthDigit(text, pos) ? 2 : 0;
}

int IsIdentifierDbcs(const std::string& text, int32_t pos)
{
    if (!kx::IsLeadByte(ByteAt(text, pos)))
        return 0;
    return IsFullWidthPunctuation(text, pos) ? 0 : 1;
}

int ClassifyDbcsChar(const std::string& text, int32_t& pos, bool stepBack)
{
    if (!kx::IsLeadByte(ByteAt(text, pos)))
        return 0;
    // Pos stands on the second byte here, so the tests start one byte earlier, or at 0 when there
    // is none before it.
    const int32_t start = pos > 0 ? pos - 1 : 0;
    if (IsFullWidthPunctuation(text, start) || IsFullWidthBlank(text, start)) {
        if (stepBack && pos > 0)
            --pos;
        return 2;
    }
    return 1;
}

bool IsPeriodKeyword(const std::string& text)
{
    static const char* const keywords[] = {"MIN1", "MIN5", "MIN15", "MIN30", "MIN60", "DAY", "WEEK", "MONTH"};
    for (const char* keyword : keywords)
        if (kx::EqualsNoCase(text, keyword))
            return true;
    return false;
}

std::string TrimNumberText(const std::string& text)
{
    std::string result = text;
    size_t scanEnd = result.size();
    if (result.find('.') != std::string::npos) {
        // Runs only for text with a point, so "100" keeps its zeros. "12.500" becomes "12.5", and
        // "100.0" loses the zero and the point and then stops at "100".
        while (result.size() > 1) {
            const char last = result.back();
            if (last == '0') {
                result.pop_back();
                continue;
            }
            if (last == '.')
                result.pop_back();
            break;
        }
        scanEnd = result.size();
    }
    // A lone leading zero goes ("05" -> "5"), but a bare "0" stays a number.
    if (scanEnd == 2 && result[0] == '0')
        result.erase(0, 1);
    return result;
}

int SplitText(const std::string& text, const std::string& separators, std::vector<std::string>& out)
{
    out.clear();
    size_t start = 0;
    // A start equal to the size is still valid for substr and gives an empty token, which is
    // dropped like those between adjacent separators. Each byte of separators counts on its own:
    // "a,,b;" split by ",;" gives a and b and returns 2.
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!token.empty())
            out.push_back(token);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return int(out.size());
}
