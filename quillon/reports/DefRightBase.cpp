/*
 * Runs the child windows that hold the right-hand panel's grids: a shared base and, derived from
 * it, an order-book, a finance and a value window. The grid is made once the window exists, and
 * GetGrid makes it on demand if that failed. ShowStock leads to GetGrid, which stores the
 * security; the finance window then fills its rows from local data, while the other two build a
 * request packet when the parent message asks for one. That message also carries grid keys, so
 * wParam must be tested before the record behind lParam is read.
 */
#include "DefRightBase.h"

#include "GridBuySellOrder.h"
#include "GridFinance.h"
#include "GridTableKeys.h"
#include "PanelServices.h"
#include "ReportFieldDictionary.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kOrderBookGridId = 1001;
constexpr UINT kFinanceGridId = 1002;
constexpr DWORD kGridWindowStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
constexpr int kFirstTableKind = 40029;
constexpr DWORD kExStyleLeft = 0;  // left-aligned, left-to-right: no extended bits
constexpr int kLastTableKind = 40035;

// The order here is the order of the rows on screen. The list covers 11151-11159 and 11172-11199
// once each, 9 + 28 = 37 fields.
constexpr int kFinanceRowFields[] = {11151, 11157, 11199, 11182, 11183, 11190, 11194, 11152, 11153, 11154,
                                     11155, 11156, 11158, 11159, 11172, 11173, 11174, 11175, 11176, 11177,
                                     11178, 11179, 11180, 11181, 11184, 11185, 11186, 11187, 11188, 11189,
                                     11191, 11192, 11193, 11195, 11196, 11197, 11198};
static_assert(std::size(kFinanceRowFields) == 37);

bool IsArrowKey(int key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

// "%16.5f" with the blanks and trailing zeros trimmed; above 0.01 in
// magnitude cut (not rounded) after the second decimal.
std::string TrimmedDecimalText(double v)
{
    // A finite value is printed with five decimals, so trimming zeros stops at the point and
    // spares those of the whole part: 100 goes from "100.00000" to "100." to "100".
    std::string text = kx::Format("%16.5f", v);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of('0') + 1);
    // A value that rounds to zero at five decimals yields an empty text, which FinanceValueText
    // passes on without a unit.
    if (text == "0." || text == "-0.")
        return {};
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
        return text;
    }
    // 1.23456 becomes "1.23"; 3.00456 becomes "3.00" and then "3". A value such as 0.00456 skips
    // the cut, which would leave it nothing but zeros.
    if (std::fabs(v) * 100 > 1) {
        const size_t point = text.find('.');
        if (point != std::string::npos && text.size() > point + 3)
            text.erase(point + 3);
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0)
            text.erase(text.size() - 3);
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------- CDefRightBase

IMPLEMENT_DYNCREATE(CDefRightBase, CWnd)

BEGIN_MESSAGE_MAP(CDefRightBase, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(g_msgQuorParentMsg, &CDefRightBase::OnParentMessage)
END_MESSAGE_MAP()

CDefRightBase::CDefRightBase() = default;

// Inside a destructor the virtual call binds to this class's own DestroyGrid; an override in a
// derived class is not reached from here.
CDefRightBase::~CDefRightBase() { DestroyGrid(); }

// The window starts with an empty rectangle, so nothing shows until the owner sizes it and OnSize
// places the grid.
BOOL CDefRightBase::CreateHeader(CWnd* parent, UINT id)
{
    return CreateEx(kExStyleLeft, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

int CDefRightBase::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // The grid is a child of this window and needs its handle, hence the call after the base's. A
    // failure here does not stop the creation: the window lives on without a grid and GetGrid
    // tries again.
    CreateGrid();
    return 0;
}

void CDefRightBase::DestroyGrid()
{
    // The window is destroyed while the object wrapping it still exists. A second call finds a
    // null pointer and does nothing.
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->DestroyWindow();
    m_pGrid.reset();
}

void CDefRightBase::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    LayoutGrid(client);
}

void CDefRightBase::LayoutGrid(const RECT& rect)
{
    // A size message can arrive before the grid has been made or after it was destroyed.
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    CRect place(rect);
    place.top += 2;
    m_pGrid->MoveWindow(&place, TRUE);
}

void CDefRightBase::OnPaint()
{
    // The background is not erased for this window, so an override of DrawHeader has to paint the
    // whole area that its grid leaves uncovered.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawHeader(&dc, client);
}

void CDefRightBase::ShowStock(int kind, StockCodeInfo* stock)
{
    // Both ends of the range count. A null record is ignored here, so the security shown before
    // stays in place.
    if (kind >= kFirstTableKind && kind <= kLastTableKind && stock)
        GetGrid(stock);
}

// A null stock passed directly is stored too, which is why the overrides test m_pStock before
// using it. The record is not owned and must stay alive as long as this window refers to it.
CKxGridTable* CDefRightBase::GetGrid(StockCodeInfo* stock)
{
    if (stock != m_pStock)
        m_pStock = stock;
    if (!m_pGrid)
        CreateGrid();
    return m_pGrid.get();
}

void CDefRightBase::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Plus and minus of the number pad go to the parent and are not handled any further here.
    if (key == VK_ADD || key == VK_SUBTRACT) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_KEYDOWN, key, 0);
        return;
    }
    CKxGridTable* grid = m_pGrid.get();
    if ((key == VK_DOWN || key == VK_UP) && grid && grid->GetSafeHwnd() && grid->IsWindowVisible()) {
        GridCellRange range;
        grid->GetVisibleNonFixedCellRange(range, nullptr);
        // With rows 5 to 14 visible, Down puts the focus on row 14 and Up on row 4, just above the
        // view; at the top Up stays on row 0. The scroll message below then moves the view by one
        // line.
        const int row = key == VK_DOWN ? range.maxRow : std::max(0, range.minRow - 1);
        const int col = std::max(0, static_cast<int>(range.minCol));
        grid->SetFocusCell(row, col);
        grid->EnsureCellVisible(row, col);
        grid->SendMessage(WM_VSCROLL, key == VK_DOWN ? SB_LINEDOWN : SB_LINEUP, 0);
        grid->ApplyStyleFlags(FALSE);
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CDefRightBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CWnd* parent = GetParent()) {
        // The parent reads the position in its own client coordinates, so the point is converted
        // before it is packed. The same converted point then goes to the base handler.
        MapWindowPoints(parent, &point, 1);
        parent->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    }
    CWnd::OnLButtonDblClk(flags, point);
}

LRESULT CDefRightBase::OnParentMessage(WPARAM wParam, LPARAM lParam) { return OnParentNotify(wParam, lParam); }

// Tells key notifications from data requests: for a key, wParam is the address of the grid itself.
// Only after this test may lParam be read as a ParentKeyRecord.
bool CDefRightBase::IsOwnGridKey(WPARAM wParam, LPARAM lParam) const
{
    return lParam && m_pGrid && wParam == reinterpret_cast<WPARAM>(m_pGrid.get());
}

LRESULT CDefRightBase::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsOwnGridKey(wParam, lParam))
        return 0;
    const int key = reinterpret_cast<const ParentKeyRecord*>(lParam)->words[2];
    // Arrow keys are reported as not handled (0) and are not passed to the page.
    if (IsArrowKey(key))
        return 0;
    // Keys the grid does not use reach the page.
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (CWnd* frame = ActivePageFrame(); frame && hooks.sendKeyToActiveView)
        hooks.sendKeyToActiveView(frame, static_cast<UINT>(key));
    // The answer is 1 even when there is no active frame or no hook to take the key.
    return 1;
}

void CDefRightBase::ApplyHeaderState(CKxGridTable& grid, int rows, int columns, int fixedRows, int fixedColumns)
{
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = rows;
    state.columns = columns;
    state.fixedRows = fixedRows;
    state.fixedColumns = fixedColumns;
    grid.ApplyTableState(state);
}

// ---------------------------------------------------------------- CDefBuySellOrder

IMPLEMENT_DYNCREATE(CDefBuySellOrder, CDefRightBase)

CKxGridTable* CDefBuySellOrder::CreateGrid()
{
    if (m_pGrid)
        return m_pGrid.get();
    auto grid = std::make_unique<CGridBuySellOrder>();
    // The grid moves into m_pGrid only after its window was created. On failure the local pointer
    // frees it and m_pGrid stays null, so a later GetGrid can try again.
    if (!grid->CreateGridWindow(CRect(0, 0, 0, 0), this, kOrderBookGridId, kGridWindowStyle))
        return nullptr;
    ApplyHeaderState(*grid, 0, 4, 0, 1);
    // The set-up record above carries one fixed column; this call brings the count to 0 and
    // therefore has to come after it.
    grid->SetFixedColumnCount(0);
    m_pGrid = std::move(grid);
    return m_pGrid.get();
}

LRESULT CDefBuySellOrder::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<ParentNotifyInfo*>(lParam);
    auto* grid = dynamic_cast<CGridBuySellOrder*>(m_pGrid.get());
    // The order of the tests matters: with another wParam, lParam may point to a key record, whose
    // fields must not be taken for a request's.
    if (!grid || wParam != kHeaderOrderBook || !info || info->code != kHeaderOrderBook)
        return CDefRightBase::OnParentNotify(wParam, lParam);
    int length = 0;
    PacketBuffer packet = grid->BuildDataRequest(&info->stock, info->serial ? *info->serial : 0, &length);
    if (info->length)
        *info->length = static_cast<int16_t>(length);
    // The caller sends the packet and frees it.
    return reinterpret_cast<LRESULT>(packet.release());
}

// ---------------------------------------------------------------- CDefFinance

IMPLEMENT_DYNCREATE(CDefFinance, CDefRightBase)

CKxGridTable* CDefFinance::CreateGrid()
{
    if (m_pGrid)
        return m_pGrid.get();
    auto grid = std::make_unique<CGridFinance>();
    if (!grid->Create(CRect(0, 0, 0, 0), this, kFinanceGridId, kGridWindowStyle))
        return nullptr;
    ApplyHeaderState(*grid, 0, 2, 0, 1);
    m_pGrid = std::move(grid);
    return m_pGrid.get();
}

CKxGridTable* CDefFinance::GetGrid(StockCodeInfo* stock)
{
    CKxGridTable* grid = CDefRightBase::GetGrid(stock);
    if (!m_pStock || !dynamic_cast<CGridFinance*>(grid))
        return grid;
    const FinanceBlock* block = GetFinanceData(&m_pStock->code);
    // The block is copied, so the rows do not depend on the source staying in place. A zero in
    // "one" marks missing data: AddFinanceRow then writes each name with an empty value, which
    // also overwrites the figures of the previous security.
    m_finance = block ? *block : FinanceBlock{};
    if (!block)
        m_finance.one = 0;
    int row = grid->GetFixedRowCount();
    // Each call returns the next free row, so a field without a name leaves no gap.
    for (int field : kFinanceRowFields)
        row = AddFinanceRow(field, row);
    grid->ResetScrollBars();
    grid->RedrawVisibleCells();
    return grid;
}

// The first group arrives in units of 万, the second in tenths of that. For field 11172, 25000 is
// divided by 10 and reads "2500万", while 250000 is divided by 100000 and reads "2.5亿". The limits
// apply to the magnitude, so negative values switch units at the same size.
std::pair<double, const char*> CDefFinance::ChooseFinanceUnit(int field, double value)
{
    const double magnitude = std::fabs(value);
    if (field >= 11151 && field <= 11159)
        return magnitude >= 10000 ? std::pair{10000.0, "亿"} : std::pair{1.0, "万"};
    if ((field >= 11172 && field <= 11179) || (field >= 11181 && field <= 11193))
        return magnitude >= 100000 ? std::pair{100000.0, "亿"} : std::pair{10.0, "万"};
    if (field == 11198 || field == 11199)
        return {1.0, "％"};
    return {1.0, "元"};
}

std::string CDefFinance::FinanceValueText(int field, double value)
{
    if (value == 0)
        return {};
    const auto [divisor, unit] = ChooseFinanceUnit(field, value);
    std::string text = TrimmedDecimalText(value / divisor);
    if (text.empty())
        return text;
    // A leading blank keeps the minus from being taken for a colour marker.
    return (value < 0 ? " " : "") + text + unit;
}

std::string CDefFinance::FinanceRowName(int field)
{
    switch (field) {
    case 11151: return "总股本";
    case 11172: return "总资产";
    case 11180: return "每股公积金";
    default: return GetReportFieldName(field);
    }
}

int CDefFinance::AddFinanceRow(int field, int row)
{
    auto* grid = dynamic_cast<CGridFinance*>(m_pGrid.get());
    const std::string name = FinanceRowName(field);
    if (!grid || name.empty())
        return row;
    // Without a finance block, or with the marker for a missing value, the field counts as 0 and
    // FinanceValueText leaves its cell empty.
    double value = m_finance.one == 0 ? 0 : GetFinanceField(&m_finance, field);
    if (value == kMissingFinanceValue)
        value = 0;
    return grid->WriteNamedRow(row, name, FinanceValueText(field, value)) + 1;
}

// ---------------------------------------------------------------- CDefRightChartValue

IMPLEMENT_DYNCREATE(CDefRightChartValue, CDefRightBase)

CKxGridTable* CDefRightChartValue::CreateGrid()
{
    if (m_pGrid)
        return m_pGrid.get();
    auto grid = std::make_unique<CGridFinance>();
    // The control id equals that of the finance grid; the two do not clash because each grid has
    // its own parent window.
    if (!grid->Create(CRect(0, 0, 0, 0), this, kFinanceGridId, kGridWindowStyle))
        return nullptr;
    grid->SetName("[个股-右小图值]");
    ApplyHeaderState(*grid, 0, 2, 0, 1);
    grid->SetColumnWidthByField(11080, 10, 0, FALSE);
    m_pGrid = std::move(grid);
    return m_pGrid.get();
}

// No rows are written here, unlike in CDefFinance: the figures are asked for through
// OnParentNotify, and this only resets and repaints the grid.
CKxGridTable* CDefRightChartValue::GetGrid(StockCodeInfo* stock)
{
    CKxGridTable* grid = CDefRightBase::GetGrid(stock);
    if (m_pStock && dynamic_cast<CGridFinance*>(grid)) {
        grid->ResetScrollBars();
        grid->RedrawVisibleCells();
    }
    return grid;
}

LRESULT CDefRightChartValue::OnParentNotify(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<ValueRequestInfo*>(lParam);
    if (wParam != kHeaderValues || !info || info->code != kHeaderValues || !m_pGrid)
        return CDefRightBase::OnParentNotify(wParam, lParam);
    PacketBuffer packet = m_pGrid->BuildDataRequest(&info->infoLength, info->serial ? *info->serial : 0, info->length,
                                                    0, info->keep, info->packets, info->lengths);
    // Ownership of the packet passes to the caller through the message result, so the smart
    // pointer has to let go of it.
    return reinterpret_cast<LRESULT>(packet.release());
}
