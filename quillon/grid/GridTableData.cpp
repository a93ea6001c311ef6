// The report table's rows and data: the row list, the requests for the
// rows that are shown (real-time quotes, a ranked page, the information
// path), and the answers and pushes that fill the rows.
#include "KxGridTable.h"

#include "GridHost.h"
#include "GridSettings.h"
#include "RequestBatch.h"
#include "ValueText.h"

#include <FinanceData.h>
#include <InfoHelpers.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tabledata {

// Fixed part in front of the records of a real-time packet: the header, a 16-bit count at offset
// 16 and a second 16-bit field at 18. Builders and readers both add it, so it has to match on the
// two sides.
constexpr int kHeaderSize = 20;
constexpr uint32_t kSendPaged = 2;
constexpr uint32_t kSendPlain = 1;
constexpr uint32_t kSendSubscription = 0x402;
constexpr float kInvalidFloat = -2147483648.0f;

// A negative length is rejected before the cast, which would otherwise turn it into a huge size.
// With a length of 20, offset 16 and size 4 fit, but offset 16 and size 8 do not.
bool FitsIn(int length, size_t offset, size_t size) { return length >= 0 && offset + size <= static_cast<size_t>(length); }

// Copies the bytes out because packet fields may lie at addresses unsuited to T. There is no
// bounds check here: callers have to establish with FitsIn that offset plus sizeof(T) is inside
// the packet.
template <class T>
T ReadField(const uint8_t* packet, size_t offset)
{
    T value;
    std::memcpy(&value, packet + offset, sizeof(T));
    return value;
}

// The template type decides how many bytes are written, so callers that pass an int to a 16-bit
// slot must name uint16_t, or the next field is overwritten as well.
template <class T>
void WriteField(uint8_t* packet, size_t offset, const T& value)
{
    std::memcpy(packet + offset, &value, sizeof(T));
}

// The buffer starts as zeros, and the builders rely on it: slots they skip, such as a row without
// a security, go out as an empty code instead of leftover memory.
PacketBuffer NewPacket(size_t length)
{
    PacketBuffer packet(new uint8_t[length]);
    std::memset(packet.get(), 0, length);
    return packet;
}

// The serial is cut to one byte, so serial 300 goes out as 44. The requester written here is the
// value IsOwnerOf later compares in the answer.
void WriteHeader(uint8_t* packet, uint16_t type, int serial, uint8_t op, uint32_t requester, const StockCode& code)
{
    PacketHeader header{};
    header.type = type;
    header.index = static_cast<uint8_t>(serial);
    header.op = op;
    header.requester = requester;
    header.code = code;
    WriteField(packet, 0, header);
}

// The finance float a ranking by turnover or earnings sends per security.
float RankingFloat(int field, const StockCodeInfo* stock)
{
    // Where no value can be had the result is 0, not an error, so the float array of a ranking
    // request keeps one slot for each listed row.
    if (!stock)
        return 0.0f;
    const FinanceBlock* block = GetFinanceData(&stock->code);
    if (!block)
        return 0.0f;
    const double value = field == 10122 ? GetStockInfoPercent(block, &stock->code)
                                        : GetFinanceField(block, 11195) * 1000.0;
    const float f = static_cast<float>(value);
    return (f == kInvalidFloat || f == 0.0f || value == kMissingFinanceValue) ? 0.0f : f;
}

// Both ranges are inclusive and 11160 to 11171 between them do not belong. A field accepted here
// is filled from the finance tables by FillCell and sorted locally, so widening a range changes
// both.
bool IsFinanceDataField(int field) { return (field >= 11151 && field <= 11159) || (field >= 11172 && field <= 11199); }

}  // namespace tabledata

using namespace tabledata;

// ---------------------------------------------------------------- program-wide helpers

std::unordered_set<std::string>& InfoMarkCodes()
{
    // Built on first use, so it exists whenever a caller asks, whatever the start-up order. The
    // reference is to one shared set, and a change shows in the mark column once its cells are
    // filled again.
    static std::unordered_set<std::string> codes;
    return codes;
}

// Replaces the whole set; null text leaves it empty. Lines end with CR LF and blank ones are
// skipped: "A1\r\n\r\nB2" gives the two codes A1 and B2. A lone LF does not split a line.
void FillInfoMarkCodes(const char* text, size_t length)
{
    auto& codes = InfoMarkCodes();
    codes.clear();
    const std::string all(text ? text : "", text ? length : 0);
    for (size_t at = 0; at < all.size();) {
        // find gives npos when the last line has no line end, and min turns that into the end of
        // the text.
        const size_t end = std::min(all.find("\r\n", at), all.size());
        if (end > at)
            codes.emplace(all.substr(at, end - at));
        // Steps over the two characters of the line end. After an unterminated last line this
        // lands beyond the text, which ends the loop.
        at = end + 2;
    }
}

namespace {
AlternativeNameSource& AlternativeNames()
{
    static AlternativeNameSource source;
    return source;
}
}  // namespace

void SetAlternativeNameSource(AlternativeNameSource source) { AlternativeNames() = std::move(source); }

// Gives null while no source is set. The source gets the group of the market type, not the type
// itself. FillCell copies the returned text into a string at once and keeps no pointer to it.
const char* FindAlternativeName(const std::string& code, uint16_t marketType)
{
    const AlternativeNameSource& source = AlternativeNames();
    return source ? source(code, MarketType::GroupOf(marketType)) : nullptr;
}

// One set of hooks shared by the program's tables. Callers here test a hook before calling it, so
// an unset hook skips its step or selects the built-in way.
TableRequestHooks& GetTableRequestHooks()
{
    static TableRequestHooks hooks;
    return hooks;
}

BEGIN_MESSAGE_MAP(CKxGridTable, CKxGridCtrl)
    ON_WM_VSCROLL()
    ON_MESSAGE(kTableRequestMessage, &CKxGridTable::OnRequestMessage)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CKxGridTable::OnCommData)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- row list

StockCodeInfo* CKxGridTable::GetStockCell(int row)
{
    if (row < m_nFixedRows)
        return nullptr;
    int col = FindColumnById(kFieldName);
    if (col < 0)
        col = FindColumnById(kFieldCode);
    return col < 0 ? nullptr : static_cast<StockCodeInfo*>(CKxGridCtrl::GetCell(row, col));
}

// Takes an index into the row list, not a screen row. The list begins with one null per fixed row,
// so index and grid row agree on an unpaged table; on later pages the page's first row has to be
// added.
StockCodeInfo* CKxGridTable::GetRowStock(int index)
{
    return index >= 0 && static_cast<size_t>(index) < m_arRowStocks.size() ? m_arRowStocks[index] : nullptr;
}

// The focused row wins; the cell last pressed is used when the focus has no security, for example
// when it is on a heading.
StockCodeInfo* CKxGridTable::GetFocusStock()
{
    if (StockCodeInfo* stock = GetStockCell(m_idFocus.row))
        return stock;
    return m_idDownCell.IsValid() ? GetStockCell(m_idDownCell.row) : nullptr;
}

// clear alone would keep the capacity, hence the request to shrink. The securities themselves are
// not deleted: the list holds plain pointers and does not own them.
void CKxGridTable::FreeRowStockBuffer()
{
    m_arRowStocks.clear();
    m_arRowStocks.shrink_to_fit();
}

// Puts the null entries for the fixed rows back at once, so that list index and grid row stay
// equal for whatever is added next.
void CKxGridTable::ClearRowStocks()
{
    FreeRowStockBuffer();
    m_arRowStocks.assign(static_cast<size_t>(m_nFixedRows), nullptr);
    m_nPendingFocusRow = -1;
}

// An empty or null input leaves the present list as it is; use ClearRowStocks to empty it. The
// array must not be the list's own storage, since the list is released before the array is copied.
void CKxGridTable::SetRowStocks(StockCodeInfo* const* stocks, int count)
{
    if (count <= 0 || !stocks)
        return;
    ClearRowStocks();
    m_arRowStocks.insert(m_arRowStocks.end(), stocks, stocks + count);
    for (int i = 0; i < count; ++i)
        if (stocks[i] && stocks[i]->code == m_PageItem.code) {
            // The array has no entry for the heading while the grid does, hence the one added: the
            // security at index 4 gets row 5. The first match ends the search.
            m_nPendingFocusRow = i + 1;
            break;
        }
}

void CKxGridTable::AppendRowStock(StockCodeInfo* stock)
{
    // On a list that was never cleared the null entries for the fixed rows are still missing;
    // without them the first security would land on the heading's index.
    if (m_arRowStocks.size() < static_cast<size_t>(m_nFixedRows))
        m_arRowStocks.resize(static_cast<size_t>(m_nFixedRows), nullptr);
    m_arRowStocks.push_back(stock);
}

// Gives -1 both for an unsorted table and for a sort column that has no column record, so callers
// can treat the two alike.
int CKxGridTable::SortColumnField()
{
    const ReportColumn* column = m_nSortColumn >= 0 ? GetColumnInfo(m_nSortColumn) : nullptr;
    return column ? column->m_nFieldId : -1;
}

int CKxGridTable::GetAllRowStocks(std::vector<StockCodeInfo*>& list)
{
    list.clear();
    const int field = SortColumnField();
    // Without a sort, or after a local sort by this field, the list itself is in display order.
    // With a ranking from the server the order exists only in the grid, so the securities are read
    // from its cells.
    if (field < 0 || field == m_localSort.nField) {
        for (StockCodeInfo* stock : m_arRowStocks)
            if (stock)
                list.push_back(stock);
    } else {
        for (int row = m_nFixedRows; row < m_nRows; ++row)
            if (StockCodeInfo* stock = GetStockCell(row))
                list.push_back(stock);
    }
    return static_cast<int>(list.size());
}

// Mode 1 takes the whole list, mode 2 the rows in view, and other modes the selected rows. Mode 2
// also records the row range it asked for, which AskForUnaskedVisibleRows later compares with the
// view.
int CKxGridTable::GetRequestStocks(std::vector<StockCodeInfo*>& list, int mode)
{
    list.clear();
    if (mode == 1)
        return GetAllRowStocks(list);
    if (mode == 2) {
        const int first = std::max(0, GetRowAboveTop());
        int count = GetVisibleRowCount();
        const int entries = static_cast<int>(std::count_if(m_arRowStocks.begin(), m_arRowStocks.end(),
                                                           [](const StockCodeInfo* s) { return s != nullptr; }));
        // At the top, a view of fewer than four rows is taken as too small to go by, and up to
        // kFirstFillRows listed securities are requested instead.
        if (first == 0 && count < 4)
            count = std::min(entries, kFirstFillRows);
        int end = first + count;
        // Shortens the range when neither the grid nor the list reaches its end. With first 0,
        // count 30, 10 securities and 11 grid rows, end and count both become 10.
        if (m_nRows < end && entries < end) {
            end = entries;
            count = end - first;
        }
        if (count < 1)
            return 0;
        m_nFirstRequestedRow = first;
        m_nEndRequestedRow = end;
        // Stored one higher than the count, so it is not zero after a request. Zero means that the
        // table has not asked yet, and scrolling then sends nothing.
        m_nRequestedCount = count + 1;
        // The end is included because the first row may be the heading, which yields no security:
        // rows 0 to 10 give the ten securities of rows 1 to 10.
        for (int row = first; row <= first + count; ++row)
            if (StockCodeInfo* stock = GetStockCell(row))
                list.push_back(stock);
        return static_cast<int>(list.size());
    }
    // A row counts as selected by the state of its first scrolling cell. Apart from mode 5,
    // collecting the rows also clears the selection, so a second call would find none.
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (GetCellState(row, m_nFixedCols) & kCellSelected)
            if (StockCodeInfo* stock = GetStockCell(row))
                list.push_back(stock);
    if (mode != 5) {
        ClearSelection();
        RedrawGrid();
    }
    return static_cast<int>(list.size());
}

namespace tabledata {
// Packs the code and market type into one number for hashing. The raw bytes are compared, those
// after a terminating zero included, so two codes match only when their bytes agree throughout.
uint64_t CodeKey(const StockCode& code)
{
    uint64_t key;
    std::memcpy(&key, &code, sizeof key);
    return key;
}
}  // namespace tabledata

// Maps the securities in view to their rows. Answer handlers build it once per packet and look up
// each record in it, instead of searching the grid for every record.
CKxGridTable::VisibleRows CKxGridTable::GetVisibleRowsByCode()
{
    VisibleRows rows;
    GridCellRange range;
    if (!GetVisibleNonFixedCellRange(range, nullptr))
        return rows;
    // Every part of a side-by-side table shows its own rows.
    const int perPart = range.maxRow - range.minRow + 1;
    // The visible range covers one part; the parts beside it show the rows that follow. With rows
    // 1 to 20 in view and two parts, the last row is 40, or the last row of the grid if that comes
    // sooner.
    const int last = std::min(m_nRows - 1, range.minRow + perPart * std::max<int>(1, m_nParts) - 1);
    rows.reserve(static_cast<size_t>(std::max(0, last - range.minRow + 1)));
    for (int r = range.minRow; r <= last; ++r)
        if (const StockCodeInfo* stock = GetStockCell(r))
            rows.emplace(CodeKey(stock->code), r);
    return rows;
}

// Builds the map of visible rows for this one lookup. In a loop over records, build the map once
// and call FindRowIn.
int CKxGridTable::FindRowByStock(const StockCode& code, int& row)
{
    return FindRowIn(GetVisibleRowsByCode(), code, row);
}

// Sets row to -1 on failure and returns 0. A code with no market type or no text is refused first,
// which also drops the zero entries that requests carry for rows without a security.
int CKxGridTable::FindRowIn(const VisibleRows& rows, const StockCode& code, int& row)
{
    row = -1;
    if (code.marketType == 0 || code.code[0] == '\0')
        return 0;
    const auto it = rows.find(CodeKey(code));
    if (it == rows.end())
        return 0;
    row = it->second;
    return 1;
}

BOOL CKxGridTable::MoveRow(int from, int to, BOOL)
{
    const int size = static_cast<int>(m_arRowStocks.size());
    // The target may equal the list size, meaning behind the last row, but the source has to be an
    // existing entry. Rows in the fixed part can be neither source nor target.
    if (from == to || from < m_nFixedRows || to < m_nFixedRows || from >= size || to > size)
        return FALSE;
    StockCodeInfo* stock = m_arRowStocks[from];
    m_arRowStocks.erase(m_arRowStocks.begin() + from);
    // The list is one shorter after the erase, so the target is limited to its new end. With six
    // entries, moving 2 to 6 inserts at 5, the last place; moving 2 to 4 ends at index 4.
    m_arRowStocks.insert(m_arRowStocks.begin() + std::min(to, size - 1), stock);
    // The new order is stored just for system and user blocks that have a name, as other sources
    // have no list of their own to keep. The hook receives the list with its leading null entries.
    if (const auto& save = GetTableRequestHooks().saveUserBlock)
        if (const int32_t source = m_PageItem.value1 & kSourceMask;
            (source == kSourceSystemBlock || source == kSourceUserBlock) && m_PageItem.name[0])
            save(m_PageItem, m_arRowStocks);
    // The rows show the new order at once, paged or not.
    ApplyTableState(TableStateInfo{});
    // Requests take their codes from the grid cells, so this has to follow the refill above.
    RequestData(-1, -1, 1, 0);
    return TRUE;
}

// A null argument means the security in focus. Returns FALSE, with nothing changed, when there is
// none or it is not listed.
BOOL CKxGridTable::RemoveRowStock(StockCodeInfo* stock, BOOL save)
{
    if (!stock)
        stock = GetFocusStock();
    // The search begins behind the fixed entries, and min keeps the start inside a list shorter
    // than that.
    const auto it = std::find(m_arRowStocks.begin() + std::min<size_t>(m_nFixedRows, m_arRowStocks.size()),
                              m_arRowStocks.end(), stock);
    // A paged list can contain null entries for places not yet known, so a null security could be
    // found; it is refused by its own test.
    if (!stock || it == m_arRowStocks.end())
        return FALSE;
    m_arRowStocks.erase(it);
    if (save)
        if (const auto& saveBlock = GetTableRequestHooks().saveUserBlock)
            saveBlock(m_PageItem, m_arRowStocks);
    ApplyTableState(TableStateInfo{});
    RequestData(-1, -1, 1, 0);
    return TRUE;
}

void CKxGridTable::SetLinkRecord(const PageItem& item) { m_PageItem = item; }

// The item passed in is not read here: the method reapplies the style and reports success. The
// table's own item is set through SetLinkRecord.
int CKxGridTable::ShowPageItem(const PageItem&, int)
{
    ApplyStyleFlags(TRUE);
    return 1;
}

// ---------------------------------------------------------------- filling

void CKxGridTable::FillCell(int row, int col, const void* data, int, int position, int, BOOL paint)
{
    GridCell* cell = GetCellPtr(row, col);
    const ReportColumn* column = GetColumnInfo(col);
    if (!cell || !column)
        return;
    const auto* stock = static_cast<const StockCodeInfo*>(data);
    const int field = column->m_nFieldId;
    // Clearing first means that the early returns below leave a blank cell, so a row that gets
    // another security does not go on showing the old value.
    cell->m_strText.clear();
    std::string text;
    if (IsFinanceDataField(field)) {
        if (!stock)
            return;
        double value = 0.0;
        // The sort already worked out this value, so its key is taken when the cell belongs to the
        // sorted field and the position is known. A missing value ends as 0 and leaves the cell
        // blank.
        if (m_localSort.nField == field && position >= 0)
            value = m_localSort.GetSortKeyValue(position, stock);
        // A key of another row (the keys of a fill before the sort) gives 0:
        // the security's own table holds the value.
        if (value == 0.0)
            if (const FinanceBlock* block = GetFinanceData(&stock->code))
                value = GetFinanceField(block, field);
        if (value == kMissingFinanceValue)
            value = 0.0;
        if (value != 0.0) {
            text = kx::Format("%.3f", value);
            if (text[0] == '-')
                text[0] = ' ';
        }
    } else if (field == kFieldName) {
        if (!stock)
            return;
        // Later sources override earlier ones: the security's own name, then the alternative name,
        // then a configured text that is not empty.
        text = stock->GetName();
        const std::string code = stock->code.GetCodeString();
        if (const char* alternative = FindAlternativeName(code, stock->code.marketType))
            text = alternative;
        std::string configured;
        if (LookupColumnText(kFieldName, code, stock->code.marketType, configured) >= 0 && !configured.empty())
            text = configured;
        // This pointer is what GetStockCell reads back, so the name and code cells identify the
        // row for requests, answers and pushes. Filling just the other columns does not change the
        // row's security.
        cell->m_pData = const_cast<StockCodeInfo*>(stock);
    } else if (field == kFieldCode) {
        if (!stock)
            return;
        text = GetCodeText(*stock);
        cell->m_pData = const_cast<StockCodeInfo*>(stock);
    } else if (field == 10059) {
        if (!stock)
            return;
        text = FormatIntValueText(stock->prevClose, stock->prevClose, GetStockPriceUnit(&stock->code),
                                  static_cast<int16_t>(GetStockDecimals(stock)), 0);
        std::string configured;
        if (LookupColumnText(10059, stock->code.GetCodeString(), stock->code.marketType, configured) >= 0 &&
            !configured.empty())
            text = configured;
    } else if (field == kFieldRowNumber) {
        // A caller that knows the place in the whole list passes it; otherwise the number comes
        // from the row, so with one fixed row, row 1 is number 1.
        text = kx::Format("%i", position >= 0 ? position : row - m_nFixedRows + 1);
    } else if (field == kFieldMine) {
        text = stock && InfoMarkCodes().count(stock->code.GetCodeString()) ? "*" : " ";
    } else if (field == kFieldChartLinks) {
        text = "!";
    } else {
        // Fields not handled above leave with blank text. Quote columns are among them and get
        // their values when a record for the row arrives.
        return;
    }
    cell->m_strText = text;
    cell->m_strPrevText = text;
    // Records the width need of this text for the later column sizing, which is why fillers call
    // AutoSizeTableColumns after their rows and not before.
    RecordNeededWidth(col, text.size());
    if (paint)
        RedrawCell(row, col);
}

// Returns 0 without work when the row already shows this security and the lowest bit of redraw is
// clear; this keeps quote values in place that a refill would blank.
int CKxGridTable::FillRow(int row, const void* data, BOOL redraw)
{
    if (!(redraw & 1) && data && GetStockCell(row) == data)
        return 0;
    for (int col = 0; col < m_nCols; ++col)
        FillCell(row, col, data, 0, -1, 0, FALSE);
    return 1;
}

// Uses the grid row directly as list index, which holds while the grid shows the list from its
// start.
void CKxGridTable::FillVisibleRows()
{
    GridCellRange range;
    if (!GetVisibleNonFixedCellRange(range, nullptr))
        return;
    for (int row = range.minRow; row <= range.maxRow && row < m_nRows; ++row)
        FillRow(row, GetRowStock(row), TRUE);
}

// The grid gets n rows for each side-by-side part. With restart the data rows are refilled from
// the top; without it the fill starts at the former row count, so growing from 31 to 101 rows
// leaves rows 1 to 30 and their quotes untouched.
void CKxGridTable::SetDataRowCount(int n, int restart)
{
    const int old = m_nRows;
    SetRowCount(n * std::max<int>(1, m_nParts));
    FillDataRows(restart ? m_nFixedRows : std::max(old, m_nFixedRows));
}

void CKxGridTable::FillDataRows(int first)
{
    // A visible row may now hold another security: its old values go with the old one.
    GridCellRange visible;
    const bool shown = GetVisibleNonFixedCellRange(visible, nullptr);
    for (int row = first; row < m_nRows; ++row) {
        // Rows in view are filled across, the others just in their fixed columns, which keeps a
        // long list quick to set up.
        const int filled = shown && row >= visible.minRow && row <= visible.maxRow ? m_nCols : m_nFixedCols;
        for (int col = 0; col < filled; ++col)
            FillCell(row, col, GetRowStock(row), 0, -1, 0, FALSE);
    }
}

// Shows one page of the list. With one fixed row, a page from 21 to 40 gives 20 data rows: grid
// row 1 shows list entry 21 and is numbered 21.
void CKxGridTable::ApplyReportRange(const GridPageRecord* page)
{
    if (!page)
        return;
    const int size = page->lastRow - page->firstRow + 1;
    // A range whose last row lies before its first gives no data rows instead of a negative count.
    SetRowCount(std::max(0, size) + m_nFixedRows);
    if (!m_idFocus.IsValid() && m_nRows > m_nFixedRows)
        m_idFocus = GridCellId{m_nFixedRows, m_nFixedCols};
    // Under a ranking that has to be re-sorted, the list is not in display order, so the
    // securities already in the cells are kept and just refilled.
    const bool fromList = !IsResortNeeded();
    for (int i = 0; i < size; ++i) {
        const int row = m_nFixedRows + i;
        const int position = page->firstRow + i;
        const StockCodeInfo* stock = fromList ? GetRowStock(position) : GetStockCell(row);
        for (int col = 0; col < m_nCols; ++col)
            FillCell(row, col, stock, 0, position - m_nFixedRows + 1, 0, FALSE);
    }
    AutoSizeTableColumns();
    RedrawGrid();
}

// Adapts the row count to the range and refills the mark column alone, so the other columns keep
// their text. first and last are list positions; row 1 of the grid stands for first when there is
// one fixed row.
void CKxGridTable::RefreshInfoMarks(int16_t first, int16_t last)
{
    const int col = FindColumnById(kFieldMine);
    SetRowCount(std::max(0, last - first + 1) + m_nFixedRows);
    if (!m_idFocus.IsValid() && m_nRows > m_nFixedRows)
        m_idFocus = GridCellId{m_nFixedRows, m_nFixedCols};
    if (col >= 0)
        for (int position = first; position <= last; ++position) {
            const int row = m_nFixedRows + position - first;
            FillCell(row, col, IsResortNeeded() ? nullptr : GetRowStock(position), 0, position, 0, FALSE);
            // The refilled cell is given the selected look again when it lies in the focus row, so
            // the row's highlight has no gap.
            if (row == m_idFocus.row)
                SetCellState(row, col, kCellSelected | kCellHighlighted);
        }
    RedrawGrid();
}

// Forgets the sort and the requested range but keeps the row list. With the requested count at
// zero, scrolling and resizing send nothing until the page makes its next request.
void CKxGridTable::ResetContents()
{
    m_nRequestedCount = 0;
    m_nFirstRequestedRow = 0;
    m_nEndRequestedRow = 0;
    m_nSortColumn = -1;
    m_nServerSortField = -1;
    m_localSort.Reset();
}

void CKxGridTable::InitTableState()
{
    if (!RestoreTableState())
        ApplyInitialState();
}

// Works in a fixed order: columns first, then the rows that need them. Row flags without
// kNewColumnSet reuse the present columns. Returns 0 when there are no columns or no listed rows
// to work with.
int CKxGridTable::ApplyTableState(const TableStateInfo& state)
{
    if (state.flags & TableStateInfo::kNewColumnSet) {
        ResetContents();
        SetupColumns(state.setName);
        const int columns = static_cast<int>(m_arColumns.size());
        if (columns == 0)
            return 0;
        // Taken before the row counts change and set again after them, so the fixed columns chosen
        // for this column set stay in force.
        const int fixedColumns = m_nFixedCols;
        SetRowCount(std::max(state.rows, state.fixedRows));
        SetFixedRowCount(state.fixedRows);
        SetFixedColumnCount(fixedColumns);
        for (int col = 0; col < columns; ++col) {
            m_arColumns[col]->col = col;
            // The heading cells point to their column records, as data cells point to their
            // securities. The links are renewed here because the columns were rebuilt.
            if (GridCell* heading = GetCellPtr(0, col))
                heading->m_pData = m_arColumns[col];
        }
        SizeColumnsByChars();
    }
    // Counts the entries behind the fixed ones; a list shorter than the fixed part counts as
    // empty.
    const int listed = std::max(0, static_cast<int>(m_arRowStocks.size()) - m_nFixedRows);
    if (state.flags & TableStateInfo::kRowsFromList) {
        if (m_bPaged) {
            SetupPages(listed + m_nFixedRows, GetAbsFocusRow());
        } else if (m_bNoCellStorage) {
            SetRowCount(listed + m_nFixedRows);
        } else if (listed > kFirstFillRows - 1) {
            // A long list is set up in two steps so that the first rows show quickly. The full
            // count, 501 for 500 securities and one heading, waits here for OnRowCountTimer to add
            // the rest.
            m_nPendingRowCount = listed + m_nFixedRows;
            SetDataRowCount(kFirstFillRows + m_nFixedRows, 1);
            if (m_hWnd) {
                SetTimer(kRowCountTimer, kRowCountDelay);
                m_nRowCountTimer = 1;
            }
        } else {
            SetDataRowCount(listed + m_nFixedRows, 1);
        }
    }
    if (state.flags & TableStateInfo::kFixedTextsFromList) {
        if (m_bPaged) {
            SetupPages(listed + m_nFixedRows, GetAbsFocusRow());
        } else {
            if (listed < 1)
                return 0;
            // Restart is 0 here, so rows already present keep their contents and just the added
            // ones are filled.
            SetDataRowCount(listed + m_nFixedRows, 0);
        }
    }
    // Makes rows before their securities are known. Their fixed cells show the empty-value text; a
    // negative row count skips the step.
    if ((state.flags & TableStateInfo::kPlaceholderRows) && state.rows >= 0) {
        if (!m_bPaged) {
            SetRowCount(state.rows + m_nFixedRows);
            for (int row = m_nFixedRows; row < m_nRows; ++row)
                for (int col = 0; col < m_nFixedCols; ++col)
                    SetCellText(row, col, GetEmptyValueText());
        }
        SetupPages(state.rows + m_nFixedRows, FocusLastRowOnSetup(0) ? state.rows + m_nFixedRows - 1 : 0);
    }
    return 1;
}

void CKxGridTable::OnRowCountTimer()
{
    // Window timers repeat until stopped, and this work is to run once.
    KillTimer(kRowCountTimer);
    m_nRowCountTimer = 0;
    // Restart is 0, so the first rows keep the quotes that have arrived since. The request check
    // follows because the view may now reach rows that did not exist when the first request went
    // out.
    SetDataRowCount(m_nPendingRowCount, 0);
    AskForUnaskedVisibleRows();
}

void CKxGridTable::OnSize(UINT type, int cx, int cy)
{
    // The client area is measured on both sides of the base call. A change of width makes the
    // shared column widths out of date; a change of height alone does not, but it can uncover rows
    // not yet asked for.
    RECT before{};
    GetGridClientRect(&before);
    CKxGridCtrl::OnSize(type, cx, cy);
    RECT after{};
    GetGridClientRect(&after);
    if (after.right - after.left != before.right - before.left)
        m_bWidthsShared = false;
    AskForUnaskedVisibleRows();
}

void CKxGridTable::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The base class scrolls first, so the check below sees the new top row.
    CKxGridCtrl::OnVScroll(code, pos, bar);
    AskForUnaskedVisibleRows();
}

void CKxGridTable::AskForUnaskedVisibleRows()
{
    // Paged tables ask per page, ranked ones per ranking; a table that never
    // asked waits for its page's first request.
    if (!m_hWnd || m_bPaged || m_nSortColumn >= 0 || m_nRequestedCount == 0 || m_nRows <= m_nFixedRows)
        return;
    const int first = std::max(0, GetRowAboveTop());
    const int shown = std::min(GetVisibleRowCount(), m_nRows - first) * std::max<int>(1, m_nParts);
    // Nothing is sent while the view stays inside the range asked for. After a request for rows 0
    // to 30, a view of 20 rows from row 5 ends at 25 and is covered; from row 15 it ends at 35 and
    // leads to a new request.
    if (shown < 1 || (first >= m_nFirstRequestedRow && first + shown <= m_nEndRequestedRow))
        return;
    RequestData(-1, -1, 1, 0);
}

// ---------------------------------------------------------------- requests

bool CKxGridTable::IsLocalSortField(int field) const
{
    // These columns can be sorted from data held here. Other fields need a ranking from the
    // server, which depends on the page's source.
    return IsFinanceDataField(field) || field == kFieldName || field == kFieldCode;
}

// Builds one packet with 8 bytes per security: three of them give 20 + 24 = 44 bytes. An empty
// list gives null. keep collects the securities asked for and leaves out null entries, though
// these still take a slot in the packet.
PacketBuffer CKxGridTable::BuildRealtimeRequest(const std::vector<StockCodeInfo*>& stocks, int serial, int* length,
                                                uint32_t requester, std::vector<StockCodeInfo*>* keep)
{
    if (stocks.empty())
        return nullptr;
    const size_t n = stocks.size();
    const size_t size = kHeaderSize + 8 * n;
    PacketBuffer packet = NewPacket(size);
    // The header names the security when it is the only one and stays blank for several.
    WriteHeader(packet.get(), kAnswerRealtime, serial, 0, requester,
                n == 1 ? StockCode::FromStock(stocks[0]) : StockCode{});
    WriteField<uint16_t>(packet.get(), 16, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) {
        WriteField(packet.get(), kHeaderSize + 8 * i, StockCode::FromStock(stocks[i]));
        if (keep && stocks[i])
            keep->push_back(stocks[i]);
    }
    if (length)
        *length = static_cast<int>(size);
    return packet;
}

// Works out what a ranking request needs from the page's source. FALSE means that this source
// cannot be ranked by the server, and callers then drop the sort or refuse it.
BOOL CKxGridTable::GetSortRequestParams(const PageItem& item, int field, int& count, int& marketCode)
{
    const int listed = static_cast<int>(
        std::count_if(m_arRowStocks.begin(), m_arRowStocks.end(), [](const StockCodeInfo* s) { return s; }));
    switch (item.value1 & kSourceMask) {
    case kSourceMarket:
    case kSourceNamedBlock:
        // For a market the server knows the members, so no count is sent, except for the two
        // fields whose values travel with the request, one per listed security.
        count = (field == 10122 || field == 10124) ? listed : 0;
        marketCode = item.code.marketType;
        // With bit 0x40 set, just the low four bits are kept and put under 0x1300: type 0x42
        // becomes 0x1302.
        if (marketCode & 0x40)
            marketCode = (marketCode & 0xF) | 0x1300;
        return TRUE;
    case kSourceSystemBlock:
    case kSourceUserBlock:
        count = listed;
        // For blocks, the request carries the codes themselves, as many as the count says.
        marketCode = kSourceCodeList;
        return TRUE;
    default:
        return FALSE;
    }
}

// Needs a current page and returns null without one. After the header, sizes are counted in units
// of 8 bytes. For a code list of 10 with floats that is 13 + 6 = 19 units, so 20 + 152 = 172
// bytes.
PacketBuffer CKxGridTable::BuildRankingRequest(int serial, int* length, int marketCode, int count,
                                               std::vector<StockCodeInfo*>* keep)
{
    const GridPageRecord* page = GetCurrentPageRange();
    if (!page)
        return nullptr;
    const int field = SortColumnField();
    // A caller that passes keep gets a request without the floats, and the size below is reckoned
    // accordingly.
    const bool withFloats = (field == 10122 || field == 10124) && !keep;
    const int a = std::max(0, count);
    int units = 3;
    if (marketCode == kSourceCodeList)
        units = a + 3;
    else if (marketCode == kSourceNamedBlock)
        units = (36 * a + 24 + 7) / 8;
    const int floatUnits = withFloats ? (4 * a + 4 + 7) / 8 : 0;
    const size_t size = kHeaderSize + 8 * static_cast<size_t>(units + floatUnits);
    PacketBuffer packet = NewPacket(size);
    uint8_t* p = packet.get();
    const StockCode first =
        marketCode == kSourceCodeList ? StockCode::FromStock(GetRowStock(m_nFixedRows)) : StockCode{};
    WriteHeader(p, kAnswerRanking, serial, marketCode == kSourceNamedBlock ? 0x4 : 0, m_nRequesterKey, first);
    WriteField<uint16_t>(p, 16, static_cast<uint16_t>(units + floatUnits));
    WriteField<uint16_t>(p, 18, 6);
    WriteField<uint16_t>(p, 20, static_cast<uint16_t>(marketCode));
    // The start is counted from zero without the fixed rows: a page that begins at row 21 under
    // one heading asks from 20.
    WriteField<uint16_t>(p, 22, static_cast<uint16_t>(page->firstRow - m_nFixedRows));
    // The page length comes from the first page, since the last one may be shorter than the
    // regular size.
    const GridPageRecord& rows = m_arPages.empty() ? *page : m_arPages.front();
    WriteField<uint16_t>(p, 24, static_cast<uint16_t>(rows.lastRow - rows.firstRow + 1));
    p[26] = m_bSortAscending ? 0 : 1;
    // Field 10126 is ranked under the number 10059; other fields are sent as they are.
    WriteField<int32_t>(p, 28, field == 10126 ? 10059 : field);
    WriteField<uint16_t>(p, 32, static_cast<uint16_t>(a));
    // The list, name or float data begins here, behind the fixed fields. at then moves along, so
    // the floats follow directly on whatever was written before them.
    size_t at = 36;
    if (marketCode == kSourceCodeList) {
        for (int i = 0; i < a; ++i, at += 8)
            WriteField(p, at, StockCode::FromStock(GetRowStock(m_nFixedRows + i)));
    } else if (marketCode == kSourceNamedBlock) {
        // The stated size may be shorter than the name: only what fits goes in.
        at += 4;
        const size_t room = at < size ? std::min(sizeof(m_PageItem.name), size - at) : 0;
        std::memcpy(p + at, m_PageItem.name, room);
        at += sizeof(m_PageItem.name);
    }
    if (withFloats)
        for (int i = 0; i < a && at + 4 <= size; ++i, at += 4)
            WriteField(p, at, RankingFloat(field, GetRowStock(m_nFixedRows + i)));
    // Collects the securities in view from the top row down. These are the ones shown before the
    // ranking arrives, not its result.
    if (keep)
        for (int row = std::max(0, GetRowAboveTop()); row < m_nRows; ++row)
            if (StockCodeInfo* stock = GetStockCell(row))
                keep->push_back(stock);
    if (length)
        *length = static_cast<int>(size);
    return packet;
}

PacketBuffer CKxGridTable::BuildVisibleRequest(int serial, int* length, std::vector<StockCodeInfo*>* keep,
                                               PacketArray* packets, LengthArray* lengths)
{
    if (m_nRows <= m_nFixedRows)
        return nullptr;
    const int first = std::max(0, GetRowAboveTop());
    int count = GetVisibleRowCount();
    // Limits the view to the rows that exist below the top, then multiplies by the parts shown
    // side by side.
    count = std::min(count, m_nRows - first) * std::max<int>(1, m_nParts);
    if (count < 1)
        return nullptr;
    // Remembers the range, so that scrolling within it causes no further request.
    m_nFirstRequestedRow = first;
    m_nEndRequestedRow = first + count;
    m_nRequestedCount = count + 1;
    // A user block may mix markets, so it gets one packet per market kind. Finished packets go to
    // the two arrays and the last one is returned; callers with mixed lists therefore have to pass
    // both arrays. Rows of other kinds are left out.
    if ((m_PageItem.value1 & kSourceMask) == kSourceUserBlock) {
        PacketBuffer last;
        int lastLength = 0;
        for (const int kind : {QuoteMarketKey, FuturesMarketKey, ForexMarketKey, HongKongMarketKey, ForeignMarketKey}) {
            std::vector<StockCodeInfo*> stocks;
            for (int row = first + 1; row <= first + count; ++row)
                if (StockCodeInfo* stock = GetStockCell(row); stock && GetMarketKeyOfCode(&stock->code) == kind)
                    stocks.push_back(stock);
            if (stocks.empty())
                continue;
            // The former group is moved out when the next one is found, so the returned packet is
            // the last that has securities.
            if (last && packets && lengths) {
                packets->push_back(std::move(last));
                lengths->push_back(static_cast<int16_t>(lastLength));
            }
            const size_t size = kHeaderSize + 8 * (stocks.size() + 2);
            last = NewPacket(size);
            lastLength = static_cast<int>(size);
            WriteHeader(last.get(), kAnswerRealtime, serial, 0, m_nRequesterKey, StockCode::FromStock(stocks[0]));
            // The count is one higher than the codes written, and OnAnswerRecords subtracts one
            // again when it divides the answer. Three securities give a count of 4 and a packet of
            // 20 + 40 = 60 bytes.
            WriteField<uint16_t>(last.get(), 16, static_cast<uint16_t>(stocks.size() + 1));
            WriteField<uint16_t>(last.get(), 18, 6);
            for (size_t i = 0; i < stocks.size(); ++i) {
                WriteField(last.get(), kHeaderSize + 8 * i, stocks[i]->code);
                if (keep)
                    keep->push_back(stocks[i]);
            }
        }
        if (length)
            *length = lastLength;
        return last;
    }
    // One more than the rows in view, because the top row may be the heading. For rows 0 to 20, n
    // is 21 and the heading's slot stays zero.
    const int n = count + 1;
    const size_t size = kHeaderSize + 8 * static_cast<size_t>(n + 1);
    PacketBuffer packet = NewPacket(size);
    StockCode headerCode{};
    for (int k = 0; k < n; ++k)
        if (StockCodeInfo* stock = GetStockCell(first + k)) {
            if (headerCode.marketType == 0)
                headerCode = stock->code;
            WriteField(packet.get(), kHeaderSize + 8 * static_cast<size_t>(k), stock->code);
            if (keep)
                keep->push_back(stock);
        }
    // Written after the loop because the header carries the first code found there.
    WriteHeader(packet.get(), kAnswerRealtime, serial, 0, m_nRequesterKey, headerCode);
    WriteField<uint16_t>(packet.get(), 16, static_cast<uint16_t>(n));
    WriteField<uint16_t>(packet.get(), 18, 6);
    if (length)
        *length = static_cast<int>(size);
    return packet;
}

// Puts together what one request round needs: the information path, unless mode is -1, and then a
// ranking or the quotes in view. The main packet is returned and extra ones go to the arrays. Null
// can also mean that the sort was dropped.
PacketBuffer CKxGridTable::BuildDataRequest(int*, int serial, int* length, int mode,
                                            std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                            LengthArray* lengths)
{
    if (mode != -1 && packets && lengths) {
        std::vector<uint8_t> info = BuildInfoRequest(nullptr, static_cast<uint8_t>(serial), kAnswerInfoPath,
                                                     "%s报表资讯路径", static_cast<int32_t>(m_nRequesterKey), nullptr,
                                                     "", "", "infopath.ini");
        // The last 12 bytes are three 32-bit values that are overwritten here, so a shorter result
        // is not used at all.
        if (info.size() >= 12) {
            const size_t end = info.size();
            WriteField<int32_t>(info.data(), end - 12, 0);
            WriteField<int32_t>(info.data(), end - 8, 0);
            WriteField<int32_t>(info.data(), end - 4, 1);
            PacketBuffer copy = NewPacket(end);
            std::memcpy(copy.get(), info.data(), end);
            packets->push_back(std::move(copy));
            lengths->push_back(static_cast<int16_t>(end));
        }
    }
    const int field = SortColumnField();
    if (field >= 0) {
        if (IsLocalSortField(field)) {
            // The sorting comes before the packet is built: BuildVisibleRequest takes the codes
            // from the cells, so these must already show the new order.
            m_localSort.SortRowList(&m_arRowStocks, field, m_bSortAscending);
            // The rows shown so far follow the new order too.
            if (const GridPageRecord* page = GetCurrentPageRange())
                ApplyReportRange(page);
            else
                FillDataRows(m_nFixedRows);
            const int16_t sortColumn = m_nSortColumn;
            // The quotes are requested as for an unsorted table. The column is put back straight
            // afterwards, so the sort itself stays in force.
            m_nSortColumn = -1;
            PacketBuffer packet = BuildVisibleRequest(serial, length, keep, packets, lengths);
            m_nSortColumn = sortColumn;
            return packet;
        }
        int count = 0;
        int marketCode = 0;
        if (GetCurrentPageRange() && GetSortRequestParams(m_PageItem, field, count, marketCode))
            return BuildRankingRequest(serial, length, marketCode, count, keep);
        // The sort cannot be served, so it is dropped. A caller that then asks again through
        // RequestData gets the plain request for the rows in view.
        m_nSortColumn = -1;
        RedrawGrid();
        return nullptr;
    }
    return BuildVisibleRequest(serial, length, keep, packets, lengths);
}

// Sends one round under the current serial. Without an active child frame nothing goes out. main
// may be null, in which case just the arrays and the receivers are sent.
void CKxGridTable::SendTableRequests(PacketBuffer main, int length, PacketArray& packets, LengthArray& lengths,
                                     uint32_t mode, bool withReceivers)
{
    CWnd* frame = GetGridHostHooks().activeChildFrame ? GetGridHostHooks().activeChildFrame() : nullptr;
    if (!frame)
        return;
    if (main) {
        // The main packet goes to the front of both arrays in step, since a packet and its length
        // are matched by index.
        packets.insert(packets.begin(), std::move(main));
        lengths.insert(lengths.begin(), static_cast<int16_t>(length));
    }
    CodeArray receivers;
    const TableRequestHooks& hooks = GetTableRequestHooks();
    if (withReceivers && hooks.pageDataReceivers)
        hooks.pageDataReceivers(frame, receivers);
    // An installed hook replaces the table's own sending; the two are not combined.
    if (hooks.sendRequests)
        hooks.sendRequests(m_nCurrentSerial, packets, lengths, receivers, mode);
    else
        SendRequests(m_nCurrentSerial, packets, lengths, receivers, mode);
}

void CKxGridTable::RequestData(int, int, int, int)
{
    // Advanced before the packets are built, because they carry the serial and their answers are
    // checked for being current.
    m_nCurrentSerial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int length = 0;
    PacketBuffer main = BuildDataRequest(nullptr, m_nCurrentSerial, &length, 0, nullptr, &packets, &lengths);
    // Read after the build, which may have dropped a sort that cannot be served; asking earlier
    // could choose the wrong send mode.
    const bool sorted = SortColumnField() >= 0;
    if (!main && packets.empty())
        return;
    SendTableRequests(std::move(main), length, packets, lengths, sorted ? kSendPaged : kSendPlain, true);
}

// Sends the sorted request without the information path or receivers. If nothing could be built it
// returns 0, and with fallback set it first asks for the plain data.
int CKxGridTable::RequestSortedData(int, int, int fallback)
{
    m_nCurrentSerial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int length = 0;
    PacketBuffer main = BuildDataRequest(nullptr, m_nCurrentSerial, &length, -1, nullptr, &packets, &lengths);
    if (!main) {
        if (fallback)
            RequestData(-1, -1, 1, 0);
        return 0;
    }
    SendTableRequests(std::move(main), length, packets, lengths, kSendPaged, false);
    return 1;
}

void CKxGridTable::SetServerSortMode(int field)
{
    m_nSortColumn = static_cast<int16_t>(m_nFixedCols);
    m_bSortAscending = 0;
    // Set before the columns are rebuilt, so that SetupColumns already finds the new field. The
    // sort sits on the first scrolling column, in descending order.
    m_nServerSortField = field;
    SetupColumns(m_strColumnSet);
    SizeColumnById(field);
    RedrawGrid();
    RequestSortedData(m_nSortColumn, -1, 1);
}

BOOL CKxGridTable::CancelSort(int)
{
    // With no sort to cancel, the result just tells whether the hook reports this one page type;
    // without the hook it is FALSE.
    if (m_nSortColumn < 0) {
        const auto& hooks = GetTableRequestHooks();
        return hooks.activeFramePageType && hooks.activeFramePageType() == 26201;
    }
    m_nSortColumn = -1;
    m_localSort.Reset();
    if (m_nServerSortField != -1) {
        m_nServerSortField = -1;
        SetupColumns(m_strColumnSet);
        SizeColumnByChars(m_nFixedCols);
    }
    PageItem reload = m_PageItem;
    ++reload.code.code[0];
    ShowPageItem(reload, 0);
    if (const int col = FindColumnById(kFieldCode); col >= 0) {
        // Marks the code column as sorted just for this request, so that it takes the local path
        // and orders the list by code. Afterwards the table counts as unsorted, with the rows left
        // in code order.
        m_nSortColumn = static_cast<int16_t>(col);
        m_bSortAscending = 1;
        RequestSortedData(col, -1, 0);
        m_nSortColumn = -1;
    }
    return TRUE;
}

// Decides for columns that need the server by source and market class: 0x1302 has class 0x1000 and
// may be sorted, a 0x3000 type may not. Local columns and sources without a ranking are left to
// the base class.
BOOL CKxGridTable::CanSortColumn(int row, int col)
{
    const ReportColumn* column = GetColumnInfo(col);
    int count = 0;
    int marketCode = 0;
    if (column && !IsLocalSortField(column->m_nFieldId) &&
        GetSortRequestParams(m_PageItem, column->m_nFieldId, count, marketCode)) {
        const int cls = marketCode & 0xF000;
        return cls == 0x1000 || cls == 0x2000 || cls == 0x4000 || cls == 0x8000 || marketCode == kSourceCodeList;
    }
    return CKxGridCtrl::CanSortColumn(row, col);
}

// Lets other code start a refresh (1) or a new request (other values) by a message.
LRESULT CKxGridTable::OnRequestMessage(WPARAM wParam, LPARAM)
{
    if (wParam == 1)
        RefreshData(1, 0);
    else
        RequestData(-1, -1, 1, 0);
    return 0;
}

// ---------------------------------------------------------------- answers

BOOL CKxGridTable::IsOwnerOf(const void* answer, int length)
{
    // Offset 4 is where WriteHeader puts the requester. A null or too short answer belongs to
    // nobody.
    return answer && FitsIn(length, 0, sizeof(PacketHeader)) &&
           ReadField<uint32_t>(static_cast<const uint8_t*>(answer), 4) == m_nRequesterKey;
}

LRESULT CKxGridTable::OnCommData(WPARAM, LPARAM lParam)
{
    HandleCommData(reinterpret_cast<const CommNotify*>(lParam));
    return 0;
}

void CKxGridTable::HandleCommData(const CommNotify* notify)
{
    if (!notify || notify->event != kEventComplete || !notify->data)
        return;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const int length = notify->totalLength;
    // The length is checked first, as the reply check and the reads after it use the header.
    if (!FitsIn(length, 0, sizeof(PacketHeader)) || !IsCurrentReply(answer, length))
        return;
    const uint16_t type = ReadField<uint16_t>(answer, 0);
    // The two kinds of push are handled before the owner test below, so they are accepted
    // whichever table's key they carry.
    if (type == kAnswer2730) {
        OnPushData(answer, nullptr, 0, notify);
        return;
    }
    if (type == kAnswerPush) {
        if (FitsIn(length, 16, 4))
            if (const int32_t count = ReadField<int32_t>(answer, 16); count > 0)
                OnPushData(answer, answer + kHeaderSize, count, notify);
        return;
    }
    if (!IsOwnerOf(answer, length))
        return;
    switch (type) {
    case kAnswerRealtime:
        if (FitsIn(length, 16, 2))
            if (const uint16_t count = ReadField<uint16_t>(answer, 16); count > 0)
                OnAnswerRecords(answer, answer + kHeaderSize, count, notify);
        break;
    case kAnswerRanking: {
        if (!FitsIn(length, 16, 4))
            return;
        const int16_t count = ReadField<int16_t>(answer, 16);
        const int16_t total = ReadField<int16_t>(answer, 18);
        const GridPageRecord* page = GetCurrentPageRange();
        if (count <= 0 || !page)
            return;
        const int listed = static_cast<int>(m_arRowStocks.size()) - m_nFixedRows;
        // The server's total replaces the listed number: the pages are set up again and the list
        // is resized, with null for securities not yet known. The heading accounts for the one
        // added.
        if (total > 0 && total != listed) {
            if (m_bPaged) {
                SetupPages(total + 1, GetAbsFocusRow(), 1);
                m_arRowStocks.resize(static_cast<size_t>(total) + 1, nullptr);
            }
        } else if (m_bPaged && count < page->lastRow - page->firstRow + 1) {
            // Fewer records than the page has rows mean that the data ends here. For a page from
            // 21 to 40 with 12 records, the last row becomes 32 and the pages behind it are
            // dropped.
            m_arPages[m_nCurPage].lastRow = static_cast<int16_t>(page->firstRow + count - 1);
            m_arPages.resize(static_cast<size_t>(m_nCurPage) + 1);
            m_nPageCount = static_cast<int>(m_arPages.size());
        }
        OnSortedAnswer(notify, answer);
        break;
    }
    case kAnswer519:
    case kAnswer1542:
        // Without records there is nothing to fill; the call just sizes the columns and redraws.
        OnAnswerRecords(answer, nullptr, 0, notify);
        break;
    case kAnswerExtra:
        OnExtraAnswer(notify);
        break;
    case kAnswer2305:
        if (FitsIn(length, 144, 4))
            if (const int32_t count = ReadField<int32_t>(answer, 144); count > 0)
                OnAnswerRecords(answer, answer, count, notify);
        break;
    default:
        break;
    }
}

// Gives the size of one record when the area behind the header divides evenly: 1220 bytes with
// divisor 10 give 120. The result 0 means that the sizes have to be found record by record.
int CKxGridTable::RecordStride(const CommNotify* notify, int count, int divisor) const
{
    if (!notify || count < 2 || divisor < 1)
        return 0;
    const int area = notify->totalLength - kHeaderSize;
    return area > 0 && area % divisor == 0 ? area / divisor : 0;
}

// Walks the records and calls visit for each that is complete. records must point into the
// notify's data, since offsets and limits are taken from its start. The walk ends at the first
// record that does not fit.
template <class Visit>
void CKxGridTable::ForEachRecord(const CommNotify* notify, const uint8_t* records, int count, int divisor, Visit visit)
{
    if (!notify || !records)
        return;
    const auto* start = static_cast<const uint8_t*>(notify->data);
    const int length = notify->totalLength;
    const int stride = RecordStride(notify, count, divisor);
    size_t at = static_cast<size_t>(records - start);
    for (int i = 0; i < count; ++i) {
        // The fixed part has to be inside the packet before its code is read, because that code
        // decides how long the body is.
        if (!FitsIn(length, at, sizeof(RealtimeRecord)))
            return;
        const StockCode code = ReadField<StockCode>(start, at);
        const int body = GetRealTimeDataLength(&code, 0);
        // An even stride may include padding behind the body; without one the record is taken as
        // exactly its fixed part and body.
        const size_t size = stride ? static_cast<size_t>(stride) : sizeof(RealtimeRecord) + body;
        // A record must hold its class's whole body before a filler reads it.
        if (size < sizeof(RealtimeRecord) + body || !FitsIn(length, at, size))
            return;
        visit(start + at, code, body);
        at += size;
    }
}

// stock must not be null. body and common point into the packet and are not copied, so the
// arguments may be used only while the answer's data exists.
FillerArgs CKxGridTable::ArgsFor(int row, const StockCodeInfo* stock, const uint8_t* record,
                                 const GridHighlight* highlight, int flags) const
{
    FillerArgs args{};
    args.row = row;
    args.stock = stock;
    args.unit = GetStockPriceUnit(&stock->code);
    args.decimals = GetStockDecimals(stock);
    args.prevClose = stock->prevClose;
    args.body = record + sizeof(RealtimeRecord);
    args.common = reinterpret_cast<const RealtimeCommon*>(record + sizeof(StockCode));
    args.highlight = highlight;
    args.flags = flags;
    return args;
}

void CKxGridTable::OnAnswerRecords(const uint8_t*, const uint8_t* records, int count, const CommNotify* notify)
{
    const VisibleRows rows = GetVisibleRowsByCode();
    // The divisor is one less than the count, as the request counts one entry more than its codes.
    // With a count of 11 the area is split into 10 records.
    ForEachRecord(notify, records, count, count - 1, [&](const uint8_t* record, const StockCode& code, int body) {
        int row = -1;
        // Securities that have been scrolled away or replaced since the request are not in the
        // map, so a late answer cannot fill another security's row.
        if (body == 0 || !FindRowIn(rows, code, row))
            return;
        if (const StockCodeInfo* stock = GetStockCell(row))
            UpdateRowByMarket(ArgsFor(row, stock, record, nullptr, kWriteAnswer));
    });
    AutoSizeTableColumns();
    RedrawGrid();
}

// Here the order of the records is the ranking, so rows are filled from the top down and not
// looked up by code. The count is read without a check because HandleCommData has already tested
// the length.
void CKxGridTable::OnSortedAnswer(const CommNotify* notify, const uint8_t* answer)
{
    const GridPageRecord* page = GetCurrentPageRange();
    if (!page || !GetHostView() || !notify)
        return;
    const int count = ReadField<int16_t>(answer, 16);
    const int firstPosition = page->firstRow - m_nFixedRows + 1;
    int row = m_nFixedRows;
    int index = 0;
    ForEachRecord(notify, answer + kHeaderSize, count, count, [&](const uint8_t* record, const StockCode& code, int body) {
        if (row >= m_nRows)
            return;
        // Row and position advance even if the security is unknown, so later records keep their
        // proper rank.
        const int thisRow = row++;
        const int position = firstPosition + index++;
        StockCodeInfo* stock = GetStock(&code, false);
        // The texts and row pointers come first, since filling blanks the quote columns; the
        // record's values are written after that.
        for (int col = 0; col < m_nCols; ++col) {
            FillCell(thisRow, col, stock, 0, position, 0, FALSE);
            if (thisRow == m_idFocus.row)
                SetCellState(thisRow, col, kCellSelected | kCellHighlighted);
        }
        if (stock && body > 0)
            UpdateRowByMarket(ArgsFor(thisRow, stock, record, nullptr, kWriteAnswer));
    });
    AutoSizeTableColumns();
    RedrawGrid();
    // A ranking shown live asks for pushes of its rows. No packet is needed for this, just the
    // receivers.
    if (IsResortNeeded()) {
        PacketArray none;
        LengthArray noLengths;
        SendTableRequests(nullptr, 0, none, noLengths, kSendSubscription, true);
    }
}

// Updates the rows in view from a push. Null records or an empty table end the call before the
// sort and the redraw.
void CKxGridTable::OnPushData(const uint8_t*, const uint8_t* records, int count, const CommNotify* notify)
{
    if (!records || count <= 0 || m_nRows <= m_nFixedRows)
        return;
    const VisibleRows rows = GetVisibleRowsByCode();
    ForEachRecord(notify, records, count, count, [&](const uint8_t* record, const StockCode& code, int body) {
        int row = -1;
        if (body == 0 || !FindRowIn(rows, code, row))
            return;
        if (const StockCodeInfo* stock = GetStockCell(row))
            UpdateRowByMarket(ArgsFor(row, stock, record, nullptr, kWritePush));
    });
    if (IsResortNeeded()) {
        // The security is remembered, not the row, because the sort moves rows. Numbering and
        // selection follow the sort, as both depend on the new places.
        const StockCodeInfo* chosen = GetFocusStock();
        SortColumn(m_nSortColumn, m_bSortAscending, TRUE);
        RenumberRows();
        SelectRowOf(chosen);
    }
    // Limits the redraws. The first push starts the timer and draws nothing yet; a second one
    // before the timer fires stops it and draws at once, covering both.
    if (!m_nRedrawTimer) {
        m_nRedrawTimer = 1;
        if (m_hWnd)
            SetTimer(kTableRedrawTimer, kTableRedrawDelay);
        return;
    }
    if (m_hWnd)
        KillTimer(kTableRedrawTimer);
    m_nRedrawTimer = 0;
    RedrawGrid();
}

// Brings the selection back to a security after the rows have moved. If it is no longer shown, the
// focus row stays and is selected again.
void CKxGridTable::SelectRowOf(const StockCodeInfo* chosen)
{
    if (!chosen || !IsValidCell(m_idFocus))
        return;
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        if (GetStockCell(row) == chosen) {
            // Both positions move together, since GetFocusStock falls back on the pressed cell and
            // would otherwise name another security.
            m_idFocus.row = row;
            m_idDownCell.row = row;
            break;
        }
    SetSelectedRange(-1, -1, -1, -1);
    SelectFocusRow();
}

void CKxGridTable::OnRedrawTimer()
{
    const auto& hooks = GetGridHostHooks();
    CWnd* active = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    // While another frame is active the timer keeps running, so the pending redraw happens on the
    // first tick after this table's frame is active again.
    if (active != GetParentChildFrame())
        return;
    KillTimer(kTableRedrawTimer);
    m_nRedrawTimer = 0;
    RedrawGrid();
}

// Reads the kind at offset 16, the count at 20 and the entries from 24. notify must not be null;
// HandleCommData has seen to that.
void CKxGridTable::OnExtraAnswer(const CommNotify* notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const int length = notify->totalLength;
    if (!FitsIn(length, 16, 8))
        return;
    const uint16_t kind = ReadField<uint16_t>(answer, 16);
    const int32_t count = ReadField<int32_t>(answer, 20);
    // The kind decides the entry size. An unknown kind gives 0 and is refused, as its entries
    // could not be stepped through.
    const size_t entrySize = kind == 100 ? sizeof(ExtraEntry100) : kind == 101 ? sizeof(ExtraEntry101) : 0;
    if (count <= 0 || entrySize == 0)
        return;
    const VisibleRows rows = GetVisibleRowsByCode();
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = 24 + entrySize * static_cast<size_t>(i);
        // A count larger than the data ends here with the entries that are complete, which are
        // still shown.
        if (!FitsIn(length, at, entrySize))
            break;
        const StockCode code = ReadField<StockCode>(answer, at);
        int row = -1;
        if (!FindRowIn(rows, code, row))
            continue;
        if (row >= m_nRows)
            break;
        const StockCodeInfo* stock = GetStockCell(row);
        if (!stock)
            continue;
        // Starts zeroed because these entries have no real-time body; the filler gets the entry
        // itself as a separate argument.
        FillerArgs args{};
        args.row = row;
        args.stock = stock;
        args.flags = kWriteByIndex;
        FillExtraFields(args, kind, answer + at);
    }
    RedrawGrid();
}

// ---------------------------------------------------------------- timers and lifetime

void CKxGridTable::OnTimer(UINT_PTR id)
{
    // Timers not started by this table must reach the base class, which may run its own.
    if (id == kTableRedrawTimer)
        OnRedrawTimer();
    else if (id == kRowCountTimer)
        OnRowCountTimer();
    else if (id == kAutoScrollTimer)
        OnAutoScrollTick();
    else
        CKxGridCtrl::OnTimer(id);
}

// The window still exists while it handles this message, so its timers can be stopped. The flags
// go back to zero because OnPushData takes a set flag for a running timer.
void CKxGridTable::OnDestroy()
{
    CKxGridCtrl::OnDestroy();
    KillTimer(kTableRedrawTimer);
    KillTimer(kRowCountTimer);
    KillTimer(kAutoScrollTimer);
    m_nRedrawTimer = 0;
    m_nRowCountTimer = 0;
}
