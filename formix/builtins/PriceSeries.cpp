// The price, volume and date series of the data source and the calendar
// functions computed from the date numbers of the bars.
#include "BuiltinFamilies.h"

#include <ctime>

namespace builtins {
namespace {
// Root flags that say how the date numbers of the bars are written.
constexpr int32_t kDayDates = 1;
// The two flags are separate bits, so a rule can accept either way of writing.
constexpr int32_t kMinuteDates = 2;

// Reads param without a null check, so callers have to test it first, as both do.
bool InRange(const CalcParam* param, int32_t count)
{
    return param->nIndex >= 0 && param->nIndex < count;
}

// Whole series: the data source's own array is lent to the context, never
// copied. One bar: that bar's number.
SeriesValue* PriceSeries(SeriesValue* result, CExpression* formula, CalcParam* param, uint16_t type,
                         bool truncateOneBar)
{
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    SeriesValue* series = dataSource ? dataSource->GetSeries(type) : nullptr;
    if (!series || !param)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    // The lent array still belongs to the data source: whoever reads the result must not write to
    // it or keep it longer than the source does.
    if (!param->TestFlag(CalcParam::kOneBar)) {
        param->BorrowResult(series, bars);
        return Answer(result, kSeriesMarker);
    }
    // Guards the index before the array access below, since the one-bar index comes from the
    // caller.
    if (!InRange(param, bars))
        return Answer(result, kInvalidValue);
    const double value = series[param->nIndex].value;
    // Truncation applies to the one-bar answer only. A whole series is lent as it is, because
    // truncating it would change the data source's own numbers.
    return Answer(result, truncateOneBar && IsValid(value) ? std::trunc(value) : value);
}

// One calendar function: which date formats it accepts and how it takes its part out of a date
// number. The root flags are passed on for rules that accept both formats.
struct CalendarRule {
    int32_t requiredFlags;  // any of them
    double (*value)(int64_t date, int32_t rootFlags);
};

double WeekdayOf(int64_t date)
{
    // A date that cannot be converted gives an invalid value. The weekday is read in the local
    // time zone and runs from 0 for Sunday to 6 for Saturday.
    const time_t when = DateNumToTime(date);
    if (when == -1)
        return kInvalidValue;
    tm local{};
    if (!localtime_r(&when, &local))
        return -1;
    return local.tm_wday;
}

// Shared body of the calendar functions: the rule supplies the arithmetic, while this function
// handles missing data, the one-bar mode and the whole series.
SeriesValue* Calendar(SeriesValue* result, CExpression* formula, CalcParam* param, const CalendarRule& rule)
{
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* dates = dataSource ? dataSource->GetSeries(kSeriesDate) : nullptr;
    if (!dates || !param || dataSource->GetBarCount() < 1)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    const int32_t rootFlags = dataSource->GetRootFlags(rule.requiredFlags);
    // If the bars have none of the formats the rule accepts, the value is 0 and the date is not
    // looked at, for example HOUR on bars without minute dates.
    auto valueAt = [&](int32_t i) { return rootFlags ? rule.value(Trunc64(dates[i].value), rootFlags) : 0.0; };
    if (param->TestFlag(CalcParam::kOneBar)) {
        if (!InRange(param, bars) || !dates[param->nIndex].IsValid())
            return Answer(result, kInvalidValue);
        return Answer(result, valueAt(param->nIndex));
    }
    SeriesValue* out = BeginSeries(param, bars);
    // Invalid dates are left unwritten, except when no format matches: then the whole series
    // becomes 0, invalid dates included.
    for (int32_t i = 0; out && i < bars; ++i)
        if (dates[i].IsValid() || !rootFlags)
            out[i].value = valueAt(i);
    return Answer(result, kSeriesMarker);
}

const CalendarRule kDate{kDayDates, [](int64_t d, int32_t) { return double(d); }};
// The digits of a day date end in month and day: a number ending in 0315 gives day 15 here and
// month 3 below.
const CalendarRule kDay{kDayDates, [](int64_t d, int32_t) { return double(d % 100); }};
const CalendarRule kYear{kDayDates, [](int64_t d, int32_t) { return double(d / 10000); }};
const CalendarRule kWeekday{kDayDates, [](int64_t d, int32_t) { return WeekdayOf(d); }};
// Minute dates have four more digits for hour and minute, so the month sits further left: a number
// ending in 03151430 gives 3. If both flags are set, the minute format is assumed.
const CalendarRule kMonth{kDayDates | kMinuteDates, [](int64_t d, int32_t flags) {
                              return double((flags & kMinuteDates) ? d / 1000000 % 100 : d / 100 % 100);
                          }};
// A number ending in 03151430 gives 14 here, 30 for the minute and 151430 for the time.
const CalendarRule kHour{kMinuteDates, [](int64_t d, int32_t) { return double(d / 100 % 100); }};
const CalendarRule kMinute{kMinuteDates, [](int64_t d, int32_t) { return double(d % 100); }};
// Day, hour and minute as DDHHMM.
const CalendarRule kTime{kMinuteDates, [](int64_t d, int32_t) { return double(d % 1000000); }};

// Series type and truncation are template arguments, so each table entry is a plain function
// pointer that carries its own settings.
template <uint16_t Type, bool Truncate = false>
KX_BUILTIN(PriceHandler)
{
    (void)args;
    (void)code;
    return PriceSeries(result, formula, param, Type, Truncate);
}

// The rule is bound by reference at compile time and must therefore be a namespace-level constant
// like those above.
template <const CalendarRule& Rule>
KX_BUILTIN(CalendarHandler)
{
    (void)args;
    (void)code;
    return Calendar(result, formula, param, Rule);
}

// Several names share one handler. CURRENTDATE and DATE differ: the first lends the raw date
// series and truncates in one-bar mode, the second goes through a rule and gives 0 when the bars
// have no day dates.
const Binding kBindings[] = {
    {"OPEN", &PriceHandler<kSeriesOpen>},       {"O", &PriceHandler<kSeriesOpen>},
    {"开盘价", &PriceHandler<kSeriesOpen>},     {"HIGH", &PriceHandler<kSeriesHigh>},
    {"H", &PriceHandler<kSeriesHigh>},          {"最高价", &PriceHandler<kSeriesHigh>},
    {"LOW", &PriceHandler<kSeriesLow>},         {"L", &PriceHandler<kSeriesLow>},
    {"最低价", &PriceHandler<kSeriesLow>},      {"CLOSE", &PriceHandler<kSeriesClose>},
    {"C", &PriceHandler<kSeriesClose>},         {"收盘价", &PriceHandler<kSeriesClose>},
    {"VOL", &PriceHandler<kSeriesVolume>},      {"V", &PriceHandler<kSeriesVolume>},
    {"成交量", &PriceHandler<kSeriesVolume>},   {"AMOUNT", &PriceHandler<kSeriesAmount>},
    {"成交额", &PriceHandler<kSeriesAmount>},   {"NETVALUE", &PriceHandler<kSeriesNetValue>},
    {"CURRENTDATE", &PriceHandler<kSeriesDate, true>},
    {"DATE", &CalendarHandler<kDate>},          {"DAY", &CalendarHandler<kDay>},
    {"YEAR", &CalendarHandler<kYear>},          {"WEEKDAY", &CalendarHandler<kWeekday>},
    {"MONTH", &CalendarHandler<kMonth>},        {"HOUR", &CalendarHandler<kHour>},
    {"MINUTE", &CalendarHandler<kMinute>},      {"TIME", &CalendarHandler<kTime>},
};
}  // namespace

std::span<const Binding> PriceSeriesBindings() { return kBindings; }
}  // namespace builtins
