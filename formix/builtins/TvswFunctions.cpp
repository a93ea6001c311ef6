// The extra indicator members built on the close's changes, the stochastic
// position of the close in its range, breadth, bands and pivot levels.
#include "BuiltinFamilies.h"
#include "IndicatorCommon.h"

namespace builtins {
namespace {
using namespace indicator;
using Result = std::optional<Line>;

// Smoothed moving average of the close.
Result Tvswa(const Prices& p, const double* params)
{
    const int32_t l1 = LengthOf(params[0]), l2 = LengthOf(params[1]);
    Line mean = InvalidLine(p.n);
    // The first mean waits for L1 bars from the first valid close; the clamp to 0 keeps the index
    // valid for small lengths.
    for (int32_t i = std::max(FirstValid(p.close) + l1 - 1, 0); i < p.n; ++i) {
        // A length of 1 or less means no averaging, so the close passes straight to the
        // exponential stage.
        if (l1 <= 1) {
            mean[size_t(i)] = p.close[size_t(i)];
            continue;
        }
        bool any = false;
        for (int32_t j = std::max(i - l1 + 1, 0); j <= i; ++j)
            any = any || Valid(p.close[size_t(j)]);
        // Without the check for any valid close, an empty window would look like a mean price
        // instead of staying invalid. Closes 10, 12 and 14 with L1 = 3 give 12.
        if (any)
            mean[size_t(i)] = ValidSum(p.close, i - l1 + 1, i) / l1;
    }
    return Ema(mean, l2);
}

// Both lagged prices must exist for a bar to have a value.
Result Tvswc(const Prices& p, const double* params)
{
    const int32_t l1 = LengthOf(params[0]), l2 = LengthOf(params[1]);
    if (l1 < 0 || l2 < 0)
        return std::nullopt;
    Line out = InvalidLine(p.n);
    // Starting at the larger lag keeps both indexes at or above 0. Lags 0 and 5 give the five-bar
    // change of the close; swapping them flips its sign.
    for (int32_t i = std::max(l1, l2); i < p.n; ++i) {
        const double a = p.close[size_t(i - l1)], b = p.close[size_t(i - l2)];
        if (Valid(a) && Valid(b))
            out[size_t(i)] = a - b;
    }
    return out;
}

Result Tvswd(const Prices& p, const double* params)
{
    const int32_t l1 = LengthOf(params[0]), l2 = LengthOf(params[1]);
    if (l1 < 0 || l2 < 0)
        return std::nullopt;
    Line out = InvalidLine(p.n);
    for (int32_t i = std::max(l1, l2); i < p.n; ++i) {
        // The result is the spread of three prices, so it is never negative: open 10 and close 12
        // at the first lag with close 9 at the second give 3.
        const double v[] = {p.open[size_t(i - l1)], p.close[size_t(i - l1)], p.close[size_t(i - l2)]};
        if (Valid(v[0]) && Valid(v[1]) && Valid(v[2]))
            out[size_t(i)] = std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]});
    }
    return out;
}

// The five-bar change of the close over the current close, transformed;
// a zero or missing close leaves the bar invalid.
template <double (*Transform)(double)>
Result FiveBarChange(const Prices& p, const double*)
{
    Line out = InvalidLine(p.n);
    for (int32_t i = 5; i < p.n; ++i) {
        const double now = p.close[size_t(i)], before = p.close[size_t(i - 5)];
        // The divisor is the current close, not the earlier one: a rise from 100 to 125 is 25 /
        // 125 = 0.2, which TenTimes turns into 2.
        if (Valid(now) && Valid(before) && now != 0)
            out[size_t(i)] = Transform((now - before) / now);
    }
    return out;
}
double TenTimes(double r) { return 10 * r; }
// The scaled change is taken as an angle in radians, so large changes wrap around rather than
// grow.
double SinTenTimes(double r) { return std::sin(10 * r); }
// A flat or falling close returns the invalid marker, so only rises leave a value on the line.
double AtanRising(double r) { return 10 * r > 0 ? std::atan(10 * r) : kInvalidValue; }
double Sin(double r) { return std::sin(r); }
double Atan(double r) { return std::atan(r); }

// The stochastic core: the close's position in the range of the last L1 bars.
Line RawStochastic(const Prices& p, int32_t length)
{
    const Line hh = Highest(p.high, length), ll = Lowest(p.low, length);
    Line rsv = InvalidLine(p.n);
    // A range of zero height would divide by zero, so such a bar stays invalid. Low 10, high 20
    // and close 15 give 50.
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(hh[i]) && Valid(ll[i]) && hh[i] != ll[i])
            rsv[i] = (p.close[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    return rsv;
}

// The result has the length of a, and b is indexed by the same bars, so b must be at least as
// long. As f is a plain function pointer, only lambdas without captures can be passed.
Line Combine(const Line& a, const Line& b, double (*f)(double, double))
{
    Line out = InvalidLine(int32_t(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (Valid(a[i]) && Valid(b[i]))
            out[i] = f(a[i], b[i]);
    return out;
}
// This equals K plus twice its lead over D, so it can leave the 0 to 100 range: K = 90 and D = 70
// give 130.
double TripleKLessDoubleD(double k, double d) { return 3 * k - 2 * d; }

// J is computed anew on each call; callers that need it repeatedly should hold on to the line, as
// Tvswl does.
struct Stochastic {
    Line k, d;
    Line J() const { return Combine(k, d, &TripleKLessDoubleD); }
};
std::optional<Stochastic> StochasticLines(const Prices& p, const double* params)
{
    const int32_t l1 = LengthOf(params[0]), l2 = LengthOf(params[1]), l3 = LengthOf(params[2]);
    if (l1 < 0 || l2 < 1 || l3 < 1)
        return std::nullopt;
    Stochastic s;
    // K must come first, since D is the same kind of smoothing applied to K. L2 and L3 are the two
    // smoothing lengths.
    s.k = Sma(RawStochastic(p, l1), l2, 1);
    s.d = Sma(s.k, l3, 1);
    return s;
}

Result Tvswb(const Prices& p, const double* params)
{
    const int32_t l1 = LengthOf(params[0]), l2 = LengthOf(params[1]), l3 = LengthOf(params[2]);
    if (l1 < 0 || l2 < 1 || l3 < 1)
        return std::nullopt;
    // Here the third parameter is the weight given to Sma, not the length of a second smoothing as
    // in StochasticLines.
    return Sma(RawStochastic(p, l1), l2, l3);
}

Result Tvswj(const Prices& p, const double* params)
{
    const auto s = StochasticLines(p, params);
    // A failed length check passes on as no result; otherwise only D is returned and K served as
    // its input.
    return s ? Result(s->d) : std::nullopt;
}

Result Tvswk(const Prices& p, const double* params)
{
    const auto s = StochasticLines(p, params);
    return s ? Result(s->J()) : std::nullopt;
}

Result Tvswl(const Prices& p, const double* params)
{
    // The fourth parameter belongs to the last averaging step; StochasticLines reads just the
    // first three.
    const int32_t l4 = LengthOf(params[3]);
    const auto s = StochasticLines(p, params);
    if (!s || l4 < 1)
        return std::nullopt;
    const Line j = s->J();
    Line out = InvalidLine(p.n);
    // The mean starts once L4 bars exist. Tvswp takes the same J line but smooths it
    // exponentially.
    for (int32_t i = std::max(l4 - 1, 0); i < p.n; ++i)
        out[size_t(i)] = BarValidMean(j, i, l4);
    return out;
}

Result Tvswp(const Prices& p, const double* params)
{
    const int32_t l4 = LengthOf(params[3]);
    const auto s = StochasticLines(p, params);
    if (!s || l4 < 1)
        return std::nullopt;
    return Ema(s->J(), l4);
}

Result Tvswm(const Prices& p, const double* params)
{
    const int32_t length = LengthOf(params[0]);
    // The top of the range is the highest close, not the highest high, while the bottom comes from
    // the lows. A close that is the highest of its window therefore scores 100.
    const Line hc = Highest(p.close, length, FirstValid(p.close));
    const Line ll = Lowest(p.low, length, FirstValid(p.low));
    Line out = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(hc[i]) && Valid(ll[i]) && hc[i] != ll[i])
            out[i] = (p.close[i] - ll[i]) / (hc[i] - ll[i]) * 100;
    return out;
}

Result Tvswn(const Prices& p, const double*)
{
    // The two windows differ on purpose of the formula: the top spans 140 bars and the bottom only
    // 26.
    const Line h140 = Highest(p.high, 140), l26 = Lowest(p.low, 26);
    Line r = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(h140[i]) && Valid(l26[i]) && h140[i] != l26[i])
            r[i] = (p.close[i] - l26[i]) / (h140[i] - l26[i]) * 0.00625;
    // The state keeps 4 of 6 parts and the new position gets 2.
    Line s = Smooth(r, [](double state, double x) { return (4 * state + 2 * x) * 0.16666666666666666; });
    // Together with the 0.00625 above, the scale is 172.5 for a close at the top of the range; a
    // close held at 40 percent of it settles at 69. Invalid bars are skipped so that their marker
    // is not scaled.
    for (double& v : s)
        if (Valid(v))
            v *= 27600;
    return s;
}

// Share of the last 12 bars whose close is above the close 3 bars earlier.
Result Tvswo(const Prices& p, const double*)
{
    Line out = InvalidLine(p.n);
    if (p.n <= 14)
        return out;
    std::vector<int> up(size_t(p.n), 0);
    for (size_t i = 3; i < size_t(p.n); ++i)
        up[i] = p.close[i] > p.close[i - 3];
    // Bar 14 is the first whose 12-bar window, bars 3 to 14, holds only bars with a close three
    // bars earlier. Nine rises out of twelve give 75.
    for (int32_t i = 14; i < p.n; ++i) {
        int32_t count = 0;
        for (int32_t j = i - 11; j <= i; ++j)
            count += up[size_t(j)];
        out[size_t(i)] = count * 0.08333333333333333 * 100;
    }
    return out;
}

Line MeanBarPrice(const Prices& p)
{
    Line a = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.open[i]) && Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            a[i] = (p.open[i] + p.high[i] + p.low[i] + p.close[i]) * 0.25;
    return a;
}

// The extreme, over a window reaching back `reach` bars but never before
// `first`, of the `span`-bar mean of the mean bar price.
template <bool Upper, int32_t First, int32_t Reach>
Result MeanPriceBand(const Prices& p, const double*)
{
    const Line a = MeanBarPrice(p);
    // The mean covers First + 1 bars, so the factor is 1/5 for First = 4 and 1/6 for 5. Another
    // value of First needs a factor of its own.
    const double factor = First == 4 ? 0.2 : 0.16666666666666666;
    Line m = InvalidLine(p.n);
    for (int32_t i = First; i < p.n; ++i)
        if (Valid(a[size_t(i)]))
            m[size_t(i)] = ValidSum(a, i - First, i) * factor;
    Line out = InvalidLine(p.n);
    for (int32_t i = First; i < p.n; ++i) {
        // The window holds Reach bars but is cut at First, where the means begin. With First = 4
        // and Reach = 58 it grows up to bar 61 and slides from then on.
        const int32_t from = std::max(First, i - Reach + 1);
        out[size_t(i)] = Upper ? HighestIn(m, from, i) : LowestIn(m, from, i);
    }
    return out;
}

Result Tvsws(const Prices& p, const double*)
{
    const Line e5 = Smooth(p.close, [](double s, double c) { return (2 * c + 4 * s) * 0.16666666666666666; });
    const Line e13 = Smooth(p.close, [](double s, double c) { return (2 * c + 12 * s) * 0.07142857142857142; });
    // The fast line is scaled up before the slow one is taken off, so the result stays near the
    // price: a steady close of 100 settles at 187.2 - 100 = 87.2.
    const Line x = Combine(e5, e13, [](double a, double b) { return a * 1.872 - b; });
    // The factors 2 and 0.25 come to one half, so this is the mean of state and input.
    return Smooth(x, [](double s, double v) { return (s + v) * 2 * 0.25; });
}

// Pivot levels from the bar's typical price.
template <int32_t Kind>
Result PivotLevel(const Prices& p, const double*)
{
    Line out = InvalidLine(p.n);
    // Kind 1 adds the range of the bar before, so it has to start at bar 1; the other kinds use
    // their own bar alone.
    for (size_t i = Kind == 1 ? 1 : 0; i < size_t(p.n); ++i) {
        if (!Valid(p.high[i]) || !Valid(p.low[i]) || !Valid(p.close[i]))
            continue;
        const double pivot = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333;
        // High 12, low 9 and close 12 make a pivot of 11. Kind 0 then gives 22 - 9 = 13, kind 2
        // gives 22 - 12 = 10, and kind 1 with a previous range of 2 gives 13.
        out[i] = Kind == 0   ? pivot * 2 - p.low[i]
                 : Kind == 2 ? pivot * 2 - p.high[i]
                             : pivot + (p.high[i - 1] - p.low[i - 1]);
    }
    return out;
}

// The counts follow the highest params index read, so Tvswl and Tvswp need 4 while Tvswj and Tvswk
// need 3. The flags follow the prices read: TVSWM works without the highs, TVSWD without highs and
// lows.
const Binding kBindings[] = {
    {"TVSWA", &IndicatorHandler<&Tvswa, 2, kNeedClose>},
    {"TVSWB", &IndicatorHandler<&Tvswb, 3, kNeedHlc>},
    {"TVSWC", &IndicatorHandler<&Tvswc, 2, kNeedClose>},
    {"TVSWD", &IndicatorHandler<&Tvswd, 2, kNeedOpen | kNeedClose>},
    {"TVSWE", &IndicatorHandler<&FiveBarChange<&TenTimes>, 0, kNeedClose>},
    {"TVSWF", &IndicatorHandler<&FiveBarChange<&SinTenTimes>, 0, kNeedClose>},
    {"TVSWG", &IndicatorHandler<&FiveBarChange<&AtanRising>, 0, kNeedClose>},
    {"TVSWH", &IndicatorHandler<&FiveBarChange<&Sin>, 0, kNeedClose>},
    {"TVSWI", &IndicatorHandler<&FiveBarChange<&Atan>, 0, kNeedClose>},
    {"TVSWJ", &IndicatorHandler<&Tvswj, 3, kNeedHlc>},
    {"TVSWK", &IndicatorHandler<&Tvswk, 3, kNeedHlc>},
    {"TVSWL", &IndicatorHandler<&Tvswl, 4, kNeedHlc>},
    {"TVSWM", &IndicatorHandler<&Tvswm, 1, kNeedClose | kNeedLow>},
    {"TVSWN", &IndicatorHandler<&Tvswn, 0, kNeedHlc>},
    {"TVSWO", &IndicatorHandler<&Tvswo, 0, kNeedClose>},
    {"TVSWP", &IndicatorHandler<&Tvswp, 4, kNeedHlc>},
    {"TVSWQ", &IndicatorHandler<&MeanPriceBand<true, 4, 58>, 0, kNeedOhlc>},
    {"TVSWR", &IndicatorHandler<&MeanPriceBand<false, 5, 88>, 0, kNeedOhlc>},
    {"TVSWS", &IndicatorHandler<&Tvsws, 0, kNeedClose>},
    {"TVSWT", &IndicatorHandler<&PivotLevel<0>, 0, kNeedHlc>},
    {"TVSWU", &IndicatorHandler<&PivotLevel<1>, 0, kNeedHlc>},
    {"TVSWV", &IndicatorHandler<&PivotLevel<2>, 0, kNeedHlc>},
};
}  // namespace

std::span<const Binding> TvswBindings() { return kBindings; }
}  // namespace builtins
