/*
 * Turns plain values into the decisions and numbers that the information views act on. The
 * functions keep no state between calls; GetUserDefInfoEntry alone goes outside its arguments, to
 * look up an ini entry. Unusable input mostly ends in a default, and a false result or an output
 * flag tells the caller when it has to act itself.
 */
#include "InfoPageRules.h"

#include <IniEntries.h>
#include <LetterCodec.h>
#include <TextTools.h>

#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kShortUrlLimit = 256;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && kx::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string RgbText(COLORREF colour)
{
    return kx::Format("%i,%i,%i", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

bool IsUrlContent(std::string_view content)
{
    // The length test runs first, so the three-byte comparison has its bytes. Unlike "http", "www"
    // must be in lower case.
    return content.size() >= 5 && (StartsWithNoCase(content, "http") || content.substr(0, 3) == "www");
}

bool IsSingleLineShortUrl(std::string_view content)
{
    // 255 bytes still pass, 256 do not. Only the pair CR LF counts as a line break here.
    return IsUrlContent(content) && content.size() < kShortUrlLimit && content.find("\r\n") == std::string_view::npos;
}

std::string BuildContentHeader(const ContentHeaderStyle& style)
{
    // Built back to front, each step prepending its part. The finished order is head start,
    // character set, base font, head end, title, body.
    std::string header = "<BODY text=RGB(" + RgbText(style.text) + ") bgColor=RGB(" + RgbText(style.background) +
                         ") ></body>";
    if (!style.title.empty())
        header = "<title>" + EscapeHtmlText(style.title) + "</title>" + header;
    header = "</HEAD>" + header;
    if (style.hasFont)
        header = kx::Format("<BASEFONT face=%s size=%d >", EscapeHtmlText(style.fontFace).c_str(), style.fontSize) +
                 header;
    if (style.hasEntry)
        header = std::string(style.big5 ? "<meta http-equiv=Content-Type content=text/html;charset=BIG5>"
                                        : "<meta http-equiv=Content-Type content=text/html;charset=gb2312>") +
                 header;
    return "<HEAD>" + header;
}

std::string ReplacePlaceholders(std::string_view templateText, std::string_view value)
{
    std::string out;
    for (size_t at = 0; at < templateText.size();) {
        const size_t found = templateText.find("%s", at);
        if (found == std::string_view::npos) {
            out.append(templateText.substr(at));
            break;
        }
        // The search resumes behind the marker in the template, so a "%s" inside the value is not
        // expanded again: "a%sb%s" with "X" gives "aXbX".
        out.append(templateText.substr(at, found - at)).append(value);
        at = found + 2;
    }
    return out;
}

std::string GetUserDefInfoEntry(const std::string& file, int entry, std::string& keyName)
{
    std::string foundKey;
    // The wanted name is copied first because keyName is also the output. It is overwritten only
    // when a non-empty value was found.
    const std::string wanted = keyName;
    const std::string value = FindIniEntry(file, entry, &foundKey, nullptr, wanted.empty() ? nullptr : &wanted);
    if (!value.empty())
        keyName = foundKey;
    return value;
}

UserDefTarget SplitUserDefEntry(const std::string& entry)
{
    std::vector<std::string> fields;
    SplitString(entry, ",", fields);
    if (fields.size() < 2)
        return {false, entry};
    return {fields[0] == "1", fields[1]};
}

bool ParsePageColour(std::string_view value, COLORREF& colour)
{
    if (value.empty())
        return false;
    std::vector<std::string> parts;
    SplitString(value, ",", parts);
    BYTE rgb[3] = {};
    // The cast keeps the low 8 bits: "300,10" gives 44, 10, 0. Parts after the third are ignored.
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
        rgb[i] = static_cast<BYTE>(std::atol(parts[i].c_str()));
    colour = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

uint32_t AutoScrollInterval(int step, const char* optionText, bool& fix)
{
    fix = false;
    if (step == 1 || step == -1 || !optionText)
        return 1000;
    // "2.5" gives 2500 ms. "0" or text without a number gives 0, which falls through to one second
    // and asks for the option to be reset.
    const auto interval = static_cast<int64_t>(std::atof(optionText) * 1000);
    if (interval >= 1)
        return static_cast<uint32_t>(interval);
    fix = true;
    return 1000;
}

int AutoScrollPageStep(int formatHeight, int charHeight, int charOffset)
{
    // Height 400 with 240 twips: 240 / 10 = 24, 400 / 24 = 16, so 17 lines. A zero line height or
    // quotient gives 10.
    const unsigned lineHeight = static_cast<unsigned>(charHeight + charOffset) / 10u;
    const unsigned quotient = lineHeight ? static_cast<unsigned>(formatHeight) / lineHeight : 0u;
    return quotient ? static_cast<int>(quotient) + 1 : 10;
}

bool RestOfTextFits(int charHeight, int charOffset, int lineCount, int firstVisible, int clientHeight)
{
    // 200 twips and 30 remaining lines give 200 * 30 / 16 = 375, which fits a client height of 400
    // but not 375.
    return (charHeight + charOffset) * (lineCount - firstVisible) / 16 < clientHeight;
}

bool DecodePageMargins(std::string_view letters, PageMargins& margins)
{
    if (letters.empty() || letters.size() % 2 != 0) {
        margins = kDefaultPageMargins;
        return true;
    }
    // Two letters stand for one byte, so only 32 letters that decode to 16 bytes, four 32-bit
    // margins, are taken over.
    std::vector<uint8_t> bytes(letters.size() / 2 + 1);
    const size_t decoded = DecodeLetterText(letters, bytes.data());
    if (decoded == 0)
        return false;
    if (decoded != sizeof margins) {
        margins = kDefaultPageMargins;
        return true;
    }
    std::memcpy(margins.data(), bytes.data(), sizeof margins);
    return true;
}

// An inch has 1440 twips. The division truncates: 612 twips at 96 dpi are 40 pixels, not 40.8.
int TwipsToDevice(int twips, int dpi) { return twips * dpi / 1440; }
