/*
 * Keeps a day's order-book snapshots in one list and renders each as a row of six cells with four
 * text lines apiece. Choosing a day or linking a security sets the selected date; RequestData then
 * clears the list, sends a request and remembers it so that an identical one is not repeated.
 * Replies arrive through HandleCommData, which either replaces the list or, for a real-time push,
 * converts the entry and appends it while the current day is shown. Sorting reorders the same
 * list, and rows are always filled from it by index, so the list must be final before the table
 * state is applied.
 */
#include "GridHisBuySellOrder.h"

#include "DlgHisBuySellSetDate.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "PanelServices.h"

#include <DateTools.h>
#include <commlet/Commlet.h>
#include <MarketHelpers.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Dc.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

constexpr const char* kDetailSource = "GridHisBuySellOrder";
constexpr int kOrderDetailStateFlags = 0x80000;
constexpr int kOrderDetailParts = 2;
// A row height, used when the measured text height leaves no room for a line.
constexpr int kRowsWithoutDc = 70;
constexpr int kWriteDetail = kWriteByField | kWritePaint;
constexpr int64_t kOneDay = 24 * 60 * 60;

// The real-time body begins 32 bytes after the entry's code; these are its
// fields, by offset from the entry's code.
namespace body {
constexpr size_t kMinute = 8;
constexpr size_t kTradeVolume = 12;
constexpr size_t kPrice = 44;
constexpr size_t kTotalVolume = 48;
// Each side takes 5 * 8 = 40 bytes, so asks start at 96 and end at 136, where the hand size
// follows.
constexpr size_t kLevels = 56;  // ten price/volume pairs, bids then asks
constexpr size_t kHandShares = 136;
// These offsets overlap the ones above because the body's layout depends on the market class;
// ConvertPushBody picks the set. Each volume run holds five 4-byte values.
constexpr size_t kHKBestBid = 56;
constexpr size_t kHKBestAsk = 60;
constexpr size_t kHKBidVolume = 68;
constexpr size_t kHKAskVolume = 88;
}  // namespace body

// Reads a 16-bit field only if it lies within the entry, whose size depends on the market: offset
// 136 needs at least 138 bytes. A shorter entry yields 0, which FillDetailRow treats as a hand of
// 100.
int16_t ReadPushShort(const uint8_t* entry, size_t offset)
{
    const auto code = detail_packets::ReadAt<StockCode>(entry, 0);
    const size_t size = sizeof(StockCode) + 24 + static_cast<size_t>(GetRealTimeDataLength(&code, 0));
    return offset + 2 <= size ? detail_packets::ReadAt<int16_t>(entry, offset) : 0;
}

// Packs the local calendar day as year * 10000 + month * 100 + day, the form m_selectedDate uses,
// so a later day is always a larger number. tm_year counts from 1900 and tm_mon from 0, hence the
// additions.
int32_t DayOf(int64_t time)
{
    const time_t value = static_cast<time_t>(time);
    tm local{};
    localtime_r(&value, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGridHisBuySellOrder, CGridTrendDetail)

CGridHisBuySellOrder::CGridHisBuySellOrder(CWnd*)
{
    SetName("[买卖盘明细]");
    m_nGridStyle |= kDetailStretchColumns;
    SetSideBySideParts(kOrderDetailParts);
}

CGridHisBuySellOrder::~CGridHisBuySellOrder() = default;

int CGridHisBuySellOrder::OnCreate(LPCREATESTRUCT create)
{
    if (CGridTableDetailBase::OnCreate(create) == -1)
        return -1;
    const int letter = MeasureRowHeight() - 4;
    // Leaves room for the four lines of a cell plus 4 pixels: a measured height of 16 gives a line
    // of 12 and a row of 52.
    m_nDefRowHeight = letter > 0 ? 4 * letter + 4 : kRowsWithoutDc;
    // Registered only once the window exists; OnDestroy is the matching release.
    RegisterCommDataReceiver(this);
    return 0;
}

void CGridHisBuySellOrder::OnDestroy()
{
    // Deregistering comes before the base teardown, so no data is delivered to a window that is
    // being taken apart.
    UnregisterCommDataReceiver(this);
    CGridTrendDetail::OnDestroy();
}

int32_t CGridHisBuySellOrder::TradingDate() const
{
    const MarketRecord* market = m_pFocusStock ? GetMarketInfoOfType(m_pFocusStock->code.marketType) : nullptr;
    return market ? market->date : 0;
}

// An unknown trading date counts as today, so pushes are still accepted before the market record
// is available.
bool CGridHisBuySellOrder::ShowsToday() const
{
    const int32_t today = TradingDate();
    return today == 0 || m_selectedDate == today;
}

void CGridHisBuySellOrder::SetLinkRecord(const PageItem& item)
{
    CGridTableDetailBase::SetLinkRecord(item);
    // A new link goes back to the current trading day; if that is unknown, the earlier selection
    // stays.
    if (const int32_t today = TradingDate())
        m_selectedDate = today;
}

void CGridHisBuySellOrder::ClearRecords() { m_orders.clear(); }

void CGridHisBuySellOrder::ApplyInitialState()
{
    TableStateInfo state;
    state.flags = kOrderDetailStateFlags;
    // The row count comes from m_orders, so call this again after each bulk change of the list.
    state.rows = static_cast<int>(m_orders.size());
    ApplyTableState(state);
}

void CGridHisBuySellOrder::SetupColumns(const std::string& setName)
{
    // The first field holds the trade, the next five hold book levels one to five; FillDetailRow
    // and GetOrderSortValue rely on the ids being consecutive.
    SetupFieldColumns({11082, 11083, 11084, 11085, 11086, 11087}, setName);
}

// Builds a request for the focus stock and the selected day. Without a stock, or for a market
// class not listed, it returns null with a length of 0, and RequestData then sends nothing.
PacketBuffer CGridHisBuySellOrder::BuildDataRequest(int*, int serial, int* length, int,
                                                    std::vector<StockCodeInfo*>* keep, PacketArray*, LengthArray*)
{
    if (length)
        *length = 0;
    if (!m_pFocusStock)
        return nullptr;
    const StockCode code = m_pFocusStock->code;
    uint16_t type = 0;
    switch (MarketType::ClassOf(code.marketType)) {
    case MarketType::Securities:
    case MarketType::HongKong: type = orderbook::kStockAnswer; break;
    case MarketType::Futures:
    case MarketType::Foreign: type = orderbook::kFuturesAnswer; break;
    default: return nullptr;
    }
    // Value initialisation zeroes the fields not set below, so no stray memory is sent.
    BuySellOrderRequest request{};
    request.header.type = type;
    request.header.index = static_cast<uint8_t>(serial);
    request.header.requester = GetRequesterKey();
    request.header.code = code;
    request.option = orderbook::kWholeDayOption;
    request.code = code;
    request.start = -1;
    const int32_t today = TradingDate();
    // The current trading day is asked for as 0, any other day by its number. RequestData must
    // read the remembered date by the same rule.
    request.date = today != 0 && today == m_selectedDate ? 0 : m_selectedDate;
    // Only a plain pointer is handed over; the stock stays owned by m_pFocusStock.
    if (keep)
        keep->push_back(m_pFocusStock.get());
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = sizeof request;
    return packet;
}

void CGridHisBuySellOrder::RequestData(int, int, int, int)
{
    if (!m_pFocusStock)
        return;
    // A remembered date of 0 matches only while the selected day is still the trading date, so the
    // same day is asked for again once the market has moved on.
    if (m_pRequest && m_pRequest->code == m_pFocusStock->code &&
        ((m_pRequest->date == 0 && TradingDate() == m_selectedDate) || m_pRequest->date == m_selectedDate))
        return;
    // The old rows go before the request is sent, so snapshots of the previous security or day are
    // not shown under the new title.
    ClearRecords();
    DeleteDataRows();
    ApplyInitialState();
    const int serial = AdvanceRequestSerial(1);
    int length = 0;
    PacketBuffer packet = BuildDataRequest(nullptr, serial, &length, 0, nullptr, nullptr, nullptr);
    if (!packet)
        return;
    // Stored only when a packet was built; this copy is what the test above compares with.
    m_pRequest = std::make_unique<BuySellOrderRequest>();
    std::memcpy(m_pRequest.get(), packet.get(), sizeof(BuySellOrderRequest));
    SendFramePacket(packet.get(), length, 2, 0);
    ShowTitle();
}

// Needs a focus stock, which RequestData has already checked. The year, month and day are split
// back out of the packed number by division and remainder.
void CGridHisBuySellOrder::ShowTitle()
{
    PanelFrameServices& services = GetPanelFrameServices();
    CWnd* host = GetHostView();
    if (!host || !services.setViewTitle)
        return;
    const std::string text = ShowsToday() ? std::string("今日买卖盘明细")
                                          : kx::Format("%d年%d月%d日买卖盘明细", m_selectedDate / 10000,
                                                       m_selectedDate / 100 % 100, m_selectedDate % 100);
    services.setViewTitle(host, text, m_pFocusStock->code);
}

void CGridHisBuySellOrder::HandleCommData(const CommNotify* notify)
{
    using namespace detail_packets;
    if (!notify || notify->event != kEventComplete || !notify->data || !m_pFocusStock)
        return;
    const Answer answer{static_cast<const uint8_t*>(notify->data), notify->totalLength};
    // The header must fit before the type, code or serial is read.
    if (!answer.Fits(0, sizeof(PacketHeader)))
        return;
    // Pushes are handled apart from replies: they hold entries for several securities, and only
    // the one for the focus stock is used.
    if (answer.Type() == kRealtimePush) {
        if (const uint8_t* entry = FindRealtimeEntry(answer, m_pFocusStock->code, kDetailSource))
            ApplyPushedData(entry, 1);
        return;
    }
    // Only the Shanghai/Shenzhen layout is read: the stride of other
    // order-book answers differs.
    const bool named = ReadAt<StockCode>(answer.data, 8) == m_pFocusStock->code;
    // A reply is taken if it answers the current request or names the focus stock, and only if the
    // count field lies within it.
    if (answer.Type() != orderbook::kStockAnswer || !(IsCurrentReply(answer.data, answer.length) || named) ||
        !answer.Fits(orderbook::kAnswerCountAt, 4))
        return;
    const int32_t count = ReadAt<int32_t>(answer.data, orderbook::kAnswerCountAt);
    // The count comes from the packet, so it is checked against the packet's length before
    // TakeAnswer copies that many entries. A count below 1 leaves the table as it is.
    if (count < 1 ||
        !CountFits(answer, count, orderbook::kAnswerEntriesAt, sizeof(BuySellOrderEntry), kDetailSource, __LINE__))
        return;
    TakeAnswer(answer.data, count);
}

// Replaces the list with the reply's entries; the caller must have checked that count entries fit.
void CGridHisBuySellOrder::TakeAnswer(const uint8_t* answer, int count)
{
    ClearRecords();
    // The reply's own date wins over the one asked for; 0 keeps the current selection.
    if (const auto date = detail_packets::ReadAt<int32_t>(answer, orderbook::kAnswerDateAt); date != 0)
        m_selectedDate = date;
    // Each entry is copied into its own record, so the list does not depend on the packet's
    // memory.
    for (int i = 0; i < count; ++i)
        m_orders.push_back(std::make_unique<BuySellOrderEntry>(detail_packets::ReadAt<BuySellOrderEntry>(
            answer, orderbook::kAnswerEntriesAt + sizeof(BuySellOrderEntry) * static_cast<size_t>(i))));
    ApplyInitialState();
}

// Fills price, total volume, hand size and the five levels from a push. It expects a focus stock
// and a zeroed record, since fields a market does not supply are left untouched.
void CGridHisBuySellOrder::ConvertPushBody(BuySellOrderEntry& record, const uint8_t* entry) const
{
    using detail_packets::ReadPushField;
    const uint16_t marketClass = FocusClass();
    record.totalVolume = static_cast<uint32_t>(ReadPushField(entry, body::kTotalVolume));
    record.price = ReadPushField(entry, body::kPrice);
    if (marketClass == MarketType::HongKong) {
        // The Hong Kong body carries the best prices; the levels step by
        // the market's price spread.
        record.handShares = 1;
        const int unit = GetStockPriceUnit(&m_pFocusStock->code);
        const int32_t bestBid = ReadPushField(entry, body::kHKBestBid);
        const int32_t bestAsk = ReadPushField(entry, body::kHKBestAsk);
        // The spread is looked up for a real price and scaled back to the integer form: with unit
        // 1000 and a spread of 0.05, the step is 50.
        const auto step = [&](int32_t price) {
            const float spread =
                GetHKPriceSpread(static_cast<float>(price) / static_cast<float>(unit), m_pFocusStock->code.marketType);
            return static_cast<int32_t>(spread * static_cast<float>(unit));
        };
        // Only the best prices are sent, so the others are derived: a best bid of 10000 with a
        // step of 50 gives 10000, 9950, 9900, 9850 and 9800, while asks go up. The volumes are
        // read from the entry.
        for (size_t k = 0; k < 5; ++k) {
            record.bid[k] = {bestBid - static_cast<int32_t>(k) * step(bestBid),
                             static_cast<uint32_t>(ReadPushField(entry, body::kHKBidVolume + 4 * k))};
            record.ask[k] = {bestAsk + static_cast<int32_t>(k) * step(bestAsk),
                             static_cast<uint32_t>(ReadPushField(entry, body::kHKAskVolume + 4 * k))};
        }
        return;
    }
    if (marketClass != MarketType::Securities)
        return;  // other bodies have no five-level book: the row stays without texts
    // The unsigned cast keeps hand sizes above 32767 from turning negative.
    record.handShares = static_cast<uint16_t>(ReadPushShort(entry, body::kHandShares));
    // For k = 2 the bid pair is at 72 and 76 and the ask pair, 40 bytes on, at 112 and 116.
    for (size_t k = 0; k < 5; ++k) {
        record.bid[k] = {ReadPushField(entry, body::kLevels + 8 * k),
                         static_cast<uint32_t>(ReadPushField(entry, body::kLevels + 8 * k + 4))};
        record.ask[k] = {ReadPushField(entry, body::kLevels + 40 + 8 * k),
                         static_cast<uint32_t>(ReadPushField(entry, body::kLevels + 40 + 8 * k + 4))};
    }
}

void CGridHisBuySellOrder::ApplyPushedData(const uint8_t* entry, int count)
{
    // An entry with no trade volume is reported and dropped like a missing one.
    if (!entry || !m_pFocusStock || count < 1 || detail_packets::ReadAt<uint32_t>(entry, body::kTradeVolume) == 0) {
        ReportError("Quillon", ".\\GridHisBuySellOrder", 597, "历史买卖盘收到错误的主推实时数据包");
        return;
    }
    // A push belongs to the current day and must not be added to an earlier day's list.
    if (!ShowsToday())
        return;
    auto record = std::make_unique<BuySellOrderEntry>();
    // Clears padding and unfilled fields too, because the memcmp below compares every byte.
    std::memset(record.get(), 0, sizeof(BuySellOrderEntry));
    record->minute = detail_packets::ReadAt<int16_t>(entry, body::kMinute);
    record->prevClose = m_pFocusStock->prevClose;
    ConvertPushBody(*record, entry);
    // A push that repeats the last record exactly adds no row.
    if (!m_orders.empty() && std::memcmp(m_orders.back().get(), record.get(), sizeof(BuySellOrderEntry)) == 0)
        return;
    m_orders.push_back(std::move(record));
    // After the push the list's size is the new record's number counted from one; with one fixed
    // row, FillDetailRow turns it back into the last index.
    AppendRecordRow(static_cast<int>(m_orders.size()));
}

// Writes one record's six cells. It returns 0 when there is nothing to fill, and 1 when the record
// is dealt with, including markets whose rows stay without texts.
int CGridHisBuySellOrder::FillDetailRow(int row, int recordNumber, CWnd* frame, int unit, int decimals, int)
{
    const int index = recordNumber - m_nFixedRows;
    if (!m_pFocusStock || index < 0 || index >= static_cast<int>(m_orders.size()) || (!frame && !ActivePageFrame()))
        return 0;
    const uint16_t marketClass = FocusClass();
    if (marketClass != MarketType::Securities && marketClass != MarketType::HongKong)
        return 1;
    const BuySellOrderEntry& record = *m_orders[static_cast<size_t>(index)];
    const BuySellOrderEntry* previous = index > 0 ? m_orders[static_cast<size_t>(index) - 1].get() : nullptr;
    const int hand = record.handShares ? record.handShares : 100;
    const auto price = [&](int32_t value) { return orderbook::PriceLine(value, record.prevClose, unit, decimals); };
    // Totals are cumulative, so with records in time order the difference is the volume since the
    // snapshot before: 12000 after 11500 gives 500. The first record has no predecessor and shows
    // its whole total.
    const uint32_t volume = previous ? record.totalVolume - previous->totalVolume : record.totalVolume;
    const std::string trade = orderbook::JoinLines({orderbook::MinuteText(m_pFocusStock->code.marketType, record.minute),
                                                    price(record.price), orderbook::VolumeLine(volume, hand),
                                                    orderbook::SideLine(record.price, record.bid[0].price)});
    // A negative result means the row does not exist yet; it is appended with the trade text, and
    // the level cells below then use the new row number.
    if (SetCellString(row, 11082, trade, kWriteDetail) < 0)
        row = InsertRowStock(trade, -1);
    // Level k goes to field 11083 + k, ask lines above bid lines, four lines like the trade cell.
    for (int k = 0; k < 5; ++k)
        SetCellString(row, 11083 + k,
                      orderbook::JoinLines({price(record.ask[k].price), orderbook::VolumeLine(record.ask[k].volume, hand),
                                            price(record.bid[k].price), orderbook::VolumeLine(record.bid[k].volume, hand)}),
                      kWriteDetail);
    return 1;
}

// The trade column sorts by minute and each level column by its ask price; other fields give equal
// keys.
double CGridHisBuySellOrder::GetOrderSortValue(const BuySellOrderEntry& record, int field) const
{
    if (field == 11082)
        return record.minute;
    if (field >= 11083 && field <= 11087)
        return record.ask[field - 11083].price;
    return 0;
}

void CGridHisBuySellOrder::SortRecords(int field)
{
    if (m_orders.empty())
        return;
    std::vector<BuySellOrderEntry*> order;
    // Ownership passes to the plain pointers while they are sorted and returns to m_orders in the
    // loop below, so nothing may leave the function in between.
    for (auto& record : m_orders)
        order.push_back(record.release());
    // The key function is given a position in order, not in m_orders, whose entries are null at
    // this point.
    SortByKey(order, [&](size_t i) { return GetOrderSortValue(*order[i], field); });
    for (size_t i = 0; i < order.size(); ++i)
        m_orders[i].reset(order[i]);
    // The rows on screen still show the old order until they are refilled.
    RefillCurrentPage();
}

BOOL CGridHisBuySellOrder::DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc,
                                    const int32_t* format, CFont* font)
{
    // Header rows, and a table without fixed rows, use the inherited drawing; only record rows
    // need the multi-line form.
    if (row < m_nFixedRows || m_nFixedRows == 0)
        return CGridTrendDetail::DrawCell(dc, row, col, rect, erase, mode, desc, format, font);
    GridCellItem item;
    item.row = row;
    item.col = col;
    if (!GetItem(item))
        return FALSE;
    return DrawCellText(dc, row, col, rect, item, desc ? desc : GetColumnInfo(col), font, erase, mode, nullptr);
}

BOOL CGridHisBuySellOrder::DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item,
                                        ReportColumn* desc, CFont* font, BOOL erase, int mode, const GridHighlight*)
{
    orderbook::DrawMarkedLines(*this, dc, row, col, rect, item, desc, font, erase, mode);
    return TRUE;
}

void CGridHisBuySellOrder::SelectDay(int32_t day)
{
    // With an unknown trading date of 0 every real day counts as later, so the selection stays
    // unchanged.
    if (day > TradingDate())
        return;
    m_selectedDate = day;
    RequestData(-1, -1, 0, 0);
}

// Returns 1 for its three commands even when the day does not change, and 0 for others, which
// OnColumnCommand then passes to the base class.
int CGridHisBuySellOrder::OnTableCommand(UINT command)
{
    if (command != kCommandChooseDay && command != kCommandPreviousDay && command != kCommandNextDay)
        return 0;
    // Without a valid shown day there is nothing to step from, so the command ends here as
    // handled.
    const time_t shown = NumberToTime(static_cast<uint32_t>(m_selectedDate));
    if (shown <= 0)
        return 1;
    int64_t chosen = shown;
    if (command == kCommandChooseDay) {
        CDlgHisBuySellSetDate dialog(this);
        dialog.m_time = shown;
        // Cancelling or confirming the day already shown sends no request.
        if (dialog.DoModal() != IDOK || DayOf(dialog.m_time) == m_selectedDate)
            return 1;
        chosen = dialog.m_time;
    } else {
        // Steps by calendar day, not by trading day, so a day without trading can be selected.
        // Going through a time value lets DayOf handle month and year ends.
        chosen += command == kCommandPreviousDay ? -kOneDay : kOneDay;
    }
    SelectDay(DayOf(chosen));
    return 1;
}

int CGridHisBuySellOrder::OnColumnCommand(UINT id)
{
    return OnTableCommand(id) ? 1 : CGridTrendDetail::OnColumnCommand(id);
}

void CGridHisBuySellOrder::OnRButtonUp(UINT, CPoint point)
{
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    PanelFrameServices& services = GetPanelFrameServices();
    CWnd* host = GetHostView();
    if (host && host->GetSafeHwnd() && services.showPageMenu) {
        // The page menu takes the cursor's screen position, while the table's own menu below gets
        // the click point as passed in.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        services.showPageMenu(host, cursor.x, cursor.y);
        return;
    }
    ShowContextMenu(point.x, point.y, cell);
}

void CGridHisBuySellOrder::OnLButtonDblClk(UINT, CPoint) { CancelSort(1); }
