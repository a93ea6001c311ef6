/*
 * Draws a row of three-dimensional bars, one column per finance record, under an optional caption
 * strip, and answers hit tests and tips for the same columns. SetData builds the items and Draw
 * lays them out afresh on each paint: caption first, then one common divisor, then each column
 * with its labels and bar. The caption height found while painting is shared state, since
 * GetItemRect starts the columns below it and the hit test relies on those rectangles. SetUnitInfo
 * and SetData belong before SetCaption, because the unit written into the caption is chosen from
 * the loaded values.
 */
#include "GraphicFinanceFigure.h"

#include <ChartDC.h>
#include <DrawHelpers.h>
#include <KxView.h>

#include <kxplat/Archive.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(CKxGraphicFinanceFigure, CKxDrawObj)

namespace {

// The face named by the original settings is not installed here: the
// program's standard Chinese face stands in for it.
constexpr char kFinanceLabelFace[] = "宋体";
// CreatePointFont counts in tenths of a point, so this is a 12-point font.
constexpr int kFinanceLabelPoints = 120;
// Marks a colour as not set. RGB leaves the high byte zero, so no colour built with it can equal
// this value.
constexpr COLORREF kNoColour = 0xff000000;
constexpr COLORREF kNegativeGradientTop = 0xd4d4d4;

// Each channel is cut to four fifths and truncated: 255 becomes 204. DrawBar shades the top facet
// with it so that it stands out from the side.
COLORREF DarkenColor(COLORREF colour)
{
    const auto dark = [](int channel) { return static_cast<int>(channel * 0.8); };
    return RGB(dark(GetRValue(colour)), dark(GetGValue(colour)), dark(GetBValue(colour)));
}

COLORREF InverseColour(COLORREF colour)
{
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

// The three extra pixels each way keep neighbouring parts from touching the text. Empty text takes
// no room at all, not even the padding.
SIZE MeasureLabel(CDC* dc, CFont* font, const std::string& text)
{
    if (text.empty())
        return SIZE{0, 0};
    CFont* old = dc->SelectObject(font);
    const CSize size = dc->GetTextExtent(text);
    dc->SelectObject(old);
    return SIZE{size.cx + 3, size.cy + 3};
}

// Shared edges count as inside, so a label that exactly fills its column still passes.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
           && inner.bottom <= outer.bottom;
}

} // namespace

CKxGraphicFinanceFigure::CKxGraphicFinanceFigure(CWnd* owner) : CKxDrawObj(RECT{}), m_owner(owner)
{
    m_labelFont.CreatePointFont(kFinanceLabelPoints, kFinanceLabelFace);
    m_captionFont.CreatePointFont(kFinanceLabelPoints, kFinanceLabelFace);
    SetName("[财务图示]");
}

CKxGraphicFinanceFigure::~CKxGraphicFinanceFigure() = default;

void CKxGraphicFinanceFigure::DeleteContents()
{
    m_items.clear();
}

int CKxGraphicFinanceFigure::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    // The figure keeps its own copy of the rectangle, which layout, hit test and repaint all read.
    // It changes only when the base class reports a move, so a refused move leaves the old layout
    // in place.
    if (moved && rect)
        m_figureRect = *rect;
    return moved;
}

void CKxGraphicFinanceFigure::Serialize(CArchive& ar)
{
    CKxDrawObj::Serialize(ar);
    // Items come from the data again on every SetData: the archive keeps
    // one word per item and a load only steps over them.
    if (ar.IsStoring()) {
        // The count comes first and the dates follow; the load below must step over exactly as
        // many words, or whatever is stored after this figure would be read from the wrong place.
        ar << static_cast<int32_t>(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i)
            ar << static_cast<int32_t>(m_items[i]->date);
        return;
    }
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t ignored = 0;
        ar >> ignored;
    }
}

void CKxGraphicFinanceFigure::Repaint() const
{
    // Without an owner that has a window there is nothing to invalidate, so data can be set before
    // the window exists. FALSE leaves the background unerased.
    if (m_owner && m_owner->GetSafeHwnd())
        m_owner->InvalidateRect(&m_figureRect, FALSE);
}

// ---- Data ----

void CKxGraphicFinanceFigure::SetUnitInfo(const FinanceUnitRecord& unit)
{
    m_unit = unit;
    // The length is bounded by the field because the name may fill it without a terminator. This
    // also discards a larger unit that ChooseUnit had put in its place.
    m_displayUnit.assign(unit.name, strnlen(unit.name, sizeof(unit.name)));
}

void CKxGraphicFinanceFigure::SetData(const std::vector<const FinanceRecordHead*>& records)
{
    DeleteContents();
    for (const FinanceRecordHead* record : records) {
        // A null entry ends the list; records after it are not taken.
        if (!record)
            break;
        auto item = std::make_unique<FinanceBarItem>();
        item->date = record->date;
        // The value is copied from the column selected now, so a later change of column shows only
        // after another SetData. New items also drop the colours set on the old ones.
        item->value = record->values[m_dataColumn];
        m_items.push_back(std::move(item));
    }
    Repaint();
}

void CKxGraphicFinanceFigure::SetCaption(const std::string& text)
{
    m_caption = text;
    if (text.empty())
        return;
    // Called for its effect on m_displayUnit, the returned divisor being of no use here. With no
    // items it changes nothing and the caption gets the unit's own name.
    ChooseUnit();
    if (!m_displayUnit.empty())
        m_caption += "(" + m_displayUnit + ")";
}

// Index -1 paints every item, and any other index outside the list changes nothing and returns 0.
// A side or top of -1 takes the face colour.
int CKxGraphicFinanceFigure::SetBarColors(int index, COLORREF face, COLORREF side, COLORREF top, bool redraw)
{
    const auto paint = [&](FinanceBarItem& item) {
        item.face = face;
        item.side = side == static_cast<COLORREF>(-1) ? face : side;
        item.top = top == static_cast<COLORREF>(-1) ? face : top;
    };
    if (index == -1) {
        for (auto& item : m_items)
            paint(*item);
    } else if (index >= 0 && index < GetItemCount()) {
        paint(*m_items[static_cast<size_t>(index)]);
    } else {
        return 0;
    }
    if (redraw)
        Repaint();
    return 1;
}

// Picks the divisor for the value labels and may replace m_displayUnit to match it. The smallest
// non-zero magnitude decides, so that the smallest bar still gets a readable number. With base
// unit 1000 and values 250000, 0 and 1200000, the smallest is 250000, above 100000, so the divisor
// is 100000 and the unit 亿元.
double CKxGraphicFinanceFigure::ChooseUnit(double divisor)
{
    if (m_items.empty())
        return divisor;
    double smallest = std::fabs(m_items.front()->value);
    for (const auto& item : m_items) {
        const double magnitude = std::fabs(item->value);
        // Zeros carry no magnitude and are passed over; a smallest of 0 means that none has been
        // found yet, which happens when the first item is zero.
        if (magnitude != 0 && (smallest == 0 || magnitude < smallest))
            smallest = magnitude;
    }
    if (m_displayUnit == "%") {
        divisor = m_unit.baseUnit;
    } else if (m_unit.baseUnit == 1000) {
        if (smallest > 100000)
            divisor = 100000, m_displayUnit = "亿元";
        else if (smallest > 1000)
            divisor = 1000, m_displayUnit = "百万元";
        else
            divisor = 1000;
    } else if (m_unit.baseUnit == 10000) {
        if (smallest > 10000)
            divisor = 10000, m_displayUnit = "亿股";
        else if (smallest > 100)
            divisor = 100, m_displayUnit = "百万股";
        else
            divisor = 10000;
    }
    // FormatValue divides by this, so a base unit of 0 must not get through.
    return std::max(divisor, 1.0);
}

std::string CKxGraphicFinanceFigure::FormatValue(double value, double divisor) const
{
    if (value == 0)
        return "__";
    // The magnitude is formatted without its sign, which is put back at the end. With decimals on,
    // -250000 over 100000 gives "-2.50", and 50 over 1000 gives "0.05000", the extra digits
    // keeping small values visible. With decimals off the fraction is cut, giving "-2" for the
    // first.
    const double magnitude = std::fabs(value) / divisor;
    char text[64];
    if (!m_decimals)
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(std::fabs(value) / divisor));
    else if (magnitude < 1)
        std::snprintf(text, sizeof(text), "%.5f", magnitude);
    else
        std::snprintf(text, sizeof(text), "%4.2f", magnitude);
    return value < 0 ? "-" + std::string(text) : std::string(text);
}

std::string CKxGraphicFinanceFigure::FormatDateLabel(int32_t date) const
{
    // The last four digits are compared with 700: 20231231 leaves 1231 and is shortened to 2023,
    // while 20230630 leaves 630 and is printed whole.
    return std::to_string(date % 10000 > 700 ? date / 10000 : date);
}

// ---- Geometry ----

RECT CKxGraphicFinanceFigure::NormalisedRect() const
{
    return RECT{std::min(m_figureRect.left, m_figureRect.right), std::min(m_figureRect.top, m_figureRect.bottom),
                std::max(m_figureRect.left, m_figureRect.right), std::max(m_figureRect.top, m_figureRect.bottom)};
}

RECT CKxGraphicFinanceFigure::GetItemRect(int n) const
{
    RECT rect = NormalisedRect();
    if (m_items.empty())
        return rect;
    // Whole pixels only: three items across 100 pixels get 33 each, and the last pixel belongs to
    // no column. The empty list has returned already, so the division is never by zero.
    const int width = (rect.right - rect.left) / GetItemCount();
    return RECT{rect.left + n * width, rect.top + m_captionHeight, rect.left + n * width + width, rect.bottom};
}

int CKxGraphicFinanceFigure::HitTestItem(POINT point) const
{
    // Returns -2 outside the figure, and -1 inside it but on no column, as on the caption strip or
    // in the pixels left over at the right.
    if (!PtInRect(&m_figureRect, point))
        return -2;
    for (int n = 0; n < GetItemCount(); ++n) {
        const RECT item = GetItemRect(n);
        if (PtInRect(&item, point))
            return n;
    }
    return -1;
}

SIZE CKxGraphicFinanceFigure::GetBarDepth(int n) const
{
    const FinanceBarItem& item = GetItem(n);
    const RECT rect = GetItemRect(n);
    // A depth below 1 means not set: an eighth of the column width is used, 10 pixels for a column
    // of 80, and the vertical depth then follows the horizontal one.
    const int x = item.depthX >= 1 ? item.depthX : (rect.right - rect.left) / 8;
    const int y = item.depthY >= 1 ? item.depthY : x;
    return SIZE{x, y};
}

double CKxGraphicFinanceFigure::GetAbsRange() const
{
    // Stays 0 when there are no items or all are zero. DrawBar leaves on a zero value before it
    // divides by this.
    double largest = 0;
    for (const auto& item : m_items)
        largest = std::max(largest, std::fabs(item->value));
    return largest;
}

CKxGraphicFinanceFigure::ItemLayout CKxGraphicFinanceFigure::LayoutItem(CDC* dc, int n, const std::string& dateText,
                                                                        const std::string& valueText) const
{
    const FinanceBarItem& item = GetItem(n);
    // An item lacking its date or value gets labels of no height, which leaves their room to the
    // bar area.
    const bool labelled = item.date != 0 && item.value != 0;
    const SIZE dateSize =
        labelled ? MeasureLabel(dc, item.dateFont ? item.dateFont : const_cast<CFont*>(&m_labelFont), dateText)
                 : SIZE{0, 0};
    const SIZE valueSize =
        labelled ? MeasureLabel(dc, item.valueFont ? item.valueFont : const_cast<CFont*>(&m_labelFont), valueText)
                 : SIZE{0, 0};
    ItemLayout layout;
    layout.item = GetItemRect(n);
    layout.dateLabel = {layout.item.left, layout.item.bottom - dateSize.cy, layout.item.right, layout.item.bottom};
    layout.valueLabel = {layout.item.left, layout.item.top, layout.item.right, layout.item.top + valueSize.cy};
    // The gap under the value label holds the slanted top of the tallest bar. A column from 20 to
    // 200 with labels 18 high and a depth of 10 has its value at 20 to 38, its bar area at 48 to
    // 182 and its date at 182 to 200. Item 0's depth serves all columns, so equal label heights
    // give equal areas and comparable bars.
    layout.barArea = {layout.item.left, layout.valueLabel.bottom + GetBarDepth(0).cy, layout.item.right,
                      layout.dateLabel.top};
    return layout;
}

// ---- Tips ----

int CKxGraphicFinanceFigure::GetTipText(std::string& text, POINT point) const
{
    const int hit = HitTestItem(point);
    if (hit == -2) {
        text.clear();
        return 0;
    }
    if (hit == -1) {
        text = m_caption;
        return 1;
    }
    // Cuts off the unit that SetCaption appended, since the tip names its own. A caption that
    // begins with the bracket is kept whole, or nothing would be left.
    const size_t bracket = m_caption.find('(');
    text = bracket != std::string::npos && bracket > 0 ? m_caption.substr(0, bracket) : m_caption;
    const FinanceBarItem& item = GetItem(hit);
    char details[160];
    // The value is shown undivided, so it goes with the unit of the data and not with the display
    // unit of the labels.
    std::snprintf(details, sizeof(details), "  日期：%8d  数据：%f (%4s)", item.date, item.value,
                  std::string(m_unit.name, strnlen(m_unit.name, sizeof(m_unit.name))).c_str());
    text += details;
    return 1;
}

// ---- Drawing ----

void CKxGraphicFinanceFigure::Draw(CChartDC* dc, const RECT* /*clip*/)
{
    const RECT rect = NormalisedRect();
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBack = dc->GetBkColor();
    if (m_background != kNoColour)
        dc->FillSolidRect(&rect, m_background);
    dc->Draw3dRect(&rect, m_frame, m_frame);
    // Must run before the items, as it sets the caption height from which their rectangles start.
    DrawCaption(dc);
    // Chosen once for the whole row, so that all value labels are in the same unit.
    const double divisor = ChooseUnit();
    for (int n = 0; n < GetItemCount(); ++n)
        DrawItem(dc, n, divisor);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

void CKxGraphicFinanceFigure::DrawCaption(CChartDC* dc)
{
    // Cleared first, so that leaving early without a view or stock gives the columns the full
    // height.
    m_captionHeight = 0;
    if (!m_view || (!m_view->GetStock() && !GetStock()))
        return;
    const RECT rect = NormalisedRect();
    CFont* old = dc->SelectObject(&m_captionFont);
    const CSize textSize = dc->GetTextExtent(m_caption.empty() ? std::string(" ") : m_caption);
    // Eight pixels are kept even without a caption; text 16 high makes a strip of 24.
    m_captionHeight = (m_caption.empty() ? 0 : static_cast<int>(textSize.cy)) + 8;
    RECT strip{rect.left, rect.top, rect.right, rect.top + m_captionHeight};
    if (m_captionBackground != m_background)
        dc->FillSolidRect(&strip, m_captionBackground);
    CPen edgePen(PS_SOLID, 1, m_background == kNoColour ? 0 : m_background);
    CPen* oldPen = dc->SelectObject(&edgePen);
    dc->MoveTo(strip.right - 1, strip.top);
    dc->LineTo(strip.right - 1, strip.bottom);
    dc->SelectObject(oldPen);
    // Text that does not fit is left out whole, but the strip keeps its height.
    if (!m_caption.empty() && strip.bottom <= rect.bottom && textSize.cx <= strip.right - strip.left) {
        dc->SetTextColor(m_captionText);
        dc->SetBkColor(m_captionBackground);
        dc->DrawText(m_caption, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectObject(old);
}

void CKxGraphicFinanceFigure::DrawItem(CChartDC* dc, int n, double divisor)
{
    const FinanceBarItem& item = GetItem(n);
    const RECT itemRect = GetItemRect(n);
    if (n + 1 < GetItemCount()) {
        CPen dotted(PS_DOT, 1, m_frame);
        CPen* oldPen = dc->SelectObject(&dotted);
        dc->MoveTo(itemRect.right, itemRect.top);
        dc->LineTo(itemRect.right, itemRect.bottom);
        dc->SelectObject(oldPen);
    }
    const std::string dateText = FormatDateLabel(item.date);
    const std::string valueText = FormatValue(item.value, divisor);
    ItemLayout layout = LayoutItem(dc, n, dateText, valueText);
    const auto drawLabel = [&](const RECT& area, CFont* font, COLORREF colour, const std::string& text) {
        CFont* old = dc->SelectObject(font ? font : &m_labelFont);
        dc->SetTextColor(colour);
        if (item.labelBackground != kNoColour)
            dc->SetBkColor(item.labelBackground);
        RECT box = area;
        dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SelectObject(old);
    };
    if (Inside(layout.dateLabel, layout.item))
        drawLabel(layout.dateLabel, item.dateFont, n % 2 == 0 ? item.dateColour : InverseColour(item.dateColour),
                  dateText);
    // A reference, because DrawBar moves the top of this area to the top of the bar it drew and
    // the value label is then placed from it.
    RECT& bar = layout.barArea;
    if (bar.bottom <= layout.dateLabel.top && bar.top >= layout.item.top && bar.top >= layout.valueLabel.bottom) {
        DrawBar(dc, n, bar);
        const int height = layout.valueLabel.bottom - layout.valueLabel.top;
        // The label moves down from the column's top to sit on the bar: a bar top at 105 and a
        // label 18 high give 87 to 105.
        layout.valueLabel.bottom = bar.top;
        layout.valueLabel.top = bar.top - height;
        if (layout.valueLabel.top >= layout.item.top)
            drawLabel(layout.valueLabel, item.valueFont, item.value < 0 ? RGB(255, 255, 255) : item.valueColour,
                      valueText);
    }
}

void CKxGraphicFinanceFigure::DrawBar(CDC* dc, int n, RECT& barArea) const
{
    const FinanceBarItem& item = GetItem(n);
    if (item.value == 0) {
        barArea.top = barArea.bottom - 1;
        return;
    }
    const int areaHeight = barArea.bottom - barArea.top;
    // Heights are in proportion to the largest magnitude: 50 against 100 in an area of 134 gives
    // 67. At least one pixel is drawn, so a tiny value does not vanish.
    const int height = std::max(1, static_cast<int>(std::fabs(item.value) * areaHeight / GetAbsRange()));
    // The ratio is at most 1, so this happens only when the labels left no room for a bar. The
    // area is then returned unchanged.
    if (height > areaHeight)
        return;
    const SIZE depth = GetBarDepth(n);
    const int width = (barArea.right - barArea.left) / 3;
    // Front and side facet are centred together. In a column from 0 to 80 with a depth of 10, the
    // front is 26 wide and runs from 22 to 48, and the side ends at 58.
    const int left = (barArea.left + barArea.right) / 2 - (width + depth.cx) / 2;
    const RECT front{left, barArea.bottom - height, left + width, barArea.bottom};

    // Negative bars rise from the same base line as positive ones and are told apart by white and
    // grey in place of the item's colour.
    const bool negative = item.value < 0;
    const COLORREF face = negative ? RGB(255, 255, 255) : item.face;
    GradientFillRect(dc, &front, negative ? kNegativeGradientTop : face, negative ? RGB(255, 255, 255) : 0, FALSE);

    const auto facet = [dc](const POINT (&corners)[4], COLORREF colour) {
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Polygon(corners, 4);
        // The old objects go back in before the local pen and brush are destroyed, as GDI objects
        // must not be deleted while selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    };
    const POINT topFace[4] = {{front.left, front.top},
                              {front.left + depth.cx, front.top - depth.cy},
                              {front.right + depth.cx, front.top - depth.cy},
                              {front.right, front.top}};
    facet(topFace, DarkenColor(face));
    const POINT sideFace[4] = {{front.right, front.bottom},
                               {front.right + depth.cx, front.bottom - depth.cy},
                               {front.right + depth.cx, front.top - depth.cy},
                               {front.right, front.top}};
    facet(sideFace, face);
    // Includes the slanted top, so the value label clears it: a front top at 115 with a depth of
    // 10 reports 105.
    barArea.top = front.top - depth.cy;
}
