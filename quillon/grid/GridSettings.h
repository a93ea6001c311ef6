// The display settings the grid draws with, by their item ids, and the
// process-wide pictures and cursors it loads once.
#pragma once

#include <kxplat/Dc.h>

namespace gridsettings {

enum ColorId : int {
    kBackground = 4,  // 背景
    kRise = 9,        // 上涨
    kFall = 10,       // 下跌
    kFlat = 11,       // 平盘
    kHorzLinePen = 78,  // 报表横线
    kVertLinePen = 79,  // 报表竖线
    kHighlightBack = 89,  // 加亮背景颜色
    kHighlightText = 90,  // 加亮前景颜色
    kSortDescending = 95,  // 报表降序加亮
    kSortAscending = 96,   // 报表升序加亮
    kHeadingText = 125,    // 报表表头文本
    kFixedText = 126,      // 报表固定文本
    kDynamicText = 127,    // 报表动态文本
};

enum FontId : int {
    kFieldFont = 2005,      // 报表字段文本
    kFixedFont = 2006,      // 报表固定文本
    kDynamicFont = 2007,    // 报表动态文本
    kPrintTitleFont = 2016,  // 打印标题文本
    kPrintFooterFont = 2017,  // 打印页脚文本
    kCodeFont = 2019,       // 报价代码字体
    kBigQuoteFont = 2024,   // 表格大字报价字体
};

// Option bits of the first option word.
constexpr uint32_t kOptionContextHelp = 0x10000000;
constexpr uint32_t kOptionUpdateHighlight = 0x4000000;

COLORREF Color(int id);
// A colour item's own colour (a colour-item id of a field); false when absent.
bool ItemColor(int id, COLORREF& color);
CFont* Font(int id);
// A pen item: its colour, style (or dotted) and width.
void MakeLinePen(CPen& pen, int id, bool dotted);
bool OptionSet(uint32_t bit);
// The application profile (JovixStar.ini).
int ReadProfileInt(const char* section, const char* key, int defaultValue);
void WriteProfileInt(const char* section, const char* key, int value);
void ClearOption(uint32_t bit);
// Average character width and height of a font.
int AverageCharWidth(CFont* font);
SIZE MeasureText(CFont* font, const char* text, UINT format = 0, int width = 0);

// Loaded by the first grid; null when a load failed.
CBitmap* ChartLinkIcons();
CBitmap* SortArrows();
HCURSOR ResizeCursor(bool horizontal);

}  // namespace gridsettings

// Selects a drawing object for a scope and restores the old one.
template <class T>
class GridSelect {
public:
    GridSelect(CDC* dc, T* object) : dc_(dc), old_(object ? dc->SelectObject(object) : nullptr), active_(object) {}
    ~GridSelect()
    {
        if (active_)
            dc_->SelectObject(old_);
    }
    GridSelect(const GridSelect&) = delete;
    GridSelect& operator=(const GridSelect&) = delete;

private:
    CDC* dc_;
    T* old_;
    bool active_;
};
