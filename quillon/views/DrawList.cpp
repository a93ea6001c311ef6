/*
 * Lays texts out in a grid of cells, paints them and moves one selected entry by click or arrow
 * key. Drawing and hit testing both take their cells from CellRect, so a click lands on the entry
 * painted there. Changes go through SetTexts and Select, which keep the selected index inside the
 * list or at -1 and then ask the view, if one is given, for a redraw.
 */
#include "DrawList.h"

#include <ChartDC.h>
#include <KxView.h>
#include <SharedRecords.h>

#include <kxplat/Dc.h>
#include <kxplat/Input.h>

namespace drawlist {

constexpr int kFontPadding = 2;
constexpr int kFixedRowPadding = 6;
constexpr int kDefaultFontHeight = 16;

}  // namespace drawlist

CDrawList::CDrawList(const RECT& area, int columns, int rows, FontItem* font, const COLORREF* colour, uint32_t style)
    : CKxDrawObj(area), m_nColumns(columns), m_nRows(rows), m_pFont(font), m_colour(colour ? *colour : RGB(0, 255, 255)),
      m_nStyle(style)
{
    if (m_nColumns <= 0 && m_nRows <= 0)
        m_nColumns = 1;
}

void CDrawList::SetTexts(const std::vector<std::string>& texts, CKxView* view)
{
    m_texts = texts;
    // The selection is a position, not a text: it survives a new list that is long enough, even if
    // another entry now stands there.
    if (m_nSelected >= static_cast<int>(m_texts.size()))
        m_nSelected = -1;
    if (view)
        view->RedrawObject(this);
}

void CDrawList::Select(int index, CKxView* view)
{
    m_nSelected = index >= 0 && index < static_cast<int>(m_texts.size()) ? index : -1;
    if (view)
        view->RedrawObject(this);
}

int CDrawList::GetSelected() const { return (m_nStyle & kListMultiple) ? -1 : m_nSelected; }

int CDrawList::RowHeight() const
{
    int fontHeight = drawlist::kDefaultFontHeight;
    if (m_pFont && m_pFont->m_font) {
        LOGFONT font{};
        // The height of a LOGFONT is negative when it means character height, so its size is taken
        // without the sign.
        if (m_pFont->m_font->GetLogFont(&font) && font.lfHeight != 0)
            fontHeight = std::abs(font.lfHeight);
    }
    const int least = fontHeight + ((m_nStyle & kListFixedRowHeight) ? drawlist::kFixedRowPadding : drawlist::kFontPadding);
    if (m_nRows <= 0)
        return least;
    // A fixed row count shares out the area but never squeezes rows below the font: 300 pixels and
    // 10 rows give 30, 100 pixels and 10 rows still give 18 for a 16-pixel font with the small
    // padding.
    return std::max(least, m_rect.Height() / m_nRows);
}

int CDrawList::RowCount() const
{
    if (m_nRows > 0)
        return m_nRows;
    const int count = static_cast<int>(m_texts.size());
    // Rounds up, so 7 entries in 3 columns take 3 rows; the floor of 1 keeps CellOf from dividing
    // by zero on an empty list.
    return std::max(1, (count + ColumnCount() - 1) / ColumnCount());
}

void CDrawList::CellOf(int index, int& column, int& row) const
{
    if (m_nStyle & kListByColumns) {
        // Filling by columns with 3 rows puts entry 4 in column 1, row 1.
        column = index / RowCount();
        row = index % RowCount();
    } else {
        column = index % ColumnCount();
        row = index / ColumnCount();
    }
}

CRect CDrawList::CellRect(int index) const
{
    int column = 0;
    int row = 0;
    CellOf(index, column, row);
    const int width = m_rect.Width() / ColumnCount();
    const int height = RowHeight();
    const int left = m_rect.left + column * width;
    const int top = m_rect.top + row * height;
    return CRect(left, top, left + width, top + height);
}

void CDrawList::Draw(CChartDC* dc, const RECT*)
{
    if (!dc)
        return;
    CFont* old = m_pFont && m_pFont->m_font ? dc->SelectObject(m_pFont->m_font.get()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_NOPREFIX;
    format |= (m_nStyle & kListCentred) ? DT_CENTER : DT_LEFT;
    format |= (m_nStyle & kListVCentred) ? DT_VCENTER : DT_TOP;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        CRect cell = CellRect(static_cast<int>(i));
        // GetSelected answers -1 in the multiple style, so no entry is highlighted there although
        // m_nSelected may hold one.
        const bool selected = static_cast<int>(i) == GetSelected();
        if (selected)
            dc->FillSolidRect(&cell, RGB(0, 0, 128));
        const bool inverse = (m_nStyle & kListInverse) && (i % 2) == 1;
        dc->SetTextColor(inverse ? RGB(255, 255, 255) : m_colour);
        std::string text = m_texts[i];
        if ((m_nStyle & kListCursor) && selected)
            text = "→" + text;
        dc->DrawText(text.c_str(), -1, &cell, format);
    }
    if (old)
        dc->SelectObject(old);
}

int CDrawList::HitTest(int x, int y, CKxView* view, BOOL, LPARAM)
{
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (CellRect(static_cast<int>(i)).PtInRect(CPoint(x, y))) {
            Select(static_cast<int>(i), view);
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int CDrawList::OnKeyDown(UINT character, UINT, UINT, CKxView* view)
{
    const int count = static_cast<int>(m_texts.size());
    if (count == 0)
        return 0;
    const bool byColumns = (m_nStyle & kListByColumns) != 0;
    const int across = byColumns ? RowCount() : ColumnCount();
    int step = 0;
    switch (character) {
    case VK_UP: step = byColumns ? -1 : -across; break;
    case VK_DOWN: step = byColumns ? 1 : across; break;
    case VK_LEFT: step = byColumns ? -across : -1; break;
    case VK_RIGHT: step = byColumns ? across : 1; break;
    default: return 0;
    }
    // With nothing selected the move starts from entry 0. A step that would leave the list changes
    // nothing, yet the key still counts as handled.
    const int current = m_nSelected < 0 ? 0 : m_nSelected;
    const int next = current + step;
    if (next >= 0 && next < count)
        Select(next, view);
    return 1;
}
