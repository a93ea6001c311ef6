// Extra indicator members that describe direction: slope angles, 0/1
// signals, trend lines of a long average and marks at swing highs and lows.
#include "BuiltinFamilies.h"
#include "IndicatorCommon.h"

namespace builtins {
namespace {
using namespace indicator;
using Result = std::optional<Line>;

// The B-bar mean of the close (the close itself for B of 0 or 1) and the bar
// the angle starts at.
struct SmoothedClose {
    Line q;
    int32_t start;
};
SmoothedClose SmoothedCloseOf(const Prices& p, int32_t b)
{
    // The first mean falls on bar f + b - 1 and the start is one bar later, so the start bar has a
    // predecessor to compare with. With f = 3 and b = 5, the first mean is at bar 7 and the angle
    // starts at bar 8.
    const int32_t f = FirstValid(p.close);
    b = std::max(b, 1);
    SmoothedClose s{InvalidLine(p.n), f + b};
    for (int32_t i = f + b - 1; i < p.n; ++i)
        s.q[size_t(i)] = b > 1 ? BarValidMean(p.close, i, b) : p.close[size_t(i)];
    return s;
}

// The angle comes from the plain difference of two neighbouring means, so it grows with the price
// level. A negative length gives no result at all, while single bars without valid inputs merely
// stay invalid.
Result Tvswz(const Prices& p, const double* params)
{
    const int32_t b = LengthOf(params[0]);
    if (b < 0)
        return std::nullopt;
    const SmoothedClose s = SmoothedCloseOf(p, b);
    Line out = InvalidLine(p.n);
    for (int32_t i = std::max(s.start, 1); i < p.n; ++i)
        if (Valid(s.q[size_t(i)]) && Valid(s.q[size_t(i - 1)]))
            out[size_t(i)] = std::atan(s.q[size_t(i)] - s.q[size_t(i - 1)]) * 31.416;
    return out;
}

// Uses the percentage change instead of the difference, so the price level does not matter. A mean
// going from 10.00 to 10.10 has a ratio of 1.01, and the arctangent of 1 comes out as about 45
// degrees.
Result Tvswaw(const Prices& p, const double* params)
{
    const int32_t b = LengthOf(params[0]);
    if (b < 0)
        return std::nullopt;
    const SmoothedClose s = SmoothedCloseOf(p, b);
    Line out = InvalidLine(p.n);
    for (int32_t i = std::max(s.start, 1); i < p.n; ++i)
        if (const double r = Ratio(s.q[size_t(i)], s.q[size_t(i - 1)]); Valid(r))
            out[size_t(i)] = std::atan((r - 1) * 100) * 57.29564553093965;
    return out;
}

Result Tvswaa(const Prices& p, const double*)
{
    Line tp = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.high[i]) && Valid(p.low[i]) && Valid(p.close[i]))
            tp[i] = (p.high[i] + p.low[i] + p.close[i]) * 0.3333333333333333;
    // The new value weighs 2/14 and the running one 12/14: from 10, an input of 17 moves the line
    // to (34 + 120) / 14 = 11.
    const Line e = Smooth(tp, [](double s, double x) { return (2 * x + 12 * s) * 0.07142857142857142; });
    Line out = InvalidLine(p.n);
    for (size_t i = 2; i < size_t(p.n); ++i)
        if (Valid(e[i]) && Valid(e[i - 1]))
            out[i] = std::atan(e[i] - e[i - 1]) * 31.416;
    return out;
}

// A 0/1 signal, invalid where its inputs are.
double Signal(bool holds) { return holds ? 1 : 0; }

Result Tvswac(const Prices& p, const double*)
{
    Line out = InvalidLine(p.n);
    // The five-bar sums reach back to i - 4, so bar 4 is the first with a full window.
    for (int32_t i = 4; i < p.n; ++i) {
        const size_t b = size_t(i);
        const double amount = p.amount[b], volume = p.volume[b], low = p.low[b], close = p.close[b];
        // A zero volume has no mean price: the bar stays invalid.
        if (!Valid(amount) || !Valid(volume) || !Valid(low) || !Valid(close) || volume == 0)
            continue;
        const bool s1 = amount / volume * 10 * 0.9 > low;
        // An invalid previous close makes this condition false, so the bar gets 0 rather than
        // staying invalid. After a close of 10 the new close must exceed 10.12.
        const bool s2 = Valid(p.close[b - 1]) && p.close[b - 1] * 1.012 < close;
        const bool s3 = ValidSum(p.close, i - 4, i) * 0.2 * 0.921 > low;
        const bool s4 = ValidSum(p.volume, i - 4, i) * 0.2 * 1.5 > volume;
        out[b] = Signal(s1 && s2 && s3 && s4);
    }
    return out;
}

// Marks only the bar on which the fast line moves from below the slow line to or above it. Fast
// going from 9.9 to 10.2 while slow goes from 10.0 to 10.1 gives 1; the next bar gives 0 if fast
// stays above.
Result Tvswae(const Prices& p, const double*)
{
    const Line fast = Smooth(p.close, [](double s, double c) { return (c + s) / 2; });
    const Line slow = Smooth(p.close, [](double s, double c) { return (2 * c + 20 * s) * 0.045454545454545456; });
    Line out = InvalidLine(p.n);
    for (size_t i = 1; i < size_t(p.n); ++i)
        if (Valid(fast[i]) && Valid(slow[i]))
            out[i] = Signal(fast[i] >= slow[i] && fast[i - 1] < slow[i - 1]);
    return out;
}

Result Tvswah(const Prices& p, const double* params)
{
    const double k = params[0];
    Line out = InvalidLine(p.n);
    // The parameter is compared as a double, so 1.5 selects neither direction. An unknown choice
    // answers a line of invalid values, not an empty result.
    if (k != 1 && k != 2)
        return out;
    for (size_t i = 2; i < size_t(p.n); ++i) {
        const double c = p.close[i];
        if (Valid(c))
            out[i] = Signal(k == 1 ? c > p.close[i - 1] && c > p.close[i - 2] : c < p.close[i - 1] && c < p.close[i - 2]);
    }
    return out;
}

Result Tvswaq(const Prices& p, const double* params)
{
    const int32_t k = SelectorOf(params[0]);
    Line out = InvalidLine(p.n);
    if (k != 1 && k != 2)
        return out;
    for (size_t i = 1; i < size_t(p.n); ++i) {
        const double c = p.close[i], before = p.close[i - 1];
        if (k == 1)
            out[i] = Signal(before * 1.025 < c);
        else
            out[i] = c < p.open[i] && before > p.open[i - 1] ? before : 0;
    }
    return out;
}

Result Tvswav(const Prices& p, const double* params)
{
    const int32_t u = SelectorOf(params[0]);
    if (u < 1 || u > 5)
        return std::nullopt;
    const int32_t a = u <= 3 ? 17 : u == 4 ? 18 : 89;
    Line ma = InvalidLine(p.n);
    for (int32_t i = a - 1; i < p.n; ++i)
        ma[size_t(i)] = BarValidMean(p.close, i, a);
    Line out = InvalidLine(p.n);
    if (u == 4) {
        for (int32_t i = a - 1; i < p.n; ++i)
            if (Valid(ma[size_t(i)]) && Valid(p.close[size_t(i)]))
                out[size_t(i)] = 3 * (ValidSum(p.close, i - 5, i) * 0.16666666666666666) - 2 * ma[size_t(i)];
        return out;
    }
    // The mean two bars back must exist, and the first one is at a - 1, so the loop starts at a +
    // 1. Choice 5 starts there too, although it only copies the mean.
    for (int32_t i = a + 1; i < p.n; ++i) {
        const double now = ma[size_t(i)], before = ma[size_t(i - 2)];
        if (u == 5) {
            out[size_t(i)] = now;
            continue;
        }
        if (!Valid(now) || !Valid(before))
            continue;
        // Carries the last two-bar move forward. A mean rising from 10 to 12 gives 14, 14 and 12
        // for choices 1, 2 and 3; one falling from 12 to 10 gives 12, 8 and 8.
        const double x = now + (now - before);
        out[size_t(i)] = u == 1 ? now + std::fabs(now - before) : u == 2 ? x : (now < x ? x : now);
    }
    return out;
}

// Keeps a mark and clears the next W bars after it; with W = 0 the valid
// values pass unchanged.
Line Thinned(const Line& y, int32_t w)
{
    Line z = InvalidLine(int32_t(y.size()));
    if (w == 0) {
        for (size_t k = 0; k < y.size(); ++k)
            if (Valid(y[k]))
                z[k] = y[k];
        return z;
    }
    for (size_t k = 0; k < y.size(); ++k) {
        // With a positive W invalid bars turn into 0, unlike the W = 0 branch, and a nonzero value
        // of any size becomes 1.
        if (!Valid(y[k]) || y[k] == 0) {
            z[k] = 0;
            continue;
        }
        z[k] = 1;
        for (size_t j = k + 1; j <= k + size_t(w) && j < y.size(); ++j)
            z[j] = 0;
        // The loop's own increment adds one more step. With W = 2, a mark at bar 5 clears bars 6
        // and 7, and reading resumes at bar 8, so marks inside the cleared stretch are never seen.
        k += size_t(w);
    }
    return z;
}

Result Tvswaz(const Prices& p, const double* params)
{
    const int32_t w = LengthOf(params[0]), source = SelectorOf(params[1]), direction = SelectorOf(params[2]);
    if (w < 0 || source < 0 || direction < 0)
        return std::nullopt;
    // Any other source number falls back to the close, and any direction other than 1 looks for
    // lows.
    const Line& s = source == 1 ? p.open : source == 2 ? p.high : source == 3 ? p.low : p.close;
    const Line x = direction == 1 ? Highest(s, 2 * w + 1) : Lowest(s, 2 * w + 1);
    Line y = InvalidLine(p.n);
    // A swing is confirmed W bars late, when it is the extreme of the 2W + 1 bars around it. With
    // W = 2, bar 12 tests whether bar 10 is the extreme of bars 8 to 12.
    for (int32_t i = w; i < p.n; ++i)
        if (Valid(x[size_t(i)]))
            y[size_t(i)] = Signal(s[size_t(i - w)] == x[size_t(i)]);
    const Line z = Thinned(y, w);
    // Each mark moves back to the middle of its window.
    Line spread = InvalidLine(p.n);
    for (int32_t k = 0; k < p.n; ++k) {
        if (!Valid(z[size_t(k)]))
            continue;
        if (z[size_t(k)] == 0) {
            spread[size_t(k)] = 0;
            continue;
        }
        // Fills the stretch from the swing to its confirmation so that the final thinning keeps
        // the first bar. With W = 2, a mark at bar 12 sets bars 10 to 12, and thinning leaves only
        // bar 10. A value in the result therefore depends on bars after it.
        for (int32_t l = std::max(0, k - w); l <= k; ++l)
            if (Valid(z[size_t(l)]))
                spread[size_t(l)] = 1;
    }
    return Thinned(spread, w);
}

constexpr uint32_t kSignalInputs = kNeedAmount | kNeedVolume | kNeedLow | kNeedClose;
// The number in a binding equals the count of params its function reads, and the flags name the
// price lines it uses. Both must change together with the function.
const Binding kBindings[] = {
    {"TVSWZ", &IndicatorHandler<&Tvswz, 1, kNeedClose>},
    {"TVSWAA", &IndicatorHandler<&Tvswaa, 0, kNeedHlc>},
    {"TVSWAW", &IndicatorHandler<&Tvswaw, 1, kNeedClose>},
    {"TVSWAC", &IndicatorHandler<&Tvswac, 0, kSignalInputs>},
    {"TVSWAE", &IndicatorHandler<&Tvswae, 0, kNeedClose>},
    {"TVSWAH", &IndicatorHandler<&Tvswah, 1, kNeedClose>},
    {"TVSWAQ", &IndicatorHandler<&Tvswaq, 1, kNeedOpen | kNeedClose>},
    {"TVSWAV", &IndicatorHandler<&Tvswav, 1, kNeedClose>},
    {"TVSWAZ", &IndicatorHandler<&Tvswaz, 3, kNeedOhlc>},
};
}  // namespace

// The span only points at kBindings, which has static storage, so callers may keep it.
std::span<const Binding> AngleSignalBindings() { return kBindings; }
}  // namespace builtins
