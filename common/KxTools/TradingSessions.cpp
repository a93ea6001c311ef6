#include "TradingSessions.h"

#include "StockManager.h"

#include <cstring>
#include <string>

namespace {

constexpr int kSessionPairs = 11;

// The sub-market of a type: its index, or 0 when not below the count.
const SubMarketInfo* SelectSubMarket(uint16_t type)
{
    const MarketRecord* market = GetMarketInfoOfType(type);
    if (!market)
        return nullptr;
    const int index = type & 0xF;
    return &market->subMarkets[index < market->subMarketCount ? index : 0];
}

bool IsNextWeekdayGroup(uint16_t type)
{
    const uint16_t group = MarketType::GroupOf(type);
    return group == 0x5900 || group == 0x4700;
}

// Calendar arithmetic on the local calendar: a day count and minutes added
// to 00:00 of a yyyymmdd date, normalised by mktime.
struct LocalDay {
    std::tm fields{};

    explicit LocalDay(int date)
    {
        fields.tm_year = date / 10000 - 1900;
        fields.tm_mon = date / 100 % 100 - 1;
        fields.tm_mday = date % 100;
        fields.tm_isdst = -1;
        Normalise();
    }
    void AddDays(int days)
    {
        fields.tm_mday += days;
        Normalise();
    }
    bool IsSaturday() const { return fields.tm_wday == 6; }
    bool IsSunday() const { return fields.tm_wday == 0; }
    time_t At(int minuteOfDay) const
    {
        std::tm copy = fields;
        copy.tm_min = minuteOfDay;
        copy.tm_isdst = -1;
        return std::mktime(&copy);
    }

private:
    void Normalise()
    {
        fields.tm_hour = 0;
        fields.tm_min = 0;
        fields.tm_sec = 0;
        fields.tm_isdst = -1;
        std::mktime(&fields);
    }
};

// Days added to a next-weekday group's date that falls on a weekend.
int WeekendDays(const LocalDay& day) { return day.IsSaturday() ? 2 : day.IsSunday() ? 1 : 0; }

}  // namespace

const int16_t (*GetTradeSessions(uint16_t type, int* count))[2]
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    if (!sub)
        return nullptr;
    if (count)
        *count = kSessionPairs;
    return sub->sessions;
}

int GetTradeMinuteCount(uint16_t type)
{
    if (type == 0)
        return 0;
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    return sub ? sub->totalMinutes + 1 : 0;
}

int16_t GetTradeMinuteCount16(uint16_t type) { return static_cast<int16_t>(GetTradeMinuteCount(type)); }

int GetElapsedTradeMinutes(uint16_t type)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    return sub ? sub->elapsedMinutes : 0;
}

int TimeToMinuteIndex(uint16_t type, int hhmm)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    if (!sub)
        return 0;
    const int t = (hhmm / 100 % 24) * 60 + (hhmm % 100) % 60;
    int elapsed = 0;
    for (const auto& pair : sub->sessions) {
        const int open = pair[0], close = pair[1];
        if (open == -1 && close == -1)
            continue;
        if (open <= t && t <= close)
            return elapsed + t - open;
        elapsed += close - open;
    }
    return 0;
}

int MapTradeMinute(uint16_t type, int offset, int* roundTheClock)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    if (!sub)
        return 0;
    const auto& s = sub->sessions;
    int16_t r = static_cast<int16_t>(s[0][0] + offset);
    if (r <= s[0][1])
        return r;
    r = static_cast<int16_t>(r + s[1][0] - s[0][1]);
    if (r > s[1][1])
        r = s[1][1];
    if (roundTheClock && s[0][1] == 1440)
        *roundTheClock = 1;
    return r;
}

int MinuteIndexToTime(time_t& time, uint16_t type, int n, bool clampToClose, int mode)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(type);
    const SubMarketInfo* sub = SelectSubMarket(type);
    if (!market || !sub)
        return 0;
    LocalDay day(market->date);
    time = day.At(0);
    if (clampToClose && n > sub->totalMinutes - 10)
        n = sub->totalMinutes;

    int elapsed = 0, lastClose = 0, previousClose = -1, found = -1, minuteOfDay = 0;
    bool wrapped = false;
    for (int i = 0; i < kSessionPairs; ++i) {
        const int open = sub->sessions[i][0], close = sub->sessions[i][1];
        if (open == -1 || close == -1)
            break;
        if (previousClose != -1 && close <= previousClose)
            wrapped = true;
        previousClose = close;
        if (n <= elapsed + close - open) {
            found = i;
            minuteOfDay = open + n - elapsed;
            break;
        }
        elapsed += close - open;
        lastClose = close;
    }
    const bool nextWeekday = IsNextWeekdayGroup(type);

    if (found >= 0 && mode == MinuteTimeDateOnly) {
        if (nextWeekday) {
            day.AddDays(1);
            day.AddDays(WeekendDays(day));
        }
        time = day.At(0);
        return 1;
    }
    if (found >= 0) {
        if (wrapped) {
            day.AddDays(1);
            if (nextWeekday && day.IsSaturday() && found >= 2)
                day.AddDays(2);
            else if (nextWeekday && day.IsSunday()) {
                day.AddDays(1);
                time = day.At(minuteOfDay);
                return 0;
            }
        }
        time = day.At(minuteOfDay);
        return 1;
    }
    if (mode == MinuteTimeDateOnly)
        return 0;
    if (wrapped) {
        day.AddDays(1);
        if (nextWeekday)
            day.AddDays(WeekendDays(day));
    }
    time = day.At(lastClose);
    return mode == MinuteTimeReportAfterClose ? 2 : 0;
}

int GetPriceUnit(uint16_t type)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    return sub && sub->priceUnit != 0 ? sub->priceUnit : 1;
}

int GetStockPriceUnit(const StockCode* code) { return code ? GetPriceUnit(code->marketType) : 1; }

int GetHandUnit(uint16_t type, int given)
{
    const int16_t lot = static_cast<int16_t>(given);
    if (lot > 0)
        return lot;
    const uint16_t cls = MarketType::ClassOf(type);
    if (cls == MarketType::Futures || cls == MarketType::Foreign || cls == MarketType::Forex)
        return 1;
    if (cls == MarketType::Securities && (type & 0xF) == 0x3)
        return 1;
    return MarketType::IsIndexType(type) ? 1 : 100;
}

int GetStockHandUnit(const StockCode* code, int given)
{
    if (!code || code->marketType == 0x110A || MarketType::ClassOf(code->marketType) == MarketType::HongKong)
        return 1;
    return GetHandUnit(code->marketType, given);
}

int GetStockHandUnitFrom(const StockCode* code, const VolumeUnitSettings* settings)
{
    if (!code)
        return 1;
    const uint16_t type = code->marketType;
    const uint16_t cls = MarketType::ClassOf(type);
    if (!settings) {
        if (type == 0x110A || cls == MarketType::HongKong || cls == MarketType::Futures ||
            cls == MarketType::Foreign || cls == MarketType::Forex || MarketType::IsIndexType(type) ||
            (cls == MarketType::Securities && (type & 0xF) == 0x3))
            return 1;
        return 100;
    }
    switch (cls) {
    case MarketType::Securities:
        if (type == 0x110A)
            return 1;
        return GetHandUnit(type, MarketType::IsIndexType(type) ? settings->indexLot : settings->stockLot);
    case MarketType::HongKong:
    case MarketType::Forex: return GetHandUnit(type, 1);
    case MarketType::Futures:
    case MarketType::Foreign: return GetHandUnit(type, settings->futuresLot);
    default: return GetHandUnit(type, 0);
    }
}

int DecimalsByCodePrefix(const StockCode* code)
{
    if (!code)
        return -1;
    const std::string text = code->GetCodeString();
    for (const char* prefix : {"13", "20", "18", "500", "58", "03"})
        if (text.rfind(prefix, 0) == 0)
            return 3;
    return -1;
}

namespace {

int SubMarketDecimals(uint16_t type)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = SelectSubMarket(type);
    return sub ? sub->decimals : 0;
}

int SecuritiesDecimals(const StockCode& code)
{
    const int byPrefix = DecimalsByCodePrefix(&code);
    return byPrefix != -1 ? byPrefix : GetMarketDecimalsDefault(code.marketType);
}

}  // namespace

int GetMarketDecimalsDefault(uint16_t type)
{
    if (const int decimals = SubMarketDecimals(type); decimals > 0)
        return decimals;
    const int sub = type & 0xF;
    switch (MarketType::ClassOf(type)) {
    case MarketType::Securities: return sub == 0x2 || sub == 0x9 ? 3 : sub == 0x4 || sub == 0x8 ? 4 : 2;
    case MarketType::Futures: return 0;
    case MarketType::Foreign:
        if (type == 0x5401 || type == 0x5900 || type == 0x5902)
            return 3;
        return type == 0x5402 || type == 0x5403 ? 4 : 2;
    case MarketType::Forex: return 4;
    case MarketType::HongKong: return 3;
    default: return 2;
    }
}

int GetStockDecimals(const StockCodeInfo* record)
{
    if (!record)
        return 2;
    const uint16_t type = record->code.marketType;
    if (const int decimals = SubMarketDecimals(type); decimals > 0)
        return decimals;
    switch (MarketType::ClassOf(type)) {
    case MarketType::Forex: {
        const int16_t q = static_cast<int16_t>(record->prevClose / GetPriceUnit(type));
        return q >= 10000 ? 0 : q >= 1000 ? 1 : q >= 100 ? 2 : q < 10 ? 4 : 3;
    }
    case MarketType::Securities: return SecuritiesDecimals(record->code);
    case MarketType::Futures: return 2;
    default: return GetMarketDecimalsDefault(type);
    }
}

int GetCodeDecimals(const StockCode* code)
{
    if (!code)
        return 2;
    const uint16_t type = code->marketType;
    if (const int decimals = SubMarketDecimals(type); decimals > 0)
        return decimals;
    switch (MarketType::ClassOf(type)) {
    case MarketType::Forex: {
        auto lock = LockStockTables();
        const std::string text = code->GetCodeString();
        StockCodeInfo* stock = GetStockByCodeText(text.c_str(), type, LookupByCode, false);
        return GetStockDecimals(stock ? stock : GetDefaultStock());
    }
    case MarketType::Securities: return SecuritiesDecimals(*code);
    case MarketType::Futures: return 2;
    default: return MarketType::GroupOf(type) == 0x5900 ? 2 : GetMarketDecimalsDefault(type);
    }
}
