// Text helpers of the HTML editor: the reference form ("&#xHHHH;" for every
// character above 126) between the program's GBK text and the engine, the
// engine's variant values as text, CSS lengths and small markup cutters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A value the engine hands out: a number, a flag or a wide text.
enum DomVarType : uint16_t { VT_EMPTY = 0, VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11 };
struct DomVariant {
    uint16_t vt = VT_EMPTY;
    int32_t lVal = 0;
    int16_t boolVal = 0;  // -1 true, 0 false
    std::u16string bstrVal;

    static DomVariant Int(int32_t value) { return {VT_I4, value, 0, {}}; }
    static DomVariant Text(std::u16string value) { return {VT_BSTR, 0, 0, std::move(value)}; }
};

std::string BstrToEntityText(std::u16string_view wide);
// The GBK text of the engine in reference form.
std::string GbkToEntityText(std::string_view gbk);
std::string EntityTextToAnsi(std::string_view text);
std::string VariantToText(const DomVariant& value);
int CssLengthToPixels(std::string_view text);
std::string StripOuterTag(std::string_view text, std::string_view tag);
std::string StripAffix(std::string_view text, std::string_view affix, int suffix);

// What FindTagPair looks for and where it found it.
inline constexpr int kTagSearchNoCase = 0x20000;
struct TagSearch {
    std::string open;
    std::string close;
    int start = 0;
    int end = 0;
    int from = 0;  // -1 makes every search fail
    int flags = kTagSearchNoCase | 1;
};
int FindTagPair(std::string_view source, TagSearch& search, std::string& result, int exclusive);
std::string PercentDecode(std::string_view text);
