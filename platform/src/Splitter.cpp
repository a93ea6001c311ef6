// CSplitterWnd: a static grid of panes and the bars that size them.
#include "kxplat/Splitter.h"

#include <algorithm>

#include "kxplat/SystemMetrics.h"
#include "kxplat/View.h"
#include "kxplat/Picture.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // The grid is limited to 16 by 16, and the crossing codes in OnLButtonDown rely on that limit.
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    // The tracks must exist before Create, since a size message during creation leads to
    // RecalcLayout, which reads them.
    m_rows.assign(size_t(nRows), Track{});
    m_cols.assign(size_t(nCols), Track{});
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    return Create(nullptr, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    // An occupied cell is refused before any size is changed.
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || !pViewClass || GetPane(row, col))
        return FALSE;
    // Sizes belong to the whole row and column, so the last view created in a row decides its
    // ideal height. They stay in place even if the creation below fails.
    m_rows[size_t(row)].ideal = sizeInit.cy;
    m_cols[size_t(col)].ideal = sizeInit.cx;
    CObject* object = pViewClass->CreateObject();
    // Gives null both when nothing was created and when the object is no window; deleting null
    // does nothing.
    auto* view = DYNAMIC_DOWNCAST(CWnd, object);
    if (!view) {
        delete object;
        return FALSE;
    }
    // Works on a copy, so setting the view class leaves the caller's context unchanged.
    CCreateContext context;
    if (pContext)
        context = *pContext;
    context.m_pNewViewClass = pViewClass;
    // The view starts with an empty rectangle and gets its real one from RecalcLayout. Its id
    // encodes the cell, and that is how GetPane finds it.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), &context)) {
        delete view;
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

// Panes are not stored but looked up by child id, so an empty cell gives null and a destroyed pane
// leaves no stale pointer.
CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (pWnd && GetPane(r, c) == pWnd) {
                if (pRow)
                    *pRow = r;
                if (pCol)
                    *pCol = c;
                return TRUE;
            }
    return FALSE;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    // Negative sizes become 0. The current height stays until RecalcLayout runs, which this does
    // not do; an unknown row is ignored.
    if (row >= 0 && row < GetRowCount())
        m_rows[size_t(row)] = Track{std::max(cyIdeal, 0), std::max(cyMin, 0), m_rows[size_t(row)].current};
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    const bool valid = row >= 0 && row < GetRowCount();
    cyCur = valid ? m_rows[size_t(row)].current : 0;
    cyMin = valid ? m_rows[size_t(row)].minimum : 0;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col >= 0 && col < GetColumnCount())
        m_cols[size_t(col)] = Track{std::max(cxIdeal, 0), std::max(cxMin, 0), m_cols[size_t(col)].current};
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const bool valid = col >= 0 && col < GetColumnCount();
    cxCur = valid ? m_cols[size_t(col)].current : 0;
    cxMin = valid ? m_cols[size_t(col)].minimum : 0;
}

// Shares length among the tracks in order, and the last one takes what is left whatever its ideal.
// With length 300, a bar of 6 and two tracks, 294 remain: an ideal of 100 gives 100 and 194, an
// ideal of 400 gives 294 and 0.
void CSplitterWnd::Lay(std::vector<Track>& tracks, int length, int bar)
{
    int left = std::max(length - bar * (static_cast<int>(tracks.size()) - 1), 0);
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        if (i + 1 == tracks.size())
            t.current = left;
        else
            t.current = t.ideal < t.minimum ? 0 : std::min(t.ideal, left);
        left -= t.current;
    }
}

void CSplitterWnd::RecalcLayout()
{
    // Sizes may be set before the window exists; the layout then waits for a later call.
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    Lay(m_rows, client.Height(), m_cySplitter);
    Lay(m_cols, client.Width(), m_cxSplitter);
    int y = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        int x = 0;
        const int height = m_rows[size_t(r)].current;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int width = m_cols[size_t(c)].current;
            // An empty cell has no pane to move but still takes up its space.
            if (CWnd* pane = GetPane(r, c)) {
                pane->MoveWindow(x, y, width, height);
                // Panes in a collapsed track are hidden. SW_SHOWNA shows the others without
                // activating them, so a layout does not steal the focus.
                pane->ShowWindow(width > 0 && height > 0 ? SW_SHOWNA : SW_HIDE);
            }
            // The bar's width is added even after a collapsed track, so the bar stays visible and
            // can be dragged open again.
            x += width + m_cxSplitter;
        }
        y += height + m_cySplitter;
    }
    Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));  // the bars: the panes cover the rest
}

// Returns the row above the bar under the point, or -1. With row 0 at 100 high and a bar of 6, y
// from 100 to 105 gives 0. The last row has no bar, and x is ignored.
int CSplitterWnd::RowBarAt(CPoint point) const
{
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[size_t(r)].current;
        if (point.y >= y && point.y < y + m_cySplitter)
            return r;
        y += m_cySplitter;
    }
    return -1;
}

int CSplitterWnd::ColumnBarAt(CPoint point) const
{
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_cols[size_t(c)].current;
        if (point.x >= x && point.x < x + m_cxSplitter)
            return c;
        x += m_cxSplitter;
    }
    return -1;
}

void CSplitterWnd::SetRowCount(int rows)
{
    // Remaining rows keep their sizes and added ones start from a default Track. Nothing is laid
    // out here, and a count outside 1 to 16 is ignored.
    if (rows >= 1 && rows <= 16)
        m_rows.resize(size_t(rows), Track{});
}

void CSplitterWnd::SetColumnCount(int cols)
{
    if (cols >= 1 && cols <= 16)
        m_cols.resize(size_t(cols), Track{});
}

int CSplitterWnd::GetRowIdeal(int row) const { return row >= 0 && row < GetRowCount() ? m_rows[size_t(row)].ideal : 0; }

int CSplitterWnd::GetColumnIdeal(int col) const
{
    return col >= 0 && col < GetColumnCount() ? m_cols[size_t(col)].ideal : 0;
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A point where two bars cross hits both, and the drag then sizes a row and a column together.
    m_dragRow = RowBarAt(point);
    m_dragCol = ColumnBarAt(point);
    // A grid has at most 15 bars each way, so row * 15 + column is unique: row bar 2 with column
    // bar 3 adds 33.
    if (m_dragRow >= 0 && m_dragCol >= 0)
        m_htTrack = kHitCrossing + m_dragRow * 15 + m_dragCol;
    else if (m_dragRow >= 0)
        m_htTrack = kHitRowBar + m_dragRow;
    else if (m_dragCol >= 0)
        m_htTrack = kHitColumnBar + m_dragCol;
    else
        m_htTrack = 0;
    // Capture keeps the moves and the button release coming when the mouse leaves the bar or the
    // window.
    if (m_htTrack != 0)
        SetCapture();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    int at = 0;
    for (int i = 0; i < row; ++i)
        at += m_rows[size_t(i)].current + m_cySplitter;
    // The new height is the distance from the row's top to the mouse. For row 1 below a row of 100
    // and a bar of 6, y = 250 gives 144. Only the ideal changes; Lay decides what the row really
    // gets.
    m_rows[size_t(row)].ideal = std::max(y - at, 0);
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    int at = 0;
    for (int i = 0; i < col; ++i)
        at += m_cols[size_t(i)].current + m_cxSplitter;
    m_cols[size_t(col)].ideal = std::max(x - at, 0);
}

void CSplitterWnd::StopTracking(BOOL)
{
    // Tested before the code is reset, so capture is released only if a drag had taken it.
    if (m_htTrack != 0)
        ReleaseCapture();
    m_htTrack = 0;
    m_dragRow = m_dragCol = -1;
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_dragRow < 0 && m_dragCol < 0)
        return CWnd::OnMouseMove(nFlags, point);
    // The dragged bar's track ends at the mouse; the tracks before it stay.
    if (m_dragRow >= 0)
        TrackRowSize(point.y, m_dragRow);
    if (m_dragCol >= 0)
        TrackColumnSize(point.x, m_dragCol);
    // Lays out on each move, so the panes follow the drag and the next hit test sees the new
    // sizes.
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_htTrack != 0)
        StopTracking(TRUE);
    CWnd::OnLButtonUp(nFlags, point);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    const bool row = RowBarAt(point) >= 0, col = ColumnBarAt(point) >= 0;
    // Over a pane pWnd is the pane, and the default handling lets it choose its own cursor. Where
    // two bars cross, the column cursor wins.
    if (pWnd == this && (row || col)) {
        SetCursor(KxLoadStandardCursor(col ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
