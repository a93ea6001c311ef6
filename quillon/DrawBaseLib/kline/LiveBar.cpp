/*
 * Folds each real-time quote into the newest bar of a K-line page. MergeQuoteIntoBar turns the
 * quote's minute index into a bar time, compares it with the time decoded from the bar's date key,
 * and then restarts the record or extends it. Minute and second pages measure that distance by
 * trading sessions as well as by the clock, longer ones by the calendar. The previous quote's
 * cumulative totals live in the OverlayStock, so a page must pass its quotes in order, with the
 * same stock and latches each time.
 */
#include "LiveBar.h"

#include "OverlayStock.h"

#include <ChartServices.h>

#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <ctime>

namespace kxlivebar {

constexpr size_t kCommonFields = 24;         // open .. amount
constexpr size_t kSecuritiesBody = 112;      // holds lot size and net value
constexpr size_t kLotSizeAt = 104;
constexpr size_t kNetValueAt = 108;
constexpr uint16_t kShanghaiKindA = 0x110A;
constexpr double kIndexAmountFactor = 100.0;
constexpr int kSecondsPerDay = 24 * 3600;

bool IsFutures(uint16_t type)
{
    const uint16_t cls = MarketType::ClassOf(type);
    return cls == MarketType::Futures || cls == MarketType::Foreign;
}

bool IsMultiSeconds(const BarPeriod& p) { return p.code == kPeriodMultiDay && p.multiKind == kMultiSeconds; }
bool IsMultiMinutes(const BarPeriod& p) { return p.code == kPeriodMultiDay && p.multiKind == kMultiMinutes; }
bool IsMinutePeriod(const BarPeriod& p)
{
    return (p.code >= kPeriod1Min && p.code <= kPeriod60Min) || p.code == kPeriod180Min;
}
bool IsMultiDays(const BarPeriod& p) { return p.code == kPeriodMultiDay && p.multiKind == kMultiDays; }
// Pages whose bars take the quote's day values.
bool TakesDayValues(const BarPeriod& p)
{
    return p.code == kPeriodDay || p.code == kPeriodWeek || p.code == kPeriodMonth || IsMultiDays(p);
}

struct Divisors {
    int32_t volume = 1;
    double amountFactor = 1.0;
};

// Volume is divided as an integer, so a lot size that is missing and reads as 0 must become 1
// here, or the division would fail.
Divisors DivisorsOf(const StockCode& code, const BarQuote& quote)
{
    const uint16_t type = code.marketType;
    if (MarketType::ClassOf(type) == MarketType::Forex)
        return {};
    if (IsMarketKind0OrE(type))
        return {1, kIndexAmountFactor};
    // A lot size of 0 or below counts as 1 here as in the other rows.
    if (type == kShanghaiKindA)
        return {quote.lotSize > 0 ? quote.lotSize : 1, 1.0};
    const int lot = GetStockHandUnit(&code, 0);
    return {lot > 0 ? lot : 1, 1.0};
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::tm Local(time_t when)
{
    std::tm t{};
    localtime_r(&when, &t);
    return t;
}

// The time of a bar's date key as TimeToBarKey made it; multi-second keys
// hold only hhmmss and take the market's trading date.
time_t BarKeyTime(int32_t key, const BarPeriod& period, const MarketRecord& market)
{
    if (IsMultiSeconds(period)) {
        const int32_t date = market.date;
        return LocalTime(date / 10000, date / 100 % 100, date % 100, key / 10000 % 100, key / 100 % 100, key % 100);
    }
    if (IsMinutePeriod(period) || IsMultiMinutes(period)) {
        // The year is stored as an offset from this base, which must match TimeToBarKey. With base
        // 2010, 1503161035 splits into 15, 03, 16, 10 and 35: 16 March 2025, 10:35.
        const int base = IsMultiMinutes(period) ? 1990 : 2010;
        return LocalTime(key / 100000000 + base, key / 1000000 % 100, key / 10000 % 100, key / 100 % 100, key % 100, 0);
    }
    return LocalTime(key / 10000, key / 100 % 100, key % 100, 0, 0, 0);
}

// Gives the end of the step that holds value: 121 with step 5 gives 5 * (120 / 5 + 1) = 125, and
// 125 stays 125. A value of 0 gives 5, since -1 / 5 truncates to 0. The step must not be 0.
int RoundUp(int value, int step) { return step * ((value - 1) / step + 1); }

// The time of the quote's bar and the session status of mode 2.
struct QuoteBarTime {
    time_t time = 0;
    int status = 0;
    bool valid = false;
};

// Minute-like bars are stamped with the end of their interval, so the index is rounded up before
// it becomes a time. Day and longer pages leave the status at 0, as CalendarRule does not use it.
QuoteBarTime QuoteTime(int minuteIndex, const MinuteSecond* pair, const LiveBarPage& page)
{
    QuoteBarTime out;
    const uint16_t type = page.code.marketType;
    const int units = page.unitsPerBar > 0 ? page.unitsPerBar : 1;
    if (IsMultiSeconds(page.period)) {
        // A pair of 10 minutes 7 seconds with 15 units is 607 seconds, rounded up to 615: minute
        // 10 is looked up and 15 seconds are added afterwards.
        const int seconds = RoundUp(pair ? pair->minute * 60 + pair->second : minuteIndex * 60, units);
        out.status = MinuteIndexToTime(out.time, type, seconds / 60, false, MinuteTimeReportAfterClose);
        out.time += seconds % 60;
    } else if (IsMinutePeriod(page.period) || IsMultiMinutes(page.period)) {
        const int length = IsMultiMinutes(page.period) ? units : BarMinutes(page.period.code);
        out.status = MinuteIndexToTime(out.time, type, RoundUp(minuteIndex, length), false, MinuteTimeReportAfterClose);
    } else {
        MinuteIndexToTime(out.time, type, minuteIndex, false, MinuteTimeDateOnly);
    }
    out.valid = out.time > 0;
    return out;
}

int SessionIndexOf(uint16_t type, time_t when)
{
    int count = 0;
    const int16_t(*sessions)[2] = GetTradeSessions(type, &count);
    // Without a session table both times get index 0, so MinuteRule lets the clock alone decide.
    if (!sessions)
        return 0;
    const std::tm t = Local(when);
    return SessionMinuteIndex(&sessions[0][0], t.tm_hour * 60 + t.tm_min);
}

// Minute-like pages: a clock difference of a bar length starts a new bar
// only when the sessions move on as far; an after-close quote releases a
// latched bar.
bool MinuteRule(time_t t, time_t b, int length, int status, bool& latch, uint16_t type)
{
    const long long minutes = (static_cast<long long>(t) - b) / 60;
    if (minutes >= length) {
        const int indexB = SessionIndexOf(type, b);
        const int indexT = SessionIndexOf(type, t);
        // An index that has not risen is taken as another day and starts a bar. Otherwise breaks
        // must not count: if trading stops from 11:30 to 13:00, a 5-minute bar of 11:30 and a
        // quote time of 13:05 are 95 clock minutes apart but 5 session minutes, just enough.
        if (indexB >= indexT || indexT - indexB >= length) {
            latch = true;
            return true;
        }
        return false;
    }
    // The latch is set when the clock starts a bar and used up here, so after the close one more
    // bar can start and later quotes within the length update it.
    if (status == 2 && latch) {
        latch = false;
        return true;
    }
    return false;
}

bool SecondRule(time_t t, time_t b, int units, int status, bool& latch, uint16_t type)
{
    if (static_cast<long long>(t) - b < units) {
        if (status == 2 && latch) {
            latch = false;
            return true;
        }
        return false;
    }
    // Positions count seconds of trading time, so a break between sessions does not start a bar by
    // itself.
    const long long positionT = SessionIndexOf(type, t) * 60LL + Local(t).tm_sec;
    const long long positionB = SessionIndexOf(type, b) * 60LL + Local(b).tm_sec;
    if (positionT > positionB && positionT - positionB < units)
        return false;
    latch = true;
    return true;
}

bool CalendarRule(time_t t, time_t b, const LiveBarPage& page)
{
    const std::tm tt = Local(t);
    const std::tm bb = Local(b);
    const bool sameMonth = tt.tm_year == bb.tm_year && tt.tm_mon == bb.tm_mon;
    switch (page.period.code) {
    case kPeriodDay:
        return !(sameMonth && tt.tm_mday == bb.tm_mday);
    case kPeriodMonth:
        return !sameMonth;
    case kPeriodWeek: {
        // A quote of the bar's own day belongs to it as well.
        const int weekdayT = WeekdayOf(tt.tm_year + 1900, tt.tm_mon + 1, tt.tm_mday);
        const int weekdayB = WeekdayOf(bb.tm_year + 1900, bb.tm_mon + 1, bb.tm_mday);
        // A Wednesday bar takes Friday's quote. Next Monday's has a smaller weekday, and next
        // Wednesday's fails the seven-day limit.
        const bool sameWeek = weekdayT >= weekdayB && t >= b && t < b + 7 * kSecondsPerDay;
        return !sameWeek;
    }
    default: {
        // Calendar days count, weekends included: with 5 units a bar of the 1st takes quotes
        // through the 5th, and the 6th starts a new one.
        const long long days = (static_cast<long long>(t) - b) / kSecondsPerDay;
        return days >= (page.unitsPerBar > 0 ? page.unitsPerBar : 1);
    }
    }
}

bool StartsNewBar(const DayRecord& bar, const QuoteBarTime& quoteTime, const LiveBarPage& page,
                  LiveBarLatches& latches, const MarketRecord& market)
{
    // A zeroed record has no key to decode, so it starts a bar before a rule or latch is
    // consulted.
    if (bar.date == 0)
        return true;
    const time_t b = BarKeyTime(bar.date, page.period, market);
    const time_t t = quoteTime.time;
    const uint16_t type = page.code.marketType;
    const int units = page.unitsPerBar > 0 ? page.unitsPerBar : 1;
    if (IsMinutePeriod(page.period))
        return MinuteRule(t, b, BarMinutes(page.period.code), quoteTime.status, latches.minute, type);
    if (IsMultiMinutes(page.period))
        return MinuteRule(t, b, units, quoteTime.status, latches.multiMinute, type);
    if (IsMultiSeconds(page.period))
        return SecondRule(t, b, units, quoteTime.status, latches.multiSecond, type);
    return CalendarRule(t, b, page);
}

// The volume and amount traded since the previous quote; none for the
// first quote of a page.
bool TradedSinceLast(const BarQuote& quote, const OverlayStock& stock, const Divisors& divisors, bool futures,
                     uint32_t& volume, int32_t& amount)
{
    if (stock.lastVolume == 0 || uint32_t(stock.lastVolume) == quote.volume)
        return false;
    // lastVolume is a signed copy of an unsigned total; the cast back keeps totals above
    // 2147483647 right. Going from 1000 to 1200 with a lot of 100 gives 2.
    volume = (quote.volume - uint32_t(stock.lastVolume)) / uint32_t(divisors.volume);
    if (futures)
        amount = int32_t(double(quote.amountInteger) - stock.lastAmount);
    else if (stock.lastAmount > 0)
        amount = int32_t((double(quote.amount) - stock.lastAmount) * divisors.amountFactor * 0.001);
    else
        amount = 0;
    return true;
}

}  // namespace kxlivebar

int BarMinutes(int periodCode)
{
    switch (periodCode) {
    case kPeriod5Min: return 5;
    case kPeriod15Min: return 15;
    case kPeriod30Min: return 30;
    case kPeriod60Min: return 60;
    case kPeriod180Min: return 180;
    // The 1-minute period lands here too, and a result of 1 keeps RoundUp's division defined for
    // codes not listed.
    default: return 1;
    }
}

bool ReadBarQuote(const uint8_t* body, size_t available, uint16_t marketType, BarQuote& out)
{
    using namespace kxlivebar;
    out = BarQuote{};
    if (!body || available < kCommonFields)
        return false;
    out.open = kx::ReadAt<int32_t>(body, 0);
    out.high = kx::ReadAt<int32_t>(body, 4);
    out.low = kx::ReadAt<int32_t>(body, 8);
    out.last = kx::ReadAt<int32_t>(body, 12);
    out.volume = kx::ReadAt<uint32_t>(body, 16);
    out.amount = kx::ReadAt<float>(body, 20);
    out.amountInteger = kx::ReadAt<int32_t>(body, 20);
    const bool securities = MarketType::ClassOf(marketType) == MarketType::Securities;
    // The size check covers both fields, as the second ends at 108 + 4 = 112.
    if (securities && available >= kSecuritiesBody) {
        out.lotSize = kx::ReadAt<int32_t>(body, kLotSizeAt);
        out.netValue = kx::ReadAt<int32_t>(body, kNetValueAt);
    }
    return true;
}

LiveBarResult MergeQuoteIntoBar(DayRecord& bar, const BarQuote& quote, int minuteIndex, const MinuteSecond* pair,
                                OverlayStock& stock, const LiveBarPage& page, LiveBarLatches& latches)
{
    using namespace kxlivebar;
    const MarketRecord* market = GetMarketInfoOfType(page.code.marketType);
    if (!market)
        return LiveBarResult::Updated;
    const QuoteBarTime quoteTime = QuoteTime(minuteIndex, pair, page);
    // Both early returns come before the latches, the bar or the stored totals change, so the next
    // usable quote still counts from the same totals.
    if (!quoteTime.valid)
        return LiveBarResult::Updated;
    const bool futures = IsFutures(page.code.marketType);
    const Divisors divisors = DivisorsOf(page.code, quote);
    const bool dayValues = TakesDayValues(page.period);
    // Needs the bar's old date, so it must run before the key is written below. It can also change
    // a latch, so call it once per quote.
    const bool newBar = StartsNewBar(bar, quoteTime, page, latches, *market);
    const int32_t key = TimeToBarKey(quoteTime.time, page.period);
    uint32_t tradedVolume = 0;
    int32_t tradedAmount = 0;
    // Must come before lastVolume and lastAmount are overwritten at the end, or the difference
    // would be lost.
    const bool traded = TradedSinceLast(quote, stock, divisors, futures, tradedVolume, tradedAmount);

    if (newBar) {
        bar.date = key;
        bar.open = dayValues ? quote.open : quote.last;
        bar.high = dayValues ? quote.high : quote.last;
        bar.low = dayValues ? quote.low : quote.last;
        bar.close = quote.last;
        if (traded) {
            bar.volume = tradedVolume;
            bar.amount = tradedAmount;
        }
    } else {
        if (dayValues || bar.date == 0)
            bar.date = key;
        bar.close = quote.last;
        // The quote's high and low cover the same day as a day bar and replace its own; other bars
        // can only be widened by the last price.
        if (page.period.code == kPeriodDay) {
            bar.high = quote.high;
            bar.low = quote.low;
        } else {
            bar.high = std::max(bar.high, quote.last);
            bar.low = std::min(bar.low, quote.last);
        }
        if (page.period.code == kPeriodDay || IsMultiDays(page.period)) {
            const int32_t unit = page.priceUnit > 0 ? page.priceUnit : 1;
            // Day totals are set, not added, so a missed quote is made good by the next. An amount
            // of 5000000 with factor 1 and unit 1000 gives 5000.
            bar.volume = quote.volume / uint32_t(divisors.volume);
            bar.amount = futures ? quote.amountInteger : int32_t(divisors.amountFactor * quote.amount / unit);
        } else if (!dayValues && traded) {
            // Shorter bars hold only their own share of the day, so they add up the differences
            // between quotes.
            bar.volume += tradedVolume;
            bar.amount += tradedAmount;
        }
    }
    stock.lastVolume = int32_t(quote.volume);
    stock.lastAmount = futures ? float(quote.amountInteger) : quote.amount;
    bar.extraPrice = quote.netValue * 10;
    return newBar ? LiveBarResult::NewBar : LiveBarResult::Updated;
}
