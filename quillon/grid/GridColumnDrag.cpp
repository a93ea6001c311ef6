// Dragging a heading to move its column, or a row by its fixed-column cell
// to move the row or drop its security on another window, with the
// feedback window that shows the dragged cell under the pointer.
#include "KxGridCtrl.h"

#include "GridResources.h"
#include "GridSettings.h"
#include "MemoryDC.h"
#include "SharedRecords.h"

#include <kxplat/Input.h>
#include <kxplat/SystemMetrics.h>

namespace {

constexpr char kDragWndClassName[] = "QUORDragWnd";
constexpr int kDropMarkWidth = 3;

// The dragged cell, drawn by the grid in drag-image mode.
class CQuorDragWnd : public CWnd {
public:
    CQuorDragWnd()
    {
        if (!KxIsWndClassRegistered(kDragWndClassName))
            KxRegisterNamedWndClass(kDragWndClassName, CS_SAVEBITS, HCURSOR(), GetSysColorBrush(COLOR_BTNFACE));
    }

    BOOL Create(const RECT& rect, const RECT& clip, CKxGridCtrl* grid, int row, int col, BOOL rowDrag, int extra)
    {
        m_pGrid = grid;
        m_nRow = row;
        m_nCol = col;
        m_bRowDrag = rowDrag;
        m_nExtra = extra;
        if (!rowDrag) {
            RECT gridRect;
            grid->GetWindowRect(&gridRect);
            const RECT band{gridRect.left, clip.top, gridRect.right, clip.bottom};
            ClipCursor(&band);
        }
        return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDragWndClassName, "", WS_POPUP | WS_DISABLED, rect,
                        nullptr, 0);
    }

protected:
    void OnPaint() override
    {
        CPaintDC paint(this);
        CMemoryDC dc(&paint);
        RECT client;
        GetClientRect(&client);
        m_pGrid->DrawCell(&dc, m_nRow, m_nCol, client, TRUE, 2);
    }
    void PostNcDestroy() override
    {
        ClipCursor(nullptr);
        delete this;
    }
    DECLARE_MESSAGE_MAP()

private:
    CKxGridCtrl* m_pGrid = nullptr;
    int m_nRow = 0;
    int m_nCol = 0;
    BOOL m_bRowDrag = FALSE;
    int m_nExtra = 0;
};

BEGIN_MESSAGE_MAP(CQuorDragWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool EndsDrag(const MSG& msg)
{
    return (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_LBUTTONUP ||
           msg.message == WM_RBUTTONDOWN;
}

}  // namespace

int CKxGridCtrl::TrackColumnDrag(UINT, int x, int y)
{
    const bool rowDrag = m_nMouseMode == kMouseDragRow;
    const GridCellId source = m_idDownCell;
    if (rowDrag) {
        const int field = GetColumnFieldId(source.col);
        if (IsResortNeeded() || source.row < m_nFixedRows || m_nCurPage != 0 || (field && field != kFieldName) ||
            !GetFocusStock())
            return 0;
    }
    RECT cell;
    if (!GetCellRect(source.row, source.col, &cell))
        return 0;
    RECT screenCell = cell;
    ClientToScreen(&screenCell);
    auto* feedback = new CQuorDragWnd;
    if (!feedback->Create(screenCell, screenCell, this, source.row, source.col, rowDrag, 0)) {
        delete feedback;
        return 0;
    }
    SetCapture();

    RECT area;
    GetGridClientRect(&area);
    area.bottom += GetSystemMetrics(SM_CYHSCROLL);
    CPoint last(x, y);
    bool shown = false;
    int target = -1;
    RECT mark{};
    auto invalidateMark = [&] {
        if (!::IsRectEmpty(&mark))
            InvalidateGridRect(&mark);
        mark = RECT{};
    };
    MSG msg;
    while (GetCapture() == this) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (EndsDrag(msg))
            break;
        if (msg.message != WM_MOUSEMOVE || msg.hwnd != m_hWnd) {
            DispatchMessage(&msg);
            continue;
        }
        last = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        if (last.x == x && last.y == y)
            continue;
        if (!shown) {
            feedback->ShowWindow(SW_SHOWNOACTIVATE);
            shown = true;
        }
        CPoint screen = last;
        ClientToScreen(&screen);
        const int width = screenCell.right - screenCell.left;
        const int height = screenCell.bottom - screenCell.top;
        feedback->MoveWindow(screen.x - width / 2, screen.y - height / 2, width, height);
        if (rowDrag)
            continue;
        GridCellRange visible;
        GetVisibleNonFixedCellRange(visible, nullptr);
        int found = -1;
        for (int col = visible.minCol; col >= 0 && col < visible.maxCol; ++col) {
            const int left = GetColumnLeft(col);
            const int half = GetColumnWidth(col) / 2;
            const bool inBand = last.x >= left - half && last.x < left + half;
            if (!inBand && col + 1 == visible.maxCol && last.x >= left + half && !m_nAutoScrollTimer)
                m_nAutoScrollTimer = SetTimer(kGridAutoScrollTimer, static_cast<UINT>(m_nAutoScrollInterval));
            else if (m_nAutoScrollTimer) {
                KillTimer(kGridAutoScrollTimer);
                m_nAutoScrollTimer = 0;
            }
            if (inBand && col != source.col) {
                found = col;
                break;
            }
        }
        if (found != target) {
            invalidateMark();
            target = found;
            if (target >= 0) {
                const int left = GetColumnLeft(target) - 1;
                mark = RECT{left - 1, area.top, left - 1 + kDropMarkWidth, area.bottom};
                if (CDC* dc = GetDrawDC()) {
                    dc->FillSolidRect(&mark, ColorItem(gridsettings::Color(gridsettings::kBackground), 0, 0)
                                                 .GetInverseColor());
                    ReleaseDrawDC(dc);
                }
            }
        }
    }
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_nAutoScrollTimer) {
        KillTimer(kGridAutoScrollTimer);
        m_nAutoScrollTimer = 0;
    }
    feedback->DestroyWindow();
    invalidateMark();
    m_nMouseMode = kMouseNone;

    const bool moved = last.x != x || last.y != y;
    if (!moved)
        return 0;
    if (!rowDrag) {
        if (target < 0)
            return 0;
        MoveColumn(source.col, target);
        return 1;
    }
    RECT client;
    GetClientRect(&client);
    if (::PtInRect(&client, last)) {
        const GridCellId over = GetCellFromPt(last.x, last.y);
        if (over.row >= m_nFixedRows && over.row != source.row)
            MoveRow(source.row, over.row);
    } else if (FindHostView() && m_pDropTarget && m_pDropTarget->m_hWnd) {
        GridRowDrop drop;
        drop.grid = this;
        drop.stock = GetFocusStock();
        m_pDropTarget->SendMessage(kGridDropMessage, static_cast<WPARAM>(m_hWnd.id),
                                   reinterpret_cast<LPARAM>(&drop));
    }
    return 1;
}

BOOL CKxGridCtrl::MoveColumn(int from, int to, BOOL redraw)
{
    if (from < m_nFixedCols || to < m_nFixedCols || from >= m_nCols || to > m_nCols || to == from || to == from + 1)
        return FALSE;
    if (InsertColumnFrom(from, to, FALSE) < 0)
        return TRUE;
    if (m_nSortColumn == from)
        m_nSortColumn = static_cast<int16_t>(to > from ? to - 1 : to);
    else if (to > from && m_nSortColumn > from && m_nSortColumn < to)
        --m_nSortColumn;
    else if (to < from && m_nSortColumn >= to && m_nSortColumn < from)
        ++m_nSortColumn;
    DeleteColumnCore(to < from ? from + 1 : from, FALSE);
    ResetScrollBars();
    if (redraw)
        RedrawGrid();
    OnColumnMoved();
    return TRUE;
}
