/*
 * Keeps a table of text cells as rows of GridCell objects, with parallel arrays of row heights and
 * column widths, and sizes, fills and clears it. The row and column counts bound these arrays, so
 * code that inserts or removes a row or column has to change arrays and counts together. Titles,
 * formats and colours come from column descriptors, with defaults where a column has none. With
 * m_bNoCellStorage set no cells are made, and only sizes and counts are kept. Create makes the
 * window, OnCreate reads the configured sizes, and Create then fills the size arrays again from
 * them.
 */
#include "KxGridCtrl.h"

#include "GridHost.h"
#include "GridInPlaceEdit.h"
#include "GridSettings.h"

#include <kxplat/CmdUI.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/ImageList.h>
#include <kxplat/Input.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <numeric>

using namespace gridsettings;

namespace {

constexpr char kGridClassName[] = "QUORGridCtrl";
constexpr char kSystemSection[] = "system";
// Serves as both section and key of the stored big-font setting, here and in ToggleBigFont, so
// both uses must keep the same spelling.
constexpr char kBigFontKey[] = "报价表大字体";
constexpr char kRowHeightKey[] = "表格行高度";
constexpr char kColWidthKey[] = "表格列宽度";
constexpr char kHeadingHeightKey[] = "表格头高度";
// Characters of a column without a descriptor (or a field the dictionary lacks).
constexpr int kDefaultColumnChars = 7;

// Create raises this before using it, so the first grid created without an id of its own gets
// 1002.
int g_controlCounter = 1001;

// The big-font bit of the first grid's profile read, kept for the run.
uint32_t StartBigFontBit()
{
    // ToggleBigFont stores the whole style word under this key, so the mask is needed to keep the
    // other stored style bits out of a new grid.
    static const uint32_t bit =
        static_cast<uint32_t>(ReadProfileInt(kBigFontKey, kBigFontKey, 0)) & kGridBigFont;
    return bit;
}

// The class is registered once and later grids find it present. CS_DBLCLKS is required for the
// window to receive double-click messages at all.
void RegisterGridClass()
{
    if (!KxIsWndClassRegistered(kGridClassName))
        KxRegisterNamedWndClass(kGridClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, HCURSOR(),
                                GetSysColorBrush(COLOR_BTNFACE));
}

// The descriptor's own field definition wins, then the dictionary entry for its field id, then the
// default of 7 characters. The descriptor itself must not be null.
int ColumnChars(const ReportColumn* desc)
{
    const ReportFieldDef* def = desc->m_pFieldDef ? desc->m_pFieldDef : GetReportFieldDef(desc->m_nFieldId);
    return def ? def->Width : kDefaultColumnChars;
}

}  // namespace

GridHostHooks& GetGridHostHooks()
{
    static GridHostHooks hooks;
    return hooks;
}

IMPLEMENT_DYNCREATE(CKxGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CKxGridCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_GETDLGCODE, &CKxGridCtrl::OnGetDlgCode)
    ON_MESSAGE(WM_WININICHANGE, &CKxGridCtrl::OnSettingChange)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_COMMAND(kIdEditCopy, &CKxGridCtrl::OnEditCopy)
    ON_COMMAND(kIdEditCut, &CKxGridCtrl::OnEditCut)
    ON_COMMAND(kIdEditPaste, &CKxGridCtrl::OnEditPaste)
    ON_COMMAND(kIdEditSelectAll, &CKxGridCtrl::OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(kIdEditCopy, &CKxGridCtrl::OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(kIdEditCut, &CKxGridCtrl::OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(kIdEditPaste, &CKxGridCtrl::OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(kIdEditSelectAll, &CKxGridCtrl::OnUpdateEditSelectAll)
    ON_NOTIFY(kGridNotifyEndEdit, kGridInPlaceEditId, &CKxGridCtrl::OnEndInPlaceEdit)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---------------------------------------------------------------- construction

CKxGridCtrl::CKxGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_nGridStyle(kGridInitialStyle | StartBigFontBit())
{
    RegisterGridClass();
    BuildReportFieldDictionary();
    ChartLinkIcons();
    SortArrows();
    m_localSort.pGrid = this;
    // The totals come before the fixed counts, which may raise them: 0 rows with 1 fixed row ends
    // as a grid of 1 row.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
    m_mapSelected.clear();
    m_mapPrevSelected.clear();
}

CKxGridCtrl::~CKxGridCtrl()
{
    // DestroyWindow below leads to PostNcDestroy, which deletes the object when this flag is set.
    // Clearing it first prevents a second delete from inside the destructor.
    m_bAutoDelete = 0;
    DeleteAllItems(FALSE);
    if (m_hWnd)
        DestroyWindow();
}

int CKxGridCtrl::GetControlCounter() { return g_controlCounter; }

// Returns the control id, or 0 when the window cannot be made. The counter advances on each call,
// even if the caller brings an id or creation fails.
int CKxGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    ++g_controlCounter;
    if (id == 0)
        id = static_cast<UINT>(g_controlCounter);
    if (!CWnd::CreateEx(0, kGridClassName, "", style, rect, parent, id))
        return 0;
    // CreateEx has run OnCreate by now, so the default sizes hold the profile values. The rows and
    // columns added by the constructor were sized before that and are sized again here.
    m_arRowHeights.assign(static_cast<size_t>(m_nRows), static_cast<uint32_t>(m_nDefRowHeight));
    m_arColWidths.resize(static_cast<size_t>(m_nCols));
    for (int col = 0; col < m_nCols; ++col)
        m_arColWidths[col] = static_cast<uint32_t>(GetDefaultColumnWidth(col));
    return static_cast<int>(id);
}

int CKxGridCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_nDefRowHeight = ReadProfileInt(kSystemSection, kRowHeightKey, 20);
    m_nDefColWidth = ReadProfileInt(kSystemSection, kColWidthKey, 49);
    // The stored height gets 4 extra pixels, so the default of 23 gives heading rows of 27.
    m_nFixedRowHeight = ReadProfileInt(kSystemSection, kHeadingHeightKey, 23) + 4;
    ApplyStyleFlags(TRUE);
    CreateOwnScrollBars();
    return 0;
}

void CKxGridCtrl::OnDestroy()
{
    DeleteAllItems(FALSE);
    m_bOleInitialised = 0;
    CWnd::OnDestroy();
}

void CKxGridCtrl::PostNcDestroy()
{
    // Last call for the window, so the object may go here. Set m_bAutoDelete only for a grid
    // allocated with new, and do not touch the grid after its window is destroyed.
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------- rows and columns

BOOL CKxGridCtrl::SetRowCount(int n)
{
    // Negative counts are refused and an unchanged count does nothing. Shrinking drops a focus
    // cell that lies in the cut rows and lowers the fixed row count if it no longer fits.
    if (n < 0)
        return FALSE;
    if (n == m_nRows)
        return TRUE;
    m_nFixedRows = std::min(m_nFixedRows, n);
    if (m_idFocus.row >= n)
        m_idFocus = GridCellId{};
    if (n < m_nRows && !m_bNoCellStorage) {
        // Cut rows outlive a paint already under way; they go after a delay.
        FreePendingRows();
        // Both counts are noted before m_nRows changes; FreePendingRows works out the old row
        // numbers from the new count. Going from 10 rows to 7 parks three rows, numbered 7, 8 and
        // 9.
        m_nPendingNewRows = n;
        m_nPendingOldRows = m_nRows;
        std::move(m_arRows.begin() + n, m_arRows.end(), std::back_inserter(m_arPendingRows));
        if (m_hWnd) {
            // Restarting the timer gives the latest cut its full delay. Without a window there is
            // no timer, and the parked rows wait for a later call of FreePendingRows.
            if (m_nDeleteTimer)
                KillTimer(m_nDeleteTimer);
            m_nDeleteTimer = SetTimer(kGridDeleteTimer, kGridDeleteDelay);
        }
    }
    const int old = m_nRows;
    m_arRowHeights.resize(static_cast<size_t>(n));
    if (!m_bNoCellStorage)
        m_arRows.resize(static_cast<size_t>(n));
    m_nRows = n;
    // Runs only when the grid grows: from 3 rows to 5 it builds rows 3 and 4. When it shrinks, old
    // is already past n and the loop is skipped.
    for (int row = old; row < n; ++row) {
        m_arRowHeights[row] = static_cast<uint32_t>(row < m_nFixedRows ? GetFixedRowHeight(row) : m_nDefRowHeight);
        if (m_bNoCellStorage)
            continue;
        m_arRows[row].clear();
        for (int col = 0; col < m_nCols; ++col)
            m_arRows[row].emplace_back(CreateCell(row, col));
    }
    // Scroll bars are left alone until the window exists and drawing is switched on, so a grid can
    // be filled without a reset for each change.
    if (m_hWnd && (m_nGridStyle & kGridDrawing))
        ResetScrollBars();
    return TRUE;
}

void CKxGridCtrl::FreePendingRows()
{
    for (size_t i = 0; i < m_arPendingRows.size(); ++i)
        for (auto& cell : m_arPendingRows[i])
            if (cell)
                ClearCell(cell.get(), m_nPendingNewRows + static_cast<int>(i), 0);
    m_arPendingRows.clear();
    m_nPendingNewRows = m_nPendingOldRows = 0;
}

// Follows the pattern of SetRowCount, but cut cells are cleared and freed at once instead of being
// parked. The clearing runs while m_nCols still has its old value, because ClearCell looks the
// cell's state up by position.
BOOL CKxGridCtrl::SetColumnCount(int n)
{
    if (n < 0)
        return FALSE;
    if (n == m_nCols)
        return TRUE;
    m_nFixedCols = std::min(m_nFixedCols, n);
    if (m_idFocus.col >= n)
        m_idFocus = GridCellId{};
    const int old = m_nCols;
    if (!m_bNoCellStorage)
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = n; col < old; ++col)
                ClearCell(m_arRows[row][col].get(), row, col);
            m_arRows[row].resize(static_cast<size_t>(n));
        }
    m_arColWidths.resize(static_cast<size_t>(n));
    m_nCols = n;
    for (int col = old; col < n; ++col) {
        m_arColWidths[col] = static_cast<uint32_t>(GetDefaultColumnWidth(col));
        if (!m_bNoCellStorage)
            for (int row = 0; row < m_nRows; ++row)
                m_arRows[row][col].reset(CreateCell(row, col));
    }
    if (m_hWnd && (m_nGridStyle & kGridDrawing)) {
        ResetScrollBars();
        RedrawGrid();
    }
    return TRUE;
}

// Asking for more fixed rows than exist grows the grid to fit. Focus cannot stay on a fixed row,
// so it is dropped if the new heading area covers it. Row heights are not changed here.
BOOL CKxGridCtrl::SetFixedRowCount(int n)
{
    if (n < 0)
        return FALSE;
    if (n > m_nRows)
        SetRowCount(n);
    if (m_idFocus.row >= 0 && m_idFocus.row < n)
        m_idFocus = GridCellId{};
    m_nFixedRows = n;
    return TRUE;
}

BOOL CKxGridCtrl::SetFixedColumnCount(int n)
{
    if (n < 0)
        return FALSE;
    if (n > m_nCols)
        SetColumnCount(n);
    if (m_idFocus.col >= 0 && m_idFocus.col < n)
        m_idFocus = GridCellId{};
    m_nFixedCols = n;
    return TRUE;
}

int CKxGridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < m_nRows ? static_cast<int>(m_arRowHeights[row]) : 0;
}

// Returns -1 for a column outside the grid, whereas GetRowHeight returns 0 for a bad row; sums
// over doubtful indices must check first.
int CKxGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < m_nCols ? static_cast<int>(m_arColWidths[col]) : -1;
}

BOOL CKxGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_nRows || height <= 0)
        return FALSE;
    m_arRowHeights[row] = static_cast<uint32_t>(height);
    return TRUE;
}

// The end row is exclusive and -1 stands for the open end on either side: first 2 and end 5 set
// rows 2, 3 and 4. An end beyond the last row is cut back.
BOOL CKxGridCtrl::SetRowHeights(int height, int first, int end)
{
    if (height <= 0)
        return FALSE;
    first = first == -1 ? 0 : first;
    end = end == -1 ? m_nRows : std::min(end, m_nRows);
    for (int row = std::max(first, 0); row < end; ++row)
        m_arRowHeights[row] = static_cast<uint32_t>(height);
    return TRUE;
}

BOOL CKxGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_nCols || width < 0)
        return FALSE;
    m_arColWidths[col] = static_cast<uint32_t>(width);
    // The width is also written to the field definition, in whole characters of the column's font:
    // 100 pixels at 7 per character are kept as 14. SizeColumnsByChars later rebuilds the pixel
    // width from that number, so small remainders are lost.
    if (ReportColumn* desc = GetColumnDesc(col)) {
        ReportFieldDef* def = desc->m_pFieldDef ? desc->m_pFieldDef : GetReportFieldDef(desc->m_nFieldId);
        const int charWidth = AverageCharWidth(GetGridFont(col < m_nFixedCols ? 1 : 2));
        if (def && charWidth > 0)
            def->Width = static_cast<int8_t>(width / charWidth);
    }
    // A narrower column can wrap its title onto more lines, so the heading row is measured again.
    // The maximum means this step lets row 0 grow but not shrink.
    if (m_nFixedRows > 0 && m_hWnd) {
        if (const int heading = GetHeadingHeight(0, nullptr); heading > 0)
            m_arRowHeights[0] = static_cast<uint32_t>(std::max(heading, GetRowHeight(0)));
    }
    return TRUE;
}

// Relies on m_nFixedRows never exceeding the number of heights, which SetRowCount and
// SetFixedRowCount see to.
int CKxGridCtrl::GetFixedRowsHeight() const
{
    return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.begin() + m_nFixedRows, 0);
}

int CKxGridCtrl::GetFixedColumnsWidth() const
{
    return std::accumulate(m_arColWidths.begin(), m_arColWidths.begin() + m_nFixedCols, 0);
}

int CKxGridCtrl::GetTotalHeight() const { return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.end(), 0); }

int CKxGridCtrl::GetTotalWidth() const { return std::accumulate(m_arColWidths.begin(), m_arColWidths.end(), 0); }

// Takes the wider of the two fonts, since at this point it is not known whether the column will be
// fixed or scrolling. A field without a definition gets 7 characters of the fixed font.
int CKxGridCtrl::GetFieldColumnWidth(int fieldId)
{
    const ReportFieldDef* def = GetReportFieldDef(fieldId);
    const int fixedWidth = AverageCharWidth(Font(kFixedFont));
    if (!def)
        return kDefaultColumnChars * fixedWidth;
    return def->Width * std::max(fixedWidth, AverageCharWidth(Font(kDynamicFont)));
}

// Returns the new column's index, -2 if the field already has a column, or -1 for a bad position;
// a position of -1 appends. m_nFixedCols is not raised, so a caller that wants the column fixed
// sets that count itself, as SetupLineColumns does.
int CKxGridCtrl::InsertColumnCore(int fieldId, int position, BOOL redraw)
{
    if (GetColumnInfoById(fieldId))
        return -2;
    if (position == -1)
        position = m_nCols;
    if (position > m_nCols || position < 0)
        return -1;
    // An empty grid gets one row first, so that the new column has a row to stand in.
    if (m_nRows == 0)
        SetRowCount(1);
    m_arColWidths.insert(m_arColWidths.begin() + position, static_cast<uint32_t>(GetFieldColumnWidth(fieldId)));
    if (!m_bNoCellStorage)
        for (int row = 0; row < m_nRows; ++row)
            m_arRows[row].emplace(m_arRows[row].begin() + position, CreateCell(row, position));
    ++m_nCols;
    // Selection keys contain the column number, so after a shift they would name other cells.
    ClearSelection();
    // The descriptor goes in last, at the same index as the width and the cells; the three must
    // stay in step.
    InsertColumnById(fieldId, position);
    if (redraw)
        ResetScrollBars();
    return position;
}

int CKxGridCtrl::InsertColumnFrom(int source, int position, BOOL redraw)
{
    if (source < 0 || source >= m_nCols)
        return -1;
    if (position == -1)
        position = m_nCols;
    if (position > m_nCols || position < 0)
        return -1;
    // Read before the insert: a position at or left of source moves the source column one place to
    // the right.
    const uint32_t width = m_arColWidths[source];
    m_arColWidths.insert(m_arColWidths.begin() + position, width);
    if (!m_bNoCellStorage)
        for (int row = 0; row < m_nRows; ++row) {
            auto copy = std::unique_ptr<GridCell>(CreateCell(row, position));
            if (const GridCell* from = m_arRows[row][source].get()) {
                copy->m_strText = from->m_strText;
                // Both cells now point at the same data. Cells do not own it, so removing either
                // column does not free it.
                copy->m_pData = from->m_pData;
                copy->m_nState = from->m_nState;
            }
            m_arRows[row].emplace(m_arRows[row].begin() + position, std::move(copy));
        }
    ++m_nCols;
    ClearSelection();
    // Passes source as it was before the insert, the same numbering the loop above used.
    InsertColumnCopy(source, position);
    if (redraw)
        ResetScrollBars();
    return position;
}

// Removes the column's cells, width and descriptor under one index. The cells are cleared before
// m_nCols drops, while their positions are still valid, and a fixed column also takes one off
// m_nFixedCols. FALSE means the index was outside the grid.
BOOL CKxGridCtrl::DeleteColumnCore(int col, BOOL redraw)
{
    if (col < 0 || col >= m_nCols)
        return FALSE;
    ClearSelection();
    if (!m_bNoCellStorage)
        for (int row = 0; row < m_nRows; ++row) {
            ClearCell(m_arRows[row][col].get(), row, col);
            m_arRows[row].erase(m_arRows[row].begin() + col);
        }
    m_arColWidths.erase(m_arColWidths.begin() + col);
    --m_nCols;
    if (col < m_nFixedCols)
        --m_nFixedCols;
    DeleteColumn(col);
    if (redraw)
        ResetScrollBars();
    return TRUE;
}

// Adds a row at position, or at the end for -1, and puts the text into its first cell. Returns the
// row's index, or -1 when the position is out of range.
int CKxGridCtrl::InsertRowStock(const std::string& text, int position)
{
    if (position == -1)
        position = m_nRows;
    if (position > m_nRows || position < 0)
        return -1;
    // The text needs a cell 0 to go into, so a grid without columns gets one.
    if (m_nCols == 0)
        SetColumnCount(1);
    m_arRowHeights.insert(m_arRowHeights.begin() + position, static_cast<uint32_t>(m_nDefRowHeight));
    if (!m_bNoCellStorage) {
        CellRow row;
        for (int col = 0; col < m_nCols; ++col)
            row.emplace_back(CreateCell(position, col));
        row[0]->m_strText = text;
        m_arRows.insert(m_arRows.begin() + position, std::move(row));
    }
    ++m_nRows;
    return position;
}

BOOL CKxGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return FALSE;
    ClearSelection();
    // Focus is dropped even when another row is deleted, since rows below the gap change their
    // numbers.
    m_idFocus = GridCellId{};
    if (!m_bNoCellStorage)
        m_arRows.erase(m_arRows.begin() + row);
    m_arRowHeights.erase(m_arRowHeights.begin() + row);
    --m_nRows;
    if (row < m_nFixedRows)
        --m_nFixedRows;
    ResetScrollBars();
    return TRUE;
}

void CKxGridCtrl::DeleteDataRows()
{
    // Goes from the bottom up so that the rows still to be deleted keep their numbers. Heading
    // rows stay, and the sort column is forgotten along with the data.
    for (int row = m_nRows - 1; row >= m_nFixedRows; --row)
        DeleteRow(row);
    m_nSortColumn = -1;
}

// With clearSelection FALSE the selection and focus are left as they were, which is how the
// destructor and OnDestroy call it. Columns and heading rows go too, unlike in DeleteDataRows.
BOOL CKxGridCtrl::DeleteAllItems(BOOL clearSelection)
{
    m_arPages.clear();
    if (clearSelection) {
        ClearSelection();
        m_idFocus = GridCellId{};
    }
    m_arRowHeights.clear();
    m_arColWidths.clear();
    m_arRows.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    return TRUE;
}

BOOL CKxGridCtrl::CopyCellTo(const GridCellItem& item) { return SetCellAt(item.row, item.col, item); }

BOOL CKxGridCtrl::SetCellAt(int row, int col, const GridCellItem& item)
{
    GridCell* cell = m_bNoCellStorage ? nullptr : GetCellPtr(row, col);
    if (!cell)
        return FALSE;
    // Without a style pointer the mask is 0x75, which lacks the state bit 0x8, so the cell's state
    // is kept unless the caller asks for it. Colours and formats belong to the column and are
    // ignored here.
    const uint32_t mask = item.Mask();
    if (mask & kGridItemText)
        cell->m_strText = item.strText;
    if (mask & kGridItemData)
        cell->m_pData = item.pData;
    if (mask & kGridItemState)
        cell->m_nState = item.nState;
    return TRUE;
}

// ---------------------------------------------------------------- cells and texts

GridCell* CKxGridCtrl::GetCellPtr(int row, int col) const
{
    // Null covers both a bad position and a grid that stores no cells, so callers have to test the
    // result and not just the index.
    if (m_bNoCellStorage || !IsValidCell(row, col) || static_cast<size_t>(row) >= m_arRows.size())
        return nullptr;
    return m_arRows[row][col].get();
}

uint32_t CKxGridCtrl::GetColumnStyle(int col)
{
    const ReportColumn* desc = GetColumnDesc(col);
    return desc && desc->pStyle ? *desc->pStyle : 0;
}

void* CKxGridCtrl::GetCell(int row, int col)
{
    const GridCell* cell = GetCellPtr(row, col);
    return cell ? cell->m_pData : nullptr;
}

std::string CKxGridCtrl::GetItemText(int row, int col)
{
    if (!IsValidCell(row, col))
        return {};
    // Heading texts live in the column descriptor; the cell's own text serves only where a column
    // has no descriptor.
    if (row < m_nFixedRows)
        if (const ReportColumn* desc = GetColumnDesc(col))
            return desc->strText;
    const GridCell* cell = GetCellPtr(row, col);
    return cell ? cell->m_strText : std::string();
}

std::string CKxGridCtrl::GetDisplayText(int row, int col)
{
    if (!IsValidCell(row, col))
        return {};
    if (row < m_nFixedRows)
        if (const ReportColumn* desc = GetColumnDesc(col))
            return desc->strText;
    const GridCell* cell = GetCellPtr(row, col);
    return cell ? cell->m_strPrevText : std::string();
}

BOOL CKxGridCtrl::GetItem(GridCellItem& item)
{
    if (!IsValidCell(item.row, item.col))
        return FALSE;
    const uint32_t mask = item.Mask();
    const GridCell* cell = GetCellPtr(item.row, item.col);
    if (mask & kGridItemText)
        item.strText = GetItemText(item.row, item.col);
    if (mask & kGridItemData)
        item.pData = cell ? cell->m_pData : nullptr;
    if (mask & kGridItemState)
        item.nState = cell ? cell->m_nState : 0;
    if (mask & kGridItemFormat)
        item.pFormat = GetColorIdRef(GetCellFormat(item.row, item.col));
    if (mask & kGridItemBackColor)
        item.pBackColor = reinterpret_cast<uint32_t*>(GetColorIdRef(static_cast<int>(GetCellBackColor(item.row, item.col))));
    if (mask & kGridItemTextColor)
        item.pTextColor = reinterpret_cast<uint32_t*>(GetColorIdRef(static_cast<int>(GetCellTextColor(item.row, item.col))));
    return TRUE;
}

// Like GetItem, but the caller hands in the descriptor and the data format, so a loop over one
// column need not look them up for each cell. For data cells a null dataFormat passes through, and
// Format() then supplies the default.
BOOL CKxGridCtrl::GetItemForColumn(GridCellItem& item, ReportColumn* desc, const int32_t* dataFormat)
{
    if (!IsValidCell(item.row, item.col))
        return FALSE;
    const uint32_t mask = item.Mask();
    const bool fixedRow = item.row < m_nFixedRows;
    const bool fixedCell = fixedRow || item.col < m_nFixedCols;
    const GridCell* cell = GetCellPtr(item.row, item.col);
    if (mask & kGridItemText) {
        if (!fixedRow) {
            item.strText = cell ? cell->m_strText : std::string();
        } else if (desc) {
            // A title override for the field wins over the descriptor's title, and it affects only
            // what is handed out, not the descriptor.
            const auto it = m_mapTitleOverride.find(desc->m_nFieldId);
            item.strText = it != m_mapTitleOverride.end() ? it->second : desc->strText;
        } else {
            item.strText.clear();
        }
    }
    if (mask & kGridItemData)
        item.pData = cell ? cell->m_pData : nullptr;
    if (mask & kGridItemState)
        item.nState = cell ? cell->m_nState : 0;
    if (mask & kGridItemFormat) {
        // The item receives pointers to these shared defaults, so callers must only read through
        // them; a write would change the default for later cells.
        static int32_t defaultFormat = kGridDefaultFormat;
        if (!desc)
            item.pFormat = &defaultFormat;
        else if (fixedRow)
            item.pFormat = desc->pFormat ? desc->pFormat : &defaultFormat;
        else
            item.pFormat = const_cast<int32_t*>(dataFormat);
    }
    static uint32_t noColor = kGridNoColor;
    // Descriptor colours reach heading rows and fixed columns only. Scrolling cells get the
    // no-colour value, even if their column has a colour of its own.
    if (mask & kGridItemBackColor)
        item.pBackColor = fixedCell && desc && desc->pBackColor ? desc->pBackColor : &noColor;
    if (mask & kGridItemTextColor)
        item.pTextColor = fixedCell && desc && desc->pTextColor ? desc->pTextColor : &noColor;
    return TRUE;
}

BOOL CKxGridCtrl::SetCellText(int row, int col, const std::string& text, UINT flags, BOOL redrawFixed)
{
    GridCell* cell = GetCellPtr(row, col);
    if (!cell)
        return FALSE;
    // Both texts are set together, so GetItemText and GetDisplayText agree after this call for a
    // data cell.
    cell->m_strText = text;
    cell->m_strPrevText = text;
    // The value 4 asks for an immediate repaint; without it the new text shows at the next paint.
    // redrawFixed has an effect only together with it.
    if (flags & 4) {
        RedrawCell(row, col);
        if (redrawFixed)
            for (int fixed = 0; fixed < m_nFixedCols; ++fixed)
                RedrawCell(row, fixed);
    }
    return TRUE;
}

BOOL CKxGridCtrl::SetItemText(int row, int col, const std::string& text) { return SetCellText(row, col, text, 4); }

uint32_t CKxGridCtrl::GetCellState(int row, int col) const
{
    const GridCell* cell = GetCellPtr(row, col);
    return cell ? cell->m_nState : 0;
}

BOOL CKxGridCtrl::SetCellState(int row, int col, uint32_t state)
{
    GridCell* cell = GetCellPtr(row, col);
    if (!cell)
        return FALSE;
    cell->m_nState = state;
    return TRUE;
}

uint32_t* CKxGridCtrl::GetCellStatePtr(int row, int col)
{
    GridCell* cell = GetCellPtr(row, col);
    return cell ? &cell->m_nState : nullptr;
}

int32_t CKxGridCtrl::GetCellFormat(int row, int col)
{
    const ReportColumn* desc = IsValidCell(row, col) ? GetColumnDesc(col) : nullptr;
    if (!desc)
        return kGridDefaultFormat;
    if (row < m_nFixedRows)
        return desc->pFormat ? *desc->pFormat : kGridDefaultFormat;
    // A CellFormat of -1 means the field sets none. Data cells then use kDefaultCellFormat, while
    // headings fall back to kGridDefaultFormat.
    const ReportFieldDef* def = desc->m_pFieldDef;
    return def && def->CellFormat != -1 ? def->CellFormat : kDefaultCellFormat;
}

BOOL CKxGridCtrl::SetCellFormat(int row, int col, int32_t format)
{
    ReportColumn* desc = IsValidCell(row, col) ? GetColumnDesc(col) : nullptr;
    if (!desc)
        return FALSE;
    if (row < m_nFixedRows) {
        if (!desc->pFormat)
            return FALSE;
        *desc->pFormat = format;
    } else if (desc->m_pFieldDef) {
        // The format is held by the field definition, so setting it for one data cell changes the
        // data cells of the whole column.
        desc->m_pFieldDef->CellFormat = format;
    }
    return TRUE;
}

uint32_t CKxGridCtrl::GetCellBackColor(int row, int col)
{
    const ReportColumn* desc = IsValidCell(row, col) ? GetColumnDesc(col) : nullptr;
    const bool fixedCell = row < m_nFixedRows || col < m_nFixedCols;
    return fixedCell && desc && desc->pBackColor ? *desc->pBackColor : kGridNoColor;
}

uint32_t CKxGridCtrl::GetCellTextColor(int row, int col)
{
    const ReportColumn* desc = IsValidCell(row, col) ? GetColumnDesc(col) : nullptr;
    const bool fixedCell = row < m_nFixedRows || col < m_nFixedCols;
    return fixedCell && desc && desc->pTextColor ? *desc->pTextColor : kGridNoColor;
}

int CKxGridCtrl::FindRowOfCell(const GridCell* cell, int col) const
{
    if (col >= m_nCols)
        return 0;
    // Compares cell addresses, not texts, and starts below the heading rows. The result is -1 if
    // no data row holds this cell in the given column.
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (GetCellPtr(row, col) == cell)
            return row;
    return -1;
}

int* CKxGridCtrl::GetColorIdRef(int value)
{
    static int stored;
    stored = value;
    return &stored;
}

// ---------------------------------------------------------------- fonts

CFont* CKxGridCtrl::GetGridFont(int kind)
{
    // An override font beats the big font, which beats the choice by kind: 0 for headings, 1 for
    // fixed columns, other values for scrolling cells.
    if (CFont* font = GetFontOverride())
        return font;
    if (m_nGridStyle & kGridBigFont)
        return Font(kBigQuoteFont);
    return Font(kind == 0 ? kFieldFont : kind == 1 ? kFixedFont : kDynamicFont);
}

CFont* CKxGridCtrl::GetCellFont(int row, int col)
{
    if (CFont* font = GetFontOverride())
        return font;
    if (m_nGridStyle & kGridBigFont)
        return Font(kBigQuoteFont);
    // The row is tested first, so the corner cells above the fixed columns use the heading font.
    if (row < m_nFixedRows)
        return Font(kFieldFont);
    if (col < m_nFixedCols)
        return Font(GetColumnFieldId(col) == kFieldCode ? kCodeFont : kFixedFont);
    return Font(kDynamicFont);
}

COLORREF CKxGridCtrl::GetBackColor() const { return Color(kBackground); }

// ---------------------------------------------------------------- host and frame

CWnd* CKxGridCtrl::GetHostView() { return GetParentCutPage(); }

CWnd* CKxGridCtrl::GetParentCutPage()
{
    // Null when the grid has no window yet or the program has installed no hook; callers treat
    // both as having no host.
    const auto& hook = GetGridHostHooks().parentCutPage;
    return m_hWnd && hook ? hook(this) : nullptr;
}

CWnd* CKxGridCtrl::GetParentChildFrame()
{
    const auto& hook = GetGridHostHooks().parentChildFrame;
    return m_hWnd && hook ? hook(this) : nullptr;
}

BOOL CKxGridCtrl::ActivateInFrame(CWnd* window)
{
    CWnd* frame = GetParentChildFrame();
    const auto& hook = GetGridHostHooks().switchFocusView;
    return frame && hook ? hook(frame, window) : FALSE;
}

// Pair each call with ReleaseDrawDC. That method looks the host up again, so m_bDrawInHost and the
// host must not change in between, or the DC would be released to the wrong window.
CDC* CKxGridCtrl::GetDrawDC()
{
    CWnd* host = m_bDrawInHost ? GetHostView() : nullptr;
    return host ? host->GetDC() : GetDC();
}

void CKxGridCtrl::ReleaseDrawDC(CDC* dc)
{
    CWnd* host = m_bDrawInHost ? GetHostView() : nullptr;
    (host ? host : this)->ReleaseDC(dc);
}

void CKxGridCtrl::RedrawGrid()
{
    if (!m_hWnd)
        return;
    // A grid drawn inside its host has its picture in the host's window, so that window has to be
    // repainted, not the grid's.
    if (CWnd* host = m_bDrawInHost ? GetHostView() : nullptr)
        host->Invalidate(FALSE);
    else
        Invalidate(FALSE);
}

void CKxGridCtrl::InvalidateGridRect(const RECT* rect, BOOL erase)
{
    if (!m_hWnd)
        return;
    if (CWnd* host = m_bDrawInHost ? GetHostView() : nullptr)
        host->InvalidateRect(rect, FALSE);
    else
        InvalidateRect(rect, erase);
}

void CKxGridCtrl::GetGridClientRect(RECT* rect)
{
    *rect = RECT{};
    CWnd* host = m_bDrawInHost ? GetHostView() : nullptr;
    const auto& hook = GetGridHostHooks().hostDrawRect;
    if (host && hook && hook(host, rect)) {
        rect->bottom -= 100;
    } else if (m_hWnd) {
        GetClientRect(rect);
        // The grid's own scroll bars lie inside its client area, so their width and height are
        // taken off to leave the part used for cells.
        if (IsOwnScrollBarShown(SB_VERT))
            rect->right -= GetSystemMetrics(SM_CXVSCROLL);
        if (IsOwnScrollBarShown(SB_HORZ))
            rect->bottom -= GetSystemMetrics(SM_CYHSCROLL);
    }
    // Only the first part is returned when the grid is split: 900 pixels in 3 parts give a width
    // of 300.
    if (m_nParts > 1)
        rect->right = rect->left + (rect->right - rect->left) / m_nParts;
}

void CKxGridCtrl::SetGridFlags(uint32_t bits, BOOL redraw)
{
    m_nGridStyle |= bits;
    if (redraw)
        RedrawGrid();
}

// Clears the line bits before setting the new ones, because kGridNoLines would otherwise stand
// beside them. GetGridClientRect uses the part count to narrow the drawing area.
void CKxGridCtrl::SetSideBySideParts(int parts)
{
    m_nParts = static_cast<int16_t>(parts);
    m_nGridStyle &= ~(kGridHorzLines | kGridVertLines | kGridBothLines);
    m_nGridStyle |= kGridParts | kGridNoLines;
}

// ---------------------------------------------------------------- sizing

int CKxGridCtrl::MeasureRowHeight() { return MeasureText(GetGridFont(2), "A").cy + 4; }

void CKxGridCtrl::ToggleBigFont()
{
    // The bit has to flip first: the measuring below goes through GetGridFont, which reads it to
    // choose the font.
    m_nGridStyle ^= kGridBigFont;
    WriteProfileInt(kBigFontKey, kBigFontKey, static_cast<int>(m_nGridStyle));
    m_nDefRowHeight = MeasureRowHeight();
    SetRowHeights(m_nDefRowHeight);
    // Comes after SetRowHeights because it gives the fixed rows their own heights, replacing the
    // uniform one.
    SizeColumnsByChars();
    // A new row height changes how many rows fit on a page, so the pages are set up again around
    // the focus row and the data is refreshed.
    if (m_bPaged && RecalcGridRect()) {
        SetupPages(m_nPagedRowTotal, GetAbsFocusRow());
        RefreshData(0, 0);
    }
    ResetScrollBars();
}

void CKxGridCtrl::SizeColumnsByChars()
{
    const int fixedChar = AverageCharWidth(GetGridFont(1));
    const int dynamicChar = AverageCharWidth(GetGridFont(2));
    for (int col = 0; col < m_nCols; ++col) {
        const ReportColumn* desc = GetColumnDesc(col);
        if (!desc)
            m_arColWidths[col] = static_cast<uint32_t>(kDefaultColumnChars * AverageCharWidth(Font(kFixedFont)));
        else
            m_arColWidths[col] = static_cast<uint32_t>(ColumnChars(desc) * (col < m_nFixedCols ? fixedChar : dynamicChar));
    }
    for (int row = 0; row < m_nFixedRows; ++row)
        m_arRowHeights[row] = static_cast<uint32_t>(m_nFixedRowHeight);
    // The title height is measured after the column widths are set, since titles wrap to them. Row
    // 0 takes it even when it is less than the standard heading height.
    if (m_nFixedRows > 0)
        if (const int heading = GetHeadingHeight(0, nullptr); heading != 0)
            m_arRowHeights[0] = static_cast<uint32_t>(heading);
}

void CKxGridCtrl::SizeColumnByChars(int col)
{
    if (col < 0 || col >= m_nCols)
        return;
    const bool fixed = col < m_nFixedCols;
    const ReportColumn* desc = GetColumnDesc(col);
    const int zero = MeasureText(desc && !fixed ? GetGridFont(2) : GetGridFont(1), "0").cx;
    const int chars = desc ? ColumnChars(desc) : kDefaultColumnChars;
    // Measures the digit 0 instead of the average character and adds a pixel: 8 characters of 7
    // pixels give 57.
    m_arColWidths[col] = static_cast<uint32_t>(chars * zero + 1);
}

void CKxGridCtrl::SizeColumnById(int field)
{
    int col = -1;
    if (FindColumnInfo(field, col))
        SizeColumnByChars(col);
}

// Returns the tallest wrapped title plus 4 pixels, or 0 when no column has a title. A grouped
// column needs two title levels, so a 16-pixel title counts as 36 and the result is 40.
int CKxGridCtrl::GetHeadingHeight(int row, CDC*)
{
    int tallest = 0;
    for (int col = 0; col < m_nCols; ++col) {
        const ReportColumn* desc = GetColumnDesc(col);
        if (!desc || desc->strText.empty())
            continue;
        const int height = MeasureText(GetGridFont(0), desc->strText.c_str(), DT_WORDBREAK, GetColumnWidth(col)).cy;
        const bool grouped = desc->pStyle && (*desc->pStyle & kColumnGrouped);
        tallest = std::max(tallest, grouped ? 2 * height + 4 : height);
    }
    (void)row;
    return tallest ? tallest + 4 : 0;
}

void CKxGridCtrl::StretchColumns()
{
    if (m_nCols == 0 || !m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    const int free = client.right - client.left - 2 - GetTotalWidth();
    // Free space may be negative, and the columns then shrink. With 10 pixels over 4 columns the
    // share is 2 and the rest 2, so the first two columns gain 3 and the others 2; with -10 they
    // lose 3 and 2.
    const int share = free / m_nCols;
    const int rest = free % m_nCols;
    for (int col = 0; col < m_nCols; ++col) {
        int width = static_cast<int>(m_arColWidths[col]) + share;
        if (col < std::abs(rest))
            width += rest > 0 ? 1 : -1;
        m_arColWidths[col] = static_cast<uint32_t>(std::max(width, 0));
    }
}

// ---------------------------------------------------------------- base operations

ReportColumn* CKxGridCtrl::FindColumnInfo(int, int&) { return nullptr; }
// The defaults here answer as a grid that knows no columns or stocks: pointer lookups give null,
// index lookups -1. Code above has to work with these answers.
ReportColumn* CKxGridCtrl::GetColumnInfoById(int) { return nullptr; }
int CKxGridCtrl::GetColumnIndexById(int) { return -1; }
CFont* CKxGridCtrl::GetFontOverride() { return nullptr; }
void CKxGridCtrl::RenumberRows() {}
// InsertColumnCore, InsertColumnFrom and DeleteColumnCore call these column hooks after the sizes
// and cells have changed, so an implementation finds m_nCols already updated.
int CKxGridCtrl::InsertColumnById(int, int) { return 0; }
int CKxGridCtrl::InsertColumnCopy(int, int) { return 0; }
ReportColumn* CKxGridCtrl::GetColumnInfo(int) { return nullptr; }
void CKxGridCtrl::FillCell(int, int, const void*, int, int, int, BOOL) {}
int CKxGridCtrl::FillRow(int, const void*, BOOL) { return 0; }
void CKxGridCtrl::FillVisibleRows() {}
int CKxGridCtrl::FindRowByStock(const StockCode&, int&) { return 0; }
void CKxGridCtrl::ApplyReportRange(const GridPageRecord*) {}
void CKxGridCtrl::SetDataRowCount(int, int) {}
int CKxGridCtrl::DeleteColumn(int) { return 0; }
void CKxGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) {}
void CKxGridCtrl::OnEditCell(int, int, UINT) {}
int CKxGridCtrl::DrawOverlay(CDC*, int, int, int, int, CFont*) { return 0; }
BOOL CKxGridCtrl::UsesCustomHeader() { return FALSE; }
int CKxGridCtrl::GetStyleId() { return 0; }
int CKxGridCtrl::GetFixedRowHeight(int) { return m_nFixedRowHeight; }
int CKxGridCtrl::GetDefaultColumnWidth(int) { return m_nDefColWidth; }
int CKxGridCtrl::GetDefaultRowHeight(int) { return m_nDefRowHeight; }
std::string CKxGridCtrl::GetTableName() { return "报价表"; }
std::string CKxGridCtrl::GetTableComment() { return {}; }
void CKxGridCtrl::RefreshData(int, int) {}
BOOL CKxGridCtrl::HasVertScrollBar() { return TRUE; }
BOOL CKxGridCtrl::HasHorzScrollBar() { return TRUE; }
StockCodeInfo* CKxGridCtrl::GetRowStock(int) { return nullptr; }
StockCodeInfo* CKxGridCtrl::GetFocusStock() { return nullptr; }
int CKxGridCtrl::FindColumnById(int) { return -1; }
BOOL CKxGridCtrl::MoveRow(int, int, BOOL) { return FALSE; }
void CKxGridCtrl::OnColumnMoved() {}
CWnd* CKxGridCtrl::FindHostView() { return nullptr; }
void CKxGridCtrl::RequestData(int, int, int, int) {}
void CKxGridCtrl::GetColumnSetName(std::string& out) { out.clear(); }
void CKxGridCtrl::SetColumnSetName(const std::string&) {}
BOOL CKxGridCtrl::CanSwitchColumnSet() { return TRUE; }
BOOL CKxGridCtrl::WantsOpenOnDblClk(UINT, int, int) { return TRUE; }
BOOL CKxGridCtrl::FocusLastRowOnSetup(int) { return FALSE; }
BOOL CKxGridCtrl::CanDragSelect(int, int) { return TRUE; }

int CKxGridCtrl::LookupColumnText(int, const std::string&, int, std::string& out)
{
    out.clear();
    return -1;
}

// The caller owns the new cell; the methods above put it straight into the row's smart pointers.
GridCell* CKxGridCtrl::CreateCell(int, int) { return new GridCell; }

GridCell* CKxGridCtrl::CreateCellForColumn(int row, int col, const GridCellItem& item)
{
    GridCell* cell = CreateCell(row, col);
    const uint32_t mask = item.Mask();
    if (mask & kGridItemText)
        cell->m_strText = item.strText;
    if (mask & kGridItemData)
        cell->m_pData = item.pData;
    if (mask & kGridItemState)
        cell->m_nState = item.nState;
    return cell;
}

// Resets the state by position and the text by pointer, and accepts a null cell. The cell is not
// freed, and its m_pData and m_strPrevText stay.
void CKxGridCtrl::ClearCell(GridCell* cell, int row, int col)
{
    if (uint32_t* state = GetCellStatePtr(row, col))
        *state = 0;
    if (cell)
        cell->m_strText.clear();
}

void CKxGridCtrl::ResetContents()
{
    // Empties only the scrolling cells: headings, fixed columns, data pointers and the grid's size
    // are kept.
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        for (int col = m_nFixedCols; col < m_nCols; ++col)
            if (GridCell* cell = GetCellPtr(row, col)) {
                cell->m_strText.clear();
                cell->m_strPrevText.clear();
                cell->m_nState = 0;
            }
}

uint32_t CKxGridCtrl::ApplyStyleFlags(BOOL apply)
{
    if (!apply)
        return 0;
    // Replaces just the line bits with what GetStyleFlags returns, so bits such as the big font
    // survive.
    m_nGridStyle = (m_nGridStyle & ~static_cast<uint32_t>(kGridLineBits)) | GetStyleFlags();
    return m_nGridStyle;
}

BOOL CKxGridCtrl::CreateInPlaceEdit(const RECT& rect, DWORD style, UINT id, int row, int col,
                                    const std::string& text, UINT ch)
{
    // The edit deletes itself when it closes.
    auto* edit = new CGridInPlaceEdit;
    if (edit->Create(this, rect, style, id, row, col, text, ch))
        return TRUE;
    delete edit;
    return FALSE;
}

// ---------------------------------------------------------------- timers

void CKxGridCtrl::OnTimer(UINT_PTR id)
{
    if (id == kGridDeleteTimer) {
        // Windows timers repeat, so this one is stopped on its first tick. Zeroing the id tells
        // SetRowCount that no delete timer is left to stop.
        KillTimer(id);
        m_nDeleteTimer = 0;
        FreePendingRows();
    } else if (id == kGridAutoScrollTimer) {
        OnAutoScrollTimer();
    } else if (id == reinterpret_cast<UINT_PTR>(this)) {
        KillTimer(id);
        Relayout(m_bRelayoutRefresh);
    } else {
        CWnd::OnTimer(id);
    }
}
