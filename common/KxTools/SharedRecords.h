// Small records shared by many windows and by the formula library: the page
// registry entry, the colour and font items of the display settings, the
// placement record of the formula library's dialog requests and a few list
// entries. The drag record, the dialog request record and the combination
// conditions are the formula engine's (ExchangeRecords.h, UnionCondition.h).
#pragma once

#include "MarketRecords.h"

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>

class CArchive;
class CFont;

// The version of the page file being loaded; the page document sets it
// before it loads a file (and to kStoringPageFileVersion before it stores).
constexpr int16_t kStoringPageFileVersion = 6;
void SetPageFileVersion(int16_t version);
int16_t GetPageFileVersion();

#pragma pack(push, 1)
// An entry of the page registry; the meaning of the numbers is the registry's.
struct PageItem {
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kValueCount = 12;

    int32_t value0;
    int32_t value1;
    StockCode code;
    char name[kNameSize];  // not terminated when 32 characters long
    int16_t values[kValueCount];

    // Numbers, security and description cleared.
    void Clear();
    void SetName(const std::string& text);
    std::string GetName() const;
    std::string GetCodeString() const { return code.GetCodeString(); }
    // Loading reads the twelve values only from a page file of version 1 on.
    void Serialize(CArchive& ar);
};
static_assert(sizeof(PageItem) == 72);

// The anchor of a formula library dialog: the anchor window's rectangle and
// what the library keeps behind it.
struct ExpressPlacement {
    uint8_t anchor[40];
    int16_t value1;
    int16_t value2;

    void Clear();
};
static_assert(sizeof(ExpressPlacement) == 44);

// A stock entry of the formula library's lists.
struct StockRecord32 {
    uint8_t bytes[32]{};
};
static_assert(sizeof(StockRecord32) == 32);
#pragma pack(pop)

class ColorItem {
public:
    ColorItem() = default;
    ColorItem(COLORREF color, int32_t value1, int32_t value2);
    ColorItem(int16_t id, COLORREF color, const std::string& name, int32_t value1, int32_t value2);

    void Assign(const ColorItem& other);
    // Without another item: id -1, yellow-green marker colour, values 1 and 1
    // (the name is kept).
    void CopyFrom(const ColorItem* other);
    COLORREF GetColor() const { return m_color; }
    COLORREF GetInverseColor() const;

    int16_t m_id = -1;
    COLORREF m_color = 0xFFFFFF;
    int32_t m_value1 = 0;
    int32_t m_value2 = 0;
    std::string m_name;
};

class FontItem {
public:
    FontItem();
    FontItem(int16_t id, std::unique_ptr<CFont> font, const std::string& face);
    ~FontItem();
    FontItem(const FontItem&) = delete;
    FontItem& operator=(const FontItem&) = delete;

    int16_t m_id = -1;
    std::unique_ptr<CFont> m_font;  // may be absent
    std::string m_face;
};

// A market of the page frame's market list.
struct MarketListEntry {
    MarketListEntry(int32_t a, int32_t b, int32_t c, const std::string& text, uint16_t marketType);

    int32_t value1;
    int32_t value2;
    std::string text;  // filled by the caller later
    uint16_t marketType;
    int32_t value3;
};

// Destroys what an owning pointer holds and leaves it empty.
template <typename T>
void DeleteHeldObject(T*& held)
{
    delete held;
    held = nullptr;
}
