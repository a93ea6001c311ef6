/*
 * Keeps the ticks of the focused security and shows them as table rows. BuildDataRequest asks for
 * the day's ticks. HandleCommData sends the answer to TakeAnswerRecords, which rebuilds the list,
 * and pushes to the append methods, which extend it. For markets that report a running total,
 * m_nLastTotalVolume links the two paths, since a pushed tick's volume is the growth since that
 * total. FillDetailRow later turns stored records into cells and relies on rows being filled in
 * order for its short time texts.
 */
#include "GridTrendDetail.h"

#include <KindNames.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Text.h>

using namespace detail_packets;

namespace {
constexpr int kTickStateFlags = 0x80000;
constexpr int kWriteTick = kWriteByField | kWritePaint | kWriteMeasure;

// Push entry offsets from the entry's code.
constexpr size_t kPushMinute = 8;
constexpr size_t kPushSeconds = 10;
constexpr size_t kPushPrice = 44;
constexpr size_t kPushTotal = 48;
constexpr size_t kPushInterest = 52;
constexpr size_t kPushBuy = 56;
// The sell price sits at a different offset in futures-class entries, so AppendPushedTick picks
// the offset by market class.
constexpr size_t kPushSellFutures = 64;
constexpr size_t kPushSellOther = 96;

bool IsFuturesClass(uint16_t marketClass) { return marketClass == MarketType::Futures || marketClass == MarketType::Foreign; }

// Trading minutes of the security's sub-market; 0 when unknown.
int TradingMinutesOf(uint16_t type)
{
    const SubMarketInfo* sub = GetSubMarketInfo(type);
    return sub ? sub->totalMinutes : 0;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridTrendDetail, CGridTableDetailBase)

CGridTrendDetail::CGridTrendDetail() { SetName("[F1分笔成交明细]"); }

CGridTrendDetail::~CGridTrendDetail() = default;

int CGridTrendDetail::OnCreate(LPCREATESTRUCT create) { return CGridTableDetailBase::OnCreate(create); }

void CGridTrendDetail::SetLinkRecord(const PageItem& item)
{
    CGridTableDetailBase::SetLinkRecord(item);
    // The hand unit is renewed with the security because it decides which answer ticks are kept
    // and how volumes are converted to hands.
    if (m_pFocusStock)
        m_nHandUnit = GetStockHandUnit(&m_pFocusStock->code, 0);
}

void CGridTrendDetail::ClearRecords() { m_arRecords.clear(); }

void CGridTrendDetail::ApplyInitialState()
{
    TableStateInfo state;
    state.flags = kTickStateFlags;
    state.rows = static_cast<int>(m_arRecords.size());
    ApplyTableState(state);
}

PacketBuffer BuildTickDetailRequest(CKxGridTable& table, const StockCodeInfo* focus, int serial, int* length,
                                    std::vector<StockCodeInfo*>* keep, PacketArray* packets, LengthArray* lengths)
{
    // The length is zeroed first, so a missing focus yields both a null packet and a length of 0.
    if (length)
        *length = 0;
    if (!focus)
        return nullptr;
    const StockCode code = focus->code;
    const uint32_t requester = table.GetRequesterKey();
    if (keep)
        keep->push_back(const_cast<StockCodeInfo*>(focus));
    // Hong Kong needs a second packet that asks for its tick push. It goes out through the side
    // arrays, and a caller that passes no arrays gets the tick request alone.
    if (MarketType::ClassOf(code.marketType) == MarketType::HongKong && packets && lengths) {
        packets->push_back(BuildSingleCodeRequest(kHongKongTickPush, serial, requester, code));
        lengths->push_back(static_cast<int16_t>(sizeof(RequestPacket)));
    }
    if (length)
        *length = sizeof(RequestPacket);
    return BuildSingleCodeRequest(kTickAnswer, serial, requester, code);
}

PacketBuffer CGridTrendDetail::BuildDataRequest(int*, int serial, int* length, int, std::vector<StockCodeInfo*>* keep,
                                                PacketArray* packets, LengthArray* lengths)
{
    return BuildTickDetailRequest(*this, m_pFocusStock.get(), serial, length, keep, packets, lengths);
}

void CGridTrendDetail::HandleCommData(const CommNotify* notify)
{
    const Answer answer = AcceptedAnswer(notify);
    if (!answer.data || !m_pFocusStock)
        return;
    const StockCode& code = m_pFocusStock->code;
    const bool hongKong = FocusClass() == MarketType::HongKong;
    switch (answer.Type()) {
    case kRealtimePush:
        // Hong Kong ticks come through their own push, so the general real-time push is ignored
        // there. Taking both would list a trade twice.
        if (!hongKong)
            if (const uint8_t* entry = FindRealtimeEntry(answer, code, "GridTrendDetail"))
                AppendPushedTick(entry);
        return;
    case kHongKongTickPush:
        if (const TickEntry entry = FindTickEntry(answer, code, "GridTrendDetail"); entry.count > 0) {
            m_nHandUnit = GetStockHandUnit(&code, 0);
            AppendPushedTicks(entry.records, entry.count);
        }
        return;
    case kTickAnswer:
        break;
    default:
        return;
    }
    // The answer must be for the focused code and belong to this table, and it must reach past
    // offset 16 before the count is read from there.
    if (!(ReadAt<StockCode>(answer.data, 8) == code) || !IsOwnerOf(answer.data, answer.length) || !answer.Fits(16, 4))
        return;
    const int32_t count = ReadAt<int32_t>(answer.data, 16);
    // An empty answer leaves the current records in place. It also keeps TakeAnswerRecords from
    // being called with a count of 0, where reading the last record would fall outside the array.
    if (count == 0 || !CountFits(answer, count, kAnswerDataOffset, sizeof(TickRecord), "GridTrendDetail", __LINE__))
        return;
    TakeAnswerRecords(reinterpret_cast<const TickRecord*>(answer.data + kAnswerDataOffset), count);
    ApplyInitialState();
}

// Replaces the stored ticks with the records of an answer that pass their market's filter. Hong
// Kong, foreign and forex volumes are copied as they come, while other markets send running totals
// that are turned into volumes per tick. The caller ensures that a security is focused.
void CGridTrendDetail::TakeAnswerRecords(const TickRecord* records, int count)
{
    ClearRecords();
    const uint16_t type = m_pFocusStock->code.marketType;
    const uint16_t marketClass = MarketType::ClassOf(type);
    const int closeMinute = TradingMinutesOf(type);
    for (int i = 0; i < count; ++i) {
        const TickRecord& record = records[i];
        // The comparison is with the preceding record of the answer, whether or not that one was
        // kept.
        const TickRecord* previous = i > 0 ? &records[i - 1] : nullptr;
        bool take = false;
        uint32_t volume = record.volume;
        if (marketClass == MarketType::HongKong) {
            // A Hong Kong record without volume is dropped, except for market types 0x2300 to
            // 0x230F, which are kept even at volume 0.
            take = record.volume != 0 || (type >= 0x2300 && type <= 0x230F);
        } else if (marketClass == MarketType::Foreign || marketClass == MarketType::Forex) {
            // A record whose minute runs backwards against its predecessor is dropped; the same
            // minute is fine.
            take = !previous || record.minuteIndex >= previous->minuteIndex;
        } else {
            // Totals of 1000 and then 1300 give the second tick a volume of 300, which is kept
            // with a hand unit of 100. A growth of 50 would be less than one hand and is dropped.
            // The first record has no predecessor and keeps its whole total as volume.
            const uint32_t before = previous ? previous->volume : 0;
            const bool afterClose = record.minuteIndex >= closeMinute;
            if (record.volume != 0 && record.volume > before)
                take = !previous || record.volume - before >= static_cast<uint32_t>(m_nHandUnit);
            else
                take = (!previous || record.price != previous->price) && afterClose;
            volume = record.volume > before ? record.volume - before : 0;
        }
        if (!take)
            continue;
        // The volume is changed in a copy, because the next record still needs the untouched total
        // in the answer.
        auto copy = std::make_unique<TickRecord>(record);
        copy->volume = volume;
        m_arRecords.push_back(std::move(copy));
    }
    const bool cumulative = marketClass != MarketType::HongKong && marketClass != MarketType::Foreign &&
                            marketClass != MarketType::Forex;
    // The last total of the answer becomes the base for pushed ticks, even when that record was
    // filtered out. Markets without running totals start again from 0.
    m_nLastTotalVolume = cumulative ? records[count - 1].volume : 0;
}

// Makes one tick out of a real-time entry. An unchanged or zero total means no new trade and adds
// nothing, except for forex, where the entry is taken regardless of its total.
void CGridTrendDetail::AppendPushedTick(const uint8_t* entry)
{
    if (!m_pFocusStock || !entry)
        return;
    const uint16_t marketClass = FocusClass();
    const auto total = static_cast<uint32_t>(ReadPushField(entry, kPushTotal));
    if (IsFuturesClass(marketClass)) {
        if (total == m_nLastTotalVolume || total == 0)
            return;
        // With no base yet, a futures-class total only sets it. A first total of 5000 adds no row,
        // and a following 5012 adds a tick of 12. Without this step the first row would show the
        // whole day's volume.
        if (m_nLastTotalVolume == 0) {
            m_nLastTotalVolume = total;
            return;
        }
    } else if (marketClass != MarketType::Forex && (total == m_nLastTotalVolume || total == 0)) {
        return;
    }
    auto record = std::make_unique<TickRecord>();
    record->minuteIndex = ReadAt<int16_t>(entry, kPushMinute);
    record->seconds = ReadAt<uint8_t>(entry, kPushSeconds);
    record->price = ReadPushField(entry, kPushPrice);
    record->volume = total - m_nLastTotalVolume;
    // For these two classes the buy and sell prices are not read from the entry.
    if (marketClass != MarketType::QuoteClass7 && marketClass != MarketType::Forex) {
        record->buyPrice = ReadPushField(entry, kPushBuy);
        record->sellPrice = ReadPushField(entry, IsFuturesClass(marketClass) ? kPushSellFutures : kPushSellOther);
    }
    if (IsFuturesClass(marketClass))
        record->interest = ReadPushField(entry, kPushInterest);
    m_nLastTotalVolume = total;
    m_arRecords.push_back(std::move(record));
    // The record is stored first, so the count passed here is the new record's number counted from
    // 1.
    AppendRecordRow(static_cast<int>(m_arRecords.size()));
}

void CGridTrendDetail::AppendPushedTicks(const TickRecord* records, int count)
{
    for (int i = 0; i < count; ++i) {
        // A record earlier than the last stored one ends the whole batch, not just its own turn.
        // Records of the same minute pass.
        if (!m_arRecords.empty() && records[i].minuteIndex < m_arRecords.back()->minuteIndex)
            return;
        m_arRecords.push_back(std::make_unique<TickRecord>(records[i]));
        AppendRecordRow(static_cast<int>(m_arRecords.size()));
    }
}

// Builds the time cell. The text depends on the row filled before it: a tick of the same minute
// shows just its seconds, so 7 seconds become three spaces and ".07". An unknown sub-market gives
// an empty text, which makes FillDetailRow give up the row.
std::string CGridTrendDetail::TimeText(const TickRecord& record) const
{
    const uint16_t type = m_pFocusStock->code.marketType;
    if (!GetSubMarketInfo(type))
        return {};
    const int clock = MapTradeMinute(type, record.minuteIndex, nullptr);
    // In Hong Kong records the interest field carries a letter, which is appended to the time
    // unless it is 0 or 'A'.
    const char letter = static_cast<char>(record.interest);
    if (FocusClass() == MarketType::HongKong && letter && letter != 'A')
        return kx::Format("%02d:%02d%c", clock / 60, clock % 60, letter);
    if (record.minuteIndex == m_nLastDrawnMinute && record.seconds)
        return kx::Format("%3s.%02d", "", record.seconds);
    // A clock value counts minutes from midnight, so 575 is shown as 09:35.
    return kx::Format("%02d:%02d", clock / 60, clock % 60);
}

int CGridTrendDetail::FillDetailRow(int row, int recordNumber, CWnd*, int unit, int decimals, int prevClose)
{
    // Record numbers include the fixed rows, so these are taken off to reach the index in
    // m_arRecords.
    const int index = recordNumber - m_nFixedRows;
    if (!m_pFocusStock || index < 0 || index >= static_cast<int>(m_arRecords.size()))
        return 0;
    TickRecord& record = *m_arRecords[static_cast<size_t>(index)];
    const TickRecord* previous = index > 0 ? m_arRecords[static_cast<size_t>(index) - 1].get() : nullptr;
    const std::string time = TimeText(record);
    if (time.empty())
        return 0;
    SetCellString(row, 11000, time, kWriteTick);
    // A missing price is taken over from the preceding tick, or from the previous close for the
    // first one. It is written back to the record, so a following tick can inherit it in turn and
    // sorting sees the same price as the cell.
    if (record.price == 0)
        record.price = previous ? previous->price : prevClose;
    const auto price = [&](int32_t value) {
        return FormatIntValueText(value, prevClose, unit, static_cast<int16_t>(decimals), 0);
    };
    SetCellString(row, 11001, price(record.price), kWriteTick);
    // A price that is still 0 shows no change instead of a fall by the whole previous close.
    const int32_t change = record.price ? record.price - prevClose : 0;
    SetCellString(row, 11002, FormatIntValueText(change, 0, unit, static_cast<int16_t>(decimals), 0), kWriteTick);
    SetCellString(row, 11003, price(record.buyPrice), kWriteTick);
    SetCellString(row, 11004, price(record.sellPrice), kWriteTick);
    // The divisor is held at 1 or more in case the hand unit is 0.
    std::string hands = FormatUIntValueText(record.volume, 0, std::max(1, m_nHandUnit), 0, 0);
    if (!hands.empty()) {
        char mark = ' ';
        // The trade is compared with the quotes of the record before it. With a previous buy of
        // 1000 and sell of 1002, a price of 1000 gets '-', 1002 gets '+' and 1001 stays blank. The
        // mark overwrites the first character of the formatted volume.
        if (previous && record.price <= previous->buyPrice)
            mark = '-';
        else if (previous && record.price >= previous->sellPrice)
            mark = '+';
        hands[0] = mark;
    }
    SetCellString(row, 11005, hands, kWriteTick);
    if (FocusClass() == MarketType::Futures) {
        // Stored interest is an absolute figure, so the cell shows the difference from the
        // preceding record. The first record has nothing to compare with and gets blank cells here
        // and in the action column.
        const int32_t interestChange = previous ? record.interest - previous->interest : 0;
        SetCellString(row, 11007, previous ? FormatIntValueText(interestChange, 0, 1, 0, 0) : " ", kWriteTick);
        const std::string action =
            previous ? " " + GetFuturesActionName(static_cast<int>(record.volume), interestChange, record.sideFlag != 0)
                     : std::string(" ");
        SetCellString(row, 11008, action, kWriteTick);
    }
    // Set last, because TimeText compares this row with the one filled before it.
    m_nLastDrawnMinute = record.minuteIndex;
    return 1;
}

// The column choice follows what the records hold. Forex ticks carry no quotes from the push and
// need just three columns, so three parts fit side by side. Only futures get the interest change
// and action columns that FillDetailRow fills for them.
void CGridTrendDetail::SetupColumns(const std::string& setName)
{
    const uint16_t marketClass = FocusClass();
    if (marketClass == MarketType::Forex) {
        SetSideBySideParts(3);
        SetupFieldColumns({11000, 11001, 11002}, setName);
    } else if (marketClass == MarketType::Futures) {
        SetupFieldColumns({11000, 11001, 11002, 11003, 11004, 11005, 11007, 11008}, setName);
    } else {
        SetupFieldColumns({11000, 11001, 11002, 11003, 11004, 11005}, setName);
    }
}

// Gives the number a column is sorted by, taken from the raw record and not from the cell text.
// Fields without a case, such as 11008, give 0 for any record. The preceding record is not used
// here.
double CGridTrendDetail::GetSortValue(const TickRecord* record, const TickRecord*, int field)
{
    if (!record)
        return 0;
    switch (field) {
    case 11000: return record->minuteIndex;
    case 11001: return record->price;
    case 11002: return static_cast<double>(record->price) - (m_pFocusStock ? m_pFocusStock->prevClose : 0);
    case 11003: return record->buyPrice;
    case 11004: return record->sellPrice;
    case 11005: return record->volume;
    case 11007: return static_cast<uint32_t>(record->interest);
    default: return 0;
    }
}

void CGridTrendDetail::SortRecords(int field)
{
    if (m_arRecords.empty())
        return;
    std::vector<TickRecord*> order;
    // Ownership passes to plain pointers for the sort and returns to the slots afterwards. The
    // slots are empty in between, so the resets delete no record.
    for (auto& record : m_arRecords)
        order.push_back(record.release());
    SortByKey(order, [&](size_t i) { return GetSortValue(order[i], i ? order[i - 1] : nullptr, field); });
    for (size_t i = 0; i < order.size(); ++i)
        m_arRecords[i].reset(order[i]);
    RefillCurrentPage();
}
