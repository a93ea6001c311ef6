// What the host hands the formula library's keyboard wizard with
// QuorOpenExpress and a request of kind kKeyboardListRequest: the
// ExpressRequest's first pointer addresses a KeyboardEntryList (first
// argument kKeyboardMarkets) or a KeyboardHotKeyList (kKeyboardPageHotKeys).
// The library moves the entries out during the call; the host frees the
// emptied list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kKeyboardListRequest = 0x500;
// A request of this kind opens the wizard: first pointer the start text
// (const char*), second a KeyboardWizardPlace.
inline constexpr int32_t kKeyboardWizardRequest = 0x600;
inline constexpr int kKeyboardMarkets = 0;
inline constexpr int kKeyboardPageHotKeys = 1;
inline constexpr int kKeyboardWizardOpen = 5;

struct MarketRecord;

// One market or sub-market of the wizard, in the order the user chose.
struct KeyboardEntry {
    int32_t firstStock = 0;  // index of its first stock in the code list
    int32_t stockCount = 0;
    std::string text;        // left empty by the host
    uint16_t marketKey = 0;
    MarketRecord* codeList = nullptr;
};
using KeyboardEntryList = std::vector<KeyboardEntry>;

// A registered page the wizard offers by its hot key.
struct KeyboardHotKey {
    int32_t hotKey = 0;
    std::string pageName;
};
using KeyboardHotKeyList = std::vector<KeyboardHotKey>;

#pragma pack(push, 1)
// Where the wizard opens: a screen rectangle (used with flags 0xC) or an owner window.
struct KeyboardWizardPlace {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t owner = 0;  // window id
    uint32_t flags = 0;
};
#pragma pack(pop)
static_assert(sizeof(KeyboardWizardPlace) == 24);
inline constexpr uint32_t kWizardPlaceRectFlags = 0xC;
