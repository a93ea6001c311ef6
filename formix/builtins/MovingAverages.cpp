// The smoothing functions MA, EMA, SMA, DMA, WMA and TMA. Invalid input bars
// are skipped: they neither contribute nor reset the running state.
#include "BuiltinFamilies.h"
#include "WindowKernels.h"

namespace builtins {
namespace {
// An averaging period read from a number: 1 for an invalid number or below 2.
int32_t PeriodOf(double n)
{
    // Callers count on a result of at least 1: 5.9 gives 5, while 1.7, 0, a negative number and an
    // invalid one all give 1, the period that copies the data unchanged.
    if (!IsValid(n))
        return 1;
    const int32_t p = Trunc(n);
    return p < 2 ? 1 : p;
}

// Gives each bar its own period from N. Bars it does not write keep what BeginSeries put there, so
// out must come from BeginSeries and not from BeginWrittenSeries.
void MovingAverageOfBarPeriods(const Argument& x, const Argument& n, SeriesValue* out, int32_t length)
{
    // One window serves the whole loop and is moved from bar to bar by Cover. It is given X's
    // array without its length, so the range must be clipped to X before Cover sees it.
    SlidingWindow<> window(x.Data());
    for (int32_t i = n.FirstValid(); i < length; ++i) {
        const int32_t p = PeriodOf(n.At(i));
        // Period 1 passes X through, invalid bars included, and needs no window. An invalid N on
        // this bar ends up here too, because PeriodOf turns it into 1.
        if (p == 1) {
            out[i].value = x.At(i);
            continue;
        }
        // Bars beyond X's own length count as invalid.
        const int32_t from = i - p + 1, to = std::min(i, x.Length() - 1);
        // A negative start means too little history: period 5 is skipped at bar 3 (from is -1) and
        // first works at bar 4. The second test catches a window wholly past X's end: with 10 bars
        // in X, bar 12 and period 2 give from 11 and to 9.
        if (from < 0 || from > to)
            continue;
        window.Cover(from, to);
        if (window.ValidCount() > 0)
            out[i].value = window.Mean(p);
    }
}

// Writes every element of out.
void MovingAverage(const Argument& data, int32_t p, SeriesValue* out)
{
    // The length is that of the data argument alone, so out must hold at least that many bars.
    const int32_t length = data.Length();
    const SeriesValue* x = data.Data();
    if (p == 1) {
        // Invalid bars stay invalid: the series as it is.
        for (int32_t i = 0; i < length; ++i)
            out[i].value = x[i].value;
        return;
    }
    // The first full window ends here: first valid bar 2 and period 5 give bar 6. The sum is done
    // in 64 bits because a huge period would overflow int32_t.
    const int64_t first = int64_t(data.FirstValid()) + p - 1;
    // Everything before the first full window is made invalid. When the period is longer than the
    // data, the minimum turns this into a fill of the whole series.
    FillSeries(out, int32_t(std::min<int64_t>(first, length)), kInvalidValue);
    ForEachWindow(x, length, p, first, [out, p](int32_t i, const auto& window) {
        out[i].value = window.ValidCount() > 0 ? window.Mean(p) : kInvalidValue;
    });
}

// Chooses between three cases: a period per bar, one fixed period, or an invalid number. In the
// last case neither averaging function runs and the series stays as BeginSeries made it.
KX_BUILTIN(MaHandler)
{
    if (!HasArguments(args, 2, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    Argument x(formula, args, 0, param), n(formula, args, 1, param);
    // Two plain numbers offer no bars to average over, so the answer is a single invalid number
    // and no series is begun.
    if (!x.IsSeries() && !n.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(x.Length(), n.Length());
    const bool bothSeries = x.IsSeries() && n.IsSeries();
    // The fixed-period case takes both the data and the period from this pair, not from x and n
    // directly, so the two must be read from it together.
    const DataAndNumber call = DataAndNumber::Of(x, n);
    const bool oneSeries = !bothSeries && call.HasNumber() && IsValid(call.number);
    // BeginWrittenSeries is used only where MovingAverage writes each bar itself. The other two
    // cases leave bars untouched and need the series from BeginSeries.
    SeriesValue* out = oneSeries ? BeginWrittenSeries(param, length) : BeginSeries(param, length);
    if (!out)
        return Answer(result, kSeriesMarker);
    if (bothSeries)
        MovingAverageOfBarPeriods(x, n, out, length);
    else if (oneSeries)
        MovingAverage(call.data, PeriodOf(call.number), out);
    return Answer(result, kSeriesMarker);
}

// Recursive average with weight 2 / (t + 1) for the new bar. With t = 3, a running value of 10 and
// a new bar of 14 give (2 * 10 + 2 * 14) / 4 = 12.
KX_BUILTIN(EmaHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    Argument n(formula, args, 1, param);
    if (!DataWithBars(param, formula) || Trunc(n.Number()) <= 0)
        return Answer(result, kInvalidValue);
    Argument x(formula, args, 0, param);
    if (!IsValid(x.Number()) || !x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginWrittenSeries(param, x.Length());
    if (!out)
        return Answer(result, kInvalidValue);
    const SeriesValue* data = x.Data();
    // A fixed period is truncated once here, so 5.9 works as 5. A period series is used below bar
    // by bar, without truncation.
    const double fixedPeriod = Trunc(n.Number());
    bool seeded = false;
    double y = 0;
    for (int32_t i = 0; i < x.Length(); ++i) {
        // Written before any continue, because this series must be filled completely by the loop:
        // skipped bars and the seed bar rely on this line.
        out[i].value = kInvalidValue;
        if (!data[i].IsValid())
            continue;
        if (!seeded) {
            y = data[i].value;  // the seed bar stays invalid
            seeded = true;
            continue;
        }
        const double t = n.IsSeries() ? n.At(i) : fixedPeriod;
        y = ((t - 1) * y + 2 * data[i].value) / (t + 1);
        out[i].value = y;
    }
    // Callers take the series from the result array.
    return Answer(result, kInvalidValue);
}

// Recursive average that gives the new bar the weight m / n. With n = 3 and m = 1, a running value
// of 10 and a new bar of 16 give (16 + 10 * 2) / 3 = 12.
KX_BUILTIN(SmaHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 3))
        return Answer(result, kInvalidValue);
    const Argument nArg(formula, args, 1, param), mArg(formula, args, 2, param);
    const int32_t n = Trunc(nArg.Number()), m = Trunc(mArg.Number());
    // With m between 1 and n the old value's weight (n - m) / n is never negative, and n is never
    // a zero divisor.
    if (n <= 0 || m <= 0 || n < m)
        return Answer(result, kInvalidValue);
    Argument x(formula, args, 0, param);
    if (!IsValid(x.Number()) || !x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginWrittenSeries(param, x.Length());
    const SeriesValue* data = x.Data();
    bool seeded = false;
    double y = 0;
    for (int32_t i = 0; out && i < x.Length(); ++i) {
        out[i].value = kInvalidValue;
        if (!data[i].IsValid())
            continue;
        // The first valid bar is its own average and is written out, unlike in EMA, where the seed
        // bar stays invalid.
        y = seeded ? (data[i].value * m + y * (n - m)) / n : data[i].value;
        seeded = true;
        out[i].value = y;
    }
    return Answer(result, kSeriesMarker);
}

// Recursive average whose weight is the second operand itself, either one number or one value per
// bar. With weight 0.25, a running value of 8 and a new bar of 12 give 9.
KX_BUILTIN(DmaHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    Argument x(formula, args, 0, param), a(formula, args, 1, param);
    if (!x.IsSeries() && !a.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(x.Length(), a.Length());
    SeriesValue* out = BeginSeries(param, length);
    const bool both = x.IsSeries() && a.IsSeries();
    const DataAndNumber call = DataAndNumber::Of(x, a);
    // Without storage or without a usable number there is nothing to compute, and the series
    // marker is returned all the same.
    if (!out || (!both && !call.HasNumber()))
        return Answer(result, kSeriesMarker);
    // With two series the order of the arguments counts: the first is the data, the second the
    // weights. Otherwise the pair tells which operand is which.
    const Argument& data = both ? x : call.data;
    bool seeded = false;
    double y = 0;
    for (int32_t i = 0; i < length; ++i) {
        const double v = data.At(i);
        const double weight = both ? a.At(i) : call.number;
        // A bar needs both a valid value and a valid weight. If either is missing, y is carried on
        // unchanged and the bar is not written.
        if (!IsValid(v) || !IsValid(weight))
            continue;
        // Seeding with v makes the formula below return v on this first bar, whatever the weight
        // is.
        if (!seeded)
            y = v;
        seeded = true;
        y = y * (1 - weight) + v * weight;
        out[i].value = y;
    }
    return Answer(result, kSeriesMarker);
}

// Linearly weighted mean over e bars, with weight e for the newest and 1 for the oldest. Each
// window is summed afresh, so the cost grows with bars times e.
KX_BUILTIN(WmaHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    Argument x(formula, args, 0, param), n(formula, args, 1, param);
    if (!x.IsSeries() && !n.IsSeries())
        return Answer(result, kInvalidValue);
    // One period serves all bars. From a period series of more than one bar, the last value is
    // taken.
    const int32_t e = Trunc(n.Length() > 1 ? n.Last() : n.Number());
    if (e <= 0 || x.Length() < e)
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, x.Length());
    // Starts at the first full window, in 64 bits: first valid bar 2 and e = 3 give bar 4, which
    // reads bars 2, 3 and 4.
    for (int64_t i = int64_t(x.FirstValid()) + e - 1; out && i < x.Length(); ++i) {
        double weighted = 0, weights = 0;
        for (int32_t w = 1; w <= e; ++w) {
            const double v = x.At(int32_t(i) - e + w);
            // An invalid bar drops out of the divisor too. For 10, invalid, 16 the result is (1 *
            // 10 + 3 * 16) / (1 + 3) = 14.5.
            if (IsValid(v)) {
                weighted += w * v;
                weights += w;
            }
        }
        // A single valid bar adds at least 1 to weights, so this is false only for a window
        // without valid bars, which would divide by zero.
        if (weights >= 1)
            out[i].value = weighted / weights;
    }
    return Answer(result, kSeriesMarker);
}

// Running sum y * a + x * b with both factors used as given: they are neither truncated nor made
// to add up to 1.
KX_BUILTIN(TmaHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 3))
        return Answer(result, kInvalidValue);
    const Argument aArg(formula, args, 1, param), bArg(formula, args, 2, param);
    const double a = aArg.Number(), b = bArg.Number();
    Argument x(formula, args, 0, param);
    if (!IsValid(x.Number()) || !x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, x.Length());
    const SeriesValue* data = x.Data();
    bool seeded = false;
    double y = 0;
    for (int32_t i = 0; out && i < x.Length(); ++i) {
        if (!data[i].IsValid())
            continue;
        // The first valid bar counts as if the value before it were 0. With a = b = 0.5, the bars
        // 10 and 20 give 5 and then 12.5.
        y = seeded ? y * a + data[i].value * b : data[i].value * b;
        seeded = true;
        out[i].value = y;
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"MA", &MaHandler},   {"EMA", &EmaHandler}, {"SMA", &SmaHandler},
    {"DMA", &DmaHandler}, {"WMA", &WmaHandler}, {"TMA", &TmaHandler},
};
}  // namespace

// The span only points at the table, which is static and so outlives all users of the view.
std::span<const Binding> MovingAverageBindings() { return kBindings; }
}  // namespace builtins
