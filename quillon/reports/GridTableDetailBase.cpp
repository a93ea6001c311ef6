/*
 * Carries the shared behaviour of detail tables: it keeps a copy of one security, fills the grid a
 * page of records at a time and turns header clicks into a sort order. SetLinkRecord has to supply
 * the security first, since ApplyReportRange does nothing without it. A header click settles the
 * direction and calls the virtual SortRecords, which refills the page through ApplyReportRange and
 * the virtual FillDetailRow. A derived table supplies those two methods and its columns. What the
 * table needs to know about page frames comes through one shared set of hooks.
 */
#include "GridTableDetailBase.h"

#include "GridHost.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "ReportFieldDictionary.h"

#include <RecordSort.h>
#include <StockLookups.h>
#include <TradingSessions.h>

#include <kxplat/MdiFrame.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WinApp.h>

namespace {
constexpr int kPageTypeSplit = 26043;
constexpr int kPageTypeMultiChart = 30066;
// Here -1 is a page type like the others and no error mark, so IsMultiViewPageFrame answers true
// for it.
constexpr int kPageTypeTechnical = -1;
constexpr uint32_t kMultiPartOptions = 0x84;
constexpr uint32_t kFocusRowState = 0x22;
constexpr int kDetailParts = 2;
}  // namespace

DetailFrameHooks& GetDetailFrameHooks()
{
    // Created on first use and returned by reference, so hooks that are filled in once serve all
    // tables.
    static DetailFrameHooks hooks;
    return hooks;
}

bool IsMultiViewPageFrame(CWnd* frame)
{
    const auto& hooks = GetDetailFrameHooks();
    if (!frame || !hooks.pageType)
        return false;
    const int type = hooks.pageType(frame);
    if (type == kPageTypeMultiChart || type == kPageTypeTechnical)
        return true;
    if (type != kPageTypeSplit || !hooks.splitSetting)
        return false;
    const int split = hooks.splitSetting(frame);
    return split >= 1 && split <= 20;
}

bool IsNarrowScreen() { return GetSystemMetrics(SM_CXSCREEN) <= 800; }

IMPLEMENT_DYNCREATE(CGridTableDetailBase, CKxGridTable)

CGridTableDetailBase::CGridTableDetailBase()
{
    SetPaged(TRUE);
    SetSideBySideParts(kDetailParts);
}

CGridTableDetailBase::~CGridTableDetailBase() = default;

uint16_t CGridTableDetailBase::FocusClass() const
{
    return m_pFocusStock ? MarketType::ClassOf(m_pFocusStock->code.marketType) : 0;
}

int CGridTableDetailBase::OnCreate(LPCREATESTRUCT create)
{
    if (CKxGridTable::OnCreate(create) == -1)
        return -1;
    // The rule looks up the parent frame, so it waits until the window has been created.
    ApplyPartCountRule();
    return 0;
}

void CGridTableDetailBase::ApplyPartCountRule()
{
    const auto& hooks = GetDetailFrameHooks();
    CWnd* frame = GetParentChildFrame();
    bool keep = false;
    if (m_nParts > 1 && frame) {
        // Several parts survive in a plain frame, in a multi-view frame or with the option set. A
        // split page with setting 4 keeps them, while one with setting 25 and no option drops to
        // one.
        const bool plainFrame = (!hooks.pageType || hooks.pageType(frame) != kPageTypeSplit) &&
                                !(hooks.isNewSplitFrame && hooks.isNewSplitFrame(frame));
        keep = plainFrame || IsMultiViewPageFrame(frame) || gridsettings::OptionSet(kMultiPartOptions);
    }
    SetSideBySideParts(keep ? m_nParts : 1);
}

void CGridTableDetailBase::SetLinkRecord(const PageItem& item)
{
    CKxGridTable::SetLinkRecord(item);
    // Only the first link that finds a security sets it; later links leave the copy unchanged.
    if (m_pFocusStock)
        return;
    if (const StockCodeInfo* stock = GetStockInfoByCode(&item.code, true)) {
        m_pFocusStock = std::make_unique<StockCodeInfo>();
        m_pFocusStock->CopyFrom(stock);
    }
}

void CGridTableDetailBase::ApplyReportRange(const GridPageRecord* page)
{
    if (!page || !m_pFocusStock)
        return;
    // Both ends of the range count: records 1 to 20 with one fixed row need 21 rows.
    const int rows = page->lastRow - page->firstRow + m_nFixedRows + 1;
    if (rows <= 0)
        return;
    if (!SetRowCount(rows)) {
        AfxMessageBox("内存不足", MB_ICONEXCLAMATION);
        return;
    }
    // An unset focus goes to the first data cell, but a range of -1 to -1 leaves it unset.
    if (!m_idFocus.IsValid() && (page->firstRow > -1 || page->lastRow < -1))
        m_idFocus = GridCellId{m_nFixedRows, m_nFixedCols};
    const StockCode& code = m_pFocusStock->code;
    const int unit = GetStockPriceUnit(&code);
    const int decimals = GetCodeDecimals(&code);
    const int prevClose = m_pFocusStock->prevClose;
    const auto& active = GetGridHostHooks().activeChildFrame;
    CWnd* frame = active ? active() : nullptr;
    // Two parts of 30 rows could show 60, but a grid of 45 rows ends at row 44.
    const int lastRow = std::min(m_nParts * m_nRowsPerPart, m_nRows - 1);
    for (int row = m_nFixedRows, record = page->firstRow; row <= lastRow && record <= page->lastRow; ++row, ++record) {
        for (int col = 0; col < m_nCols; ++col) {
            // Cells are cleared before filling, so a row that FillDetailRow leaves alone does not
            // show the previous page. The focus state is set after the clearing for the same
            // reason.
            ClearCell(GetCellPtr(row, col), row, col);
            if (row == m_idFocus.row) {
                SetCellState(row, col, kFocusRowState);
                RedrawCell(row, col);
            }
        }
        FillDetailRow(row, record, frame, unit, decimals, prevClose);
    }
    AutoSizeTableColumns();
    RedrawGrid();
}

void CGridTableDetailBase::OnFixedRowClick(const GridCellId& cell, int direction)
{
    if (HandleHeaderClick(cell))
        return;
    SetCursor(KxLoadStandardCursor(IDC_WAIT));
    // An explicit direction changes only the order and keeps the sort column. With -1, a first
    // click on a column sorts ascending, a second one descending, and another column starts
    // ascending again.
    if (direction != -1) {
        m_bSortAscending = direction ? 1 : 0;
    } else if (cell.col == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_bSortAscending = 1;
        m_nSortColumn = static_cast<int16_t>(cell.col);
    }
    RedrawGrid();
    if (const ReportColumn* column = GetColumnInfo(m_nSortColumn))
        SortRecords(column->m_nFieldId);
}

BOOL CGridTableDetailBase::CancelSort(int flag)
{
    if (CKxGridTable::CancelSort(flag))
        return TRUE;
    // SendMessage returns only after the next child window has been activated, so the hook below
    // asks the view that is active after the switch.
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); main && main->m_hWndMDIClient)
        ::SendMessage(main->m_hWndMDIClient, WM_MDINEXT, 0, 0);
    if (const auto& request = GetDetailFrameHooks().requestActiveView)
        request();
    return TRUE;
}

void CGridTableDetailBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (flags != kKeyOpenFromKeyboard)
        CKxGridTable::OnLButtonDblClk(flags, point);
}

int CGridTableDetailBase::FillDetailRow(int, int, CWnd*, int, int, int) { return 0; }

void CGridTableDetailBase::SortRecords(int) { RefillCurrentPage(); }

void CGridTableDetailBase::SortKeyedPairs(void* pairs, int count, int16_t size, int16_t keyOffset) const
{
    // The index of the last record is count - 1, so an empty array must not reach the sort.
    if (count < 1)
        return;
    RecordSortDesc desc;
    desc.base = pairs;
    desc.recordSize = size;
    desc.keyOffset = keyOffset;
    desc.keyType = SortKeyDouble;
    desc.first = 0;
    desc.last = count - 1;
    if (m_bSortAscending)
        SortRecordsAscending(&desc);
    else
        SortRecordsDescending(&desc);
}

bool CGridTableDetailBase::AppendRecordRow(int recordCount)
{
    const int pagesBefore = m_nPageCount;
    AppendPageRange(1);
    // Later page rebuilds (a resize) count the appended record too.
    m_nPagedRowTotal = recordCount + m_nFixedRows;
    // The very first page does not count as a new one, so its row is still appended here.
    if (m_nPageCount != pagesBefore && pagesBefore > 0)
        return false;
    const int row = InsertRowStock("", -1);
    if (row < 0 || !m_pFocusStock)
        return true;
    const StockCode& code = m_pFocusStock->code;
    const auto& active = GetGridHostHooks().activeChildFrame;
    // The caller's count already includes the new record: with 10 records and one fixed row,
    // record number 10 is filled.
    FillDetailRow(row, recordCount - 1 + m_nFixedRows, active ? active() : nullptr, GetStockPriceUnit(&code),
                  GetCodeDecimals(&code), m_pFocusStock->prevClose);
    return true;
}

void CGridTableDetailBase::SetupFieldColumns(std::initializer_list<int> fields, const std::string& setName)
{
    DeleteColumns(-1, -1);
    for (const int field : fields)
        AddColumnById(field);
    // The base version is named explicitly. A virtual call would come back to the derived
    // SetupColumns that called this method and never end.
    CKxGridTable::SetupColumns(setName);
}
