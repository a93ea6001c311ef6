/*
 * Extends a splitter so that a row or column can be hidden and brought back, and so that the first
 * of two panes can keep its share of the space. Hiding works by renumbering pane ids: the hidden
 * pane gets the id just past the visible lines, and m_nHiddenCol or m_nHiddenRow holds its old
 * index, negative when nothing is hidden. HideLine saves sizes through RememberSizes and ShowLine
 * puts them back. A drag stores the share in RecordShare, and LayoutProportional applies it on
 * resize. Data messages are passed on to the panes.
 */
#include "StSplitterWnd.h"

#include "KxSplitViewBase.h"

#include <RegisteredMessages.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(ST_SplitterWnd, CKxSplitterWnd)

BEGIN_MESSAGE_MAP(ST_SplitterWnd, CKxSplitterWnd)
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &ST_SplitterWnd::OnCommData)
END_MESSAGE_MAP()

ST_SplitterWnd::ST_SplitterWnd(int id, BOOL columns) : m_bColumns(columns ? 1 : 0), m_nId(id) {}

CWnd* ST_SplitterWnd::GetPaneAt(int row, int col) const
{
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return nullptr;
    return GetPane(row, col);
}

BOOL ST_SplitterWnd::IsPaneHidden(int index) const
{
    return (m_bColumns ? m_nHiddenCol : m_nHiddenRow) == index;
}

CWnd* ST_SplitterWnd::PaneOnLine(bool columns, int line, int across) const
{
    // Goes by child id, without a check against the current counts, so that it also reaches a
    // hidden pane past the last line.
    return GetDlgItem(columns ? IdFromRowCol(across, line) : IdFromRowCol(line, across));
}

void ST_SplitterWnd::SetPaneId(CWnd* pane, bool columns, int line, int across)
{
    if (pane)
        pane->SetDlgCtrlID(columns ? IdFromRowCol(across, line) : IdFromRowCol(line, across));
}

void ST_SplitterWnd::HideLine(bool columns, int index)
{
    int& hidden = columns ? m_nHiddenCol : m_nHiddenRow;
    const int count = LineCount(columns);
    // At most one line per direction can be hidden, and one must stay visible.
    if (index < 0 || index >= count || count < 2 || hidden >= 0)
        return;
    RememberSizes();
    const int across = columns ? GetRowCount() : GetColumnCount();
    for (int a = 0; a < across; ++a) {
        // Fetched before the ids shift, because the next pane may take over this id. Hiding column
        // 0 of 2 gives column 1's pane the id of column 0, and the hidden pane that of column 1.
        CWnd* pane = PaneOnLine(columns, index, a);
        // The panes after it move one line back; the hidden one takes the
        // spare id past the new last line.
        for (int line = index + 1; line < count; ++line)
            SetPaneId(PaneOnLine(columns, line, a), columns, line - 1, a);
        SetPaneId(pane, columns, count - 1, a);
        if (pane)
            pane->ShowWindow(SW_HIDE);
    }
    hidden = index;
    if (columns)
        SetColumnCount(count - 1);
    else
        SetRowCount(count - 1);
    RecalcLayout();
}

void ST_SplitterWnd::ShowLine(bool columns)
{
    int& hidden = columns ? m_nHiddenCol : m_nHiddenRow;
    if (hidden < 0)
        return;
    const int count = LineCount(columns) + 1;
    // The count grows first, so the spare id lies inside the grid again while the panes are
    // renumbered.
    if (columns)
        SetColumnCount(count);
    else
        SetRowCount(count);
    const int across = columns ? GetRowCount() : GetColumnCount();
    for (int a = 0; a < across; ++a) {
        CWnd* pane = PaneOnLine(columns, count - 1, a);
        // Runs from the end down, so no later lookup meets two panes with one id; going up, a
        // moved pane would be found and moved again.
        for (int line = count - 2; line >= hidden; --line)
            SetPaneId(PaneOnLine(columns, line, a), columns, line + 1, a);
        SetPaneId(pane, columns, hidden, a);
        if (pane)
            pane->ShowWindow(SW_SHOWNA);
    }
    const std::array<TrackSize, 2>& remembered = columns ? m_colRemembered : m_rowRemembered;
    for (int line = 0; line < 2 && line < count; ++line) {
        const TrackSize& size = remembered[static_cast<size_t>(line)];
        if (columns)
            SetColumnInfo(line, size.ideal, size.minimum);
        else
            SetRowInfo(line, size.ideal, size.minimum);
    }
    // Reset before the layout call, since LayoutProportional falls back to a plain RecalcLayout
    // while a line is hidden.
    hidden = -1;
    ::SetRectEmpty(&m_rcLast);
    LayoutProportional();
}

void ST_SplitterWnd::TogglePane(int index)
{
    const bool columns = m_bColumns != 0;
    const int hidden = columns ? m_nHiddenCol : m_nHiddenRow;
    // Asking for a different index while a line is hidden does nothing.
    if (hidden < 0)
        HideLine(columns, index);
    else if (hidden == index)
        ShowLine(columns);
}

void ST_SplitterWnd::ToggleMaximize(CWnd* keep)
{
    if (m_nHiddenCol >= 0) {
        ShowLine(true);
        return;
    }
    if (m_nHiddenRow >= 0) {
        ShowLine(false);
        return;
    }
    for (int row = 0; row < GetRowCount(); ++row)
        for (int col = 0; col < GetColumnCount(); ++col) {
            CWnd* pane = GetPane(row, col);
            if (!pane || pane == keep)
                continue;
            // Only the first pane other than keep counts: in a splitter of 1 row and 2 columns,
            // keeping pane 0 hides column 1.
            if (GetRowCount() >= 2)
                HideLine(false, row);
            else if (GetColumnCount() > 1)
                HideLine(true, col);
            return;
        }
}

void ST_SplitterWnd::RememberSizes()
{
    for (ST_SplitterWnd* child : m_pChildSplitters)
        if (child)
            child->RememberSizes();
    GetClientRect(&m_rcLast);
    // With a line hidden, the current sizes describe the reduced layout and would overwrite the
    // ones ShowLine needs.
    if (m_nHiddenCol >= 0 || m_nHiddenRow >= 0)
        return;
    for (int line = 0; line < 2; ++line) {
        int current = 0;
        int minimum = 0;
        if (m_bColumns) {
            GetColumnInfo(line, current, minimum);
            m_colRemembered[static_cast<size_t>(line)] = {current, minimum};
        } else {
            GetRowInfo(line, current, minimum);
            m_rowRemembered[static_cast<size_t>(line)] = {current, minimum};
        }
    }
}

void ST_SplitterWnd::NotifySplitViews()
{
    for (int row = 0; row < GetRowCount(); ++row)
        for (int col = 0; col < GetColumnCount(); ++col)
            if (auto* split = dynamic_cast<CKxSplitViewBase*>(GetPane(row, col)))
                split->RefreshUnit();
}

BOOL ST_SplitterWnd::IsColumnFixed(int row, int col)
{
    auto* split = dynamic_cast<CKxSplitViewBase*>(GetPaneAt(row, col));
    return split ? split->IsWidthFixed() : FALSE;
}

BOOL ST_SplitterWnd::IsRowFixed(int row, int col)
{
    auto* split = dynamic_cast<CKxSplitViewBase*>(GetPaneAt(row, col));
    return split ? split->IsHeightFixed() : FALSE;
}

BOOL ST_SplitterWnd::LayoutProportional()
{
    const bool columns = GetColumnCount() == 2 && GetRowCount() == 1;
    const bool rows = GetRowCount() == 2 && GetColumnCount() == 1;
    if (m_nHiddenCol >= 0 || m_nHiddenRow >= 0 || GetBorderStyle() != kBorderKeepsShare || !GetSafeHwnd() ||
        !(columns || rows)) {
        RecalcLayout();
        return TRUE;
    }
    CRect client;
    GetClientRect(&client);
    const int bar = columns ? m_cxSplitter : m_cySplitter;
    const int inside = (columns ? client.Width() : client.Height()) - bar;
    // Adding 0.5 rounds to the nearest pixel: a client 1005 wide with a 5-pixel bar leaves 1000,
    // and a share of 0.25 gives 250.
    int first = static_cast<int>(static_cast<float>(inside) * GetFirstShare() + 0.5f);
    int current = 0;
    int firstMin = 0;
    int secondMin = 0;
    (columns ? GetColumnInfo(0, current, firstMin) : GetRowInfo(0, current, firstMin));
    (columns ? GetColumnInfo(1, current, secondMin) : GetRowInfo(1, current, secondMin));
    // A fixed first pane wins over a fixed second one and gets its minimum; if only the second is
    // fixed, it keeps its ideal size and the first takes the rest.
    if (columns ? IsColumnFixed(0, 0) : IsRowFixed(0, 0))
        first = firstMin;
    else if (columns ? IsColumnFixed(0, 1) : IsRowFixed(1, 0))
        first = inside - (columns ? GetColumnIdeal(1) : GetRowIdeal(1));
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    first = std::clamp(first, 0, std::max(inside - secondMin, 0));
    if (columns)
        SetColumnInfo(0, first, firstMin);
    else
        SetRowInfo(0, first, firstMin);
    RecalcLayout();
    return TRUE;
}

void ST_SplitterWnd::RecordShare(const RECT* client)
{
    if (GetBorderStyle() != kBorderKeepsShare)
        return;
    CRect area;
    if (client && !::IsRectEmpty(client))
        area = *client;
    else
        GetClientRect(&area);
    const bool columns = GetColumnCount() > 1;
    const int total = columns ? area.Width() : area.Height();
    int first = 0;
    int minimum = 0;
    (columns ? GetColumnInfo(0, first, minimum) : GetRowInfo(0, first, minimum));
    // An area of no size would divide by zero, so it records an even split.
    SetFirstShare(total > 0 ? static_cast<float>(first) / static_cast<float>(total) : 0.5f);
}

void ST_SplitterWnd::StopTracking(BOOL bAccept)
{
    // Kept from before the base call, so the test below does not depend on what ending the drag
    // does to m_htTrack.
    const int hit = m_htTrack;
    CKxSplitterWnd::StopTracking(bAccept);
    // A bar moved by the user sets the share the first pane keeps.
    if (bAccept && hit != 0) {
        RecalcLayout();
        RecordShare(nullptr);
    }
}

void ST_SplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CKxSplitterWnd::OnSize(nType, cx, cy);
    LayoutProportional();
}

LRESULT ST_SplitterWnd::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    // The loops run to the current counts, so a hidden pane gets nothing; a nested ST_SplitterWnd
    // passes the message on to its own panes.
    for (int row = 0; row < GetRowCount(); ++row)
        for (int col = 0; col < GetColumnCount(); ++col)
            if (CWnd* pane = GetPane(row, col); pane && ::IsWindow(pane->GetSafeHwnd()))
                pane->SendMessage(g_msgQuorCommData, wParam, lParam);
    return 0;
}
