// Functions that choose between values or test conditions bar by bar: IF,
// IFX, the candle tests, ALL/EVERY, ANY/EXIST, FILTER, LONGCROSS, BETWEEN,
// RANGE and ISLASTBAR. Tests give 1 or 0; undecidable bars stay invalid.
#include "BuiltinFamilies.h"
#include "CountingWindow.h"

namespace builtins {
namespace {
// ---- IF and IFX ----

// The number returned when a number condition picks between series branches.
enum class BothBranchesAnswer { kInvalid, kSeriesMarker };

SeriesValue* Choose(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param, int32_t* code,
                    BothBranchesAnswer bothBranches)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 3))
        return Answer(result, kInvalidValue);
    if (param->TestFlag(CalcParam::kOneBar)) {
        const bool holds = IsTrue(ValueAtBar(formula, args, 0, *param));
        return Answer(result, ValueAtBar(formula, args, holds ? 1 : 2, *param));
    }
    const Argument c(formula, args, 0, param), a(formula, args, 1, param), b(formula, args, 2, param);
    if (!c.IsSeries() && !a.IsSeries() && !b.IsSeries())
        return Answer(result, IsTrue(c.Number()) ? a.Number() : b.Number());
    if (!c.IsSeries()) {
        // An invalid number condition counts as true here.
        const Argument& chosen = c.Number() == 0 ? b : a;
        SeriesValue* out = BeginSeries(param, std::max(a.Length(), b.Length()));
        for (int32_t i = 0; out && i < param->nCount; ++i)
            out[i].value = chosen.ValueAt(i);
        const bool both = a.IsSeries() && b.IsSeries();
        return Answer(result, both && bothBranches == BothBranchesAnswer::kInvalid ? kInvalidValue : kSeriesMarker);
    }
    SeriesValue* out = BeginSeries(param, std::max({c.Length(), a.Length(), b.Length()}));
    for (int32_t i = 0; out && i < param->nCount; ++i)
        out[i].value = IsTrue(c.At(i)) ? a.ValueAt(i) : b.ValueAt(i);
    return Answer(result, kSeriesMarker);
}

KX_BUILTIN(IfHandler)
{
    return Choose(result, formula, args, param, code, BothBranchesAnswer::kInvalid);
}

KX_BUILTIN(IfxHandler)
{
    return Choose(result, formula, args, param, code, BothBranchesAnswer::kSeriesMarker);
}

// ---- candle tests ----

template <bool (*Holds)(double close, double open)>
KX_BUILTIN(CandleHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* open = dataSource ? dataSource->GetSeries(kSeriesOpen) : nullptr;
    const SeriesValue* close = dataSource ? dataSource->GetSeries(kSeriesClose) : nullptr;
    if (!open || !close || !param)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    auto valueAt = [&](int32_t i) {
        return open[i].IsValid() && close[i].IsValid() ? (Holds(close[i].value, open[i].value) ? 1 : 0)
                                                       : kInvalidValue;
    };
    if (param->TestFlag(CalcParam::kOneBar))
        return Answer(result, param->nIndex >= 0 && param->nIndex < bars ? valueAt(param->nIndex) : kInvalidValue);
    SeriesValue* out = BeginSeries(param, bars);
    for (int32_t i = 0; out && i < bars; ++i)
        out[i].value = valueAt(i);
    return Answer(result, kSeriesMarker);
}

bool Rises(double close, double open) { return close > open; }
bool Falls(double close, double open) { return close < open; }
bool Stays(double close, double open) { return close == open; }

// ---- ALL and ANY ----

template <WindowVerdict Verdict>
KX_BUILTIN(WindowTestHandler)
{
    return ApplySeriesAndNumber(
        result, formula, args, param, code,
        {[](const Argument& x, const Argument& n, SeriesValue* out, int32_t length) {
             CountOfBarPeriods(x, n, out, length, Verdict);
         },
         [](const Argument& data, double n, SeriesValue* out) { Count(data, n, out, Verdict); }});
}

// ---- FILTER ----

// A true bar gets 1 and the bars it covers after it get 0; returns the bar
// after the last one covered.
int32_t KeepSignal(double v, int32_t i, double cover, SeriesValue* out, int32_t length)
{
    if (!IsTrue(v)) {
        out[i].value = 0;
        return i + 1;
    }
    out[i].value = 1;
    int32_t j = i + 1;
    for (double covered = 1; covered < cover && j < length; ++covered)
        out[j++].value = 0;
    return j;
}

void FilterOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    for (int32_t i = n.FirstValid(); i < length;) {
        const double period = n.At(i);
        const int32_t bars = IsValid(period) ? Trunc(period) : 1;
        if (bars <= 1) {
            out[i].value = x.At(i);
            ++i;
        } else {
            i = KeepSignal(x.At(i), i, bars, out, length);
        }
    }
}

void Filter(const Argument& data, double n, SeriesValue* out)
{
    const int32_t length = data.Length();
    for (int32_t i = 0; i < length;) {
        if (n <= 1) {
            if (IsValid(data.At(i)))
                out[i].value = data.At(i);
            ++i;
        } else {
            i = KeepSignal(data.At(i), i, n, out, length);
        }
    }
}

KX_BUILTIN(FilterHandler)
{
    return ApplySeriesAndNumber(result, formula, args, param, code,
                                {.bothSeries = &FilterOfBarPeriods,
                                 .oneSeries = &Filter});
}

// ---- LONGCROSS ----

KX_BUILTIN(LongCrossHandler)
{
    if (!HasArguments(args, 2, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 3))
        return Answer(result, kInvalidValue);
    const Argument a(formula, args, 0, param), b(formula, args, 1, param), n(formula, args, 2, param);
    const int32_t m = std::max(Trunc(n.Length() >= 2 ? n.Last() : n.Number()), 1);
    if (!a.IsSeries() && !b.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(a.Length(), b.Length());
    SeriesValue* out = BeginSeries(param, length);
    const int32_t first = a.IsSeries() && b.IsSeries() ? std::max(a.FirstValid(), b.FirstValid())
                          : a.IsSeries()              ? a.FirstValid()
                                                      : b.FirstValid();
    // A (or the number a) stayed below B for m bars and is above it now.
    for (int64_t k = int64_t(first) + m; out && k < length; ++k) {
        const auto bar = int32_t(k);
        if (!IsValid(a.ValueAt(bar - 1)) || !IsValid(b.ValueAt(bar - 1)) || !IsValid(a.ValueAt(bar)) ||
            !IsValid(b.ValueAt(bar)))
            continue;
        bool below = true;
        for (int32_t j = bar - m; j < bar && below; ++j)
            below = IsValid(a.ValueAt(j)) && IsValid(b.ValueAt(j)) && a.ValueAt(j) < b.ValueAt(j);
        out[bar].value = below && a.ValueAt(bar) > b.ValueAt(bar) ? 1 : 0;
    }
    return Answer(result, kSeriesMarker);
}

// ---- BETWEEN and RANGE ----

template <bool Either>
KX_BUILTIN(BandHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 3))
        return Answer(result, kInvalidValue);
    const Argument a(formula, args, 0, param), b(formula, args, 1, param), c(formula, args, 2, param);
    if (!a.IsSeries() && !b.IsSeries() && !c.IsSeries())
        return Answer(result, kInvalidValue);
    // Number bounds hold at every bar.
    SeriesValue* out = BeginSeries(param, std::max({a.Length(), b.Length(), c.Length()}));
    for (int32_t i = a.IsSeries() ? a.FirstValid() : 0; out && i < param->nCount; ++i) {
        const double v = a.ValueAt(i), low = b.ValueAt(i), high = c.ValueAt(i);
        if (!IsValid(v) || !IsValid(low) || !IsValid(high))
            continue;
        const bool inside = (low < v && v < high) || (Either && high < v && v < low);
        out[i].value = inside ? 1 : 0;
    }
    return Answer(result, kSeriesMarker);
}

// ---- ISLASTBAR ----

KX_BUILTIN(IsLastBarHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = DataWithBars(param, formula);
    if (!dataSource || !formula)
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, dataSource->GetBarCount());
    FillSeries(out, out ? param->nCount : 0, 0);
    if (out)
        out[param->nCount - 1].value = 1;
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"IF", &IfHandler},
    {"IFX", &IfxHandler},
    {"ISUP", &CandleHandler<&Rises>},
    {"ISDOWN", &CandleHandler<&Falls>},
    {"ISEQUAL", &CandleHandler<&Stays>},
    {"ALL", &WindowTestHandler<WindowVerdict::kAll>},
    {"EVERY", &WindowTestHandler<WindowVerdict::kAll>},
    {"ANY", &WindowTestHandler<WindowVerdict::kAny>},
    {"EXIST", &WindowTestHandler<WindowVerdict::kAny>},
    {"FILTER", &FilterHandler},
    {"LONGCROSS", &LongCrossHandler},
    {"BETWEEN", &BandHandler<true>},
    {"RANGE", &BandHandler<false>},
    {"ISLASTBAR", &IsLastBarHandler},
};
}  // namespace

std::span<const Binding> LogicBindings() { return kBindings; }
}  // namespace builtins
