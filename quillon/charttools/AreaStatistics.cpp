/*
 * Computes interval figures from daily records and from intraday ticks, and formats large numbers
 * for display. On the daily path ComputeKLineStats fills sums whose overflow flags
 * WeightedAveragePrice needs to scale them back. On the intraday path ReadTickAnswer unpacks the
 * reply to a BuildTickRequest packet, ComputeIntradayStats sorts its volume into big and small
 * buys and sells, and IntradayPercentages turns those into shares. The functions keep no state
 * between calls.
 */
#include "AreaStatistics.h"

#include <TradingSessions.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

double RoundedShown(double shown, double multiplier)
{
    // Rounds half up to two decimals, then applies the unit: 1.236 with multiplier 1e8 gives
    // 1.24e8.
    return std::floor((shown + 0.005) * 100 + 1e-15) * 0.01 * multiplier;
}

double Shown(std::string& out, const char* format, double shown, double multiplier)
{
    out = kx::Format(format, shown);
    return RoundedShown(shown, multiplier);
}

// Adds to a sum that switches to thousands once it would overflow.
template <class Sum>
void AddWithOverflow(Sum& sum, bool& inThousands, Sum value)
{
    if (inThousands)
        value /= 1000;
    const Sum before = sum;
    // Unsigned sums are tested by wrap-around, signed ones before adding, because signed overflow
    // is undefined. A uint32_t sum of 4,000,000,000 plus 500,000,000 wraps, so it becomes
    // 4,000,000 + 500,000 with the flag set.
    if (std::is_unsigned_v<Sum> ? Sum(sum + value) < before
                                : (value > 0 && sum > std::numeric_limits<Sum>::max() - value)) {
        sum /= 1000;
        inThousands = true;
        value /= 1000;
    }
    sum = Sum(sum + value);
}

bool IsSecuritiesMarket(uint16_t type) { return MarketType::ClassOf(type) == MarketType::Securities; }

}  // namespace

// Dividing the thresholds by the scale lets the same branches serve pre-scaled values. An amount
// of 250000 at scale 1 shows as 2.50亿 and returns 2.5e8; a volume of 25000 at scale 1000 shows as
// 2500.00万 and returns 2.5e7. Negative values pass every threshold and reach the last line of
// their kind.
double FormatLargeValue(std::string& out, double value, int scale, LargeValueKind kind)
{
    double v = value;
    const double s = scale > 0 ? scale : 1;
    if (kind == LargeValueKind::Amount) {
        if (v >= 100000000 / s)
            return Shown(out, "%.2f千亿", v / (100000000 / s), 1e11);
        if (v >= 100000 / s)
            return Shown(out, "%.2f亿", v / (100000 / s), 1e8);
        if (scale > 1)
            v *= scale;
        if (v >= 10)
            return Shown(out, "%.2f万", v * 0.1, 1e4);
        return Shown(out, "%.2f", v * 1000, 1);
    }
    if (v >= 100000000 / s)
        return Shown(out, "%.2f亿", v / (100000000 / s), 1e8);
    if (v >= 10000 / s)
        return Shown(out, "%.2f万", v / (10000 / s), 1e4);
    if (scale <= 1)
        return Shown(out, "%.f", v, 1);
    v *= scale;
    if (v >= 10000)
        return Shown(out, "%.2f万", v * 0.0001, 1e4);
    return Shown(out, "%.f", v, 1);
}

// The records must be in ascending date order, since first is searched from the front and last
// from the back. out is left untouched when the result is false.
bool ComputeKLineStats(const DayRecord* records, int count, int32_t startDate, int32_t endDate, KLineIntervalStats& out)
{
    if (!records || count <= 0)
        return false;
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (records[i].date >= startDate) {
            first = i;
            break;
        }
    int last = -1;
    for (int i = count - 1; i >= 0; --i)
        if (records[i].date <= endDate) {
            last = i;
            break;
        }
    if (last < 0)
        return false;
    out = KLineIntervalStats{};
    out.first = first;
    out.last = last;
    out.open = records[first].open;
    out.close = records[last].close;
    out.high = 0;
    // Starts above expected prices so that the first record's low replaces it, as high starts at
    // 0.
    out.low = 999999999;
    for (int i = first; i <= last; ++i) {
        out.high = std::max(out.high, records[i].high);
        out.low = std::min(out.low, records[i].low);
        AddWithOverflow(out.volume, out.volumeInThousands, records[i].volume);
        AddWithOverflow(out.amount, out.amountInThousands, records[i].amount);
    }
    return true;
}

// Amounts count thousands and volumes count hands, so the volume is scaled by 0.001 unless it
// already holds thousands. An amount of 1,000,000 and a volume of 500,000 at 100 per hand give
// 10,000 / 500 = 20. A hand unit below 1 counts as 100.
double WeightedAveragePrice(const KLineIntervalStats& stats, int handUnit)
{
    if (stats.volume == 0)
        return 0;
    const double hand = handUnit < 1 ? 100 : handUnit;
    const double volumeFactor = stats.volumeInThousands ? 1 : 0.001;
    const double amountFactor = stats.amountInThousands ? 0.001 : 1;
    return (stats.amount / hand) / (double(stats.volume) * volumeFactor * amountFactor);
}

// The requester key set here is what ReadTickAnswer compares, so both calls must use the same one.
// Reserved fields stay zero through the value initialisation.
TickRequest BuildTickRequest(uint8_t serial, uint32_t requester, const StockCode& code)
{
    TickRequest request{};
    request.type = kTickAnswerType;
    request.serial = serial;
    request.requester = requester;
    request.code = code;
    request.first = 0xFFF0;
    request.again = code;
    request.last = 0xFFFF;
    return request;
}

std::vector<TickRecord> ReadTickAnswer(const void* data, size_t length, uint32_t requester)
{
    constexpr size_t kHead = sizeof(PacketHeader) + sizeof(int32_t);
    if (!data || length < kHead)
        return {};
    PacketHeader header{};
    std::memcpy(&header, data, sizeof header);
    int32_t count = 0;
    std::memcpy(&count, static_cast<const uint8_t*>(data) + sizeof header, sizeof count);
    // A negative count must be refused here, because the cast to size_t below would make it huge.
    if (header.type != kTickAnswerType || header.requester != requester || count < 1)
        return {};
    // The bytes present limit the announced count: 10 records announced with 60 bytes behind the
    // head yield 2.
    const size_t held = std::min<size_t>(size_t(count), (length - kHead) / sizeof(TickRecord));
    std::vector<TickRecord> ticks(held);
    if (held)
        std::memcpy(ticks.data(), static_cast<const uint8_t*>(data) + kHead, held * sizeof(TickRecord));
    return ticks;
}

// Shanghai and Shenzhen keep the fixed day 9:30-11:30, 13:00-15:00; other
// markets follow their own sessions.
int TickMinuteOfDay(uint16_t marketType, int index)
{
    // A market without a session table also falls back to the fixed day. Index 0 gives 570 (9:30)
    // and index 241 gives 900 (15:00).
    if (IsSecuritiesMarket(marketType) || !GetTradeSessions(marketType, nullptr))
        return index <= 121 ? 570 + index : 659 + index;
    return MapTradeMinute(marketType, index, nullptr);
}

int IntervalMinuteCount(uint16_t marketType, int start, int end)
{
    if (IsSecuritiesMarket(marketType) || !GetTradeSessions(marketType, nullptr)) {
        if (end <= 690)
            return start > 690 ? 0 : end - start + 1;
        // Both ends count, and the 90 minutes 691 to 780 of the lunch break drop out, hence 1 - 90
        // = -89. From 570 to 900 that gives 241.
        return start > 690 ? end - start + 1 : end - start - 89;
    }
    int minutes = 0;
    const int total = GetTradeMinuteCount(marketType);
    for (int i = 0; i < total; ++i)
        if (const int minute = MapTradeMinute(marketType, i, nullptr); minute >= start && minute <= end)
            ++minutes;
    return minutes;
}

// Walks the ticks once, in time order, because each volume is taken against the previous accepted
// tick. The lots of a tick go into exactly one of the four buy and sell sums, so together these
// equal volume.
IntradayStats ComputeIntradayStats(const std::vector<TickRecord>& ticks, const IntradayParams& params)
{
    IntradayStats stats;
    const bool hongKong = IsMarketClass(params.marketType, MarketType::HongKong);
    const int hand = params.handUnit < 1 ? 100 : params.handUnit;
    const TickRecord* previous = nullptr;
    bool lowPending = false;
    for (const TickRecord& tick : ticks) {
        const int minute = TickMinuteOfDay(params.marketType, tick.minute);
        // A startMinute of 0 turns the filter off, and endMinute is then ignored.
        if (params.startMinute > 0 && (minute < params.startMinute || minute > params.endMinute))
            continue;
        if (stats.count == 0) {
            stats.high = tick.price;
            stats.low = tick.price;
        }
        ++stats.count;
        if (!stats.open && tick.price)
            stats.open = tick.price;
        stats.high = std::max(stats.high, tick.price);
        // A low of 0 means no price yet, so the next tick replaces it even with a higher price: 0
        // then 1050 gives a low of 1050.
        if (lowPending || tick.price < stats.low)
            stats.low = tick.price;
        lowPending = stats.low == 0;
        stats.close = tick.price;
        // Cumulative volumes become per-tick ones: 12000 followed by 15500 gives 3500, or 35 lots
        // at 100 per hand. Hong Kong ticks already carry their own volume.
        const int32_t raw = hongKong || !previous ? tick.volume : tick.volume - previous->volume;
        const int32_t lots = raw / hand;
        previous = &tick;
        stats.volume += lots;
        stats.turnover += double(lots) * tick.price;
        const bool buy = tick.price == tick.bid;
        // A tick of exactly threshold lots counts as big and gets a list entry.
        if (lots < params.threshold) {
            (buy ? stats.smallBuy : stats.smallSell) += lots;
            continue;
        }
        (buy ? stats.bigBuy : stats.bigSell) += lots;
        ++(buy ? stats.bigBuyCount : stats.bigSellCount);
        BigOrderEntry entry;
        entry.direction = buy ? "主买" : "主卖";
        entry.price = tick.price;
        entry.volume = lots;
        entry.priceUnit = params.priceUnit;
        entry.date = params.today;
        entry.time = kx::Format(" %02d:%02d", minute / 60, minute % 60);
        stats.bigOrders.push_back(std::move(entry));
    }
    return stats;
}

std::vector<int> IntradayPercentages(const IntradayStats& stats)
{
    std::vector<int> parts(5, 0);
    if (stats.volume > 0) {
        const int64_t values[4] = {stats.bigBuy, stats.smallBuy, stats.bigSell, stats.smallSell};
        for (int i = 0; i < 4; ++i)
            parts[size_t(i)] = int(values[i] * 100 / stats.volume);
    }
    // Integer division drops fractions, and this part takes up the rest: three equal thirds give
    // 33, 33, 33 and 1 here. Without volume it is 100.
    parts[4] = std::max(100 - parts[0] - parts[1] - parts[2] - parts[3], 0);
    return parts;
}
