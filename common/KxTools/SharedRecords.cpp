/*
 * Supplies the clearing, copying and archive code of small records. Loading a PageItem depends on
 * a module-wide version number, so SetPageFileVersion must be called before Serialize reads; the
 * number then applies to every item until it is set again.
 */
#include "SharedRecords.h"

#include <kxplat/Archive.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace {
int16_t g_pageFileVersion = kStoringPageFileVersion;
}

void SetPageFileVersion(int16_t version) { g_pageFileVersion = version; }
int16_t GetPageFileVersion() { return g_pageFileVersion; }

void PageItem::Clear()
{
    value0 = 0;
    value1 = 0;
    code = {};
    std::memset(name, 0, sizeof name);
    std::memset(values, 0, sizeof values);
}

void PageItem::SetName(const std::string& text)
{
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name));
}

// The scan is bounded because a name of 32 bytes fills the field without a terminator.
std::string PageItem::GetName() const { return std::string(name, strnlen(name, sizeof name)); }

void PageItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << value0 << value1 << code.marketType << code.GetCodeString();
        ar.Write(name, sizeof name);
        for (size_t i = 0; i < kValueCount; ++i)
            ar << int16_t(values[i]);
        return;
    }
    std::string codeText;
    ar >> value0 >> value1 >> code.marketType >> codeText;
    // Zeroed first, so a shorter code leaves no tail of the previous one.
    std::memset(code.code, 0, sizeof code.code);
    std::memcpy(code.code, codeText.data(), std::min(codeText.size(), sizeof code.code));
    if (ar.Read(name, sizeof name) != sizeof name)
        throw CArchiveException(CArchiveException::endOfFile);
    // Version 0 files have no values here, and reading them would eat into the data that follows.
    // The item then keeps its old values, so clear it before loading.
    if (GetPageFileVersion() >= 1)
        for (size_t i = 0; i < kValueCount; ++i) {
            int16_t value;
            ar >> value;
            values[i] = value;
        }
}

void ExpressPlacement::Clear() { std::memset(this, 0, sizeof *this); }

ColorItem::ColorItem(COLORREF color, int32_t value1, int32_t value2)
    : m_color(color), m_value1(value1), m_value2(value2)
{
}

ColorItem::ColorItem(int16_t id, COLORREF color, const std::string& name, int32_t value1, int32_t value2)
    : m_id(id), m_color(color), m_value1(value1), m_value2(value2), m_name(name)
{
}

void ColorItem::Assign(const ColorItem& other)
{
    m_id = other.m_id;
    m_color = other.m_color;
    m_value1 = other.m_value1;
    m_value2 = other.m_value2;
    m_name = other.m_name;
}

void ColorItem::CopyFrom(const ColorItem* other)
{
    if (other) {
        Assign(*other);
        return;
    }
    m_id = -1;
    m_color = 0xFFFF00;
    m_value1 = 1;
    m_value2 = 1;
}

COLORREF ColorItem::GetInverseColor() const
{
    // Each channel is mirrored: RGB(255, 255, 0) becomes RGB(0, 0, 255).
    return RGB(255 - GetRValue(m_color), 255 - GetGValue(m_color), 255 - GetBValue(m_color));
}

FontItem::FontItem() = default;

FontItem::FontItem(int16_t id, std::unique_ptr<CFont> font, const std::string& face)
    : m_id(id), m_font(std::move(font)), m_face(face)
{
}

// Defined here because deleting the font needs the complete CFont, which the header only declares.
FontItem::~FontItem() = default;

// The third number goes to value3, and the text argument is not used.
MarketListEntry::MarketListEntry(int32_t a, int32_t b, int32_t c, const std::string&, uint16_t type)
    : value1(a), value2(b), marketType(type), value3(c)
{
}
