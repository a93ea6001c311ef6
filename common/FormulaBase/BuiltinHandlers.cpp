#include "BuiltinHandlers.h"

#include "CalcParam.h"
#include "CalcRoutines.h"
#include "Expression.h"
#include "KxDataSource.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
// Root flags that say how the date numbers of the bars are written.
constexpr int32_t kDayDates = 1;
constexpr int32_t kMinuteDates = 2;

SeriesValue* Answer(SeriesValue* result, double value)
{
    result->value = value;
    result->FreeExt();
    return result;
}

bool InRange(const CalcParam* param, int32_t count)
{
    return param->nIndex >= 0 && param->nIndex < count;
}

// Whole series: the data source's own array is lent to the context. One bar:
// that bar's number.
SeriesValue* PriceSeries(SeriesValue* result, CExpression* formula, CalcParam* param, uint16_t type,
                         bool truncateOneBar)
{
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    SeriesValue* series = dataSource ? dataSource->GetSeries(type) : nullptr;
    if (!series || !param)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    if (!param->TestFlag(CalcParam::kOneBar)) {
        param->BorrowResult(series, bars);
        return Answer(result, kSeriesMarker);
    }
    if (!InRange(param, bars))
        return Answer(result, kInvalidValue);
    const double value = series[param->nIndex].value;
    return Answer(result, truncateOneBar && !IsInvalidValue(value) ? std::trunc(value) : value);
}

struct CalendarRule {
    int32_t requiredFlags;  // any of them
    double (*value)(int64_t date, int32_t rootFlags);
};

double WeekdayOf(int64_t date)
{
    const time_t when = DateNumToTime(date);
    if (when == -1)
        return kInvalidValue;
    tm local{};
    if (!localtime_r(&when, &local))
        return -1;
    return local.tm_wday;
}

SeriesValue* Calendar(SeriesValue* result, CExpression* formula, CalcParam* param, const CalendarRule& rule)
{
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* dates = dataSource ? dataSource->GetSeries(kSeriesDate) : nullptr;
    if (!dates || !param || dataSource->GetBarCount() < 1)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    const int32_t rootFlags = dataSource->GetRootFlags(rule.requiredFlags);
    auto valueAt = [&](int32_t i) {
        return rootFlags ? rule.value(int64_t(dates[i].value), rootFlags) : 0.0;
    };
    if (param->TestFlag(CalcParam::kOneBar)) {
        if (!InRange(param, bars) || !dates[param->nIndex].IsValid())
            return Answer(result, kInvalidValue);
        return Answer(result, valueAt(param->nIndex));
    }
    param->SetResult(bars, kInvalidValue);
    for (int32_t i = 0; param->pResult && i < bars; ++i)
        if (dates[i].IsValid() || !rootFlags)
            param->pResult[i].value = valueAt(i);
    return Answer(result, kSeriesMarker);
}

const CalendarRule kDate{kDayDates, [](int64_t d, int32_t) { return double(d); }};
const CalendarRule kDay{kDayDates, [](int64_t d, int32_t) { return double(d % 100); }};
const CalendarRule kYear{kDayDates, [](int64_t d, int32_t) { return double(d / 10000); }};
const CalendarRule kWeekday{kDayDates, [](int64_t d, int32_t) { return WeekdayOf(d); }};
const CalendarRule kMonth{kDayDates | kMinuteDates, [](int64_t d, int32_t flags) {
                              return double((flags & kMinuteDates) ? d / 1000000 % 100 : d / 100 % 100);
                          }};
const CalendarRule kHour{kMinuteDates, [](int64_t d, int32_t) { return double(d / 100 % 100); }};
const CalendarRule kMinute{kMinuteDates, [](int64_t d, int32_t) { return double(d % 100); }};
const CalendarRule kTime{kMinuteDates, [](int64_t d, int32_t) { return double(d % 1000000); }};

// The mean of the valid values of data[i - p + 1 .. i], divided by p; false
// when none is valid.
bool WindowMean(const CalcParam& data, int32_t i, int32_t p, double& mean)
{
    double sum = 0;
    bool any = false;
    for (int32_t k = i - p + 1; k <= i; ++k) {
        if (k < 0 || k >= data.nCount || !data.pResult[k].IsValid())
            continue;
        sum += data.pResult[k].value;
        any = true;
    }
    mean = sum / p;
    return any;
}

int32_t PeriodOf(double n)
{
    if (IsInvalidValue(n))
        return 1;
    const double p = std::trunc(n);
    return p < 2 ? 1 : p > 2147483647.0 ? 2147483647 : int32_t(p);
}
}  // namespace

#define KX_PRICE_HANDLER(name, type, truncate)                          \
    KX_BUILTIN_HANDLER(name)                                            \
    {                                                                   \
        (void)args;                                                     \
        (void)code;                                                     \
        return PriceSeries(result, formula, param, type, truncate);     \
    }
KX_PRICE_HANDLER(OpenHandler, kSeriesOpen, false)
KX_PRICE_HANDLER(HighHandler, kSeriesHigh, false)
KX_PRICE_HANDLER(LowHandler, kSeriesLow, false)
KX_PRICE_HANDLER(CloseHandler, kSeriesClose, false)
KX_PRICE_HANDLER(VolumeHandler, kSeriesVolume, false)
KX_PRICE_HANDLER(AmountHandler, kSeriesAmount, false)
KX_PRICE_HANDLER(NetValueHandler, kSeriesNetValue, false)
KX_PRICE_HANDLER(CurrentDateHandler, kSeriesDate, true)
#undef KX_PRICE_HANDLER

#define KX_CALENDAR_HANDLER(name, rule)                 \
    KX_BUILTIN_HANDLER(name)                            \
    {                                                   \
        (void)args;                                     \
        (void)code;                                     \
        return Calendar(result, formula, param, rule);  \
    }
KX_CALENDAR_HANDLER(DateHandler, kDate)
KX_CALENDAR_HANDLER(DayHandler, kDay)
KX_CALENDAR_HANDLER(YearHandler, kYear)
KX_CALENDAR_HANDLER(WeekdayHandler, kWeekday)
KX_CALENDAR_HANDLER(MonthHandler, kMonth)
KX_CALENDAR_HANDLER(HourHandler, kHour)
KX_CALENDAR_HANDLER(MinuteHandler, kMinute)
KX_CALENDAR_HANDLER(TimeHandler, kTime)
#undef KX_CALENDAR_HANDLER

KX_BUILTIN_HANDLER(MovingAverageHandler)
{
    if (!args || args->GetSize() < 2) {
        *code = 0;
        return Answer(result, kInvalidValue);
    }
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || dataSource->GetBarCount() < 1 || !param || !args->GetAt(0) || !args->GetAt(1))
        return Answer(result, kInvalidValue);
    CalcParam xParam(*param), nParam(*param);
    const double x = formula->Calc(args->GetAt(0), &xParam);
    const double n = formula->Calc(args->GetAt(1), &nParam);
    if (!xParam.pResult && !nParam.pResult)
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(xParam.nCount, nParam.nCount);
    param->SetResult(length, kInvalidValue);
    SeriesValue* out = param->pResult;
    if (!out)
        return Answer(result, kSeriesMarker);

    if (xParam.pResult && nParam.pResult) {
        for (int32_t i = FindFirstValid(nParam.pResult, nParam.nCount); i < length; ++i) {
            const int32_t p = PeriodOf(i < nParam.nCount ? nParam.pResult[i].value : kInvalidValue);
            double mean = 0;
            if (p == 1) {
                if (i < xParam.nCount)
                    out[i].value = xParam.pResult[i].value;
            } else if (i - p + 1 >= 0 && WindowMean(xParam, i, p, mean)) {
                out[i].value = mean;
            }
        }
        return Answer(result, kSeriesMarker);
    }
    // One series: it is the data, the other argument's number the period,
    // whichever position each holds.
    const CalcParam& data = xParam.pResult ? xParam : nParam;
    const double number = IsSeriesMarker(n) ? x : n;
    if (IsSeriesMarker(number) || IsInvalidValue(number))
        return Answer(result, kSeriesMarker);
    const int32_t p = PeriodOf(number);
    const int64_t first = int64_t(FindFirstValid(data.pResult, data.nCount)) + p - 1;
    for (int64_t i = first; i < data.nCount; ++i) {
        const auto bar = int32_t(i);
        double mean = 0;
        if (p == 1) {
            if (data.pResult[bar].IsValid())
                out[bar].value = data.pResult[bar].value;
        } else if (WindowMean(data, bar, p, mean)) {
            out[bar].value = mean;
        }
    }
    return Answer(result, kSeriesMarker);
}
