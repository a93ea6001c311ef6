/*
 * Decodes answers and live pushes into one series of per-slot arrays, such as price, volume and
 * average. An answer refills its arrays from slot 0, while a push changes the last filled slot or
 * appends one; common and tick pushes need at least one slot filled beforehand. What links the
 * calls is the pair of running sums cumVolume and cumAmount: day totals become slot volumes by
 * their rise over the first, and the quotient of the two is the usual average. The returned change
 * names the first slot affected and whether the arrays were replaced.
 */
#include "MinuteDataPath.h"

#include <MarketRecords.h>

#include <algorithm>
#include <cstring>

namespace {

// Offsets are in bytes, from the start of the packet for answers and from the start of the stock
// entry for pushes. Those inside a quote or a record are added to the position of that quote or
// record.
constexpr size_t kMinuteRecordsOffset = 156;
constexpr size_t kMinuteRecordSize = 8;
constexpr size_t kMinuteCountOffset = 16;
constexpr size_t kMinuteDayValuesOffset = 20;
constexpr size_t kMinuteQuoteOffset = 44;
constexpr size_t kFuturesSettlementOffset = 40;  // inside the quote
constexpr size_t kCompactPushCountOffset = 8;
constexpr size_t kCompactPushRecordOffset = 12;
constexpr size_t kCompactPushRecordSize = 24;
constexpr size_t kTickQuoteOffset = 40;
constexpr size_t kTickCountOffset = 152;
constexpr size_t kTickRecordsOffset = 156;
constexpr size_t kTickRecordSize = 24;
constexpr size_t kIndexCloseOffset = 16;
constexpr size_t kIndexCountOffset = 96;
constexpr size_t kIndexRecordsOffset = 100;
constexpr size_t kHistoryDayOffset = 16;
constexpr size_t kHistoryCloseOffset = 20;
constexpr size_t kHistoryQuoteOffset = 24;
constexpr size_t kHistoryCountOffset = 136;
constexpr size_t kHistoryRecordsOffset = 140;
constexpr size_t kHistoryRecordSize = 20;
constexpr size_t kHistoryIndexOffset = 8;
constexpr size_t kHistoryDayRecordSize = 124;
constexpr size_t kPushValuesOffset = sizeof(StockCode);
constexpr size_t kPushQuoteOffset = kPushValuesOffset + 24;
// Inside the quote of a push: the open interest (a float in the tick
// chart) and the major indices' unweighted offset in basis points.
constexpr size_t kPushInterestOffset = offsetof(RealTimeQuote, amount);
constexpr size_t kPushIndexOffset = 42;
constexpr int32_t kTickGrowth = 100;
constexpr int32_t kTickMinFree = 3;

// Copying the bytes lets a field lie at any alignment, which reading through a cast pointer would
// not.
template <typename T>
T ReadMinuteField(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Only the class and exchange bits are compared, so other bits of the market type make no
// difference to the two exchanges.
bool IsSettlementPriced(uint16_t marketType)
{
    const uint16_t exchange = marketType & (MarketType::ClassMask | MarketType::ExchangeMask);
    return MarketType::ClassOf(marketType) == MarketType::Futures || exchange == 0x5900 || exchange == 0x5B00;
}

}  // namespace

uint16_t MinuteDataPath::MarketClass() const
{
    return MarketType::ClassOf(m_security.marketType);
}

bool MinuteDataPath::IsForex() const
{
    return MarketClass() == MarketType::Forex;
}

// Volume-weighted average, rounded to the nearest unit: an amount of 100760 over a volume of 100
// gives 1008. Forex, and any market before its first volume, gets the fallback, which also avoids
// a division by zero.
int32_t MinuteDataPath::SumsAverage(int32_t fallback) const
{
    if (m_series.cumVolume > 0 && !IsForex())
        return int32_t(m_series.cumAmount / m_series.cumVolume + 0.5);
    return fallback;
}

// Compares the volume per minute so far with the average day's, in hundredths. With 241 slots, an
// average volume of 24000 and 1200 traded by slot 9, this is 240 * 1200 * 100 / (10 * 24000) =
// 120, or 1.2 times the usual pace.
int32_t MinuteDataPath::VolumeRatioAt(int32_t slot) const
{
    if (m_security.averageVolume == 0)
        return 0;
    return int32_t(double(m_series.SlotCount() - 1) * m_series.cumVolume * 100 /
                   (double(slot + 1) * m_security.averageVolume));
}

// Turns a day total into the slot's own volume. Totals of 500, 480 and 530 give rises of 500, none
// and 30. A total that falls back must not lower the sum, or the next rise would count the same
// volume twice.
int32_t MinuteDataPath::TakeCumulative(double cumulative)
{
    const double difference = cumulative - m_series.cumVolume;
    if (difference < 0)
        return 0;
    m_series.cumVolume = cumulative;
    return SlotVolume(difference);
}

// Forex volumes pass through without entering cumVolume, Hong Kong volumes are added to it, and
// the others are day totals measured against it. Call this once per record and in slot order,
// because a call can move the sum the next one is measured against.
int32_t MinuteDataPath::MinuteAnswerVolume(uint32_t recordVolume)
{
    if (recordVolume == 0)
        return 0;
    const uint16_t marketClass = MarketClass();
    const bool cumulativeClass = marketClass == MarketType::Securities || marketClass == MarketType::HongKong ||
                                 marketClass == MarketType::Foreign;
    if (IsForex())
        return SlotVolume(recordVolume);
    if (!cumulativeClass && recordVolume <= m_series.cumVolume)
        return 0;
    if (marketClass == MarketType::HongKong) {
        // Hong Kong records carry the minute's own volume.
        m_series.cumVolume += recordVolume;
        return SlotVolume(recordVolume);
    }
    return TakeCumulative(double(recordVolume));
}

// A slot with a trade or a positive price takes the record's price. Otherwise slot 0 falls back on
// the open or the previous close, and later slots repeat the record before them, so slots have to
// be set in ascending order.
void MinuteDataPath::SetSlotPrice(int32_t slot, int32_t recordPrice, int32_t volume, const RealTimeQuote& quote)
{
    MinuteRecord* records = m_series.Records();
    if ((volume > 0 && !IsForex()) || recordPrice > 0) {
        records[slot].price = recordPrice;
        // A security without a previous close adopts this price, and later fallbacks then rest on
        // it.
        if (m_security.previousClose <= 0)
            m_security.previousClose = recordPrice;
    } else if (slot == 0) {
        records[0].price = quote.open > 0 ? quote.open : m_security.previousClose;
    } else {
        records[slot] = records[slot - 1];
    }
}

MinuteChange MinuteDataPath::ApplyMinuteAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes)
{
    if (!packet || length < kMinuteRecordsOffset)
        return {};
    const int16_t count = ReadMinuteField<int16_t>(packet + kMinuteCountOffset);
    // A negative count is raised to 0 so that its conversion to an unsigned size cannot produce a
    // huge number; the next line rejects it.
    const size_t recordBytes = size_t(std::max<int16_t>(count, 0)) * kMinuteRecordSize;
    if (count < 0 || length < kMinuteRecordsOffset + recordBytes)
        return {};
    // Surplus bytes are taken to stand before the records when they divide evenly by the record
    // size. A packet of 972 bytes with 100 records leaves 972 - 156 - 800 = 16, so reading starts
    // at 172; a surplus of 5 leaves the start at 156.
    const size_t extension = length - kMinuteRecordsOffset - recordBytes;
    const uint8_t* records = packet + kMinuteRecordsOffset + (extension % kMinuteRecordSize == 0 ? extension : 0);

    // Sizing comes before the count is clipped, because the clip uses the slot count.
    m_series.Resize(dayMinutes);
    if (!m_series.HasArrays())
        return {};
    std::memcpy(m_day.quote, packet + kMinuteQuoteOffset, sizeof m_day.quote);
    std::memcpy(m_day.dayValues, packet + kMinuteDayValuesOffset, sizeof m_day.dayValues);
    const RealTimeQuote& quote = m_day.Quote();
    // The settlement price is read from the quote just copied, and it has to be in place before
    // the loop, which falls back on the previous close.
    if (IsSettlementPriced(m_security.marketType))
        m_security.previousClose = ReadMinuteField<int32_t>(m_day.quote + kFuturesSettlementOffset);

    m_series.filled = std::min<int32_t>(count, m_series.SlotCount());
    // An answer covers the day from its start, so the sums begin at 0. Left over from an earlier
    // packet, they would make the first totals look already counted.
    m_series.cumVolume = 0;
    m_series.cumAmount = 0;
    const bool securitiesClass = MarketClass() == MarketType::Securities;
    for (int32_t slot = 0; slot < m_series.filled; ++slot) {
        const uint8_t* record = records + size_t(slot) * kMinuteRecordSize;
        const auto recordPrice = ReadMinuteField<int32_t>(record);
        // The order within the loop matters: the volume helps decide the price, and the sums must
        // include this slot before its average and ratio are taken.
        const int32_t volume = MinuteAnswerVolume(ReadMinuteField<uint32_t>(record + 4));
        m_series.Volumes()[slot] = volume;
        SetSlotPrice(slot, recordPrice, volume, quote);
        m_series.cumAmount += double(volume) * recordPrice;
        // Before the first trade the day's open stands for the price.
        const bool noTradeYet = securitiesClass && m_series.cumVolume == 0;
        if (noTradeYet && recordPrice > 0 && quote.open > 0)
            m_series.Records()[slot].price = quote.open;
        const int32_t fallback = quote.open > 0 ? quote.open : m_security.previousClose;
        m_series.Averages()[slot] = noTradeYet ? m_series.Records()[slot].price : SumsAverage(fallback);
        m_series.VolumeRatios()[slot] = VolumeRatioAt(slot);
    }
    return {true, 0};
}

// Reads the same layout as ApplyMinuteAnswer, but takes the volumes as day totals whatever the
// market, ignores surplus bytes and leaves the settlement price out. It does not size the arrays,
// so they must exist already.
MinuteChange MinuteDataPath::ApplyOwnOverlayFormAnswer(const uint8_t* packet, size_t length)
{
    if (!packet || length < kMinuteRecordsOffset || !m_series.HasArrays())
        return {};
    const int16_t count = ReadMinuteField<int16_t>(packet + kMinuteCountOffset);
    if (count < 0 || length < kMinuteRecordsOffset + size_t(count) * kMinuteRecordSize)
        return {};
    std::memcpy(m_day.quote, packet + kMinuteQuoteOffset, sizeof m_day.quote);
    std::memcpy(m_day.dayValues, packet + kMinuteDayValuesOffset, sizeof m_day.dayValues);
    const RealTimeQuote& quote = m_day.Quote();
    m_series.filled = std::min<int32_t>(count, m_series.SlotCount());
    m_series.cumVolume = 0;
    m_series.cumAmount = 0;
    for (int32_t slot = 0; slot < m_series.filled; ++slot) {
        const uint8_t* record = packet + kMinuteRecordsOffset + size_t(slot) * kMinuteRecordSize;
        const auto recordPrice = ReadMinuteField<int32_t>(record);
        const auto cumulative = double(ReadMinuteField<uint32_t>(record + 4));
        const int32_t volume = cumulative > m_series.cumVolume ? TakeCumulative(cumulative) : 0;
        m_series.Volumes()[slot] = volume;
        SetSlotPrice(slot, recordPrice, volume, quote);
        // The slot's price is used here, after SetSlotPrice has settled it, so the amount agrees
        // with the line that is drawn.
        m_series.cumAmount += double(volume) * m_series.Records()[slot].price;
        const int32_t fallback = quote.open > 0 ? quote.open : m_security.previousClose;
        m_series.Averages()[slot] = SumsAverage(fallback);
        m_series.VolumeRatios()[slot] = VolumeRatioAt(slot);
    }
    return {true, 0};
}

// Gives -1 for a packet without ticks as well as for a short one. The bytes left are divided by
// the record size, so no product can overflow: 1000 bytes leave room for (1000 - 156) / 24 = 35
// ticks.
int32_t MinuteDataPath::TickCount(const uint8_t* packet, size_t length)
{
    if (!packet || length < kTickRecordsOffset)
        return -1;
    const auto count = ReadMinuteField<int32_t>(packet + kTickCountOffset);
    if (count <= 0 || size_t(count) > (length - kTickRecordsOffset) / kTickRecordSize)
        return -1;
    return count;
}

MinuteChange MinuteDataPath::ApplyTickAnswer(const uint8_t* packet, size_t length)
{
    const int32_t count = TickCount(packet, length);
    // More ticks than slots refuses the whole answer instead of clipping it, so the series has to
    // be large enough before this call; TickCount gives the number needed.
    if (count < 0 || count > m_series.SlotCount() || !m_series.HasArrays())
        return {};
    std::memcpy(m_day.quote, packet + kTickQuoteOffset, sizeof(RealTimeQuote));
    const RealTimeQuote& quote = m_day.Quote();
    MinuteRecord* records = m_series.Records();
    m_series.filled = count;
    m_series.cumVolume = 0;
    m_series.cumAmount = 0;
    for (int32_t tick = 0; tick < count; ++tick) {
        const uint8_t* record = packet + kTickRecordsOffset + size_t(tick) * kTickRecordSize;
        const auto price = ReadMinuteField<int32_t>(record + 4);
        const int32_t volume = TakeCumulative(double(ReadMinuteField<uint32_t>(record + 8)));
        // A tick with neither volume nor price repeats the one before, and the first such tick
        // takes the day's open.
        if (volume > 0 || price > 0)
            records[tick].price = price;
        else
            records[tick].price = tick == 0 ? quote.open : records[tick - 1].price;
        records[tick].info = ReadMinuteField<int16_t>(record);
        m_series.Volumes()[tick] = volume;
        m_series.cumAmount += double(volume) * records[tick].price;
        m_series.Averages()[tick] = SumsAverage(m_security.previousClose);
        m_series.VolumeRatios()[tick] = VolumeRatioAt(tick);
    }
    return {true, 0};
}

MinuteChange MinuteDataPath::ApplyIndexTrendAnswer(const uint8_t* packet, size_t length)
{
    if (!packet || length < kIndexRecordsOffset || !m_series.HasArrays())
        return {};
    const auto count = ReadMinuteField<int16_t>(packet + kIndexCountOffset);
    if (count < 0 || length < kIndexRecordsOffset + size_t(count) * kMinuteRecordSize)
        return {};
    const auto answerClose = ReadMinuteField<int32_t>(packet + kIndexCloseOffset);
    // A positive close in the answer goes before the stored one. It is the fallback for this
    // packet alone and is not written back to the security.
    const int32_t base = answerClose > 0 ? answerClose : m_security.previousClose;
    const size_t slots = size_t(m_series.SlotCount());
    // The whole arrays are cleared, not just the part about to be filled, so a shorter answer
    // leaves no values of a longer one behind its end.
    std::memset(m_series.Records(), 0, slots * sizeof(MinuteRecord));
    std::memset(m_series.Volumes(), 0, slots * sizeof(int32_t));
    std::memset(m_series.Averages(), 0, slots * sizeof(int32_t));
    m_series.filled = std::min<int32_t>(count, m_series.SlotCount());
    m_series.cumVolume = 0;
    m_series.cumAmount = 0;
    MinuteRecord* records = m_series.Records();
    for (int32_t slot = 0; slot < m_series.filled; ++slot) {
        const uint8_t* record = packet + kIndexRecordsOffset + size_t(slot) * kMinuteRecordSize;
        const auto price = ReadMinuteField<int32_t>(record);
        const auto cumulative = ReadMinuteField<uint32_t>(record + 4);
        int32_t volume = 0;
        // Forex volumes are used as they stand and stay out of cumVolume, so the average of a
        // forex line remains at the base.
        if (IsForex())
            volume = int32_t(cumulative);
        else if (cumulative > m_series.cumVolume)
            volume = TakeCumulative(double(cumulative));
        if ((volume > 0 && !IsForex()) || price > 0)
            records[slot].price = price;
        else
            records[slot].price = slot == 0 ? base : records[slot - 1].price;
        m_series.Volumes()[slot] = volume;
        m_series.cumAmount += double(volume) * records[slot].price;
        m_series.Averages()[slot] = SumsAverage(base);
    }
    return {true, 0};
}

namespace {

// The records of a 0x0303 or 0x060B answer: the count clipped to the slots,
// or -1 when the packet is shorter than the records it announces.
int32_t CountPairedRecords(const uint8_t* packet, size_t length, size_t recordSize, int32_t slots)
{
    if (!packet || length < kMinuteDayValuesOffset)
        return -1;
    const int16_t count = ReadMinuteField<int16_t>(packet + kMinuteCountOffset);
    if (count < 0 || length < kMinuteDayValuesOffset + size_t(count) * recordSize)
        return -1;
    return std::min<int32_t>(count, slots);
}

}  // namespace

MinuteChange MinuteDataPath::ApplyBuySellAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes)
{
    // The slot count limits the number of records taken, so the arrays are sized before the
    // records are counted.
    m_series.Resize(dayMinutes);
    const int32_t count = CountPairedRecords(packet, length, 8, m_series.SlotCount());
    if (count < 0 || !m_series.HasArrays())
        return {};
    m_series.filled = count;
    for (int32_t slot = 0; slot < count; ++slot) {
        const uint8_t* record = packet + kMinuteDayValuesOffset + size_t(slot) * 8;
        m_series.BuyVolumes()[slot] = ReadMinuteField<int32_t>(record);
        m_series.SellVolumes()[slot] = ReadMinuteField<int32_t>(record + 4);
    }
    return {true, 0};
}

MinuteChange MinuteDataPath::ApplyOpenInterestAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes)
{
    m_series.Resize(dayMinutes);
    const int32_t count = CountPairedRecords(packet, length, 4, m_series.SlotCount());
    if (count < 0 || !m_series.HasArrays())
        return {};
    m_series.filled = count;
    int32_t* openInterest = m_series.OpenInterest();
    // Going upwards lets a run of zeros carry the last known value: 5, 0, 0, 7 becomes 5, 5, 5, 7.
    // A zero in slot 0 stays, having nothing before it.
    for (int32_t slot = 0; slot < count; ++slot) {
        const auto value = ReadMinuteField<int32_t>(packet + kMinuteDayValuesOffset + size_t(slot) * 4);
        // A missing value repeats the minute before.
        openInterest[slot] = value == 0 && slot > 0 ? openInterest[slot - 1] : value;
    }
    return {true, 0};
}

// The gate for common and tick pushes. Nothing is copied unless all conditions hold, among them a
// filled slot, so a push ahead of the first answer has no effect. Once it succeeds, the day holds
// the new quote even if the caller then drops the push.
bool MinuteDataPath::TakeCommonPushQuote(const uint8_t* entry, size_t available)
{
    if (!entry || available < kPushQuoteOffset + sizeof(RealTimeQuote) || !m_series.HasArrays() ||
        m_series.filled < 1 || MarketClass() == MarketType::HongKong)
        return false;
    std::memcpy(m_day.dayValues, entry + kPushValuesOffset, sizeof m_day.dayValues);
    std::memcpy(m_day.quote, entry + kPushQuoteOffset, sizeof(RealTimeQuote));
    return true;
}

void MinuteDataPath::SetPushedOpenInterest(int32_t slot, int32_t value)
{
    int32_t* openInterest = m_series.OpenInterest();
    // A push without it repeats the slot before.
    openInterest[slot] = value != 0 || slot == 0 ? value : openInterest[slot - 1];
}

MinuteChange MinuteDataPath::ApplyCommonPush(const uint8_t* entry, size_t available, int32_t slotShift)
{
    if (!TakeCommonPushQuote(entry, available))
        return {};
    const RealTimeQuote& quote = m_day.Quote();
    // The minute is the first field of the push values. The range is tested after the shift, which
    // can carry it below 0 or past the arrays.
    const int32_t slot = int32_t(ReadMinuteField<uint16_t>(entry + kPushValuesOffset)) + slotShift;
    if (slot < 0 || slot >= m_series.SlotCount())
        return {};

    const int32_t oldFilled = m_series.filled;
    int32_t target = slot;
    // A push for a minute already filled goes to the last filled slot, whichever minute it names:
    // with 10 filled, a push for slot 7 changes slot 9.
    if (slot < m_series.filled) {
        target = m_series.filled - 1;
        if (quote.last > 0) {
            const int32_t volume = TakeCumulative(double(quote.volume));
            m_series.Records()[target].price = quote.last;
            m_series.cumAmount += double(volume) * quote.last;
            // Several pushes can fall within one minute, so the volume is added to the slot while
            // the price is replaced.
            if (!IsForex())
                m_series.Volumes()[target] += volume;
        }
    } else {
        // With 10 filled and a push for slot 13, slots 10 to 12 repeat the price of slot 9 and
        // filled ends at 14. The gaps are filled before the new total is taken, so their volume
        // ratios rest on the sum as it was.
        FillGaps(slot);
        const int32_t volume = TakeCumulative(double(quote.volume));
        m_series.Records()[slot].price = quote.last > 0 ? quote.last : m_series.Records()[std::max(0, slot - 1)].price;
        m_series.Volumes()[slot] = IsForex() ? 1 : volume;
        m_series.cumAmount += double(volume) * m_series.Records()[slot].price;
        m_series.filled = slot + 1;
    }
    const bool noVolume = m_series.cumVolume <= 0 || IsForex();
    if (m_security.majorIndex) {
        // A major index gets its average line from the push and not from the sums: an offset of
        // 100 on a close of 3000000 gives 3030000.
        const auto offset = ReadMinuteField<int16_t>(entry + kPushQuoteOffset + kPushIndexOffset);
        m_series.Averages()[target] = int32_t(m_security.previousClose * (1 + offset * 0.0001));
    } else {
        m_series.Averages()[target] = noVolume ? m_security.previousClose : SumsAverage(m_security.previousClose);
    }
    if (MarketClass() == MarketType::Futures) {
        SetPushedOpenInterest(target, ReadMinuteField<int32_t>(entry + kPushQuoteOffset + kPushInterestOffset));
    } else {
        // The volumes of all quote levels are totalled per side and replace the slot's values;
        // they are not added up over the pushes of a minute.
        int32_t buy = 0;
        int32_t sell = 0;
        for (int level = 0; level < RealTimeQuote::kLevels; ++level) {
            buy += int32_t(quote.buy[level].volume);
            sell += int32_t(quote.sell[level].volume);
        }
        m_series.BuyVolumes()[target] = buy;
        m_series.SellVolumes()[target] = sell;
    }
    m_series.VolumeRatios()[target] = VolumeRatioAt(target);
    // The change starts at the slot that was last before the push, as that one may have been
    // rewritten: 9 when 10 were filled.
    return {true, std::max(0, oldFilled - 1)};
}

MinuteChange MinuteDataPath::ApplyTickPush(const uint8_t* entry, size_t available)
{
    if (!TakeCommonPushQuote(entry, available))
        return {};
    const RealTimeQuote& quote = m_day.Quote();
    // Only a trade makes a tick.
    if (double(quote.volume) <= m_series.cumVolume)
        return {};
    // Growing can replace the arrays, so the record pointer is fetched only after it; one taken
    // earlier could point into the old arrays.
    const bool grew = m_series.Grow(kTickGrowth, kTickMinFree, -1);
    const int32_t tick = m_series.filled;
    // With no room left the tick is dropped, but arrays that were replaced still have to be
    // reported.
    if (tick >= m_series.SlotCount())
        return {grew, 0, grew};
    MinuteRecord* records = m_series.Records();
    const int32_t volume = TakeCumulative(double(quote.volume));
    // The copy of the tick before supplies the price when the push has neither volume nor price.
    records[tick] = tick > 0 ? records[tick - 1] : MinuteRecord{};
    if (volume > 0 || quote.last > 0)
        records[tick].price = quote.last;
    records[tick].info = ReadMinuteField<uint16_t>(entry + kPushValuesOffset);
    m_series.Volumes()[tick] = IsForex() ? 0 : volume;
    m_series.cumAmount = std::max(0.0, m_series.cumAmount + double(volume) * records[tick].price);
    m_series.Averages()[tick] = SumsAverage(m_security.previousClose);
    m_series.VolumeRatios()[tick] = VolumeRatioAt(tick);
    // The interest is a float in this push, so its bytes are copied into one and then converted;
    // read as an integer they would give the bit pattern instead.
    float interest = 0;
    std::memcpy(&interest, entry + kPushQuoteOffset + kPushInterestOffset, sizeof interest);
    SetPushedOpenInterest(tick, int32_t(interest));
    m_series.filled = tick + 1;
    return {true, std::max(0, tick - 1), grew};
}

void MinuteDataPath::FillGaps(int32_t upTo)
{
    MinuteRecord* records = m_series.Records();
    // The loop variable is a reference to filled itself, so the series lengthens with each pass
    // and ends with filled at upTo. If upTo is not beyond filled, nothing happens.
    for (int32_t& slot = m_series.filled; slot < upTo; ++slot) {
        if (slot > 0) {
            records[slot] = records[slot - 1];
            m_series.Averages()[slot] = m_series.Averages()[slot - 1];
        } else {
            records[0].price = m_security.previousClose;
            m_series.Averages()[0] = m_security.previousClose;
        }
        m_series.Volumes()[slot] = 0;
        // The ratio is worked out anew because it falls while nothing trades: a sum that gives 120
        // at slot 9 gives 100 at slot 11.
        m_series.VolumeRatios()[slot] = VolumeRatioAt(slot);
    }
}

MinuteChange MinuteDataPath::ApplyCompactPush(const uint8_t* entry, size_t available)
{
    if (!entry || available < kCompactPushRecordOffset || !m_series.HasArrays())
        return {};
    const auto recordCount = ReadMinuteField<int32_t>(entry + kCompactPushCountOffset);
    // Room for one record is enough, because only the first is read, whatever the count says.
    if (recordCount < 1 || available < kCompactPushRecordOffset + kCompactPushRecordSize)
        return {};
    const uint8_t* record = entry + kCompactPushRecordOffset;
    const int32_t slot = ReadMinuteField<int16_t>(record);
    const auto price = ReadMinuteField<int32_t>(record + 4);
    const auto pushedVolume = ReadMinuteField<uint32_t>(record + 8);
    if (slot < 0 || slot >= m_series.SlotCount())
        return {};

    // Foreign futures push the day's total, the others the volume since the
    // last push.
    const auto takeVolume = [&] {
        if (MarketClass() == MarketType::Foreign)
            return TakeCumulative(double(pushedVolume));
        m_series.cumVolume += pushedVolume;
        return int32_t(pushedVolume);
    };

    const int32_t oldFilled = m_series.filled;
    if (slot < m_series.filled) {
        const int32_t last = m_series.filled - 1;
        // Without a price the volume is not taken either. takeVolume moves the sum, so calling it
        // and dropping the result would keep that volume out of the slot for good.
        if (price > 0) {
            const int32_t volume = takeVolume();
            m_series.Records()[last].price = price;
            m_series.Volumes()[last] += volume;
            m_series.cumAmount += double(volume) * price;
        }
        // As long as the sums give no average, the slot repeats the one before it, or the previous
        // close at slot 0.
        const int32_t previousAverage = last > 0 ? m_series.Averages()[last - 1] : m_security.previousClose;
        m_series.Averages()[last] = SumsAverage(previousAverage);
        m_series.VolumeRatios()[last] = VolumeRatioAt(last);
    } else {
        // Unlike the common push, this one can start an empty series: a push for slot 0 has no
        // gaps to fill and becomes the first record. The gaps again come before the volume is
        // taken.
        FillGaps(slot);
        m_series.BuyVolumes()[slot] = 0;
        m_series.SellVolumes()[slot] = 0;
        const int32_t volume = takeVolume();
        if (price > 0)
            m_series.Records()[slot].price = price;
        else
            m_series.Records()[slot].price = slot > 0 ? m_series.Records()[slot - 1].price : m_security.previousClose;
        m_series.Volumes()[slot] = volume;
        m_series.cumAmount += double(volume) * m_series.Records()[slot].price;
        m_series.Averages()[slot] = SumsAverage(m_security.previousClose);
        m_series.VolumeRatios()[slot] = VolumeRatioAt(slot);
        m_series.filled = slot + 1;
    }
    return {true, std::max(oldFilled - 1, 0)};
}

// Gives 0, not -1 as TickCount does, for an empty or short packet. A packet of 4940 bytes has room
// for (4940 - 140) / 20 = 240 records.
int32_t MinuteDataPath::HistoryRecordCount(const uint8_t* packet, size_t length)
{
    if (!packet || length < kHistoryRecordsOffset)
        return 0;
    const int16_t count = ReadMinuteField<int16_t>(packet + kHistoryCountOffset);
    if (count <= 0 || size_t(count) > (length - kHistoryRecordsOffset) / kHistoryRecordSize)
        return 0;
    return count;
}

MinuteChange MinuteDataPath::ApplyHistoryAnswer(const uint8_t* packet, size_t length)
{
    const int32_t count = HistoryRecordCount(packet, length);
    if (count <= 0 || !m_series.HasArrays())
        return {};
    // The 124 bytes from offset 16 end at 140, where the records begin. They bring the quote whose
    // open is read just below, so the copy comes first.
    std::memcpy(static_cast<void*>(&m_day), packet + kHistoryDayOffset, kHistoryDayRecordSize);  // the record part only
    const RealTimeQuote& quote = m_day.Quote();
    const auto previousClose = ReadMinuteField<int32_t>(packet + kHistoryCloseOffset);
    const int32_t opening = quote.open > 0 ? quote.open : previousClose;
    // The slot count is kept, so a day with more records than slots is clipped on the next line.
    m_series.Reset(m_series.SlotCount());
    m_series.filled = std::min(count, m_series.SlotCount());
    const bool hongKong = MarketClass() == MarketType::HongKong;
    MinuteRecord* records = m_series.Records();
    for (int32_t slot = 0; slot < m_series.filled; ++slot) {
        const uint8_t* record = packet + kHistoryRecordsOffset + size_t(slot) * kHistoryRecordSize;
        const auto recordPrice = ReadMinuteField<int32_t>(record);
        const auto cumulative = ReadMinuteField<uint32_t>(record + 4);
        int32_t volume = 0;
        // Hong Kong volumes are the minute's own and are added to the sum, and forex volumes stay
        // out of it. Other markets send day totals, of which just the rise counts.
        if (cumulative != 0 && (IsForex() || hongKong)) {
            volume = int32_t(cumulative);
            if (hongKong)
                m_series.cumVolume += cumulative;
        } else if (cumulative > m_series.cumVolume) {
            volume = TakeCumulative(double(cumulative));
        }
        m_series.Volumes()[slot] = volume;
        if ((volume > 0 && !IsForex()) || recordPrice > 0)
            records[slot].price = recordPrice;
        else if (slot == 0)
            records[slot].price = opening;
        else
            records[slot] = records[slot - 1];
        m_series.cumAmount += double(volume) * records[slot].price;
        if (m_security.majorIndex) {
            // The history record holds the offset as a float, where the push has a 16-bit integer;
            // the scaling to the close is the same.
            const double offset = ReadMinuteField<float>(record + kHistoryIndexOffset);
            m_series.Averages()[slot] = int32_t((1 + offset * 0.0001) * previousClose);
        } else {
            m_series.Averages()[slot] = SumsAverage(opening);
        }
    }
    // The day came into new arrays: the figures drop the old ones.
    return {true, 0, true};
}

// Writes one day into a part of the series, so that several days can stand side by side. Its sums
// are local and begin at 0, leaving cumVolume, cumAmount and filled alone. The packet length is
// not passed in, so the caller must know that the packet holds count records, as
// HistoryRecordCount tells. A range that does not fit into the slots is refused whole.
void MinuteDataPath::RebuildHistoryDay(const uint8_t* packet, int32_t count, int32_t firstSlot, int32_t base)
{
    if (!m_series.HasArrays() || firstSlot < 0 || count <= 0 || firstSlot + count > m_series.SlotCount())
        return;
    MinuteRecord* records = m_series.Records();
    std::memset(records + firstSlot, 0, size_t(count) * sizeof(MinuteRecord));
    double dayVolume = 0;
    double dayAmount = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = firstSlot + i;
        const uint8_t* record = packet + kHistoryRecordsOffset + size_t(i) * kHistoryRecordSize;
        const auto recordPrice = ReadMinuteField<int32_t>(record);
        const auto cumulative = double(ReadMinuteField<uint32_t>(record + 4));
        int32_t volume = 0;
        if (cumulative > 0) {
            // Here the total follows the record even when it falls: 500, 480, 530 give volumes of
            // 500, 0 and 50, where TakeCumulative would measure the last against 500.
            volume = std::max(0, int32_t(cumulative - dayVolume));
            dayVolume = cumulative;
        }
        m_series.Volumes()[slot] = volume;
        // The day's first record falls back on the base and not on the slot before it, which
        // belongs to another day. Later records repeat their predecessor.
        if (volume > 0 || recordPrice >= 1)
            records[slot].price = recordPrice;
        else
            records[slot].price = i == 0 ? base : records[slot - 1].price;
        dayAmount += double(volume) * records[slot].price;
        // Volumes of 100 at 1000 and 300 at 1010 give 403000 / 400 = 1007.5, rounded to 1008.
        // Until the day has volume, the line stays at the base.
        m_series.Averages()[slot] = dayVolume > 0 ? int32_t(dayAmount / dayVolume + 0.5) : base;
    }
}
