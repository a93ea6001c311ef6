#include "PublicData.h"

#include "FormulaLookups.h"

#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <kxplat/ImageList.h>
#include <kxplat/Registry.h>

#include <cmath>

const char* const kFontSettingsKey = "Software\\Tarvis软件\\Font Settings";
const char* const kFontZoomValue = "Font Zoom";

namespace {

constexpr float kDefaultFontZoom = 1.0f;
constexpr double kFontZoomStep = 0.1;
constexpr double kMinFontZoom = 0.7;
constexpr double kMaxFontZoom = 1.3;

// The stored zoom; 1.0 when the key or value is missing or holds 0.0.
float ReadFontZoom()
{
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kFontSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefaultFontZoom;
    float zoom = 0.0f;
    DWORD size = sizeof(zoom);
    const LONG result = RegQueryValueEx(key, kFontZoomValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&zoom), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || size != sizeof(zoom) || zoom == 0.0f)
        return kDefaultFontZoom;
    return zoom;
}

// Written only where the key already exists: the program never creates it.
void WriteFontZoom(float zoom)
{
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kFontSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegSetValueEx(key, kFontZoomValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&zoom), sizeof(zoom));
    RegCloseKey(key);
}

}  // namespace

CPublicData::CPublicData() : m_fFontZoom(ReadFontZoom())
{
    m_pCalcInterface = BindFormulaDataProvider(&m_dataSource);
}

CPublicData::~CPublicData()
{
    DeleteExpressionMap();
    m_hCursors.fill(HCURSOR{});
    WriteFontZoom(m_fFontZoom);
    if (m_pCalcInterface && m_pCalcInterface->pDataProvider == &m_dataSource)
        BindFormulaDataProvider(nullptr);
}

ColorItem* CPublicData::GetColorItem(int16_t id)
{
    // The listed ids start at 4, so an id can never sit at its own index;
    // the shortcut is kept for lists that a template may rebuild in id order.
    if (id >= 0 && static_cast<size_t>(id) < m_colorItems.size() && m_colorItems[id]->m_id == id)
        return m_colorItems[id];
    for (ColorItem* item : m_colorItems)
        if (item->m_id == id)
            return item;
    return nullptr;
}

FontItem* CPublicData::GetFontItem(int16_t id)
{
    for (FontItem* item : m_fontItems)
        if (item->m_id == id)
            return item;
    return nullptr;
}

OptionItem* CPublicData::GetOptionItem(int16_t id)
{
    for (const auto& item : m_optionItems)
        if (item->m_id == id)
            return item.get();
    return nullptr;
}

OptionItem* CPublicData::FindOptionItem(int key)
{
    const auto found = m_optionMap.find(key);
    return found == m_optionMap.end() ? nullptr : found->second;
}

ColorItem* CPublicData::GetPenByIndex(int n)
{
    const auto index = static_cast<int16_t>(n);
    if ((n & 0x8000) != 0 || index >= static_cast<int>(m_indicatorLineColors.size()))
        return nullptr;
    return m_indicatorLineColors[static_cast<size_t>(index)].get();
}

ColorItem* CPublicData::ColorMember(int id)
{
    if (id >= kFirstIndicatorLineId && id <= kLastIndicatorLineId) {
        const size_t index = static_cast<size_t>(id - kFirstIndicatorLineId);
        return index < m_indicatorLineColors.size() ? m_indicatorLineColors[index].get() : nullptr;
    }
    if (id < kFirstColorId || id > kLastColorId || id == kUnusedColorId)
        return nullptr;
    return &m_colors[static_cast<size_t>(id)];
}

FontItem* CPublicData::FontMember(int id)
{
    return id >= kFirstFontId && id <= kLastFontId ? &m_fonts[static_cast<size_t>(id - kFirstFontId)] : nullptr;
}

int CPublicData::IsFontZoomAtLimit(int enlarge) const
{
    if (enlarge)
        return m_fFontZoom + kFontZoomStep >= kMaxFontZoom ? 1 : 0;
    return m_fFontZoom - kFontZoomStep <= kMinFontZoom ? 1 : 0;
}

int CPublicData::StepFontZoom(int steps)
{
    const float before = m_fFontZoom;
    if (steps == 0) {
        m_fFontZoom = kDefaultFontZoom;
    } else {
        // The range is checked in double from the single-precision value, so
        // growing from 1.0 stops at 1.2 (1.2f + 0.1 is past 1.3). The value
        // kept is the nearest tenth, so that the rounding of one step never
        // adds up over several: shrinking reaches 0.7.
        const double zoom = static_cast<double>(m_fFontZoom) + steps * kFontZoomStep;
        if (zoom >= kMinFontZoom && zoom <= kMaxFontZoom)
            m_fFontZoom = static_cast<float>(std::round(zoom / kFontZoomStep) * kFontZoomStep);
    }
    return m_fFontZoom != before ? 1 : 0;
}

void CPublicData::SetOptionBits(int mask1, int mask2)
{
    m_dwOptions |= static_cast<uint32_t>(mask1);
    m_dwOptions2 |= static_cast<uint32_t>(mask2);
}

void CPublicData::ClearOptionBits(int mask1, int mask2)
{
    m_dwOptions &= ~static_cast<uint32_t>(mask1);
    m_dwOptions2 &= ~static_cast<uint32_t>(mask2);
}

CPublicData* GetPublicData()
{
    static CPublicData data;
    return &data;
}

DefaultOptionWords& GetDefaultOptionWords()
{
    static DefaultOptionWords words;
    return words;
}
