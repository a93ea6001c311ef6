// Scrolling and layout of the grid, its own scroll positions or the table
// window's bars, automatic sizing, and the paged mode in which a table shows
// a page of rows at a time.
#include "KxGridCtrl.h"

#include "GridHost.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace {

constexpr uint32_t kSetupKeepPage = 0x1000000;
constexpr UINT kOwnScrollBarIds[2] = {0x7FF0, 0x7FF1};
constexpr int kHostStateBusy = 1024;

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

// ---------------------------------------------------------------- scroll positions

CScrollBar* CKxGridCtrl::GetOutsideScrollBar(int bar)
{
    const auto& attach = GetGridHostHooks().attachScrollBar;
    return attach && m_hWnd ? attach(GetParent(), bar, this) : nullptr;
}

int CKxGridCtrl::GetScrollPos32(int bar, BOOL)
{
    if (CScrollBar* outside = GetOutsideScrollBar(bar))
        return outside->GetScrollPos();
    return bar == SB_VERT ? m_nVScrollPos : m_nHScrollPos;
}

BOOL CKxGridCtrl::SetScrollPos32(int bar, int pos, BOOL redraw)
{
    if (CScrollBar* outside = GetOutsideScrollBar(bar))
        outside->SetScrollPos(pos, redraw);
    else if (IsOwnScrollBarShown(bar))
        m_ownBars[bar]->SetScrollPos(pos, redraw);
    (bar == SB_VERT ? m_nVScrollPos : m_nHScrollPos) = pos;
    return TRUE;
}

void CKxGridCtrl::CreateOwnScrollBars()
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        m_ownBars[bar] = std::make_unique<CScrollBar>();
        m_ownBars[bar]->Create(static_cast<DWORD>(WS_CHILD) | (bar == SB_VERT ? SBS_VERT : SBS_HORZ), CRect(0, 0, 0, 0), this,
                               kOwnScrollBarIds[bar]);
    }
}

bool CKxGridCtrl::IsOwnScrollBarShown(int bar) const
{
    const CScrollBar* own = m_ownBars[bar].get();
    return own && own->m_hWnd && (own->GetStyle() & WS_VISIBLE);
}

void CKxGridCtrl::ShowOwnScrollBars(bool horizontal, bool vertical)
{
    if (!m_ownBars[SB_HORZ] || !m_ownBars[SB_VERT])
        return;
    RECT client;
    GetClientRect(&client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    if (vertical)
        m_ownBars[SB_VERT]->MoveWindow(client.right - barWidth, 0, barWidth,
                                       client.bottom - (horizontal ? barHeight : 0));
    if (horizontal)
        m_ownBars[SB_HORZ]->MoveWindow(0, client.bottom - barHeight, client.right - (vertical ? barWidth : 0),
                                       barHeight);
    m_ownBars[SB_VERT]->ShowWindow(vertical ? SW_SHOWNA : SW_HIDE);
    m_ownBars[SB_HORZ]->ShowWindow(horizontal ? SW_SHOWNA : SW_HIDE);
}

void CKxGridCtrl::SetScrollBarInfo(int bar, int max, int page, int pos)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = max;
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = pos;
    if (CScrollBar* outside = GetOutsideScrollBar(bar)) {
        outside->SetScrollInfo(&info);
        if (bar == SB_VERT)
            if (const auto& relayout = GetGridHostHooks().relayoutParent)
                relayout(GetParent());
    } else if (IsOwnScrollBarShown(bar)) {
        m_ownBars[bar]->SetScrollInfo(&info);
    }
}

void CKxGridCtrl::ResetScrollBars()
{
    if (m_bPaged) {
        RedrawGrid();
        return;
    }
    if (!(m_nGridStyle & kGridDrawing) || !m_hWnd || m_nCols == 0)
        return;
    const auto measure = [this](int& visibleWidth, int& visibleHeight) {
        RECT area;
        GetGridClientRect(&area);
        visibleHeight = area.bottom - area.top - GetFixedRowsHeight();
        visibleWidth = area.right - area.left - GetFixedColumnsWidth();
    };
    const int dataHeight = GetTotalHeight() - GetFixedRowsHeight();
    const int dataWidth = GetTotalWidth() - GetFixedColumnsWidth();
    int visibleWidth = 0, visibleHeight = 0;
    if (!m_bDrawInHost) {
        ShowOwnScrollBars(false, false);
        measure(visibleWidth, visibleHeight);
        const bool ownVertical = HasVertScrollBar() && !UsesCustomHeader() && !GetOutsideScrollBar(SB_VERT);
        const bool ownHorizontal = HasHorzScrollBar() && !GetOutsideScrollBar(SB_HORZ);
        bool vertical = ownVertical && dataHeight > visibleHeight;
        const bool horizontal = ownHorizontal && dataWidth > visibleWidth - (vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        vertical = ownVertical && dataHeight > visibleHeight - (horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        ShowOwnScrollBars(horizontal, vertical);
    }
    measure(visibleWidth, visibleHeight);
    m_nVScrollMax = dataHeight > visibleHeight ? dataHeight - 1 : 0;
    m_nHScrollMax = dataWidth > visibleWidth ? dataWidth - 1 : 0;
    m_nVScrollPos = std::clamp(m_nVScrollPos, 0, std::max(0, m_nVScrollMax - visibleHeight + 1));
    m_nHScrollPos = std::clamp(m_nHScrollPos, 0, std::max(0, m_nHScrollMax - visibleWidth + 1));
    SetScrollBarInfo(SB_HORZ, m_nHScrollMax, visibleWidth, m_nHScrollPos);
    SetScrollBarInfo(SB_VERT, m_nVScrollMax, visibleHeight, m_nVScrollPos);
    RedrawGrid();
}

void CKxGridCtrl::UpdateScrollBars()
{
    m_nVScrollMax = m_nPageCount;
    m_nVScrollPos = std::clamp(m_nVScrollPos, 0, m_nPageCount);
    if (m_hWnd && !m_bDrawInHost && !GetOutsideScrollBar(SB_VERT))
        ShowOwnScrollBars(IsOwnScrollBarShown(SB_HORZ), m_nPageCount > 1);
    SetScrollBarInfo(SB_VERT, m_nPageCount, 1, m_nVScrollPos);
}

void CKxGridCtrl::UpdateHorzScrollBar()
{
    const bool paged = m_bPaged;
    m_bPaged = FALSE;
    const int vertical = m_nVScrollPos;
    ResetScrollBars();
    m_nVScrollPos = vertical;
    m_bPaged = paged;
}

void CKxGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    SetFocus();
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    if (bar)
        m_idFocus.col = topLeft.col;
    RECT area;
    GetGridClientRect(&area);
    const int page = area.right - area.left - GetFixedColumnsWidth();
    int position = GetScrollPos32(SB_HORZ);
    switch (code) {
    case SB_LINELEFT:
        if (topLeft.col > m_nFixedCols)
            position -= GetColumnWidth(topLeft.col - 1);
        break;
    case SB_LINERIGHT:
        if (position < m_nHScrollMax && topLeft.col < m_nCols - 1)
            position += GetColumnWidth(topLeft.col);
        break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = m_nHScrollMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    default: return;
    }
    SetScrollPos32(SB_HORZ, std::clamp(position, 0, std::max(0, m_nHScrollMax)));
    RedrawGrid();
}

void CKxGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (m_bPaged) {
        ScrollPaged(code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? code | (pos << 16) : code);
        return;
    }
    ScrollVertical(code | (pos << 16), bar != nullptr);
}

void CKxGridCtrl::ScrollVertical(UINT codeAndPos, BOOL fromControl)
{
    const UINT code = codeAndPos & 0xFFFF;
    RECT area;
    GetGridClientRect(&area);
    const int page = area.bottom - area.top - GetFixedRowsHeight();
    const int rowHeight = m_nFixedRows < m_nRows ? GetRowHeight(m_nFixedRows) : m_nDefRowHeight;
    const int limit = std::max(0, m_nVScrollMax - page + 1);
    const int before = GetTopLeftNonFixedCell().row;
    int position = GetScrollPos32(SB_VERT);
    switch (code) {
    case SB_LINEUP: position -= rowHeight; break;
    case SB_LINEDOWN: position += rowHeight; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(codeAndPos >> 16); break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = limit; break;
    default: return;
    }
    SetScrollPos32(SB_VERT, std::clamp(position, 0, limit));
    if (fromControl && m_idFocus.row >= 0) {
        DeselectFocusRow();
        m_idFocus.row = std::clamp(m_idFocus.row + GetTopLeftNonFixedCell().row - before, m_nFixedRows, m_nRows - 1);
        SelectFocusRow();
    }
    RedrawGrid();
    if (code == SB_PAGEUP || code == SB_PAGEDOWN || code == SB_TOP || code == SB_BOTTOM)
        RefreshData(0, 0);
}

void CKxGridCtrl::ScrollPaged(UINT codeAndPos)
{
    const UINT code = codeAndPos & 0xFFFF;
    const int last = m_nPageCount - 1;
    int page = m_nCurPage;
    switch (code) {
    case SB_LINEUP: OnKeyArrowUp(); return;
    case SB_LINEDOWN: OnKeyArrowDown(); return;
    case SB_PAGEUP: page = m_nCurPage > 0 ? m_nCurPage - 1 : m_nCurPage; break;
    case SB_PAGEDOWN: page = m_nCurPage < last ? m_nCurPage + 1 : m_nCurPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: page = std::min(static_cast<int>(codeAndPos >> 16), last); break;
    case SB_TOP: page = 0; break;
    case SB_BOTTOM: page = last; break;
    default: return;
    }
    if (page == m_nCurPage || page < 0)
        return;
    m_nCurPage = page;
    SetScrollPos32(SB_VERT, page == last ? m_nPageCount : page);
    ApplyCurrentPage(page != 0);
    RefreshData(0, 0);
}

void CKxGridCtrl::EnsureCellVisible(int row, int col, int stepsLeft, int stepsRight)
{
    GridCellRange visible;
    GetVisibleNonFixedCellRange(visible, nullptr);
    if (stepsRight == -1)
        stepsRight = col - visible.maxCol;
    if (stepsLeft == -1)
        stepsLeft = visible.minCol - col;
    for (int i = 0; i < stepsRight; ++i)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < stepsLeft; ++i)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    const int part = m_nRowsPerPart > 0 && m_nParts > 1 ? (row - 1) / m_nRowsPerPart + 1 : 1;
    for (int i = 0; i < row - part * visible.maxRow; ++i)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int i = 0; i < visible.minRow - row; ++i)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
}

void CKxGridCtrl::ScrollToRow(int row, int offset)
{
    if (row < m_nFixedRows || row > m_nRows || offset >= row)
        return;
    int position = 0;
    for (int r = 0; r < row - offset; ++r)
        position += GetRowHeight(r);
    SetScrollPos32(SB_VERT, position);
}

BOOL CKxGridCtrl::RecalcGridRect()
{
    RECT area;
    GetGridClientRect(&area);
    if (::IsRectEmpty(&area)) {
        CWnd* outer = GetParent();
        for (int level = 0; outer && level < 2; ++level)
            outer = outer->GetParent();
        if (outer)
            outer->GetClientRect(&area);
    }
    const int oldHeight = m_rcData.bottom - m_rcData.top;
    m_rcData = area;
    m_rcData.top += GetFixedRowsHeight();
    return m_rcData.bottom - m_rcData.top != oldHeight;
}

void CKxGridCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cy > 0)
        Relayout(TRUE);
}

void CKxGridCtrl::Relayout(BOOL refresh)
{
    if (m_bPaged) {
        CWnd* frame = GetParentChildFrame();
        const auto& isActive = GetGridHostHooks().isActiveFrame;
        const bool active = !frame || !isActive || isActive(frame);
        const auto& hostState = GetGridHostHooks().hostHasState;
        CWnd* host = GetHostView();
        const bool hostBusy = host && hostState && hostState(host, kHostStateBusy);
        if (active && (m_arPages.empty() || !hostBusy) && RecalcGridRect()) {
            SetupPages(m_nPagedRowTotal, GetAbsFocusRow());
            if (refresh)
                RefreshData(0, 0);
        }
    }
    if (m_nGridStyle & kGridStretch)
        StretchColumns();
    ResetScrollBars();
}

// ---------------------------------------------------------------- automatic sizes

void CKxGridCtrl::AutoSizeColumn(int col, BOOL redraw)
{
    if (col < 0 || col >= m_nCols || !m_hWnd)
        return;
    CClientDC dc(this);
    int width = 0;
    for (int row = 0; row < m_nRows; ++row)
        width = std::max<int>(width, GetCellExtent(row, col, &dc).cx);
    m_arColWidths[col] = static_cast<uint32_t>(width);
    if (redraw)
        ResetScrollBars();
}

void CKxGridCtrl::AutoSizeRow(int row, BOOL redraw)
{
    if (row < 0 || row >= m_nRows || !m_hWnd)
        return;
    CClientDC dc(this);
    int height = 0;
    for (int col = 0; col < m_nCols; ++col)
        height = std::max<int>(height, GetCellExtent(row, col, &dc).cy);
    m_arRowHeights[row] = static_cast<uint32_t>(height);
    if (redraw)
        ResetScrollBars();
}

int CKxGridCtrl::GetColumnTextWidth(int col, int firstRow, int endRow, CDC* dc, BOOL)
{
    int width = 0;
    for (int row = std::max(firstRow, 0); row < std::min(endRow, m_nRows); ++row)
        width = std::max<int>(width, GetTextExtent(row, col, GetItemText(row, col), dc).cx + 2);
    return width;
}

void CKxGridCtrl::AutoSizeColumnsByText(BOOL redraw)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    GridCellRange visible;
    GetVisibleNonFixedCellRange(visible, nullptr);
    for (int col = 0; col < m_nCols; ++col) {
        int width = std::max<int>(m_nDefColWidth, GetTextExtent(0, col, GetItemText(0, col), &dc).cx + 4);
        width = std::max(width, GetColumnTextWidth(col, visible.minRow, visible.maxRow + 1, &dc));
        m_arColWidths[col] = static_cast<uint32_t>(width);
    }
    if (redraw)
        ResetScrollBars();
}

// ---------------------------------------------------------------- paging

int CKxGridCtrl::GetPageCount(int total, int* rowsPerPage)
{
    if (rowsPerPage)
        *rowsPerPage = 0;
    RecalcGridRect();
    const int height = m_rcData.bottom - m_rcData.top;
    if (total <= 0 || height <= 0)
        return 0;
    if (m_nDefRowHeight <= 0)
        m_nDefRowHeight = 10;
    const int perPage = height / m_nDefRowHeight;
    if (rowsPerPage)
        *rowsPerPage = perPage;
    const int dataRows = total - m_nFixedRows;
    if (perPage == 0)
        return dataRows + 1;
    return std::max(1, CeilDiv(dataRows, perPage));
}

int CKxGridCtrl::SetupPages(int total, int focusRow, uint32_t flags)
{
    int perPage = 0;
    const int count = GetPageCount(total, &perPage);
    m_nPagedRowTotal = total;
    m_nRowsPerPart = perPage;
    m_arPages.clear();
    const int full = std::max(1, m_nParts * perPage);
    for (int first = m_nFixedRows; count > 0 && first <= total - 1; first += full)
        m_arPages.push_back(GridPageRecord{static_cast<int16_t>(first),
                                           static_cast<int16_t>(std::min(first + full - 1, total - 1))});
    m_nPageCount = static_cast<int>(m_arPages.size());
    m_nCurPage = std::min(m_nCurPage, std::max(0, m_nPageCount - 1));
    UpdateScrollBars();
    if (!(flags & kSetupKeepPage))
        SelectPageOfRow(focusRow, TRUE);
    return m_nPageCount;
}

void CKxGridCtrl::AppendPageRange(int n)
{
    const int full = m_nParts * m_nRowsPerPart;
    if (m_arPages.empty())
        m_arPages.push_back(GridPageRecord{static_cast<int16_t>(m_nFixedRows), static_cast<int16_t>(m_nFixedRows - 1)});
    GridPageRecord& last = m_arPages.back();
    if (last.lastRow - last.firstRow + 1 < full) {
        last.lastRow = static_cast<int16_t>(std::min<int>(last.lastRow + n, last.firstRow + full - 1));
        return;
    }
    const bool wasCurrent = m_nCurPage == static_cast<int>(m_arPages.size()) - 1;
    const int first = last.lastRow + 1;
    m_arPages.push_back(GridPageRecord{static_cast<int16_t>(first), static_cast<int16_t>(first + n - 1)});
    m_nPageCount = static_cast<int>(m_arPages.size());
    if (wasCurrent)
        m_nCurPage = m_nPageCount - 1;
}

int CKxGridCtrl::FindPageOfRow(int row) const
{
    for (size_t i = 0; i < m_arPages.size(); ++i)
        if (row >= m_arPages[i].firstRow && row <= m_arPages[i].lastRow)
            return static_cast<int>(i);
    return -1;
}

void CKxGridCtrl::SelectPageOfRow(int row, BOOL apply)
{
    if (m_nPendingFocusRow != -1) {
        row = m_nPendingFocusRow;
        m_nPendingFocusRow = -1;
    }
    const int page = row == -1 ? 0 : FindPageOfRow(row);
    if (page < 0 || page >= static_cast<int>(m_arPages.size()))
        return;
    m_nCurPage = page;
    if (row != -1) {
        m_idFocus = GridCellId{row - m_arPages[page].firstRow + m_nFixedRows, m_nFixedCols};
        if (apply)
            SetScrollPos32(SB_VERT, page);
    }
    ApplyReportRange(&m_arPages[page]);
}

int CKxGridCtrl::GetAbsFocusRow() const
{
    const GridPageRecord* page = GetCurrentPageRange();
    if (!page || m_idFocus.row < 0)
        return m_idFocus.row;
    return m_idFocus.row + page->firstRow - m_nFixedRows;
}

const GridPageRecord* CKxGridCtrl::GetCurrentPageRange() const
{
    return m_nCurPage >= 0 && m_nCurPage < static_cast<int>(m_arPages.size()) ? &m_arPages[m_nCurPage] : nullptr;
}

void CKxGridCtrl::ApplyCurrentPage(BOOL keep)
{
    if (!keep && m_nPageCount > 1)
        SetupPages(m_nPagedRowTotal, GetAbsFocusRow(), kSetupKeepPage);
    if (m_nPendingFocusRow != -1) {
        m_idFocus.row = m_nPendingFocusRow;
        m_nPendingFocusRow = -1;
    }
    if (const GridPageRecord* page = GetCurrentPageRange())
        ApplyReportRange(page);
}

void CKxGridCtrl::OnPageKey(UINT key)
{
    if (m_arPages.empty())
        return;
    const int last = static_cast<int>(m_arPages.size()) - 1;
    int page = m_nCurPage;
    bool toEnd = false;
    switch (key) {
    case VK_PRIOR:
        toEnd = page == 0;
        page = page == 0 ? last : page - 1;
        break;
    case VK_NEXT:
        page = page == last ? 0 : page + 1;
        toEnd = page == last;
        break;
    case VK_HOME: page = 0; break;
    case VK_END:
        page = last;
        toEnd = true;
        break;
    default: return;
    }
    m_nCurPage = page;
    if (page == 0 && last > 0) {
        SetupPages(m_nPagedRowTotal, GetAbsFocusRow(), kSetupKeepPage);
        m_nCurPage = 0;
    }
    ApplyReportRange(&m_arPages[m_nCurPage]);
    SetScrollPos32(SB_VERT, toEnd ? m_nCurPage + 1 : m_nCurPage);
    PostPageRefresh();
}

void CKxGridCtrl::PostPageRefresh()
{
    if (!m_hWnd)
        return;
    const auto id = reinterpret_cast<UINT_PTR>(this);
    ::KillTimer(m_hWnd, id);
    m_nPageRefreshTimer = ::SetTimer(m_hWnd, id, kGridPageRefreshDelay, &CKxGridCtrl::PageRefreshTimerProc);
}

void CALLBACK CKxGridCtrl::PageRefreshTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hwnd, id);
    if (auto* grid = dynamic_cast<CKxGridCtrl*>(CWnd::FromHandle(hwnd))) {
        grid->m_nPageRefreshTimer = 0;
        grid->RefreshData(0, 0);
    }
}

// Slides the pages after the first one row later (+1) or earlier (-1),
// keeping the last page inside the rows.
void CKxGridCtrl::SlidePages(int direction)
{
    const int lastRow = m_nPagedRowTotal - 1;
    const int full = m_nParts * m_nRowsPerPart;
    for (size_t i = 1; i < m_arPages.size(); ++i) {
        GridPageRecord& page = m_arPages[i];
        const bool isLast = i + 1 == m_arPages.size();
        page.firstRow = static_cast<int16_t>(page.firstRow + direction);
        if (!isLast) {
            page.lastRow = static_cast<int16_t>(std::min(page.lastRow + direction, lastRow));
            continue;
        }
        if (page.firstRow > lastRow) {
            const GridPageRecord& before = m_arPages[i - 1];
            if (before.lastRow >= lastRow) {
                m_arPages.pop_back();
                break;
            }
            page.firstRow = static_cast<int16_t>(before.lastRow + 1);
            page.lastRow = static_cast<int16_t>(lastRow);
        } else if (direction < 0 && page.lastRow - page.firstRow + 1 > full && page.lastRow <= lastRow) {
            page.lastRow = static_cast<int16_t>(page.lastRow - 1);
            m_arPages.push_back(GridPageRecord{static_cast<int16_t>(page.lastRow + 1), static_cast<int16_t>(lastRow)});
            break;
        }
    }
    if (direction > 0 && m_arPages.size() > 1 && m_arPages[1].firstRow > m_arPages[0].lastRow + 1) {
        const GridPageRecord& first = m_arPages[0];
        m_arPages.insert(m_arPages.begin() + 1,
                         GridPageRecord{static_cast<int16_t>(first.firstRow + 1),
                                        static_cast<int16_t>(std::min(first.lastRow + 1, lastRow))});
    }
    m_nPageCount = static_cast<int>(m_arPages.size());
    if (direction < 0 && m_arPages.size() > 1 && m_arPages[1].firstRow == m_arPages[0].firstRow)
        SetupPages(m_nPagedRowTotal, GetAbsFocusRow(), kSetupKeepPage);
}
