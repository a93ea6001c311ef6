// Extra indicator members that draw a line on the price scale: typical
// prices, weighted and smoothed averages, a least-squares forecast, bands of
// averaged highs and lows, and cascades of exponential smoothing.
#include "BuiltinFamilies.h"
#include "IndicatorCommon.h"

namespace builtins {
namespace {
using namespace indicator;
using Result = std::optional<Line>;

Result Tvsww(const Prices& p, const double*)
{
    // Bar 0 stays invalid because the formula needs the range of the bar before. With high 12, low
    // 9, close 12 the mean is 11; a previous range of 2 makes the result 9.
    Line out = InvalidLine(p.n);
    for (size_t i = 1; i < size_t(p.n); ++i)
        if (Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            out[i] = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333 - (p.high[i - 1] - p.low[i - 1]);
    return out;
}

// Least-squares forecast of the smoothed close over the last R bars. A
// window whose fit has no spread (too few valid points) is invalid.
Result Tvswx(const Prices& p, const double* params)
{
    // D is the smoothing length and R the number of bars in the fit; either below 1 gives no line
    // at all rather than an invalid one.
    const int32_t d = LengthOf(params[0]), r = LengthOf(params[1]);
    if (d < 1 || r < 1)
        return std::nullopt;
    const Line t = Ema(p.close, d);
    const int32_t m = r - 1;
    const double k = r;
    Line out = InvalidLine(p.n);
    // Starting m bars after the first valid value keeps i - m at or past that value, so with R
    // above 1 no window reaches into the invalid lead-in.
    for (int32_t i = FirstValid(t) + m; i < p.n; ++i) {
        if (!Valid(t[size_t(i)]))
            continue;
        double sy = 0, sx = 0, sxy = 0, sxx = 0;
        for (int32_t j = m > 0 ? i - m : 0; j <= i; ++j) {
            const double y = t[size_t(j)];
            if (!Valid(y))
                continue;
            sy += y, sx += j, sxy += j * y, sxx += double(j) * j;
        }
        // The x values of the fit are absolute bar numbers. They are summed as doubles, since j *
        // j would overflow an int32_t on a long series.
        const double denominator = k * sxx - sx * sx;
        if (denominator == 0)
            continue;
        const double b = (k * sxy - sy * sx) / denominator;
        // The fitted line is read at its own last bar i: slope times i plus the intercept. With R
        // = 3 and smoothed closes 1, 2, 3 at bars 4 to 6, sy = 6, sx = 15, sxy = 32, sxx = 77, so
        // the denominator is 6, b is 1 and the result is 6 + (2 - 5) = 3.
        out[size_t(i)] = i * b + (sy / k - b * (sx / k));
    }
    return out;
}

Result Tvswab(const Prices& p, const double* params)
{
    const int32_t d = LengthOf(params[0]);
    if (d < 1)
        return std::nullopt;
    // The close counts twice among four parts: high 12, low 8, close 11 gives 42 / 4 = 10.5. That
    // price, not the plain close, is what gets smoothed.
    Line wc = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            wc[i] = (p.high[i] + p.low[i] + 2 * p.close[i]) * 0.25;
    return Ema(wc, d);
}

// The 8-bar linearly weighted mean of the weighted bar price; a bar's
// weight is its position in the window whether its price is valid or not.
Line WeightedPriceLine(const Prices& p)
{
    Line price = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.open[i]) && Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            price[i] = (p.open[i] + p.high[i] + p.low[i] + 3 * p.close[i]) * 0.16666666666666666;
    Line out = InvalidLine(p.n);
    // Bar 7 is the first with eight bars behind it, so i - 7 + j never goes below 0.
    for (int32_t i = 7; i < p.n; ++i) {
        double total = 0, weights = 0;
        for (int32_t j = 0; j < 8; ++j) {
            const double v = price[size_t(i - 7 + j)];
            if (Valid(v))
                total += (j + 1) * v, weights += j + 1;
        }
        // Dividing by the weights actually collected keeps a gap from pulling the mean down. A
        // full window divides by 36, one whose newest price is missing by 28, and one without a
        // valid price stays invalid.
        if (weights >= 1)
            out[size_t(i)] = total / weights;
    }
    return out;
}

Result Tvswaf(const Prices& p, const double*) { return WeightedPriceLine(p); }

Result Tvswag(const Prices& p, const double*)
{
    const Line w = WeightedPriceLine(p);
    Line out = InvalidLine(p.n);
    // Averages the lows of the weighted line over the last 2, 4 and 6 bars. Starting at bar 7
    // keeps i - 5 in range.
    for (int32_t i = 7; i < p.n; ++i)
        if (Valid(w[size_t(i)]))
            out[size_t(i)] = (LowestIn(w, i - 1, i) + LowestIn(w, i - 3, i) + LowestIn(w, i - 5, i)) *
                             0.3333333333333333;
    return out;
}

Result Tvswai(const Prices& p, const double*)
{
    // The weights 1, 1, 3 and 2 add up to 7, which the constant divides out: open 7, low 7, high
    // 14, close 7 gives 70 / 7 = 10.
    Line out = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.open[i]) && Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            out[i] = (p.open[i] + p.low[i] + 3 * p.high[i] + 2 * p.close[i]) * 0.14285714285714285;
    return out;
}

// The extreme over B bars of the A-bar mean of the highs (or lows).
template <bool Upper>
Result AveragedExtremeBand(const Prices& p, const double* params)
{
    // A zero length is accepted but yields an all-invalid line, while a negative one yields no
    // line.
    const int32_t a = LengthOf(params[0]), b = LengthOf(params[1]);
    if (a < 0 || b < 0)
        return std::nullopt;
    Line out = InvalidLine(p.n);
    if (a == 0)
        return out;
    const Line& source = Upper ? p.high : p.low;
    Line mean = InvalidLine(p.n);
    for (int32_t i = a - 1; i < p.n; ++i)
        mean[size_t(i)] = BarValidMean(source, i, a);
    if (b == 0)
        return out;
    for (int32_t i = a - 1; i < p.n; ++i) {
        // Until B means exist the window grows from the first one at bar A - 1, then it slides.
        // With A = 3 and B = 4, bar 5 covers bars 2 to 5 and bar 6 covers 3 to 6.
        const int32_t from = i >= a + b - 1 ? i - b + 1 : a - 1;
        out[size_t(i)] = Upper ? HighestIn(mean, from, i) : LowestIn(mean, from, i);
    }
    return out;
}

Result Tvswan(const Prices& p, const double* params)
{
    // The mode picks what is derived from one smoothed close; 0 and modes above 4 match no branch
    // below and leave the line invalid.
    const int32_t mode = SelectorOf(params[0]), unit = SelectorOf(params[1]);
    if (mode < 0 || unit < 0)
        return std::nullopt;
    // The old state weighs 13 of 15 and the new close 2: state 10 and close 25 give 180 / 15 = 12.
    const Line e = Smooth(p.close, [](double s, double c) { return (13 * s + 2 * c) * 0.06666666666666667; }, true);
    if (mode == 1)
        return e;
    Line out = InvalidLine(p.n);
    // Each branch reads the smoothed value of the bar before, so the loop cannot start at bar 0.
    // In mode 2 a step from 10 to 12 is 0.2, or 20 when the unit is 1.
    for (size_t i = 1; i < size_t(p.n); ++i) {
        const double previous = e[i - 1];
        // A zero base makes no percentage: the bar stays invalid.
        if (mode == 2 && Valid(e[i]) && Valid(previous) && previous != 0)
            out[i] = (e[i] - previous) / previous * (unit == 1 ? 100 : 1);
        else if (mode == 3)
            out[i] = previous;
        else if (mode == 4 && Valid(p.close[i]) && Valid(previous) && previous != 0)
            out[i] = (unit == 1 ? 0 : p.close[i]) + (p.close[i] - previous) / previous * 100;
    }
    return out;
}

Result Tvswap(const Prices& p, const double* params)
{
    // An unsupported stage count answers with an all-invalid line, not with a missing result.
    const int32_t stages = SelectorOf(params[0]);
    if (stages < 1 || stages > 5)
        return InvalidLine(p.n);
    Line line = Smooth(p.close, [](double s, double c) { return (2 * c + 12 * s) * 0.07142857142857142; }, true);
    // Each further stage smooths the output of the one before by averaging state and input
    // equally, so more stages lag more. One stage skips the loop.
    for (int32_t stage = 2; stage <= stages; ++stage)
        line = Smooth(line, [](double s, double x) { return (x + s) / 2; }, true);
    return line;
}

// The number in each entry matches how many params elements its function reads, and the flags name
// the price series it uses. Change them together with the function.
const Binding kBindings[] = {
    {"TVSWW", &IndicatorHandler<&Tvsww, 0, kNeedHlc>},
    {"TVSWX", &IndicatorHandler<&Tvswx, 2, kNeedClose>},
    {"TVSWAB", &IndicatorHandler<&Tvswab, 1, kNeedHlc>},
    {"TVSWAF", &IndicatorHandler<&Tvswaf, 0, kNeedOhlc>},
    {"TVSWAG", &IndicatorHandler<&Tvswag, 0, kNeedOhlc>},
    {"TVSWAI", &IndicatorHandler<&Tvswai, 0, kNeedOhlc>},
    {"TVSWAL", &IndicatorHandler<&AveragedExtremeBand<true>, 2, kNeedHigh>},
    {"TVSWAM", &IndicatorHandler<&AveragedExtremeBand<false>, 2, kNeedLow>},
    {"TVSWAN", &IndicatorHandler<&Tvswan, 2, kNeedClose>},
    {"TVSWAP", &IndicatorHandler<&Tvswap, 1, kNeedClose>},
};
}  // namespace

// The span only points at the table; that is sound because the table has static storage and
// outlives the callers.
std::span<const Binding> SmoothedLineBindings() { return kBindings; }
}  // namespace builtins
