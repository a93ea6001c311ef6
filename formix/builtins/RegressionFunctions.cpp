// The least-squares line over a moving window (FORCAST, SLOPE) and CROSS.
#include "BuiltinFamilies.h"
#include "WindowKernels.h"

#include <SeriesLanes.h>

namespace builtins {
namespace {
// Two arguments evaluated as series, and a result of the larger length.
struct PairCall {
    const Argument& a;
    const Argument& b;
    SeriesValue* out;
    int32_t length;
};

// Checks the call, evaluates both arguments and runs compute when at least
// one of them is a series. A computation that writes every element of the
// result (WritesAll) gets it unfilled.
template <bool WritesAll = false, class Compute>
SeriesValue* SeriesPair(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                        int32_t* code, Compute compute)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !formula || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    const Argument a(formula, args, 0, param), b(formula, args, 1, param);
    if (!a.IsSeries() && !b.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(a.Length(), b.Length());
    SeriesValue* out = WritesAll ? BeginWrittenSeries(param, length) : BeginSeries(param, length);
    if (out)
        compute(PairCall{a, b, out, length});
    return Answer(result, kSeriesMarker);
}

template <bool Forecast>
double LineValue(const WindowLine& line)
{
    return Forecast ? line.forecast : line.slope;
}

template <bool Forecast>
void FitOfBarPeriods(const PairCall& call)
{
    SlidingWindow<WindowMoments::kTrend> window(call.a.Data());
    for (int32_t i = call.b.FirstValid(); i < call.length; ++i) {
        const double period = call.b.At(i);
        const int32_t s = IsValid(period) && Trunc(period) >= 2 ? Trunc(period) : 1;
        // Bars beyond X's own length count as invalid.
        const int32_t from = i - s + 1, to = std::min(i, call.a.Length() - 1);
        if (s == 1 || from < 0 || from > to)
            continue;
        window.Cover(from, to);
        if (const auto line = window.Line(s)) {
            // The line's value at bar i, past the window's last bar when X ends earlier.
            const WindowLine atBar{line->slope, line->forecast + (i - to) * line->slope};
            call.out[i].value = LineValue<Forecast>(atBar);
        }
    }
}

// A period of 1 or below fits no line: its bars stay invalid.
template <bool Forecast>
void FitOfPeriod(const Argument& data, double period, SeriesValue* out)
{
    if (!(period > 1))
        return;
    const double g = period - 1;
    SlidingWindow<WindowMoments::kTrend> window(data.Data());
    for (int64_t i = Trunc64(data.FirstValid() + g); i < data.Length(); ++i) {
        const int64_t start = Trunc64(double(i) - g);
        if (start < 0)
            continue;
        window.Cover(int32_t(start), int32_t(i));
        if (const auto line = window.Line(period))
            out[i].value = LineValue<Forecast>(*line);
    }
}

template <bool Forecast>
KX_BUILTIN(RegressionHandler)
{
    return SeriesPair(result, formula, args, param, code, [](const PairCall& call) {
        if (call.a.IsSeries() && call.b.IsSeries()) {
            FitOfBarPeriods<Forecast>(call);
            return;
        }
        const DataAndNumber split = DataAndNumber::Of(call.a, call.b);
        if (split.HasNumber())
            FitOfPeriod<Forecast>(split.data, split.number, call.out);
    });
}

// An operand of CROSS: a series, or one number at every bar.
struct CrossSeries {
    const SeriesValue* data;
    double operator()(int32_t k) const { return data[k].value; }
    SeriesLanes Pair(int32_t k) const { return LoadLanes(data, k); }
};
struct CrossNumber {
    double value;
    double operator()(int32_t) const { return value; }
    SeriesLanes Pair(int32_t) const { return BroadcastLanes(value); }
};

// A crosses above B: below on the previous bar, above on this one, over the
// bars [first, end). Writes every one of the length elements of out: bars
// outside, or with an invalid operand on either of the two bars, are
// invalid. Two bars at a time, without a branch.
template <class A, class B>
void Crossings(const A& a, const B& b, int32_t first, int32_t end, SeriesValue* out, int32_t length)
{
    FillSeries(out, std::min(first + 1, length), kInvalidValue);
    const SeriesLanes invalid = BroadcastLanes(kInvalidValue), one = BroadcastLanes(1), zero = BroadcastLanes(0);
    int32_t k = first + 1;
    for (; k + 2 <= end; k += 2) {
        const SeriesLanes a0 = a.Pair(k - 1), b0 = b.Pair(k - 1), a1 = a.Pair(k), b1 = b.Pair(k);
        const auto valid = (a0 != invalid) & (b0 != invalid) & (a1 != invalid) & (b1 != invalid);
        const auto crossing = (a0 < b0) & (a1 > b1);
        StoreLanes(out, k, valid ? (crossing ? one : zero) : invalid);
    }
    for (; k < end; ++k) {
        const double a0 = a(k - 1), b0 = b(k - 1), a1 = a(k), b1 = b(k);
        const bool valid = IsValid(a0) & IsValid(b0) & IsValid(a1) & IsValid(b1);
        out[k].value = valid ? ((a0 < b0) & (a1 > b1) ? 1 : 0) : kInvalidValue;
    }
    const int32_t written = std::min(length, std::max(first + 1, end));
    FillSeries(out + written, length - written, kInvalidValue);
}

// A number operand holds at every bar; bars beyond a series are invalid.
KX_BUILTIN(CrossHandler)
{
    return SeriesPair<true>(result, formula, args, param, code, [](const PairCall& call) {
        const Argument &a = call.a, &b = call.b;
        const auto series = [](const Argument& x) { return CrossSeries{x.Data()}; };
        const auto number = [](const Argument& x) { return CrossNumber{x.Number()}; };
        if (a.IsSeries() && b.IsSeries())
            Crossings(series(a), series(b), std::max(a.FirstValid(), b.FirstValid()),
                      std::min(a.Length(), b.Length()), call.out, call.length);
        else if (a.IsSeries())
            Crossings(series(a), number(b), a.FirstValid(), a.Length(), call.out, call.length);
        else
            Crossings(number(a), series(b), b.FirstValid(), b.Length(), call.out, call.length);
    });
}

const Binding kBindings[] = {
    {"FORCAST", &RegressionHandler<true>},
    {"SLOPE", &RegressionHandler<false>},
    {"CROSS", &CrossHandler},
};
}  // namespace

std::span<const Binding> RegressionBindings() { return kBindings; }
}  // namespace builtins
