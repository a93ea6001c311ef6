// What the title, record and bar-pass tests share beyond the figure tests'
// canvas and figure: a chart icon list whose picture n is a 16 x 16 square
// of a colour that names n, and colour items changed for one test.
#pragma once

#include <FigureTestSupport.h>

#include <PublicData.h>
#include <SharedRecords.h>

#include <kxplat/ImageList.h>

#include <memory>
#include <utility>
#include <vector>

namespace kxtitletest {

using kxfigtest::Canvas;
using kxfigtest::MakeFigure;

constexpr int kIconCount = 140;
// A painter style with the title strip above the plot.
constexpr uint32_t kTitledStyle = kPainterDefaultStyle | kPainterTopStrip;

inline COLORREF IconColour(int n)
{
    return RGB(n, 40, 80);
}

// The picture number whose colour is at the pixel, or -1.
inline int IconAt(const Canvas& canvas, int x, int y)
{
    const COLORREF c = canvas.At(x, y);
    return GetGValue(c) == 40 && GetBValue(c) == 80 ? GetRValue(c) : -1;
}

class ScopedIconList {
public:
    ScopedIconList()
    {
        auto list = std::make_unique<CImageList>();
        list->Create(16, 16, ILC_COLOR32 | ILC_MASK, kIconCount, 0);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        for (int n = 0; n < kIconCount; ++n) {
            CBitmap square;
            square.CreateCompatibleBitmap(&dc, 16, 16);
            CBitmap* old = dc.SelectObject(&square);
            dc.FillSolidRect(0, 0, 16, 16, IconColour(n));
            dc.SelectObject(old);
            list->Add(&square, RGB(255, 0, 255));
        }
        m_saved = std::exchange(GetPublicData()->m_pImageList, std::move(list));
    }
    ~ScopedIconList() { GetPublicData()->m_pImageList = std::move(m_saved); }
    ScopedIconList(const ScopedIconList&) = delete;
    ScopedIconList& operator=(const ScopedIconList&) = delete;

private:
    std::unique_ptr<CImageList> m_saved;
};

// Colour items and option words changed for one test and put back after it.
class ScopedSettings {
public:
    ScopedSettings() : m_options(GetPublicData()->m_dwOptions) {}
    ~ScopedSettings()
    {
        GetPublicData()->m_dwOptions = m_options;
        for (auto& [item, saved] : m_items)
            item->Assign(saved);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;
    void Colour(int id, COLORREF colour)
    {
        ColorItem* item = GetChartColorItem(id);
        m_items.emplace_back(item, *item);
        item->m_color = colour;
        item->m_value1 = PS_SOLID;
        item->m_value2 = 1;
    }
    void Options(uint32_t options) { GetPublicData()->m_dwOptions = options; }

private:
    uint32_t m_options;
    std::vector<std::pair<ColorItem*, ColorItem>> m_items;
};

}  // namespace kxtitletest
