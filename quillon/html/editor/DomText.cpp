#include "DomText.h"

#include <kxplat/Text.h>

#include <cctype>
#include <vector>

#include "HtmlCtrl.h"

namespace {

constexpr size_t kReferenceLength = 8;  // "&#xHHHH;"

bool IsReferenceAt(std::string_view text, size_t at)
{
    if (at + kReferenceLength > text.size() || text.substr(at, 3) != "&#x" || text[at + 7] != ';')
        return false;
    for (size_t i = at + 3; i < at + 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string_view TrimMarkupBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && kx::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && kx::EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

std::string BstrToEntityText(std::u16string_view wide)
{
    if (wide.empty())
        return {};
    std::string out(wide.size() * kReferenceLength + 1, '\0');
    const EntityResult result = EncodeHtmlEntities(wide.data(), wide.size(), out.data(), out.size());
    out.resize(result.written);
    return out;
}

std::string GbkToEntityText(std::string_view gbk) { return BstrToEntityText(kx::GbkToUtf16(gbk)); }

std::string EntityTextToAnsi(std::string_view text)
{
    // Bytes that are not references are already ANSI and pass as they are.
    std::string out;
    std::u16string pending;
    const auto flush = [&] {
        out += kx::Utf16ToGbk(pending);
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (IsReferenceAt(text, i)) {
            pending += char16_t(std::stoul(std::string(text.substr(i + 3, 4)), nullptr, 16));
            i += kReferenceLength;
        } else {
            flush();
            out += text[i++];
        }
    }
    flush();
    return out;
}

std::string VariantToText(const DomVariant& value)
{
    switch (value.vt) {
    case VT_I4: return std::to_string(value.lVal);
    case VT_BOOL: return std::to_string(value.boolVal);
    case VT_BSTR: return kx::Utf16ToGbk(value.bstrVal);
    default: return {};
    }
}

int CssLengthToPixels(std::string_view text)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    const int n = digits ? std::stoi(std::string(text.substr(0, digits))) : 0;
    if (n == 0)
        return 0;
    struct Unit {
        std::string_view name;
        int multiply;
        int divide;
    };
    static constexpr Unit kUnits[] = {{"pt", 4, 3}, {"mm", 38, 10}, {"cm", 38, 1}, {"pc", 16, 1}, {"in", 96, 1}};
    const std::string_view rest = text.substr(1);
    for (const Unit& unit : kUnits)
        if (rest.find(unit.name) != std::string_view::npos)
            return n * unit.multiply / unit.divide;
    return n;
}

std::string StripOuterTag(std::string_view text, std::string_view tag)
{
    const std::string_view trimmed = TrimMarkupBlanks(text);
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    if (!StartsWithNoCase(trimmed, open) || !EndsWithNoCase(trimmed, close) || trimmed.size() < open.size() + close.size())
        return std::string(trimmed);
    const size_t contentStart = trimmed.find('>', open.size());
    const size_t contentEnd = trimmed.size() - close.size();
    if (contentStart == std::string_view::npos || contentStart + 1 > contentEnd)
        return std::string(trimmed);
    return std::string(trimmed.substr(contentStart + 1, contentEnd - contentStart - 1));
}

std::string StripAffix(std::string_view text, std::string_view affix, int suffix)
{
    if (text.empty() || affix.empty() || text.size() < affix.size())
        return std::string(text);
    if (suffix)
        return std::string(EndsWithNoCase(text, affix) ? text.substr(0, text.size() - affix.size()) : text);
    return std::string(StartsWithNoCase(text, affix) ? text.substr(affix.size()) : text);
}

int FindTagPair(std::string_view source, TagSearch& search, std::string& result, int exclusive)
{
    if (source.empty() || search.open.empty() || search.close.empty() || search.from == -1)
        return 0;
    const bool noCase = (search.flags & kTagSearchNoCase) != 0;
    const std::string text = noCase ? kx::ToUpperAscii(source) : std::string(source);
    const std::string open = noCase ? kx::ToUpperAscii(search.open) : search.open;
    const std::string close = noCase ? kx::ToUpperAscii(search.close) : search.close;
    size_t openAt = text.find(open, size_t(std::max(search.from, 0)));
    if (openAt == std::string::npos)
        return 0;
    const size_t closeAt = text.find(close, openAt + 1);
    if (closeAt == std::string::npos)
        return 0;
    if ((search.flags & 0xFFFF) == 1)
        openAt = text.rfind(open, closeAt - 1);
    const size_t begin = exclusive ? openAt + open.size() : openAt;
    const size_t end = exclusive ? closeAt : closeAt + close.size();
    if (begin > end)
        return 0;
    result = text.substr(begin, end - begin);
    search.start = int(begin);
    search.end = int(end);
    return 1;
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
