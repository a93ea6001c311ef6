// The rules of the information page and its text view that need no window:
// how an answer's text is told apart (HTML, web address, plain text), the
// head of a generated page, the user-defined page entries, page colours from
// the profile, the auto-scroll timing and the print margins.
#pragma once

#include <InfoContentText.h>

#include <kxplat/Types.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Display settings of information texts and generated pages.
inline constexpr int kBackgroundColourItem = 83;
inline constexpr int kForegroundColourItem = 84;
inline constexpr int16_t kInfoFontItem = 2009;

// At least 5 bytes starting with "http" (any case) or "www".
bool IsUrlContent(std::string_view content);
// A short, one-line web address is shown in the browser as HTML is.
bool IsSingleLineShortUrl(std::string_view content);

// What a generated page starts with: the colours and font of the settings
// and, with an entry, its character set. The title and face name are
// escaped, since they end up inside markup.
struct ContentHeaderStyle {
    COLORREF text = 0x00FFFF;
    COLORREF background = 0;
    std::string title;
    bool hasFont = false;
    std::string fontFace;
    int fontSize = 0;
    bool hasEntry = false;
    bool big5 = false;
};
std::string BuildContentHeader(const ContentHeaderStyle& style);

// Every "%s" replaced by the value as plain text: no other "%" sequence of
// the template is read.
std::string ReplacePlaceholders(std::string_view templateText, std::string_view value);

// Entry n (from 0, across sections in file order) of Setting\<file>, or the
// key called keyName (any case) when keyName is not empty; the found key's
// name goes to keyName. Empty when there is none.
std::string GetUserDefInfoEntry(const std::string& file, int entry, std::string& keyName);

// A user-defined page's entry "flag,target": opened in the browser when the
// flag is "1" and a target follows, else asked for as custom text.
struct UserDefTarget {
    bool openInBrowser = false;
    std::string text;
};
UserDefTarget SplitUserDefEntry(const std::string& entry);

// "r,g,b" (missing parts 0, each cut to 8 bits); false for an empty value.
bool ParsePageColour(std::string_view value, COLORREF& colour);

// The tick of an auto-scroll step: one second for a line, else the page
// option's seconds; fix receives true when the option must be reset to "1".
uint32_t AutoScrollInterval(int step, const char* optionText, bool& fix);
// Lines per page for the given formatting height and character height and
// offset (twips).
int AutoScrollPageStep(int formatHeight, int charHeight, int charOffset);
// The text below the first visible line fits the client height.
bool RestOfTextFits(int charHeight, int charOffset, int lineCount, int firstVisible, int clientHeight);

// Print margins in twips: left, top, right, bottom.
using PageMargins = std::array<int32_t, 4>;
constexpr PageMargins kDefaultPageMargins{612, 1440, 1179, 1440};
// The stored letter text; false (margins untouched) when it cannot be
// decoded at all. Empty, odd or wrongly sized values give the defaults.
bool DecodePageMargins(std::string_view letters, PageMargins& margins);
// A margin from twips to device pixels.
int TwipsToDevice(int twips, int dpi);
