// The bar counters BARSCOUNT, BARSLAST and BARSSINCE, and the weekly
// conversion of a day series, WEEKA and WEEKT.
#include "BuiltinFamilies.h"

#include <ctime>

namespace builtins {
namespace {
constexpr int32_t kWeeklyPeriod = 7;
constexpr int32_t kMonthlyPeriod = 8;

// Evaluates the one series argument of a counter; false when the handler
// answers the invalid value.
bool CounterPrologue(CExpression* formula, FunArgList* args, CalcParam* param, int32_t* code)
{
    // The order matters: the argument count is checked before the nodes are looked at.
    return HasArguments(args, 1, code) && DataWithBars(param, formula) && HasNodes(args, 1);
}

// Runs next(value, out) over the valid bars of X; invalid bars stay invalid.
template <class Next>
SeriesValue* CountBars(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                       int32_t* code, Next next)
{
    if (!CounterPrologue(formula, args, param, code))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    if (!IsValid(x.Number()) || !x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, x.Length());
    // A null output ends the loop before its first step, so next is never handed a missing bar.
    for (int32_t i = 0; out && i < x.Length(); ++i)
        if (IsValid(x.At(i)))
            next(x.At(i), out[i]);
    return Answer(result, kSeriesMarker);
}

// Counts valid bars whatever their value: invalid, 5, 0, 7 gives invalid, 1, 2, 3.
KX_BUILTIN(BarsCountHandler)
{
    int32_t counter = 0;
    return CountBars(result, formula, args, param, code,
                     [&](double, SeriesValue& out) { out.value = ++counter; });
}

KX_BUILTIN(BarsLastHandler)
{
    double previous = 0;
    bool seenTrue = false;
    return CountBars(result, formula, args, param, code, [&](double v, SeriesValue& out) {
        seenTrue = seenTrue || v != 0;
        // Stays 0 until the first nonzero value and restarts at each later one: 0, 0, 1, 0, 0, 1
        // gives 0, 0, 0, 1, 2, 0. Invalid bars never reach this lambda, so they do not add to the
        // distance.
        previous = v != 0 || !seenTrue ? 0 : previous + 1;
        out.value = previous;
    });
}

KX_BUILTIN(BarsSinceHandler)
{
    // The value -1 means that no nonzero bar has been seen yet, and until then the output is left
    // unwritten. Later nonzero bars do not restart the count: 0, 1, 0, 1 gives invalid, 0, 1, 2.
    int32_t since = -1;
    return CountBars(result, formula, args, param, code, [&](double v, SeriesValue& out) {
        if (since >= 0)
            ++since;
        else if (v != 0)
            since = 0;
        if (since >= 0)
            out.value = since;
    });
}

// ---- weekly conversion ----

int WeekdayOfDate(double date)
{
    const time_t when = DateNumToTime(Trunc64(date));
    tm local{};
    // Weekdays run from 0 for Sunday to 6 for Saturday, so -1 cannot be mistaken for a real day.
    if (when == -1 || !localtime_r(&when, &local))
        return -1;
    return local.tm_wday;
}

// Bar k ends a week when it is the last bar, when the next bar's weekday is
// not later, or when the next bar lies a week or more after it.
bool EndsWeek(const SeriesValue* dates, int32_t bars, int32_t k, int32_t length)
{
    if (k + 1 >= length || k + 1 >= bars)
        return true;
    // Friday (5) followed by Monday (1) ends the week. Equal weekdays do not, so several bars of
    // one day stay together; a gap such as Monday to Thursday of the next week is left to the
    // elapsed-time test below.
    if (WeekdayOfDate(dates[k].value) > WeekdayOfDate(dates[k + 1].value))
        return true;
    const time_t now = DateNumToTime(Trunc64(dates[k].value));
    const time_t next = DateNumToTime(Trunc64(dates[k + 1].value));
    return next - now >= 7 * 86400;
}

enum class WeekKind { kNone = 0, kHighest = 1, kFirst = 2, kLowest = 3, kLast = 4 };

// Which price X follows: ruled out at the first bar where X differs from it.
WeekKind DetectWeekKind(const Argument& x, CKxDataSource* dataSource)
{
    if (x.Length() < 2)
        return WeekKind::kHighest;
    // The order has to match WeekKind, because the index plus one is cast to it.
    const SeriesValue* candidates[4] = {dataSource->GetSeries(kSeriesHigh), dataSource->GetSeries(kSeriesOpen),
                                        dataSource->GetSeries(kSeriesLow), dataSource->GetSeries(kSeriesClose)};
    const int32_t bars = dataSource->GetBarCount();
    bool ruledOut[4] = {};
    int32_t total = 0;
    for (int32_t k = 1; k < x.Length() && total < 3; ++k) {
        int32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            // The range test comes before the read, so a price series is not read past the bar
            // count; an X longer than the data rules out all four prices.
            ruledOut[c] = ruledOut[c] || k >= bars || candidates[c][k].value != x.At(k);
            out += ruledOut[c];
        }
        total += out;
    }
    // Where several prices still match, the first in the order high, open, low, close wins.
    for (int c = 0; c < 4; ++c)
        if (!ruledOut[c])
            return WeekKind(c + 1);
    return WeekKind::kNone;
}

bool IsWeeklyOrMonthly(const CKxDataSource* dataSource)
{
    const int32_t period = dataSource->GetKind();
    return period == kWeeklyPeriod || period == kMonthlyPeriod;
}

// Packs one value per week into the front of the output, starting at bar 1. If bars 1 to 5 are a
// week closing at 14 and bars 6 to 8 are the last one closing at 17, the closes give out[1] = 14,
// out[2] = 17 and 0 in bars 3 to 8.
void CondenseWeeks(const Argument& x, WeekKind kind, const SeriesValue* dates, int32_t bars, SeriesValue* out)
{
    const double restart = kind == WeekKind::kLowest ? 10000 : 0;
    double aggregate = restart;
    int32_t position = 1, weekStart = 1;
    for (int32_t k = 1; k < x.Length(); ++k) {
        const double v = x.At(k);
        if ((kind == WeekKind::kHighest && v >= aggregate) || (kind == WeekKind::kLowest && v <= aggregate) ||
            kind == WeekKind::kLast)
            aggregate = v;
        if (!EndsWeek(dates, bars, k, x.Length()))
            continue;
        // The opening value is fetched only at the week's end, from the remembered first bar,
        // which replaces whatever the aggregate held.
        if (kind == WeekKind::kFirst)
            aggregate = x.At(weekStart);
        out[position++].value = aggregate;
        aggregate = restart;
        weekStart = k + 1;
    }
    for (int32_t k = position; k < x.Length(); ++k)
        out[k].value = 0;
}

KX_BUILTIN(WeekAHandler)
{
    if (!CounterPrologue(formula, args, param, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* dates = dataSource->GetSeries(kSeriesDate);
    if (!dates)
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    SeriesValue* out = BeginSeries(param, x.Length());
    for (auto type : {kSeriesOpen, kSeriesHigh, kSeriesLow, kSeriesClose})
        if (!dataSource->GetSeries(type) || !out)
            return Answer(result, kInvalidValue);
    const WeekKind kind = DetectWeekKind(x, dataSource);
    if (kind == WeekKind::kNone)
        return Answer(result, kInvalidValue);
    // Weekly and monthly data keep this plain copy, as their bars need no condensing. For other
    // periods CondenseWeeks overwrites it from bar 1 on.
    for (int32_t k = 1; k < x.Length(); ++k)
        out[k].value = x.At(k);
    if (!IsWeeklyOrMonthly(dataSource))
        CondenseWeeks(x, kind, dates, dataSource->GetBarCount(), out);
    return Answer(result, 1);
}

// Spreads packed weekly values back over the days: X at bar 1 belongs to the first week, X at bar
// 2 to the second. The output starts as a copy of X, so bars the spreading does not reach keep
// that value.
KX_BUILTIN(WeekTHandler)
{
    if (!CounterPrologue(formula, args, param, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* dates = dataSource->GetSeries(kSeriesDate);
    if (!dates)
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    const int32_t length = x.Length(), bars = dataSource->GetBarCount();
    SeriesValue* out = BeginSeries(param, length);
    if (!out)
        return Answer(result, 1);
    for (int32_t k = 1; k < length; ++k)
        out[k].value = x.At(k);
    if (IsWeeklyOrMonthly(dataSource))
        return Answer(result, 1);
    int32_t workdays = 0, previousEnd = 0, week = 1;
    for (int32_t k = 1; k < length; ++k) {
        const int weekday = k < bars ? WeekdayOfDate(dates[k].value) : -1;
        // The comparison adds 1 for Monday to Friday. Weekend bars, unreadable dates and bars
        // beyond the data add nothing.
        workdays += weekday >= 1 && weekday <= 5;
        if (!EndsWeek(dates, bars, k, length))
            continue;
        // With week ends at bars 5 and 8 and only workdays between, bars 1 to 5 get X at 1 and
        // bars 6 to 8 get X at 2. The week number rises at most once per bar, so it never passes k
        // and the read stays within X.
        for (int32_t j = previousEnd + 1; j <= previousEnd + workdays && j < length; ++j)
            out[j].value = x.At(week);
        ++week;
        previousEnd = k;
        workdays = 0;
    }
    return Answer(result, 1);
}

const Binding kBindings[] = {
    {"BARSCOUNT", &BarsCountHandler}, {"BARSLAST", &BarsLastHandler}, {"BARSSINCE", &BarsSinceHandler},
    {"WEEKA", &WeekAHandler},         {"WEEKT", &WeekTHandler},
};
}  // namespace

std::span<const Binding> BarCounterBindings() { return kBindings; }
}  // namespace builtins
