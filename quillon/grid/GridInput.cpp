// The grid and the user: focus cell and selection, the mouse modes, the
// keyboard, the wheel, the auto-scroll timer, the owner notifications and
// the end of an in-place edit.
#include "KxGridCtrl.h"

#include "DrawHelpers.h"
#include "GridHost.h"
#include "GridResources.h"
#include "GridSettings.h"
#include "PublicData.h"

#include <MarketRecords.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <cstdlib>

using namespace gridsettings;

namespace {

bool KeyDown(int key) { return GetKeyState(key) < 0; }

constexpr int kMinimumRowHeight = 20;
constexpr uint16_t kStockMarketClass = 0x1000;

}  // namespace

// ---------------------------------------------------------------- focus and visible cells

GridCellId CKxGridCtrl::SetFocusCell(int row, int col)
{
    const GridCellId previous = m_idFocus;
    m_idFocus = GridCellId{row, col};
    return previous;
}

GridCellId CKxGridCtrl::ClampToData(GridCellId cell) const
{
    cell.row = std::max(cell.row, m_nFixedRows);
    cell.col = std::max(cell.col, m_nFixedCols);
    return cell;
}

GridCellId CKxGridCtrl::GetTopLeftNonFixedCell()
{
    const int horizontal = GetScrollPos32(SB_HORZ);
    int col = m_nFixedCols;
    for (int x = 0; col < m_nCols && x < horizontal; ++col)
        x += GetColumnWidth(col);
    const int vertical = m_bPaged ? 0 : GetScrollPos32(SB_VERT);
    const int rowHeight = m_nFixedRows < m_nRows ? GetRowHeight(m_nFixedRows) : m_nDefRowHeight;
    const int rows = rowHeight > 0 ? (vertical + rowHeight - 1) / rowHeight : 0;
    return GridCellId{m_nFixedRows + rows, col};
}

BOOL CKxGridCtrl::GetVisibleNonFixedCellRange(GridCellRange& range, RECT* rect)
{
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    RECT area;
    GetGridClientRect(&area);
    const int fixedHeight = GetFixedRowsHeight();
    const int fixedWidth = GetFixedColumnsWidth();
    const int rowHeight = topLeft.row < m_nRows ? GetRowHeight(topLeft.row) : m_nDefRowHeight;
    const int fitting = rowHeight > 0 ? (area.bottom - area.top - fixedHeight) / rowHeight : 0;
    const int lastRow = std::min(topLeft.row + fitting - 1, m_nRows - 1);
    int x = fixedWidth;
    int col = topLeft.col;
    while (col < m_nCols && x < area.right - area.left)
        x += GetColumnWidth(col++);
    range = GridCellRange{topLeft.row, topLeft.col, lastRow, col - 1};
    int y = fixedHeight;
    for (int row = topLeft.row; row <= lastRow; ++row)
        y += GetRowHeight(row);
    if (rect)
        *rect = RECT{area.left + fixedWidth, area.top + fixedHeight, area.left + x, area.top + y};
    return TRUE;
}

int CKxGridCtrl::GetRowAboveTop() { return GetTopLeftNonFixedCell().row - 1; }

int CKxGridCtrl::GetVisibleRowCount()
{
    GridCellRange range;
    GetVisibleNonFixedCellRange(range, nullptr);
    return std::max(0, range.maxRow - range.minRow + 1);
}

GridCellId CKxGridCtrl::GetCellFromPt(int x, int y, BOOL allowFixed)
{
    RECT area;
    GetGridClientRect(&area);
    int part = 0;
    if (m_nParts > 1) {
        const int width = area.right - area.left;
        part = width > 0 ? std::clamp((x - area.left) / width, 0, m_nParts - 1) : 0;
        x -= part * width;
    }
    x -= area.left;
    y -= area.top;
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    GridCellId cell;

    const int fixedWidth = GetFixedColumnsWidth();
    if (x < fixedWidth) {
        if (allowFixed)
            for (int col = 0, left = 0; col < m_nFixedCols; left += GetColumnWidth(col++))
                if (x < left + GetColumnWidth(col)) {
                    cell.col = col;
                    break;
                }
    } else {
        for (int col = topLeft.col, left = fixedWidth; col < m_nCols; left += GetColumnWidth(col++))
            if (x < left + GetColumnWidth(col)) {
                cell.col = col;
                break;
            }
    }
    const int fixedHeight = GetFixedRowsHeight();
    if (y < fixedHeight) {
        if (allowFixed)
            for (int row = 0, top = 0; row < m_nFixedRows; top += GetRowHeight(row++))
                if (y < top + GetRowHeight(row)) {
                    cell.row = row;
                    break;
                }
    } else {
        for (int row = topLeft.row, top = fixedHeight; row < m_nRows; top += GetRowHeight(row++))
            if (y < top + GetRowHeight(row)) {
                cell.row = row;
                break;
            }
    }
    if (part > 0) {
        if (cell.row < 1)
            return GridCellId{};
        cell.row += part * m_nRowsPerPart;
        cell.col = 1;
    }
    return cell;
}

int CKxGridCtrl::GetColumnLeft(int col)
{
    POINT origin;
    return GetCellOrigin(m_nFixedRows > 0 ? 0 : m_nFixedRows, col, &origin) ? origin.x : -1;
}

BOOL CKxGridCtrl::IsInDrawingArea(POINT point)
{
    RECT area;
    GetGridClientRect(&area);
    area.right = area.left + (area.right - area.left) * std::max<int>(m_nParts, 1);
    return ::PtInRect(&area, point);
}

// ---------------------------------------------------------------- selection

GridCellRange CKxGridCtrl::GetSelectedCellRange() const
{
    if (m_mapSelected.empty())
        return GridCellRange{};
    GridCellRange range{INT32_MAX, INT32_MAX, -1, -1};
    for (const auto& [key, cell] : m_mapSelected) {
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

void CKxGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw)
{
    if (!(m_nGridStyle & kGridSelection))
        return;
    const GridCellRange range{minRow, minCol, maxRow, maxCol};
    auto refresh = [&](const GridCellId& cell) {
        if (redraw)
            RedrawCell(cell.row, cell.col);
        else
            InvalidateCell(cell);
    };
    for (auto it = m_mapSelected.begin(); it != m_mapSelected.end();) {
        const GridCellId cell = it->second;
        if (range.Contains(cell.row, cell.col)) {
            ++it;
            continue;
        }
        if (uint32_t* state = GetCellStatePtr(cell.row, cell.col))
            *state &= ~static_cast<uint32_t>(kCellSelected);
        it = m_mapSelected.erase(it);
        refresh(cell);
    }
    for (const auto& [key, cell] : m_mapPrevSelected)
        if (uint32_t* state = GetCellStatePtr(cell.row, cell.col)) {
            *state |= kCellSelected;
            m_mapSelected[key] = cell;
            refresh(cell);
        }
    if (!range.IsValid())
        return;
    for (int row = minRow; row <= maxRow; ++row)
        for (int col = minCol; col <= maxCol; ++col) {
            uint32_t* state = GetCellStatePtr(row, col);
            if (!state || (*state & kCellSelected))
                continue;
            *state |= kCellSelected;
            const GridCellId cell{row, col};
            m_mapSelected[cell.Key()] = cell;
            refresh(cell);
        }
}

void CKxGridCtrl::ClearSelection()
{
    SetSelectedRange(-1, -1, -1, -1);
    m_idFocus = GridCellId{};
}

void CKxGridCtrl::SelectAllCells()
{
    if (m_nGridStyle & kGridSelection)
        SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CKxGridCtrl::SelectColumns(int, int col)
{
    if (!(m_nGridStyle & kGridSelection) || col < m_nFixedCols)
        return;
    SetSelectedRange(m_nFixedRows, std::min(m_idSelStart.col, col), m_nRows - 1, std::max(m_idSelStart.col, col));
}

void CKxGridCtrl::SelectRows(int row, int)
{
    if (!(m_nGridStyle & kGridSelection) || row < m_nFixedRows)
        return;
    SetSelectedRange(std::min(m_idSelStart.row, row), m_nFixedCols, std::max(m_idSelStart.row, row), m_nCols - 1);
}

void CKxGridCtrl::SelectCellsTo(int row, int col)
{
    if (!(m_nGridStyle & kGridSelection) || row < m_nFixedRows || col < m_nFixedCols)
        return;
    SetSelectedRange(std::min(m_idSelStart.row, row), std::min(m_idSelStart.col, col),
                     std::max(m_idSelStart.row, row), std::max(m_idSelStart.col, col));
}

void CKxGridCtrl::SelectByMouseMode(const GridCellId& cell)
{
    switch (m_nMouseMode) {
    case kMouseSelectAll: SelectAllCells(); break;
    case kMouseSelectCols: SelectColumns(cell.row, cell.col); break;
    case kMouseSelectRows: SelectRows(cell.row, cell.col); break;
    case kMouseSelectCells: SelectCellsTo(cell.row, cell.col); break;
    default: break;
    }
}

void CKxGridCtrl::SelectRowRange(CDC*, int first, int last, BOOL select, UINT keys)
{
    first = std::max(first, m_nFixedRows);
    last = std::min(last, m_nRows - 1);
    for (int row = first; row <= last; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            uint32_t* state = GetCellStatePtr(row, col);
            if (!state)
                continue;
            const GridCellId cell{row, col};
            if (select) {
                *state |= kCellSelected | kCellHighlighted;
                m_mapSelected[cell.Key()] = cell;
            } else if (keys & MK_CONTROL) {
                *state &= ~static_cast<uint32_t>(kCellHighlighted);
            } else {
                *state &= ~static_cast<uint32_t>(kCellSelected | kCellHighlighted);
                m_mapSelected.erase(cell.Key());
            }
            RedrawCell(row, col);
        }
}

void CKxGridCtrl::DeselectFocusRow(UINT keys)
{
    if (m_idFocus.row >= m_nFixedRows)
        SelectRowRange(nullptr, m_idFocus.row, m_idFocus.row, FALSE, keys);
}

void CKxGridCtrl::SelectFocusRow()
{
    if (m_idFocus.row >= m_nFixedRows)
        SelectRowRange(nullptr, m_idFocus.row, m_idFocus.row, TRUE, 0);
}

BOOL CKxGridCtrl::IsCellEditable(int row, int col) const
{
    return (m_nGridStyle & kGridEditable) && IsValidCell(row, col) && !(GetCellState(row, col) & kCellReadOnly);
}

LRESULT CKxGridCtrl::SendNotify(int row, int col, int code)
{
    if (!(m_nGridStyle & kGridNotify) || !m_hWnd)
        return 0;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (!owner)
        return 0;
    GridNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = static_cast<UINT>(code);
    notify.row = row;
    notify.col = col;
    return owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// ---------------------------------------------------------------- mouse

void CKxGridCtrl::InvertResizeLine(POINT point, bool vertical)
{
    CDC* dc = GetDrawDC();
    if (!dc)
        return;
    RECT area;
    GetGridClientRect(&area);
    const RECT line = vertical ? RECT{point.x, area.top, point.x + 2, area.bottom}
                               : RECT{area.left, point.y, area.right, point.y + 2};
    dc->InvertRect(&line);
    ReleaseDrawDC(dc);
}

// A plain left press on a data cell of the focus row that is not edited
// there may become a drag of the row's security out of the grid.
bool CKxGridCtrl::ReadiesStockDrag(UINT keys, const GridCellId& down) const
{
    const bool plainLeft = (keys & MK_LBUTTON) && !(keys & (MK_CONTROL | MK_SHIFT));
    const bool onFocusRow = down.row == m_idFocus.row && down.row >= m_nFixedRows && down.col >= m_nFixedCols;
    return (m_nGridStyle & kGridDragOut) && plainLeft && onFocusRow && !IsCellEditable(down.row, down.col);
}

// A click's tremble does not start a drag.
bool CKxGridCtrl::MovedPastDragStart(CPoint point) const
{
    return std::abs(point.x - m_ptDown.x) > kDragStartDistance || std::abs(point.y - m_ptDown.y) > kDragStartDistance;
}

void CKxGridCtrl::OnLButtonDown(UINT keys, CPoint point)
{
    if (CWnd* page = GetParentCutPage())
        ActivateInFrame(page);
    if (OptionSet(kOptionContextHelp))
        return;
    ActivateInFrame(GetHostView());
    const GridCellId down = GetCellFromPt(point.x, point.y);
    if (!IsValidCell(down)) {
        SetFocus();
        return;
    }
    m_ptDown = point;
    m_idDownCell = down;
    m_idSelStart = (keys & MK_SHIFT) ? m_idFocus : down;
    SetFocus();

    if (ReadiesStockDrag(keys, down)) {
        m_idFocus = down;
        SelectFocusRow();
        m_nMouseMode = kMousePrepareDrag;
    } else if (down == m_idFocus) {
        SelectFocusRow();
        m_nMouseMode = kMouseOnFocusCell;
        GridCellRange visible;
        GetVisibleNonFixedCellRange(visible, nullptr);
        const bool atEdge = !visible.Contains(down.row, down.col) || down.row == visible.minRow ||
                            down.row == visible.maxRow || down.col == visible.minCol || down.col == visible.maxCol;
        if ((keys & MK_LBUTTON) && atEdge) {
            SetCapture();
            m_nAutoScrollTimer = SetTimer(kGridAutoScrollTimer, static_cast<UINT>(m_nAutoScrollInterval));
        }
    } else {
        DeselectFocusRow(keys);
        m_idFocus = ClampToData(down);
        if (keys & MK_RBUTTON) {
            if (!m_mapSelected.empty()) {
                m_mapPrevSelected.clear();
                SetSelectedRange(-1, -1, -1, -1);
            }
            SelectRowRange(nullptr, down.row, down.row, TRUE, 0);
            return;
        }
        SetCapture();
        if (m_nMouseMode == kMouseOverColBorder && down.row < m_nFixedRows) {
            m_nMouseMode = kMouseSizingCol;
            const int left = GetColumnLeft(down.col);
            if (point.x - left < m_nResizeMargin && down.col > 0)
                m_idDownCell.col = down.col - 1;
            m_nResizeLinePos = point.x;
            InvertResizeLine(point, true);
        } else if (m_nMouseMode == kMouseOverRowBorder) {
            m_nMouseMode = kMouseSizingRow;
            m_nResizeLinePos = point.y;
            InvertResizeLine(point, false);
        } else {
            m_mapPrevSelected.clear();
            if (keys & MK_CONTROL)
                m_mapPrevSelected = m_mapSelected;
            else
                SetSelectedRange(-1, -1, -1, -1);
            if (down.row < m_nFixedRows && !UsesCustomHeader()) {
                if (CanDragSelect(down.row, down.col) && down.col >= m_nFixedCols) {
                    m_nMouseMode = kMouseDragHeading;
                    if (!TrackColumnDrag(keys, point.x, point.y))
                        SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
                    ReleaseCapture();
                }
            } else if (down.col < m_nFixedCols && down.row >= m_nFixedRows && !UsesCustomHeader()) {
                m_nMouseMode = kMouseDragRow;
                if (TrackColumnDrag(keys, point.x, point.y)) {
                    ReleaseCapture();
                    return;
                }
                m_nMouseMode = (m_nGridStyle & kGridRowSelect) ? kMouseSelectRows : kMouseSelectCells;
                SelectRowRange(nullptr, down.row, down.row, TRUE, 0);
            } else {
                m_nMouseMode = (m_nGridStyle & kGridRowSelect) ? kMouseSelectRows : kMouseSelectCells;
                SelectRowRange(nullptr, down.row, down.row, TRUE, 0);
            }
        }
    }
    m_ptLast = point;
    OnClickCellIcon(keys, point.x, point.y);
}

void CKxGridCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (OptionSet(kOptionContextHelp)) {
        CPublicData* data = GetPublicData();
        const std::string help = data->GetHelpID(GetName());
        ShowTipMessage(point.x, point.y, GetName(), help, 0, 0);
        ClearOption(kOptionContextHelp);
        return;
    }
    ClipCursor(nullptr);
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(kGridAutoScrollTimer);
        m_nAutoScrollTimer = 0;
    }
    const bool moved = point != m_ptDown;
    switch (m_nMouseMode) {
    case kMouseOnFocusCell:
        OnEditCell(m_idFocus.row, m_idFocus.col, 1);
        break;
    case kMousePrepareDrag:
        // The drag never began: the press was a click on its row.
        ClearSelection();
        m_idFocus = ClampToData(m_idDownCell);
        SelectFocusRow();
        break;
    case kMouseSizingCol:
        InvertResizeLine(CPoint(m_nResizeLinePos, 0), true);
        if (moved && IsCellVisible(m_idDownCell.row, m_idDownCell.col)) {
            SetColumnWidth(m_idDownCell.col, std::max(0, point.x - GetColumnLeft(m_idDownCell.col)));
            ResetScrollBars();
            RedrawGrid();
        }
        break;
    case kMouseSizingRow: {
        InvertResizeLine(CPoint(0, m_nResizeLinePos), false);
        RECT rect;
        if (moved && GetCellRect(m_idDownCell.row, m_idDownCell.col, &rect)) {
            const int height = std::max<int>(kMinimumRowHeight, point.y - rect.top);
            if (m_idDownCell.row < m_nFixedRows) {
                SetRowHeight(m_idDownCell.row, height);
                WriteProfileInt("system", "表格头高度", height);
            } else {
                m_nDefRowHeight = height;
                SetRowHeights(height, m_nFixedRows);
                WriteProfileInt("system", "表格行高度", height);
            }
            ResetScrollBars();
            RedrawGrid();
        }
        break;
    }
    default:
        if (IsValidCell(m_idDownCell) && m_idDownCell.row < m_nFixedRows && !UsesCustomHeader()) {
            DeselectFocusRow();
            if (CanSortColumn(m_idDownCell.row, m_idDownCell.col))
                OnFixedRowClick(m_idDownCell, -1);
            return;
        }
        break;
    }
    m_nMouseMode = kMouseNone;
    SetCursor(KxLoadStandardCursor(IDC_ARROW));
    if (IsValidCell(m_idDownCell)) {
        CWnd* owner = GetOwner() ? GetOwner() : GetParent();
        if (owner)
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), static_cast<LPARAM>(m_hWnd.id));
    }
}

void CKxGridCtrl::OnMouseMove(UINT keys, CPoint point)
{
    if (OptionSet(kOptionContextHelp)) {
        SetCursor(KxLoadStandardCursor(IDC_HELP));
        return;
    }
    if (m_nMouseMode != kMouseDragging && !IsInDrawingArea(point))
        return;
    if (m_nMouseMode == kMouseDragRow || m_nMouseMode == kMouseDragHeading)
        return;
    if (keys & MK_LBUTTON) {
        if (!IsValidCell(m_idDownCell)) {
            m_ptLast = point;
            return;
        }
        if (m_nMouseMode == kMouseSizingRow || m_nMouseMode == kMouseSizingCol) {
            const bool vertical = m_nMouseMode == kMouseSizingCol;
            InvertResizeLine(vertical ? CPoint(m_nResizeLinePos, 0) : CPoint(0, m_nResizeLinePos), vertical);
            m_nResizeLinePos = vertical ? point.x : point.y;
            InvertResizeLine(point, vertical);
        } else if (m_nMouseMode == kMousePrepareDrag && MovedPastDragStart(point)) {
            BeginStockDrag();
        }
        m_ptLast = point;
        return;
    }
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    int mode = kMouseNone;
    RECT rect;
    if (IsValidCell(cell) && GetCellRect(cell.row, cell.col, &rect)) {
        if (cell.row < m_nFixedRows && (m_nGridStyle & kGridColResize) && !UsesCustomHeader() &&
            CanDragSelect(cell.row, cell.col)) {
            const bool nearLeft = point.x - rect.left < m_nResizeMargin && cell.col > 0;
            const bool nearRight = rect.right - point.x < m_nResizeMargin;
            if (nearLeft || nearRight)
                mode = kMouseOverColBorder;
        } else if (cell.col < m_nFixedCols && (m_nGridStyle & kGridRowResize)) {
            const bool nearTop = point.y - rect.top < m_nResizeMargin && cell.row > 0;
            const bool nearBottom = rect.bottom - point.y < m_nResizeMargin;
            if (nearTop || nearBottom)
                mode = kMouseOverRowBorder;
        }
    }
    if (mode != m_nMouseMode) {
        m_nMouseMode = mode;
        SetCursor(mode == kMouseOverColBorder   ? ResizeCursor(true)
                  : mode == kMouseOverRowBorder ? ResizeCursor(false)
                                                : KxLoadStandardCursor(IDC_ARROW));
    }
    m_ptLast = point;
}

void CKxGridCtrl::OnLButtonDblClk(UINT keys, CPoint point)
{
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    if (m_nMouseMode == kMouseOverColBorder && IsValidCell(cell)) {
        const int left = GetColumnLeft(cell.col);
        AutoSizeColumn(point.x - left < m_nResizeMargin && cell.col > 0 ? cell.col - 1 : cell.col);
        RedrawGrid();
    } else if (m_nMouseMode == kMouseOverRowBorder && IsValidCell(cell)) {
        RECT rect;
        GetCellRect(cell.row, cell.col, &rect);
        AutoSizeRow(point.y - rect.top < m_nResizeMargin && cell.row > 0 ? cell.row - 1 : cell.row);
        RedrawGrid();
    } else if (m_nMouseMode == kMouseNone) {
        if (IsValidCell(m_idDownCell) && m_idDownCell.row >= m_nFixedRows && m_idDownCell.col >= m_nFixedCols)
            OnEditCell(m_idFocus.row, m_idFocus.col, 1);
        else if ((m_nGridStyle & kGridRowSelect) && IsValidCell(cell) && cell.col < m_nFixedCols &&
                 cell.row >= m_nFixedRows)
            OnEditCell(cell.row, cell.col, 1);
    }
    CWnd::OnLButtonDblClk(keys, point);
}

void CKxGridCtrl::OnRButtonDown(UINT keys, CPoint point)
{
    if (OptionSet(kOptionContextHelp))
        return;
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    if (IsValidCell(cell) && cell.row >= m_nFixedRows)
        OnLButtonDown(keys, point);
    else
        CWnd::OnRButtonDown(keys, point);
}

void CKxGridCtrl::OnRButtonUp(UINT keys, CPoint point)
{
    if (!OptionSet(kOptionContextHelp)) {
        CWnd::OnRButtonUp(keys, point);
        return;
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kIdContextHelp);
    else
        ClearOption(kOptionContextHelp);
}

LRESULT CKxGridCtrl::OnSettingChange(WPARAM, LPARAM)
{
    Default();
    m_nWheelLines = 1;
    return 0;
}

BOOL CKxGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    if (m_nMouseMode == kMouseOverRowBorder)
        SetCursor(ResizeCursor(false));
    else if (m_nMouseMode == kMouseOverColBorder)
        SetCursor(ResizeCursor(true));
    else if (m_nMouseMode != kMouseDragging)
        SetCursor(KxLoadStandardCursor(IDC_ARROW));
    return TRUE;
}

void CKxGridCtrl::OnCaptureChanged(CWnd* wnd)
{
    if (wnd != this) {
        KillTimer(kGridAutoScrollTimer);
        m_nAutoScrollTimer = 0;
        if (m_nMouseMode == kMouseDragging)
            m_nMouseMode = kMouseNone;
    }
    CWnd::OnCaptureChanged(wnd);
}

LRESULT CKxGridCtrl::OnGetDlgCode(WPARAM, LPARAM)
{
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if ((m_nGridStyle & kGridWantTab) && !KeyDown(VK_CONTROL))
        code |= DLGC_WANTTAB;
    return code;
}

BOOL CKxGridCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_nWheelLines == -1) {
        const int pages = delta / WHEEL_DELTA;
        for (int i = 0; i < std::abs(pages); ++i)
            PostMessage(WM_VSCROLL, pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return TRUE;
    }
    const int lines = m_nWheelLines * delta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(lines); ++i)
        PostMessage(WM_KEYDOWN, lines > 0 ? VK_UP : VK_DOWN, 0);
    return TRUE;
}

BOOL CKxGridCtrl::OnClickCellIcon(UINT, int x, int y)
{
    if (!ChartLinkIcons())
        return FALSE;
    const GridCellId cell = GetCellFromPt(x, y);
    RECT rect;
    if (!IsValidCell(cell) || GetColumnFieldId(cell.col) != kFieldChartLinks || !GetCellRect(cell.row, cell.col, &rect))
        return FALSE;
    const int offset = x - rect.left;
    if (offset >= 2 * kGridChartLinkIconWidth)
        return FALSE;
    const auto& active = GetGridHostHooks().activeChildFrame;
    CWnd* frame = active ? active() : nullptr;
    if (!frame)
        return FALSE;
    frame->PostMessage(WM_COMMAND, offset < kGridChartLinkIconWidth ? kIdTechnicalPage : kIdTrendPage);
    return TRUE;
}

void CKxGridCtrl::BeginStockDrag()
{
    if (!(m_nGridStyle & kGridDragOut))
        return;
    const std::unique_ptr<GridStockData> data = CreateStockDataSource();
    if (!data)
        return;
    const GridCellRange selected = GetSelectedCellRange();
    SendNotify(selected.minRow, selected.minCol, kGridNotifyBeginDrag);
    m_nMouseMode = kMouseDragging;
    data->DoDragDrop();
    m_nMouseMode = kMouseNone;
}

void CKxGridCtrl::OnAutoScrollTimer()
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    RECT area;
    GetGridClientRect(&area);
    const int dataTop = area.top + GetFixedRowsHeight();
    if (m_nMouseMode != kMouseDragHeading) {
        if (point.y > area.bottom)
            SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        else if (point.y < dataTop && point.y >= area.top)
            SendMessage(WM_KEYDOWN, VK_UP, 0);
        const int x = std::clamp<int>(point.x, area.left + GetFixedColumnsWidth(), area.right - 1);
        const int y = std::clamp<int>(point.y, dataTop, area.bottom - 1);
        const GridCellId cell = GetCellFromPt(x, y);
        if (IsValidCell(cell) && cell.row != m_idFocus.row) {
            DeselectFocusRow();
            m_idFocus.row = cell.row;
            SelectFocusRow();
        }
    }
    if (m_nParts == 1) {
        if (point.x > area.right)
            SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        else if (point.x < area.left + GetFixedColumnsWidth())
            SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    }
}

// ---------------------------------------------------------------- keyboard

void CKxGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags)
{
    const bool tabWanted = (m_nGridStyle & kGridWantTab) && ch == '\t';
    if (!KeyDown(VK_CONTROL) && m_nMouseMode == kMouseNone && !tabWanted)
        OnEditCell(m_idFocus.row, m_idFocus.col, ch);
    // A grid on a page that opened no editor for the character leaves it to
    // the page frame, whose keyboard wizard takes what the user types.
    CWnd* frame = GetDlgItem(kGridInPlaceEditId) ? nullptr : GetParentChildFrame();
    if (frame && ::IsWindow(frame->GetSafeHwnd())) {
        frame->SendMessage(WM_CHAR, ch, kGridForwardedCharParam);
        return;
    }
    CWnd::OnChar(ch, repeat, flags);
}

void CKxGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!IsValidCell(m_idFocus))
        m_idFocus = GridCellId{GetRowAboveTop(), m_nFixedCols};
    if (KeyDown(VK_CONTROL)) {
        switch (key) {
        case 'A': OnEditSelectAll(); return;
        case 'C': OnEditCopy(); return;
        case 'V': OnEditPaste(); return;
        case 'X': OnEditCut(); return;
        default: break;
        }
    }
    GridCellId next = m_idFocus;
    bool mustScroll = false;
    int stepsLeft = -1, stepsRight = -1;
    const int lastRow = m_nRows - 1;
    switch (key) {
    case VK_TAB: {
        if (!CanSwitchColumnSet())
            return;
        const StockCodeInfo* stock = GetFocusStock();
        if (!stock || (stock->code.marketType & 0xF000) == kStockMarketClass) {
            std::string current;
            GetColumnSetName(current);
            SetColumnSetName(kx::EqualsNoCase(current, "股票") ? "财务" : "股票");
        }
        next.col = m_nFixedCols;
        break;
    }
    case VK_ESCAPE:
        if (!CancelSort(1)) {
            const auto& active = GetGridHostHooks().activeChildFrame;
            if (CWnd* frame = GetParentChildFrame() ? GetParentChildFrame() : active ? active() : nullptr)
                frame->SendMessage(WM_COMMAND, kIdPageBack);
        }
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
        if (m_bPaged) {
            OnPageKey(key);
            return;
        }
        if (key == VK_PRIOR && m_idFocus.row != 0) {
            const int before = GetTopLeftNonFixedCell().row;
            SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
            const int scrolled = before - GetTopLeftNonFixedCell().row;
            if (scrolled > 0)
                next.row = std::max(m_idFocus.row - scrolled, m_nFixedRows);
            else
                key = VK_END;
        } else if (key == VK_NEXT) {
            if (m_idFocus.row >= lastRow) {
                key = VK_HOME;
            } else {
                const int before = GetTopLeftNonFixedCell().row;
                SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
                const int scrolled = GetTopLeftNonFixedCell().row - before;
                if (scrolled > 0)
                    next.row = std::min(m_idFocus.row + scrolled, lastRow);
                else
                    key = VK_HOME;
            }
        }
        if (key == VK_END) {
            SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
            next.row = lastRow;
        } else if (key == VK_HOME) {
            SendMessage(WM_VSCROLL, SB_TOP, 0);
            next.row = m_nFixedRows;
        }
        break;
    case VK_LEFT: {
        if (m_nParts > 1 && m_nRowsPerPart > 0 && next.row > m_nRowsPerPart)
            next.row = (next.row - 1) % m_nRowsPerPart + 1;
        const int left = GetTopLeftNonFixedCell().col;
        if (next.col > left) {
            next.col = std::max(next.col - 1, m_nFixedCols);
        } else if (left > m_nFixedCols) {
            next.col = left - 1;
            mustScroll = true;
            stepsLeft = 1;
            stepsRight = 0;
        }
        break;
    }
    case VK_RIGHT:
        if (next.col < m_nCols - 1) {
            ++next.col;
            GridCellRange visible;
            GetVisibleNonFixedCellRange(visible, nullptr);
            if (next.col >= visible.maxCol) {
                mustScroll = true;
                stepsLeft = 0;
                stepsRight = 1;
            }
        }
        break;
    case VK_UP:
        OnKeyArrowUp();
        return;
    case VK_DOWN:
        OnKeyArrowDown();
        return;
    case VK_DELETE:
        if (IsCellEditable(m_idFocus.row, m_idFocus.col)) {
            SetItemText(m_idFocus.row, m_idFocus.col, "");
            m_nGridStyle |= kGridModified;
        }
        return;
    case VK_F1:
    case VK_F2:
    case VK_F9:
    case VK_F10:
    case VK_F11:
        if (const StockCodeInfo* stock = GetFocusStock(); stock && key != VK_F11)
            if (const auto& action = GetGridHostHooks().pageKeyAction)
                action(key, *stock);
        return;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    if (next == m_idFocus && !mustScroll)
        return;
    const GridCellId previous = m_idFocus;
    if (m_nMouseMode == kMouseNone) {
        m_mapPrevSelected.clear();
        if (!KeyDown(VK_SHIFT) || key == VK_TAB)
            m_idSelStart = next;
    }
    if (previous.row != next.row)
        DeselectFocusRow();
    SetFocusCell(next.row, next.col);
    if (mustScroll || !IsCellVisible(next.row, next.col))
        EnsureCellVisible(next.row, next.col, stepsLeft, stepsRight);
    if (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT)
        Invalidate(FALSE);
    SelectFocusRow();
    if (key == VK_PRIOR || key == VK_NEXT)
        RedrawGrid();
}

void CKxGridCtrl::OnKeyArrowUp()
{
    if (m_idFocus.row > m_nFixedRows) {
        DeselectFocusRow();
        --m_idFocus.row;
        if (!IsCellVisible(m_idFocus.row, m_idFocus.col))
            EnsureCellVisible(m_idFocus.row, m_idFocus.col, 0, 0);
        SelectFocusRow();
        return;
    }
    if (!m_bPaged || m_nPagedRowTotal <= 0 || m_nPageCount <= 1 || m_nCurPage <= 0)
        return;
    const int absolute = GetAbsFocusRow();
    SlidePages(-1);
    SelectPageOfRow(absolute - 1, TRUE);
    RefreshData(0, 0);
}

void CKxGridCtrl::OnKeyArrowDown()
{
    const int fullPage = m_nParts * m_nRowsPerPart;
    const bool lastOfFullPage = m_bPaged && fullPage > 0 && m_idFocus.row - m_nFixedRows + 1 == fullPage;
    if (!lastOfFullPage) {
        if (m_idFocus.row < m_nRows - 1) {
            DeselectFocusRow();
            ++m_idFocus.row;
            if (!IsCellVisible(m_idFocus.row, m_idFocus.col))
                EnsureCellVisible(m_idFocus.row, m_idFocus.col, 0, 0);
            SelectFocusRow();
        }
        return;
    }
    if (m_nPagedRowTotal <= 0 || m_nPageCount <= 1)
        return;
    const int absolute = GetAbsFocusRow();
    if (absolute >= m_nPagedRowTotal - 1)
        return;
    SlidePages(+1);
    SelectPageOfRow(absolute + 1, TRUE);
    RefreshData(0, 0);
}
