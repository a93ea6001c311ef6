/*
 * Builds the request for the combined market rankings, cuts the one answer into an answer per
 * ranking, and shows each in a small grid that is bound to a ranking item. A grid asks for the
 * whole set at once; SplitRankingAnswer yields parts with a single mask bit, and FillRankingAnswer
 * takes only the part whose bit equals its own item's. The ranking table, the row count of the
 * last request and the handle of the focused grid are function statics shared by all grids. A grid
 * needs its item from SetRankingItem before it can request, fill or draw its title.
 */
#include "CombinedRanking.h"

#include "ViewCutPage.h"

#include <PageFrame.h>
#include <PageServices.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>
#include <ViewResources.h>

#include <kxplat/Dc.h>
#include <kxplat/Menu.h>
#include <kxplat/Resources.h>

#include <algorithm>
#include <cstring>

namespace combinedranking {

constexpr int kNameField = 10047;
constexpr int kPriceField = 10049;
constexpr uint16_t kAmountMask = 0x100;
constexpr uint16_t kMarketTypeFlag = 0x40;
constexpr uint16_t kFlaggedMarketType = 0x1301;
constexpr int16_t kDefaultRows = 9;
constexpr int kHeadingColour = 128;
constexpr uint32_t kFocusRowState = 0x22;
// With kWriteByField, SetCellString is given a field id such as kPriceField in place of a column
// index.
constexpr int kCellWriteFlags = kWriteByField | kWriteMeasure;
constexpr UINT kKitPopupFlags = 0x801;
// Positions in CombinedRankingTable, which SetQuickRankingNames renames; they must follow any
// reordering of that table.
constexpr int kQuickGain = 1;
constexpr int kQuickLoss = 4;

struct RankingFormat {
    int unit;
    int decimals;  // -1: the security's
    bool percent;
};

// Chooses how a value is scaled and shown by the kind of its ranking. Kinds 0 and 3 use unit 1000
// and kinds 1 and 4 unit 100, both as a percentage with the security's decimals; kinds 7 and 8
// fall to the default, two decimals without a percent sign.
RankingFormat FormatOfKind(int32_t kind)
{
    switch (kind) {
    case 0: case 3: return {1000, -1, true};
    case 1: case 4: return {100, -1, true};
    case 2: case 5: case 6: return {100, 2, true};
    default: return {100, 2, false};
    }
}

// Zero minutes gives the plain title; 5 gives "5分钟涨幅排名" for gains and "5分钟跌幅排名" for losses.
std::string QuickName(bool gain, int minutes)
{
    if (minutes == 0)
        return gain ? "快速涨幅排名" : "快速跌幅排名";
    return std::to_string(minutes) + (gain ? "分钟涨幅排名" : "分钟跌幅排名");
}

// The ranking table that took the last click or arrow key. The page
// frame keeps only views as its focus view, so the tables keep their own.
HWND& FocusedTable()
{
    // A handle is kept instead of a pointer, so that a table destroyed in the meantime can be
    // detected with IsWindow.
    static HWND focused{};
    return focused;
}

CWnd* LiveFocusedTable()
{
    const HWND focused = FocusedTable();
    return focused && ::IsWindow(focused) ? CWnd::FromHandle(focused) : nullptr;
}

}  // namespace combinedranking

// Null when no ranking table has had the focus yet or when the last one's window is gone.
CQuorGridTableSpe* FocusedRankingTable()
{
    return dynamic_cast<CQuorGridTableSpe*>(combinedranking::LiveFocusedTable());
}

CombinedRankingArray& CombinedRankingTable()
{
    // Each entry holds title, kind and mask bit. Kinds equal the position, but bits do not follow
    // it: position 1 has 0x4 and position 3 has 0x2. Match answers to entries by mask, not by
    // index.
    static CombinedRankingArray table = {{
        {"今日涨幅排名", 0, 0x1},
        {"快速涨幅排名", 1, 0x4},
        {"今日委比前几名", 2, 0x10},
        {"今日跌幅排名", 3, 0x2},
        {"快速跌幅排名", 4, 0x8},
        {"今日委比后几名", 5, 0x20},
        {"今日震幅排名", 6, 0x40},
        {"今日量比排名", 7, 0x80},
        {"今日总金额排名", 8, 0x100},
    }};
    return table;
}

// Written by each BuildDataRequest and read by FillRankingAnswer as an upper limit, so the grid
// that built the latest request sets the limit for all of them.
int16_t& CombinedRankingVisibleRows()
{
    static int16_t rows = combinedranking::kDefaultRows;
    return rows;
}

// Puts the minutes from the answer's head into the two quick ranking titles. Grids bound to these
// entries read the name at drawing time, so the new title shows with their next redraw.
void SetQuickRankingNames(const uint8_t* answer, size_t length)
{
    using namespace combinedranking;
    if (!answer || length < sizeof(CombinedRankingAnswerHead))
        return;
    CombinedRankingAnswerHead head;
    std::memcpy(&head, answer, sizeof head);
    CombinedRankingArray& table = CombinedRankingTable();
    table[kQuickGain].name = QuickName(true, head.minutes);
    table[kQuickLoss].name = QuickName(false, head.minutes);
}

// The answer is one head followed by equal blocks of head.count records, one block per set mask
// bit, lowest bit first. Mask 0x5 with count 9 needs the head and 18 records, and gives two parts
// with masks 0x1 and 0x4, each a head and 9 records. The parts are copies, so the answer may be
// freed afterwards.
std::vector<std::vector<uint8_t>> SplitRankingAnswer(const uint8_t* answer, size_t length)
{
    constexpr size_t kHead = sizeof(CombinedRankingAnswerHead);
    std::vector<std::vector<uint8_t>> parts;
    if (!answer || length < kHead)
        return parts;
    CombinedRankingAnswerHead head;
    std::memcpy(&head, answer, kHead);
    // The count sizes what follows: a count of none, or an answer shorter
    // than its rankings' records, is not taken apart at all.
    if (head.count <= 0)
        return parts;
    // A negative count would turn into a huge size in this cast, which is why it is ruled out
    // first.
    const size_t block = static_cast<size_t>(head.count) * sizeof(CombinedRankingRecord);
    size_t present = 0;
    for (uint16_t bit = 1; bit <= kAllRankingsMask && bit != 0; bit <<= 1)
        present += (head.mask & bit) ? 1 : 0;
    if (length < kHead + present * block)
        return parts;
    size_t offset = kHead;
    for (uint16_t bit = 1; bit <= kAllRankingsMask; bit <<= 1) {
        if (!(head.mask & bit))
            continue;
        std::vector<uint8_t> part(kHead + block);
        // Every part gets a full head of its own with just its bit, so FillRankingAnswer can read
        // it like a complete answer.
        CombinedRankingAnswerHead own = head;
        own.mask = bit;
        std::memcpy(part.data(), &own, kHead);
        std::memcpy(part.data() + kHead, answer + offset, block);
        parts.push_back(std::move(part));
        offset += block;
    }
    return parts;
}

// ---------------------------------------------------------------- CQuorGridTableSpe

IMPLEMENT_DYNCREATE(CQuorGridTableSpe, CKxGridTable)

CQuorGridTableSpe::CQuorGridTableSpe()
{
    SetName("[综合排名报表]");
    SetPaged(FALSE);
}

// Links grid and item both ways. The grid keeps only the pointer, so the item must outlive its use
// here; null unbinds the grid, after which requests, fills and titles are skipped.
CombinedRankingItem* CQuorGridTableSpe::SetRankingItem(CombinedRankingItem* item)
{
    m_pRanking = item;
    if (item)
        item->table = this;
    return item;
}

int CQuorGridTableSpe::OnCreate(LPCREATESTRUCT create)
{
    if (CKxGridTable::OnCreate(create) == -1)
        return -1;
    // RowsToRequest divides by this height, so it has to be set before any request is built.
    m_nDefRowHeight = kRankingRowHeight;
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet | TableStateInfo::kRowsFromList;
    state.fixedColumns = 1;
    ApplyTableState(state);
    return 0;
}

// Uses the same state as OnCreate but without kNewColumnSet.
void CQuorGridTableSpe::ApplyInitialState()
{
    TableStateInfo state;
    state.flags = TableStateInfo::kRowsFromList;
    state.fixedColumns = 1;
    ApplyTableState(state);
}

void CQuorGridTableSpe::SetupColumns(const std::string& setName)
{
    DeleteColumns(0, -1);
    // The order fixes the column indexes: name 0, price 1, value 2. DrawFixedCell relies on the
    // value being column 2.
    for (int field : {combinedranking::kNameField, combinedranking::kPriceField, kValueField})
        AddColumnById(field);
    m_nValueField = kValueField;
    CKxGridTable::SetupColumns(setName);
}

// Counts the data rows that fit below the heading and falls back to 9 when the grid has no parent
// and grandparent or none fit.
int16_t CQuorGridTableSpe::RowsToRequest()
{
    CWnd* parent = GetParent();
    if (!parent || !parent->GetParent())
        return combinedranking::kDefaultRows;
    CRect area;
    GetGridClientRect(&area);
    // The half pixel drops a row that ends exactly on the lower edge, and the last subtraction
    // leaves room for the heading. With a height of 200 and rows of 20, 199.5 / 20 gives 9, so 8
    // rows are requested.
    const int rows = static_cast<int>((area.Height() - 0.5) / m_nDefRowHeight) - 1;
    return rows > 0 ? static_cast<int16_t>(rows) : combinedranking::kDefaultRows;
}

// Fills only the serial, market and row count by itself and ignores the stock and packet lists.
// Without a ranking item it returns null and leaves length untouched.
PacketBuffer CQuorGridTableSpe::BuildDataRequest(int*, int serial, int* length, int mode, std::vector<StockCodeInfo*>*,
                                                 PacketArray*, LengthArray*)
{
    if (!m_pRanking)
        return nullptr;
    CombinedRankingRequest request{};
    request.header.type = kCombinedRankingType;
    request.header.index = static_cast<uint8_t>(serial);
    request.header.requester = GetRequesterKey();
    const auto given = static_cast<uint16_t>(mode);
    // A mode with bit 0x40 set is replaced as a whole: 0x41 becomes 0x1301, while 0x1000 passes
    // through unchanged.
    const uint16_t marketType = (given & combinedranking::kMarketTypeFlag) ? combinedranking::kFlaggedMarketType : given;
    request.header.code.marketType = marketType;
    request.two = 2;
    request.marketType = marketType;
    request.rows = RowsToRequest();
    request.mask = kAllRankingsMask;
    // Remembered for the answer, which may carry more records than the grids have room for.
    CombinedRankingVisibleRows() = request.rows;
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = static_cast<int>(sizeof request);
    return packet;
}

std::string CQuorGridTableSpe::FormatRankingValue(int32_t kind, int32_t value, int stockDecimals)
{
    const combinedranking::RankingFormat format = combinedranking::FormatOfKind(kind);
    const int decimals = format.decimals < 0 ? stockDecimals : format.decimals;
    return FormatIntValueText(value, 0, format.unit, static_cast<int16_t>(decimals),
                              format.percent ? kValuePercent : 0u);
}

// Callers must have checked m_pRanking, as its kind is read here without a test. The record's
// price and value are written after FillCell so that they are what the cells finally hold.
void CQuorGridTableSpe::FillRankingRow(int row, const StockCodeInfo& stock, const CombinedRankingRecord& record,
                                       bool focusRow)
{
    for (int col = 0; col < m_nCols; ++col) {
        FillCell(row, col, &stock, -1, 0, 0, FALSE);
        if (focusRow)
            SetCellState(row, col, combinedranking::kFocusRowState);
    }
    const int unit = GetStockPriceUnit(&stock.code);
    const int decimals = GetStockDecimals(&stock);
    // A record without a price shows the previous close: price 0 with a previous close of 1050 is
    // formatted as 1050.
    const int32_t price = record.price != 0 ? record.price : stock.prevClose;
    SetCellString(row, combinedranking::kPriceField,
                  FormatIntValueText(price, stock.prevClose, unit, static_cast<int16_t>(decimals), 0),
                  combinedranking::kCellWriteFlags);
    SetCellString(row, m_nValueField, FormatRankingValue(m_pRanking->kind, record.value, decimals),
                  combinedranking::kCellWriteFlags);
}

// Replaces the grid's stocks with those of one ranking's answer. An answer for another ranking is
// dropped before anything is cleared, so the rows shown stay as they are.
void CQuorGridTableSpe::FillRankingAnswer(const uint8_t* packet, size_t length)
{
    if (!m_pRanking || !packet || length < sizeof(CombinedRankingAnswerHead))
        return;
    CombinedRankingAnswerHead head;
    std::memcpy(&head, packet, sizeof head);
    if (head.mask != m_pRanking->mask)
        return;
    ClearRowStocks();
    const size_t records = (length - sizeof head) / sizeof(CombinedRankingRecord);
    const int wanted = std::min<int>(head.count, CombinedRankingVisibleRows());
    // Only whole records that really arrived are read: a count of 9, a limit of 8 and bytes for 5
    // records give 5 rows.
    const int usable = std::min<int>(wanted, static_cast<int>(records));
    if (usable <= 0)
        return;
    std::vector<std::pair<StockCodeInfo*, CombinedRankingRecord>> rows;
    for (int i = 0; i < usable; ++i) {
        CombinedRankingRecord record;
        // Copied out because the packet is a plain byte buffer with no promise of alignment.
        std::memcpy(&record, packet + sizeof head + static_cast<size_t>(i) * sizeof record, sizeof record);
        if (record.code.marketType == 0)
            continue;
        const std::string code = record.code.GetCodeString();
        if (StockCodeInfo* stock = GetStockByCodeText(code.c_str(), record.code.marketType,
                                                      LookupByCode | LookupNoDefault, false)) {
            // Only records whose stock is found get a row, and both lists grow together; entry j
            // therefore belongs to grid row m_nFixedRows + j, with no gaps for skipped records.
            AppendRowStock(stock);
            rows.emplace_back(stock, record);
        }
    }
    if (rows.empty())
        return;
    // The stock list has to be complete at this point, since the table takes its rows from that
    // list, and cells can be filled only once the rows exist.
    InitTableState();
    CPageFrame* frame = CViewCutPage::ActivePageFrame();
    const bool focusTable = frame && (frame->GetFocusView() == this || combinedranking::FocusedTable() == m_hWnd);
    // A focused table without a valid focus cell starts at its first data cell, so that one row is
    // marked and the arrow keys have a starting point.
    if (focusTable && !GetFocusCell().IsValid())
        SetFocusCell(m_nFixedRows, m_nFixedCols);
    const int focusRow = GetFocusCell().row;
    for (size_t j = 0; j < rows.size(); ++j) {
        const int row = m_nFixedRows + static_cast<int>(j);
        FillRankingRow(row, *rows[j].first, rows[j].second, row == focusRow);
    }
    ResetScrollBars();
    AutoSizeTableColumns();
    StretchColumns();
    RedrawGrid();
}

// Appends to the list without clearing it, so the returned number includes entries that the caller
// had put there before.
int CQuorGridTableSpe::GetAllRowStocks(std::vector<StockCodeInfo*>& list)
{
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (StockCodeInfo* stock = GetStockCell(row))
            list.push_back(stock);
    return static_cast<int>(list.size());
}

// Works out the visible data cells, assuming that all rows are as high as the top one. With no
// data rows maxRow ends below minRow, which callers can read as an empty range; the result is TRUE
// even then.
BOOL CQuorGridTableSpe::GetVisibleNonFixedCellRange(GridCellRange& range, RECT* rect)
{
    CRect area;
    GetGridClientRect(&area);
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    const int lastRow = m_nRows - 1;
    const int topHeight = topLeft.row >= 0 && topLeft.row <= lastRow ? GetRowHeight(topLeft.row) : 0;
    int bottomRow = topLeft.row;
    // With a bottom of 200, heading and rows of 20 and top row 1, 164 / 20 gives 8 and the last
    // visible row is 9. At a bottom of 196 it is still 9, at 195 it is 8.
    if (topHeight > 0) {
        // A row cut by no more than 4 pixels still counts as visible.
        bottomRow = topLeft.row + (area.bottom - topHeight - GetFixedRowsHeight() + 4) / topHeight;
    }
    bottomRow = std::min(bottomRow, lastRow);
    int sum = GetFixedColumnsWidth();
    int rightCol = topLeft.col;
    for (int col = std::max(0, topLeft.col); col < m_nCols; ++col) {
        rightCol = col;
        sum += GetColumnWidth(col);
        // The column that crosses the right edge still counts as visible; the width is cut to the
        // edge so the rectangle stays inside the client area.
        if (sum >= area.right) {
            sum = area.right;
            break;
        }
    }
    range.minRow = topLeft.row;
    range.minCol = topLeft.col;
    range.maxRow = bottomRow;
    range.maxCol = std::min(rightCol, m_nCols - 1);
    if (rect)
        *rect = CRect(0, 0, sum, topLeft.row > lastRow ? GetFixedRowsHeight() : area.bottom);
    return TRUE;
}

// Draws the ranking's title centred in the given band, in yellow if the colour setting is
// unavailable. The previous font is selected back, while the text colour and background mode stay
// changed on the device context.
int CQuorGridTableSpe::DrawOverlay(CDC* dc, int left, int top, int right, int bottom, CFont* font)
{
    if (!m_pRanking || !dc)
        return 0;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    CPublicData* settings = GetPublicData();
    const ColorItem* colour = settings ? settings->GetColorItem(combinedranking::kHeadingColour) : nullptr;
    dc->SetTextColor(colour ? colour->GetColor() : RGB(255, 255, 0));
    dc->SetBkMode(TRANSPARENT);
    CRect band(left, top, right, bottom);
    dc->DrawText(m_pRanking->name.c_str(), -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        dc->SelectObject(old);
    return 0;
}

// Despite its name it draws data rows only: heading rows return FALSE without drawing.
BOOL CQuorGridTableSpe::DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn*,
                                      const int32_t* format, CFont* font, float, float,
                                      const GridHighlight* highlight)
{
    if (!dc || row < m_nFixedRows)
        return FALSE;
    ReportColumn* heading = GetColumnDesc(col);
    uint32_t mask = 0x7B;
    GridCellItem item;
    item.row = row;
    item.col = col;
    item.pStyle = &mask;
    const int32_t dataFormat = GetCellFormat(row, col);
    if (!heading || !GetItemForColumn(item, heading, format ? format : &dataFormat))
        return FALSE;
    // The ranking value keeps its sign and its colour, except the amount,
    // which follows its column's style.
    const bool signedValue = col == 2 && (!m_pRanking || m_pRanking->mask != combinedranking::kAmountMask);
    // Passing no column is what keeps the value's own sign and colour. Only the grid with mask
    // 0x100 passes its heading for column 2.
    return DrawCellText(dc, row, col, rect, item, signedValue ? nullptr : heading, font, erase, mode, highlight);
}

void CQuorGridTableSpe::OnSize(UINT type, int cx, int cy)
{
    CKxGridTable::OnSize(type, cx, cy);
    // A height of zero leaves no rows to lay out, so the layout is left alone until the window has
    // a height again.
    if (cy > 0)
        Relayout(TRUE);
}

void CQuorGridTableSpe::OnLButtonDown(UINT keys, CPoint point)
{
    CKxGridTable::OnLButtonDown(keys, point);
    CPageFrame* frame = CViewCutPage::ActivePageFrame();
    if (!frame)
        return;
    // The former focus must be read before SetFocusView and FocusedTable are overwritten below. If
    // the frame's focus view is no grid, the last live ranking table is taken instead.
    CWnd* previous = frame->GetFocusView();
    if (!dynamic_cast<CKxGridTable*>(previous))
        previous = combinedranking::LiveFocusedTable();
    frame->SetFocusView(this);
    combinedranking::FocusedTable() = m_hWnd;
    // Key 0 stands for a click: the other table loses its marked row, and this one keeps the cell
    // that the base class handled.
    TakeFocusFrom(previous, 0);
}

void CQuorGridTableSpe::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_F5) {
        // F5 acts as a double click; the key code travels in the place of the mouse flags, and the
        // base class does not see the key.
        SendMessage(WM_LBUTTONDBLCLK, VK_F5, 0);
        return;
    }
    CKxGridTable::OnKeyDown(key, repeat, flags);
}

// Moves the focus from another grid to this one and returns 1, or returns 0 and changes nothing if
// the move does not apply, for example when both are the same table or the other has no focus
// cell.
int CQuorGridTableSpe::TakeFocusFrom(CWnd* previousWindow, UINT key)
{
    auto* previous = dynamic_cast<CKxGridTable*>(previousWindow);
    if (!CViewCutPage::ActivePageFrame() || !previous || previous == this || !::IsWindow(GetSafeHwnd()) ||
        !::IsWindow(previous->GetSafeHwnd()))
        return 0;
    const GridCellId from = previous->GetFocusCell();
    if (!from.IsValid())
        return 0;
    const int previousFixed = previous->GetFixedRowCount();
    if (previous->GetRowCount() > previousFixed) {
        // An arrow key leaves the table only at its end. With one heading and 10 rows in all, Down
        // moves on from row 9 only and Up from row 1 only.
        if (key == VK_DOWN && from.row != previous->GetRowCount() - previousFixed)
            return 0;
        if (key == VK_UP && from.row != previousFixed)
            return 0;
    }
    if (CDC* dc = previous->GetDrawDC()) {
        // The mark is removed while the old row is still known; from is a copy, so its row and
        // column remain usable after the focus cell is reset.
        previous->SelectRowRange(dc, from.row, from.row, FALSE, 0);
        previous->ReleaseDrawDC(dc);
    }
    previous->SetFocusCell(-1, -1);
    if (key != 0) {
        const bool hasData = m_nRows > m_nFixedRows;
        // Down enters at the first data row and Up at the last; another key keeps the row number
        // if this table has it. Coming from row 7 into a table of 5 rows with one heading leads to
        // row 4.
        int row = m_nRows - m_nFixedRows;
        if (key == VK_DOWN)
            row = m_nFixedRows;
        else if (key != VK_UP && hasData && from.row < m_nRows)
            row = from.row;
        if (!IsCellVisible(row, from.col))
            EnsureCellVisible(row, from.col);
        if (CDC* dc = GetDrawDC()) {
            SelectRowRange(dc, row, row, TRUE, 0);
            ReleaseDrawDC(dc);
        }
        SetFocusCell(row, from.col);
    }
    previous->Invalidate();
    Invalidate();
    combinedranking::FocusedTable() = m_hWnd;
    SetFocus();
    return 1;
}

// Shows the same menu wherever the click falls, as the cell is ignored.
void CQuorGridTableSpe::ShowContextMenu(int x, int y, const GridCellId&)
{
    // Comes before LoadMenu, which needs the menu resource to be registered.
    RegisterViewResources();
    CMenu menu;
    if (!menu.LoadMenu(kMenuFinancePage))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    KitPopupMenu kit;
    kit.window = CViewCutPage::ActivePageFrame();
    kit.menu = popup->GetSafeHmenu();
    kit.x = x;
    kit.y = y;
    kit.flags = combinedranking::kKitPopupFlags;
    TrackKitPopupMenu(kit);
}
