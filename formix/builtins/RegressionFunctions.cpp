// The least-squares line over a moving window (FORCAST, SLOPE) and CROSS.
#include "BuiltinFamilies.h"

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
// one of them is a series.
template <class Compute>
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
    SeriesValue* out = BeginSeries(param, length);
    if (out)
        compute(PairCall{a, b, out, length});
    return Answer(result, kSeriesMarker);
}

struct Line {
    double slope;
    double intercept;
};

// The line through the valid values of bars [from, to], x being the bar's
// position; false when none is valid or the positions do not fix a line.
bool FitLine(const Argument& x, int32_t from, int32_t to, double n, Line& line)
{
    double sy = 0, sx = 0, sxx = 0, sxy = 0;
    bool any = false;
    for (int32_t k = from; k <= to; ++k) {
        const double y = x.At(k);
        if (!IsValid(y))
            continue;
        sy += y;
        sx += k;
        sxx += double(k) * k;
        sxy += k * y;
        any = true;
    }
    const double denominator = n * sxx - sx * sx;
    if (!any || denominator == 0)
        return false;
    line.slope = (n * sxy - sx * sy) / denominator;
    line.intercept = sy / n - line.slope * sx / n;
    return true;
}

template <bool Forecast>
void FitOfBarPeriods(const PairCall& call)
{
    for (int32_t i = call.b.FirstValid(); i < call.length; ++i) {
        const double period = call.b.At(i);
        const int32_t s = IsValid(period) && Trunc(period) >= 2 ? Trunc(period) : 1;
        Line line{};
        if (s > 1 && i - s + 1 >= 0 && FitLine(call.a, i - s + 1, i, s, line))
            call.out[i].value = Forecast ? i * line.slope + line.intercept : line.slope;
    }
}

// A period of 1 or below fits no line: its bars stay invalid.
template <bool Forecast>
void FitOfPeriod(const Argument& data, double period, SeriesValue* out)
{
    if (!(period > 1))
        return;
    const double g = period - 1;
    for (int64_t i = Trunc64(data.FirstValid() + g); i < data.Length(); ++i) {
        const int64_t start = Trunc64(double(i) - g);
        Line line{};
        if (start >= 0 && FitLine(data, int32_t(start), int32_t(i), period, line))
            out[i].value = Forecast ? i * line.slope + line.intercept : line.slope;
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

// A crosses above B: below on the previous bar, above on this one. A number
// operand holds at every bar.
KX_BUILTIN(CrossHandler)
{
    return SeriesPair(result, formula, args, param, code, [](const PairCall& call) {
        const Argument &a = call.a, &b = call.b;
        const int32_t first = a.IsSeries() && b.IsSeries() ? std::max(a.FirstValid(), b.FirstValid())
                              : a.IsSeries()              ? a.FirstValid()
                                                          : b.FirstValid();
        double a0 = a.ValueAt(first), b0 = b.ValueAt(first);
        for (int32_t k = first + 1; k < call.length; ++k) {
            const double a1 = a.ValueAt(k), b1 = b.ValueAt(k);
            if (IsValid(a0) && IsValid(b0) && IsValid(a1) && IsValid(b1))
                call.out[k].value = a0 < b0 && a1 > b1 ? 1 : 0;
            a0 = a1;
            b0 = b1;
        }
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
