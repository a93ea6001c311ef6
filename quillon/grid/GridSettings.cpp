/*
 * Gives the grid its view of the shared settings: colours, fonts and option bits are read from the
 * public data at each call, integers from the application profile. Text is measured on a
 * short-lived screen DC with the font selected for that scope. The bitmaps are loaded on first use
 * and then kept for the process, and that same path registers the grid's resources.
 */
#include "GridSettings.h"

#include "ApplicationProfile.h"
#include "GridResources.h"
#include "PublicData.h"
#include "SettingsResources.h"

#include <kxplat/Dc.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/WindowDc.h>

#include <memory>

namespace gridsettings {

COLORREF Color(int id) { return GetPublicData()->m_colors[id].m_color; }

bool ItemColor(int id, COLORREF& color)
{
    const ColorItem* item = GetPublicData()->GetColorItem(static_cast<int16_t>(id & 0xFFFF));
    if (!item)
        return false;
    color = item->GetColor();
    return true;
}

// Font ids start at 2000, so kFieldFont (2005) reads slot 5. The public data keeps ownership of
// the font.
CFont* Font(int id) { return GetPublicData()->m_fonts[id - 2000].m_font.get(); }

void MakeLinePen(CPen& pen, int id, bool dotted)
{
    const ColorItem& item = GetPublicData()->m_colors[id];
    pen.CreatePen(dotted ? static_cast<int>(PS_DOT) : item.m_value1, item.m_value2, item.m_color);
}

int ReadProfileInt(const char* section, const char* key, int defaultValue)
{
    ApplicationProfile* profile = GetApplicationProfile();
    // With no profile the caller's default comes back; WriteProfileInt then drops its value
    // silently.
    return profile ? profile->GetProfileInt(section, key, defaultValue) : defaultValue;
}

void WriteProfileInt(const char* section, const char* key, int value)
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        profile->WriteProfileString(section, key, std::to_string(value).c_str());
}

bool OptionSet(uint32_t bit) { return (GetPublicData()->m_dwOptions & bit) != 0; }

void ClearOption(uint32_t bit) { GetPublicData()->m_dwOptions &= ~bit; }

namespace {

// A screen DC for measuring, given back on scope exit.
class MeasureDc {
public:
    MeasureDc() : dc_(::GetDC(HWND())) {}
    ~MeasureDc() { ::ReleaseDC(HWND(), dc_); }
    // A copy would release the same DC twice.
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    CDC* operator->() const { return CDC::FromHandle(dc_); }
    CDC* get() const { return CDC::FromHandle(dc_); }

private:
    HDC dc_;
};

std::unique_ptr<CBitmap> LoadGridBitmap(UINT id)
{
    // The id is looked up in the registered tables, so this comes before LoadBitmap.
    RegisterGridResources();
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->LoadBitmap(id))
        return nullptr;
    return bitmap;
}

}  // namespace

int AverageCharWidth(CFont* font)
{
    MeasureDc dc;
    // Declared after dc and so destroyed before it: the old font is back when the DC is released.
    GridSelect<CFont> select(dc.get(), font);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    return metrics.tmAveCharWidth;
}

SIZE MeasureText(CFont* font, const char* text, UINT format, int width)
{
    MeasureDc dc;
    GridSelect<CFont> select(dc.get(), font);
    RECT rect{0, 0, width, 0};
    // DT_CALCRECT draws nothing and resizes rect to the text; width matters as the wrapping limit
    // when format asks for word breaks.
    dc->DrawText(std::string_view(text), &rect, format | DT_CALCRECT);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

CBitmap* ChartLinkIcons()
{
    // A failed load is kept as null too, so later calls do not try again.
    static const std::unique_ptr<CBitmap> bitmap = LoadGridBitmap(kIdbGridChartLinks);
    return bitmap.get();
}

CBitmap* SortArrows()
{
    static const std::unique_ptr<CBitmap> bitmap = LoadGridBitmap(kIdbGridSortArrows);
    return bitmap.get();
}

HCURSOR ResizeCursor(bool horizontal)
{
    const HCURSOR own = KxLoadCursorResource(horizontal ? kIdcCursorSizeWE : kIdcCursorSizeNS);
    return own ? own : KxLoadStandardCursor(horizontal ? IDC_SIZEWE : IDC_SIZENS);
}

}  // namespace gridsettings
