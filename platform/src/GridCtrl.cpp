/*
 * Keeps a grid of text cells and paints it, turning mouse and character input into focus and edit
 * calls. The cells lie row by row in one vector, beside one vector of row heights and one of
 * column widths; Resize keeps the three in step when a count changes. Positions are not stored but
 * summed from heights and widths, by GetCellRect for painting and by GetCellAt for clicks, so both
 * must count the same way from the client area's top left corner.
 */
#include "kxplat/GridCtrl.h"

#include "kxplat/Dc.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/Input.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WindowDc.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace gridctrl {
constexpr int kDefaultRowHeight = 20;
constexpr int kDefaultColumnWidth = 64;
constexpr int kCellMargin = 4;
}  // namespace gridctrl

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    return CreateEx(0, nullptr, "", style, rect, parent, id);
}

// Builds the new cell vector before moving any text, so a failed allocation there leaves the grid
// as it was. Cells outside the new bounds are dropped, and added rows and columns get the default
// sizes.
void CGridCtrl::Resize(size_t rows, size_t columns)
{
    std::vector<Cell> cells(rows * columns);
    const size_t oldColumns = m_columnWidths.size();
    // A cell's index depends on the column count, so each one is moved by row and column: going
    // from 2 to 3 columns, cell (1,0) goes from index 2 to index 3.
    for (size_t r = 0; r < std::min(rows, m_rowHeights.size()); ++r)
        for (size_t c = 0; c < std::min(columns, oldColumns); ++c)
            cells[r * columns + c] = std::move(m_cells[r * oldColumns + c]);
    m_cells = std::move(cells);
    m_rowHeights.resize(rows, gridctrl::kDefaultRowHeight);
    m_columnWidths.resize(columns, gridctrl::kDefaultColumnWidth);
}

// A negative count is taken as 0, and running out of memory becomes FALSE instead of an exception.
// Rows and columns may be set in either order, as Resize keeps the other count even while there
// are no cells.
BOOL CGridCtrl::SetRowCount(int rows)
{
    try {
        Resize(size_t(std::max(rows, 0)), m_columnWidths.size());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int columns)
{
    try {
        Resize(m_rowHeights.size(), size_t(std::max(columns, 0)));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int row, int col, const std::string& text)
{
    if (!IsValid(row, col))
        return FALSE;
    At(row, col).text = text;
    return TRUE;
}

std::string CGridCtrl::GetItemText(int row, int col) const { return IsValid(row, col) ? At(row, col).text : std::string(); }

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format)
{
    if (!IsValid(row, col))
        return FALSE;
    At(row, col).format = format;
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const { return IsValid(row, col) ? At(row, col).format : 0; }

void CGridCtrl::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < GetRowCount())
        m_rowHeights[size_t(row)] = height;
}

int CGridCtrl::GetRowHeight(int row) const { return row >= 0 && row < GetRowCount() ? m_rowHeights[size_t(row)] : 0; }

void CGridCtrl::SetColumnWidth(int col, int width)
{
    if (col >= 0 && col < GetColumnCount())
        m_columnWidths[size_t(col)] = width;
}

int CGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < GetColumnCount() ? m_columnWidths[size_t(col)] : 0;
}

void CGridCtrl::AutoSize()
{
    CClientDC dc(this);
    // The same font choice as in OnPaint; with another font the measured sizes would not fit the
    // drawn text.
    CFont* old = dc.SelectObject(GetFont() ? GetFont() : CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT))));
    const int lineHeight = dc.GetTextExtent("A").cy;
    // Widths start from 0 so that columns can shrink as well as grow; each then takes its widest
    // text plus a margin on both sides, so a text 30 wide gives 30 + 2 * 4 = 38.
    std::fill(m_columnWidths.begin(), m_columnWidths.end(), 0);
    for (int r = 0; r < GetRowCount(); ++r) {
        // Starting from the height of one line keeps a row of empty cells from collapsing.
        int height = lineHeight;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const CSize extent = dc.GetTextExtent(At(r, c).text);
            height = std::max(height, int(extent.cy));
            m_columnWidths[size_t(c)] = std::max(m_columnWidths[size_t(c)], int(extent.cx) + 2 * gridctrl::kCellMargin);
        }
        m_rowHeights[size_t(r)] = height + 2 * gridctrl::kCellMargin;
    }
    dc.SelectObject(old);
}

BOOL CGridCtrl::GetCellRect(int row, int col, RECT* rect) const
{
    if (!IsValid(row, col) || !rect)
        return FALSE;
    // Sums the sizes of all rows above and columns to the left. With default sizes, cell (1,2) is
    // {128,20,192,40}.
    int top = 0, left = 0;
    for (int r = 0; r < row; ++r)
        top += m_rowHeights[size_t(r)];
    for (int c = 0; c < col; ++c)
        left += m_columnWidths[size_t(c)];
    *rect = CRect(left, top, left + m_columnWidths[size_t(col)], top + m_rowHeights[size_t(row)]);
    return TRUE;
}

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFont* old = dc.SelectObject(GetFont() ? GetFont() : CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT))));
    CPen line(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&line);
    // Keeps the text from painting a background box over the face colour of fixed cells.
    dc.SetBkMode(TRANSPARENT);
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            CRect cell;
            GetCellRect(r, c, &cell);
            if (cell.top > client.bottom || cell.left > client.right)
                continue;
            const bool fixed = r < m_nFixedRows || c < m_nFixedColumns;
            if (fixed)
                dc.FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
            // Draws only the bottom and right edges, as the neighbours above and to the left
            // supply the others. The last line runs up to top - 1, the row of the upper
            // neighbour's bottom line.
            dc.MoveTo(cell.left, cell.bottom - 1);
            dc.LineTo(cell.right - 1, cell.bottom - 1);
            dc.LineTo(cell.right - 1, cell.top - 1);
            CRect text = cell;
            text.DeflateRect(gridctrl::kCellMargin, 0);
            // DT_NOPREFIX is added to the cell's own format so that an ampersand in the text is
            // shown as it is.
            dc.DrawText(At(r, c).text, &text, At(r, c).format | DT_NOPREFIX);
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(old);
}

// Finds row and column separately, so after FALSE one of them may still be set while the other is
// -1. Ranges are half-open: with rows 20 high, y = 20 is in row 1.
BOOL CGridCtrl::GetCellAt(CPoint point, int& row, int& col) const
{
    row = col = -1;
    for (int top = 0, r = 0; r < GetRowCount() && row < 0; top += m_rowHeights[size_t(r)], ++r)
        if (point.y >= top && point.y < top + m_rowHeights[size_t(r)])
            row = r;
    for (int left = 0, c = 0; c < GetColumnCount() && col < 0; left += m_columnWidths[size_t(c)], ++c)
        if (point.x >= left && point.x < left + m_columnWidths[size_t(c)])
            col = c;
    return row >= 0 && col >= 0;
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // Takes the keyboard focus even when no cell is hit, so that typed characters come to OnChar.
    SetFocus();
    int row = -1, col = -1;
    if (GetCellAt(point, row, col) && row >= m_nFixedRows && col >= m_nFixedColumns)
        SetFocusCell(row, col);
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int row = -1, col = -1;
    if (GetCellAt(point, row, col) && row >= m_nFixedRows && col >= m_nFixedColumns) {
        SetFocusCell(row, col);
        // VK_LBUTTON stands where OnChar passes the typed character, which lets EditCell tell the
        // two starts apart.
        EditCell(row, col, VK_LBUTTON);
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Control characters such as Enter (13) and Tab (9) lie below the space and go to the base
    // class instead of starting an edit.
    if (nChar >= ' ' && IsValid(m_nFocusRow, m_nFocusColumn))
        EditCell(m_nFocusRow, m_nFocusColumn, nChar);
    else
        CWnd::OnChar(nChar, nRepCnt, nFlags);
}
