/*
 * Keeps one row per order-book snapshot for the panel's security and draws the rows as cells of
 * four lines. A request clears the rows and asks for enough snapshots to fill the window; the
 * answer comes back through HandleCommData, which picks the parser by answer type, and later
 * pushes append rows behind it. Parsers and pushes share the same path: take a row context from
 * the header stock, write the trade cell in column 0, then write the market's level cells into the
 * row this returned. The open interest of the last futures row written is carried in a member, so
 * that the next push can show its change.
 */
#include "GridBuySellOrder.h"

#include "DetailPackets.h"
#include "PanelServices.h"

#include <HkStatic.h>
#include <MarketHelpers.h>
#include <RunLog.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Dc.h>
#include <kxplat/Messages.h>

#include <algorithm>
#include <cstring>

using namespace orderbook;
using detail_packets::ReadAt;

namespace {

constexpr const char* kOrderBookSource = "GridBuySellOrder";
// The floor for small windows: a panel too low for one full row would otherwise ask for a single
// snapshot.
constexpr int kMinimumSnapshots = 5;

// Fields of a pushed real-time entry, by offset from its code.
namespace push {
// Which group of offsets applies depends on the market class, and the groups overlap: offset 60 is
// the best ask for Hong Kong, the bid volume for futures, and the volume of the first bid level
// for securities.
constexpr size_t kMinute = 8;
constexpr size_t kTradeVolume = 12;
constexpr size_t kPrice = 44;
constexpr size_t kInterest = 52;
// For securities this starts five pairs of price and volume, 8 bytes each, so the bids fill 56 to
// 95 and the asks follow at 96.
constexpr size_t kBid = 56;
constexpr size_t kAsk = 96;
constexpr size_t kHKBestAsk = 60;
constexpr size_t kHKBidVolume = 68;
constexpr size_t kHKAskVolume = 88;
constexpr size_t kHKStatic = 136;
constexpr size_t kFuturesBidVolume = 60;
constexpr size_t kFuturesAsk = 64;
constexpr size_t kFuturesAskVolume = 68;
constexpr size_t kFuturesCounts = 100;
}  // namespace push

// Compares more than the code: a changed previous close also makes a different record, because the
// prices already written were formatted against the old one. The names are compared over their
// whole arrays, bytes after the terminator included.
bool SameStockRecord(const StockCodeInfo& a, const StockCodeInfo& b)
{
    return a.code == b.code && std::memcmp(a.name, b.name, sizeof a.name) == 0 &&
           std::memcmp(a.pinyin, b.pinyin, sizeof a.pinyin) == 0 && a.prevClose == b.prevClose && a.extra == b.extra;
}

// The same number serves as the type of the request and of its answer. 0 means the market has no
// order book here, and BuildDataRequest then sends nothing.
uint16_t AnswerTypeOf(uint16_t marketType)
{
    switch (MarketType::ClassOf(marketType)) {
    case MarketType::Securities: return kStockAnswer;
    case MarketType::Futures:
    case MarketType::Foreign: return kFuturesAnswer;
    case MarketType::HongKong: return kHongKongAnswer;
    default: return 0;
    }
}

// Overwrites the first character instead of inserting one, so the text keeps its length and must
// not be empty.
std::string MarkedVolume(std::string text)
{
    text[0] = '?';
    return text;
}

std::string EmptyVolume() { return MarkedVolume(GetEmptyValueText()); }

// The Hong Kong price step at a price, in price units.
int32_t HongKongStep(int32_t price, int unit, uint16_t marketType)
{
    // The spread is looked up and returned in currency, while the rows count in price units. With
    // a unit of 1000, a price of 10000 is looked up as 10.0, and a spread of 0.05 becomes a step
    // of 50.
    const float spread = GetHKPriceSpread(static_cast<float>(price) / static_cast<float>(unit), marketType);
    return static_cast<int32_t>(spread * static_cast<float>(unit));
}

uint32_t PushU32(const uint8_t* entry, size_t offset) { return static_cast<uint32_t>(detail_packets::ReadPushField(entry, offset)); }

}  // namespace

IMPLEMENT_DYNCREATE(CGridBuySellOrder, CGridRightBase)

CGridBuySellOrder::CGridBuySellOrder() { SetName("[个股-右小图盘]"); }

CGridBuySellOrder::~CGridBuySellOrder() = default;

BOOL CGridBuySellOrder::CreateGridWindow(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!Create(rect, parent, id, style))
        return FALSE;
    // BuildDataRequest divides the window height by this value to find how many rows fit.
    m_nDefRowHeight = kRowHeight;
    SetFixedRowCount(0);
    return TRUE;
}

void CGridBuySellOrder::SetupColumns(const std::string& setName)
{
    DeleteColumns(0, -1);
    // The six columns are addressed by index when cells are written: 0 holds the trade and 1 to 5
    // the levels. The order of these ids has to stay in step with WriteCell's callers.
    for (int field = 11082; field <= 11087; ++field)
        AddColumnById(field);
    CKxGridTable::SetupColumns(setName);
}

// Returns a packet owned by the caller, or null when there is nothing to send. The length is
// cleared first, so each early return reports 0.
PacketBuffer CGridBuySellOrder::BuildDataRequest(StockCodeInfo* const* stock, int serial, int* length)
{
    if (length)
        *length = 0;
    if (!stock || !*stock)
        return nullptr;
    const StockCodeInfo& record = **stock;
    const uint16_t type = AnswerTypeOf(record.code.marketType);
    if (type == 0)
        return nullptr;
    // Needs rows as well as an equal record: a security whose answer has not yet brought any row
    // is requested again.
    if (m_nRows > m_nFixedRows && SameStockRecord(record, m_stock)) {
        // The rows stand; pushes keep them current.
        ShowLastRow(m_nRows - 1);
        RedrawGrid();
        return nullptr;
    }
    // The record is remembered before the answer arrives, since the next call compares against it.
    // The old rows go at once, so rows of two securities never stand together.
    m_stock.CopyFrom(&record);
    DeleteDataRows();
    // The interest of the previous contract must not be the base for the first change of the new
    // one.
    m_lastOpenInterest = 0;
    RECT client{};
    GetGridClientRect(&client);
    // Counts the full rows plus one for a partly visible row. At a row height of 86, a client
    // height of 600 gives 6 + 1 = 7 snapshots, and a height of 200 gives 3, which is raised to 5
    // below. The inner maximum keeps the divisor from being 0.
    const int rows = (client.bottom - client.top) / std::max(1, static_cast<int>(m_nDefRowHeight)) + 1;
    BuySellOrderRequest request{};
    request.header.type = type;
    request.header.index = static_cast<uint8_t>(serial);
    request.header.requester = GetRequesterKey();
    request.header.code = record.code;
    request.option = kLatestOption;
    request.code = record.code;
    request.snapshots = static_cast<uint16_t>(std::max(rows, kMinimumSnapshots));
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = sizeof request;
    return packet;
}

void CGridBuySellOrder::HandleCommData(const CommNotify* notify)
{
    using namespace detail_packets;
    // Pushes are handled before the ownership test, because they are matched by security code and
    // not by requester. Everything after that branch must belong to this grid and be long enough
    // to hold the count.
    const Answer answer = AcceptedAnswer(notify);
    if (!answer.data)
        return;
    const uint16_t type = answer.Type();
    if (type == kRealtimePush) {
        const StockCodeInfo* stock = GetParent() ? HeaderStock() : GetFocusStock();
        if (stock)
            if (const uint8_t* entry = FindRealtimeEntry(answer, stock->code, kOrderBookSource))
                OnPushData(answer.data, entry, 1, notify);
        return;
    }
    if (!IsOwnerOf(answer.data, answer.length) || !answer.Fits(kAnswerCountAt, 4))
        return;
    const uint8_t* entries = answer.data + kAnswerEntriesAt;
    if (type == kStockAnswer) {
        // The count is 32 bits wide for securities but 16 bits for Hong Kong and futures, at the
        // same offset. The four bytes checked above cover both widths.
        const int32_t count = ReadAt<int32_t>(answer.data, kAnswerCountAt);
        if (count > 0 && CountFits(answer, count, kAnswerEntriesAt, sizeof(BuySellOrderEntry), kOrderBookSource, __LINE__))
            ParseBuySellOrderData(reinterpret_cast<const BuySellOrderEntry*>(entries), count);
        return;
    }
    const int16_t count = ReadAt<int16_t>(answer.data, kAnswerCountAt);
    if (count <= 0)
        return;
    // CountFits has to come before the cast: the parsers index the entries by count alone and do
    // not know the length of the packet.
    if (type == kHongKongAnswer &&
        CountFits(answer, count, kAnswerEntriesAt, sizeof(HKBuySellOrderEntry), kOrderBookSource, __LINE__))
        ParseHKBuySellOrderData(reinterpret_cast<const HKBuySellOrderEntry*>(entries), count);
    else if (type == kFuturesAnswer &&
             CountFits(answer, count, kAnswerEntriesAt, sizeof(FuturesBuySellOrderEntry), kOrderBookSource, __LINE__))
        ParseFuturesBuySellOrderData(reinterpret_cast<const FuturesBuySellOrderEntry*>(entries), count);
}

// Fills what the rows of one call share, and returns false when there is no parent, header stock
// or page frame. The stock pointer is borrowed, so a context must not outlive the call that took
// it. A push matched through the focus stock of a grid without a parent therefore ends here, with
// no row written.
bool CGridBuySellOrder::TakeRowContext(RowContext& context, int hand)
{
    const StockCodeInfo* stock = GetParent() ? HeaderStock() : nullptr;
    if (!stock || !ActivePageFrame())
        return false;
    context.stock = stock;
    context.prevClose = stock->prevClose;
    context.unit = GetStockPriceUnit(&stock->code);
    context.decimals = GetCodeDecimals(&stock->code);
    context.hand = std::max(1, hand);
    return true;
}

// Only column 0 can append a row, so the trade cell has to be written first and its returned row
// used for the other columns. If that append fails, the -1 passed on makes the level writes do
// nothing.
int CGridBuySellOrder::WriteCell(int row, int col, const std::string& text)
{
    constexpr int kByIndex = kWriteByField | kWriteByIndex;
    if (row >= m_nFixedRows && row < m_nRows && SetCellString(row, col, text, kByIndex) >= 0)
        return row;
    if (col != 0)
        return -1;
    return InsertRowStock(text, -1);
}

// The four lines are time, price, volume and side. OnPushData compares this whole text to
// recognise a repeated trade, so whatever is added here also decides when a push adds a row.
std::string CGridBuySellOrder::TradeCell(const RowContext& context, int minute, int32_t price, uint32_t volume,
                                         int32_t bestBid)
{
    return JoinLines({MinuteText(context.stock->code.marketType, minute),
                      PriceLine(price, context.prevClose, context.unit, context.decimals),
                      VolumeLine(volume, context.hand), SideLine(price, bestBid)});
}

// Level k goes to column k + 1, with the ask price and volume above the bid price and volume. Both
// arrays must hold five levels.
void CGridBuySellOrder::WriteLevels(int row, const RowContext& c, const OrderLevel* ask, const OrderLevel* bid)
{
    for (int k = 0; k < 5; ++k)
        WriteCell(row, k + 1,
                  JoinLines({PriceLine(ask[k].price, c.prevClose, c.unit, c.decimals), VolumeLine(ask[k].volume, c.hand),
                             PriceLine(bid[k].price, c.prevClose, c.unit, c.decimals), VolumeLine(bid[k].volume, c.hand)}));
}

// Hong Kong records carry five volumes a side but only the best prices, so the other prices are
// counted out from the best: asks upwards, bids downwards. With a best ask of 10050 and a step of
// 50, the columns show 10050, 10100, 10150, 10200 and 10250. One step, taken at the best price,
// serves all five levels of its side. Volumes use a hand of 1.
void CGridBuySellOrder::WriteHongKongLevels(int row, const RowContext& c, int32_t bestAsk, int32_t bestBid,
                                            const uint32_t* askVolume, const uint32_t* bidVolume)
{
    const uint16_t type = c.stock->code.marketType;
    const int32_t askStep = HongKongStep(bestAsk, c.unit, type);
    const int32_t bidStep = HongKongStep(bestBid, c.unit, type);
    for (int k = 0; k < 5; ++k)
        WriteCell(row, k + 1,
                  JoinLines({PriceLine(bestAsk + k * askStep, c.prevClose, c.unit, c.decimals),
                             VolumeLine(askVolume[k], 1),
                             PriceLine(bestBid - k * bidStep, c.prevClose, c.unit, c.decimals),
                             VolumeLine(bidVolume[k], 1)}));
}

// Futures have one level, so column 1 holds the book and columns 2 and 3 take the open interest,
// its change and the four counts. The change arrives as finished text because answers and pushes
// derive it differently. The last two columns get empty values in the same layout of four lines.
void CGridBuySellOrder::WriteFuturesLevels(int row, const RowContext& c, int32_t askPrice, uint32_t askVolume,
                                           int32_t bidPrice, uint32_t bidVolume, int32_t interest,
                                           const std::string& change, const int32_t* counts)
{
    const std::string empty = GetEmptyValueText();
    WriteCell(row, 1,
              JoinLines({PriceLine(askPrice, c.prevClose, c.unit, c.decimals), VolumeLine(askVolume, 1),
                         PriceLine(bidPrice, c.prevClose, c.unit, c.decimals), VolumeLine(bidVolume, 1)}));
    WriteCell(row, 2, JoinLines({CountLine(interest), change, empty, EmptyVolume()}));
    WriteCell(row, 3,
              JoinLines({CountLine(counts[0]), MarkedVolume(CountLine(counts[1])), CountLine(counts[2]),
                         MarkedVolume(CountLine(counts[3]))}));
    const std::string filler = JoinLines({empty, EmptyVolume(), empty, EmptyVolume()});
    WriteCell(row, 4, filler);
    WriteCell(row, 5, filler);
}

void CGridBuySellOrder::ShowLastRow(int row)
{
    // The scroll range follows the rows written.
    ResetScrollBars();
    // A row of -1 means nothing was written, and the view stays where it is.
    if (row >= 0)
        EnsureCellVisible(row, 0);
}

void CGridBuySellOrder::ParseBuySellOrderData(const BuySellOrderEntry* entries, int count)
{
    if (!entries) {
        ReportError("Quillon", kOrderBookSource, __LINE__, "右小图\"盘\"收到不合法的BuySellOrderData数据包");
        return;
    }
    RowContext context{};
    if (count < 1 || !TakeRowContext(context, 1))
        return;
    // The first entry's handShares sets the hand for the whole answer, so the count must be
    // checked before this line. The old rows are deleted only after these checks, and a rejected
    // answer leaves them standing.
    context.hand = std::max(1, GetStockHandUnit(&context.stock->code, entries[0].handShares));
    DeleteDataRows();
    int row = -1;
    for (int i = 0; i < count; ++i) {
        const BuySellOrderEntry& entry = entries[i];
        const BuySellOrderEntry* previous = i > 0 ? &entries[i - 1] : nullptr;
        const bool rose = previous && entry.totalVolume > previous->totalVolume;
        // Entries carry running totals while a row shows the volume added since the one before:
        // totals of 1200 and then 1500 give 300 in the second row. The first row has no
        // predecessor and shows its total.
        const uint32_t volume = rose ? entry.totalVolume - previous->totalVolume : entry.totalVolume;
        // With the data rows deleted, this index lies just past the last row, so the write
        // appends.
        row = WriteCell(m_nFixedRows + i, 0, TradeCell(context, entry.minute, entry.price, volume, entry.bid[0].price));
        WriteLevels(row, context, entry.ask, entry.bid);
    }
    ShowLastRow(row);
}

void CGridBuySellOrder::ParseHKBuySellOrderData(const HKBuySellOrderEntry* entries, int count)
{
    if (!entries) {
        ReportError("Quillon", kOrderBookSource, __LINE__, "右小图\"盘\"收到不合法的HKBuySellOrderData数据包");
        return;
    }
    RowContext context{};
    if (count < 1 || !TakeRowContext(context, 1))
        return;
    DeleteDataRows();
    int row = -1;
    for (int i = 0; i < count; ++i) {
        const HKBuySellOrderEntry& entry = entries[i];
        const HKBuySellOrderEntry* previous = i > 0 ? &entries[i - 1] : nullptr;
        const bool rose = previous && entry.totalVolume > previous->totalVolume;
        const uint32_t volume = rose ? entry.totalVolume - previous->totalVolume : entry.totalVolume;
        uint32_t askVolume[5], bidVolume[5];  // the packed record's arrays are not aligned
        std::memcpy(askVolume, entry.askVolume, sizeof askVolume);
        std::memcpy(bidVolume, entry.bidVolume, sizeof bidVolume);
        row = WriteCell(m_nFixedRows + i, 0, TradeCell(context, entry.minute, entry.price, volume, entry.bestBid));
        WriteHongKongLevels(row, context, entry.bestAsk, entry.bestBid, askVolume, bidVolume);
    }
    ShowLastRow(row);
}

void CGridBuySellOrder::ParseFuturesBuySellOrderData(const FuturesBuySellOrderEntry* entries, int count)
{
    if (!entries) {
        ReportError("Quillon", kOrderBookSource, __LINE__, "右小图\"盘\"收到不合法的FuturesBuySellOrderData数据包");
        return;
    }
    RowContext context{};
    if (count < 1 || !TakeRowContext(context, 1))
        return;
    DeleteDataRows();
    int row = -1;
    for (int i = 0; i < count; ++i) {
        const FuturesBuySellOrderEntry& entry = entries[i];
        const FuturesBuySellOrderEntry* previous = i > 0 ? &entries[i - 1] : nullptr;
        const bool rose = previous && entry.totalVolume > previous->totalVolume;
        const uint32_t volume = rose ? entry.totalVolume - previous->totalVolume : entry.totalVolume;
        const bool interestRose = previous && entry.openInterest > previous->openInterest;
        // A rise is measured from the previous entry, other cases from the entry's own
        // referenceInterest. With a reference of 1000, a first entry of 1010 shows 10, and 1015
        // after it shows 5.
        const int32_t change =
            entry.openInterest - (interestRose ? previous->openInterest : entry.referenceInterest);
        // After the loop this holds the interest of the newest row, from which the next push
        // counts.
        m_lastOpenInterest = entry.openInterest;
        int32_t counts[4];  // the packed record's array is not aligned
        std::memcpy(counts, entry.counts, sizeof counts);
        row = WriteCell(m_nFixedRows + i, 0, TradeCell(context, entry.minute, entry.price, volume, entry.bidPrice));
        WriteFuturesLevels(row, context, entry.askPrice, entry.askVolume, entry.bidPrice, entry.bidVolume,
                           entry.openInterest, MarkedVolume(CountLine(change)), counts);
    }
    ShowLastRow(row);
}

void CGridBuySellOrder::OnPushData(const uint8_t*, const uint8_t* entry, int count, const CommNotify*)
{
    // A push without trade volume adds no row, whatever its levels say.
    if (!entry || count < 1 || ReadAt<uint32_t>(entry, push::kTradeVolume) == 0)
        return;
    RowContext context{};
    if (!TakeRowContext(context, 1))
        return;
    const StockCode& code = context.stock->code;
    const uint16_t marketClass = MarketType::ClassOf(code.marketType);
    const bool stock = marketClass == MarketType::Securities;
    const bool hongKong = marketClass == MarketType::HongKong;
    // A push has no handShares field to pass, so 0 is given and the result is held at 1 or more.
    if (stock)
        context.hand = std::max(1, GetStockHandUnit(&code, 0));
    // Stored before the test for a repeated trade, so the value is taken over even when no row is
    // added.
    if (hongKong)
        SetHKStaticValue(&code, detail_packets::ReadPushField(entry, push::kHKStatic));
    const int32_t price = detail_packets::ReadPushField(entry, push::kPrice);
    const int32_t bestBid = detail_packets::ReadPushField(entry, push::kBid);
    const std::string trade = TradeCell(context, ReadAt<int16_t>(entry, push::kMinute), price,
                                        ReadAt<uint32_t>(entry, push::kTradeVolume), bestBid);
    // The same minute, price, volume and side as the last row count as the same trade. Its level
    // cells are then left as they are, and m_lastOpenInterest does not move.
    if (m_nRows > m_nFixedRows && GetItemText(m_nRows - 1, 0) == trade)
        return;
    // m_nRows is one past the last row, which makes WriteCell append.
    const int row = WriteCell(m_nRows, 0, trade);
    if (row < 0)
        return;
    if (stock) {
        OrderLevel bid[5], ask[5];
        for (size_t k = 0; k < 5; ++k) {
            // Level k = 1 reads its bid price at 56 + 8 = 64 and its volume at 68; the ask side
            // does the same from 96.
            bid[k] = {detail_packets::ReadPushField(entry, push::kBid + 8 * k), PushU32(entry, push::kBid + 8 * k + 4)};
            ask[k] = {detail_packets::ReadPushField(entry, push::kAsk + 8 * k), PushU32(entry, push::kAsk + 8 * k + 4)};
        }
        WriteLevels(row, context, ask, bid);
    } else if (hongKong) {
        uint32_t bidVolume[5], askVolume[5];
        for (size_t k = 0; k < 5; ++k) {
            bidVolume[k] = PushU32(entry, push::kHKBidVolume + 4 * k);
            askVolume[k] = PushU32(entry, push::kHKAskVolume + 4 * k);
        }
        WriteHongKongLevels(row, context, detail_packets::ReadPushField(entry, push::kHKBestAsk), bestBid, askVolume,
                            bidVolume);
    } else {
        const int32_t interest = detail_packets::ReadPushField(entry, push::kInterest);
        // Only a rise is shown as a number: from 5000 to 5030 gives 30, while 4990 gives the empty
        // text. The base moves in both cases, so a push of 4995 after 4990 shows 5. The member
        // must be updated after this comparison.
        const std::string change =
            interest > m_lastOpenInterest ? MarkedVolume(CountLine(interest - m_lastOpenInterest)) : EmptyVolume();
        m_lastOpenInterest = interest;
        int32_t counts[4];
        for (size_t k = 0; k < 4; ++k)
            counts[k] = detail_packets::ReadPushField(entry, push::kFuturesCounts + 4 * k);
        WriteFuturesLevels(row, context, detail_packets::ReadPushField(entry, push::kFuturesAsk),
                           PushU32(entry, push::kFuturesAskVolume), bestBid, PushU32(entry, push::kFuturesBidVolume),
                           interest, change, counts);
    }
    ShowLastRow(row);
    RedrawGrid();
}

BOOL CGridBuySellOrder::DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                                 const int32_t* format, CFont* font)
{
    // Every cell, data cells included, goes through the data-cell painter.
    return DrawFixedCell(dc, row, col, rect, erase, mode, desc, format, font, 1.0f, 1.0f);
}

// The highlight is not used; the marked lines are the whole drawing of the cell's text.
BOOL CGridBuySellOrder::DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item,
                                     ReportColumn* desc, CFont* font, BOOL erase, int mode, const GridHighlight*)
{
    DrawMarkedLines(*this, dc, row, col, rect, item, desc, font, erase, mode);
    return TRUE;
}

void CGridBuySellOrder::OnLButtonDblClk(UINT, CPoint)
{
    // SendMessage returns only after the frame has handled the command. Without an active frame
    // the double click does nothing.
    if (CWnd* frame = ActivePageFrame())
        frame->SendMessage(WM_COMMAND, kCommandOrderDetail, 0);
}
