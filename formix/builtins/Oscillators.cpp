// Extra indicator members that turn the bars into oscillators and ratios.
#include "BuiltinFamilies.h"
#include "IndicatorCommon.h"

namespace builtins {
namespace {
using namespace indicator;
using Result = std::optional<Line>;

// Lowest valid value over the last L bars, or since bar 0 while fewer bars
// exist or when L is 0.
Line LowestSince(const Line& x, int32_t length)
{
    Line out = InvalidLine(int32_t(x.size()));
    for (int32_t i = 0; i < int32_t(x.size()); ++i)
        out[size_t(i)] = LowestIn(x, length > 0 && i >= length ? i - length + 1 : 0, i);
    return out;
}

// Divides the distance from the lowest close over T bars up to the high by the number of bars
// counted so far, where U decides when the count begins.
Result Tvswy(const Prices& p, const double* params)
{
    const int32_t t = LengthOf(params[0]), u = LengthOf(params[1]);
    if (t < 0 || u < 0)
        return std::nullopt;
    const Line la = LowestSince(p.close, t), lb = LowestSince(p.close, u);
    Line counter = InvalidLine(p.n);
    int32_t next = -1;
    for (size_t i = 0; i < size_t(p.n); ++i) {
        // Until counting has begun, a lowest close that truncates to 0, such as 0.8, does not
        // start it. Once it runs, only invalid bars are passed over.
        if (!Valid(lb[i]) || (next < 0 && Trunc(lb[i]) == 0))
            continue;
        // The starting bar gets 0, the next valid one 1, and so on. Skipped bars do not use up a
        // number.
        counter[i] = ++next;
    }
    Line out = InvalidLine(p.n);
    for (int32_t i = FirstValid(counter); i < p.n; ++i) {
        const double s = counter[size_t(i)];
        // The count is the divisor, so the starting bar with its count of 0 gets no value.
        if (Valid(s) && Trunc(s) != 0 && Valid(p.high[size_t(i)]) && Valid(la[size_t(i)]))
            out[size_t(i)] = (p.high[size_t(i)] - la[size_t(i)]) / s;
    }
    return out;
}

// The smoothed share of upward moves in all moves (or its inverse).
template <bool Inverse>
Result MoveStrength(const Prices& p, const double* params)
{
    const int32_t r = LengthOf(params[0]);
    if (r < 1)
        return std::nullopt;
    // The inverse form differs in two ways: it follows the low instead of the close, and it
    // divides all moves by the upward ones.
    const Line& x = Inverse ? p.low : p.close;
    Line up = InvalidLine(p.n), move = InvalidLine(p.n);
    // Bar 0 has no predecessor, so its move stays invalid in both lines.
    for (size_t i = 1; i < size_t(p.n); ++i) {
        if (!Valid(x[i]))
            continue;
        const double d = x[i] - x[i - 1];
        // A fall enters up as 0 and move with its size, so both lines have values on the same bars
        // and are smoothed alike.
        up[i] = d > 0 ? d : 0;
        move[i] = std::fabs(d);
    }
    const Line su = Sma(up, r, 1), sm = Sma(move, r, 1);
    Line out = InvalidLine(p.n);
    // A smoothed up of 2 against a smoothed move of 5 gives 40, and 250 in the inverse form.
    for (size_t i = 1; i < size_t(p.n); ++i) {
        const double ratio = Inverse ? Ratio(sm[i], su[i]) : Ratio(su[i], sm[i]);
        if (Valid(ratio))
            out[i] = ratio * 100;
    }
    return out;
}

// Divides the amount of the seven bars ending here by this bar's average price, amount / volume.
// The two factors of 0.01 cancel out: sum 700, amount 100 and volume 20 give 700 / 5 = 140.
Result Tvswaj(const Prices& p, const double*)
{
    Line out = InvalidLine(p.n);
    for (int32_t i = 0; i < p.n; ++i) {
        const double amount = p.amount[size_t(i)], volume = p.volume[size_t(i)];
        const double sum = Valid(amount) ? ValidSum(p.amount, i - 6, i) : kInvalidValue;
        // These three must be valid and nonzero for the bar to get a value. Amount and volume both
        // end up as divisors, and a zero sum leaves the bar invalid instead of 0.
        const double bad[] = {amount, volume, sum};
        if (std::all_of(std::begin(bad), std::end(bad), [](double v) { return Valid(v) && v != 0; }))
            out[size_t(i)] = sum / (amount / volume * 0.01) * 0.01;
    }
    return out;
}

// Measures the relative spread between highest and lowest close over D bars, then takes the
// highest spread over D bars. A highest close of 11 and a lowest of 10 give 0.1.
Result Tvswak(const Prices& p, const double* params)
{
    const int32_t d = LengthOf(params[0]);
    const int32_t first = FirstValid(p.close);
    const Line hc = Highest(p.close, d, first), lc = Lowest(p.close, d, first);
    Line r = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(hc[i]))
            if (const double q = Ratio(hc[i], lc[i]); Valid(q))
                r[i] = std::fabs(q - 1);
    // The second pass starts at the first bar that has a spread, not at the first close.
    return Highest(r, d, FirstValid(r));
}

// A bar is valid only where both lines are. The loop runs over a's size, so b must be at least as
// long.
Line Difference(const Line& a, const Line& b)
{
    Line out = InvalidLine(int32_t(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (Valid(a[i]) && Valid(b[i]))
            out[i] = a[i] - b[i];
    return out;
}

// The MACD lines: selector 1 gives the fast minus the slow average, 2 its smoothed signal line,
// and 3 the difference of those two, not doubled.
Result Tvswar(const Prices& p, const double* params)
{
    const int32_t a = LengthOf(params[0]), b = LengthOf(params[1]), g = LengthOf(params[2]);
    const int32_t selector = SelectorOf(params[3]);
    // A selector below 1 is refused like a bad length, while one above 3 passes and ends in a line
    // of invalid bars.
    if (a < 1 || b < 1 || g < 1 || selector < 1)
        return std::nullopt;
    const Line dif = Difference(Ema(p.close, a, true), Ema(p.close, b, true));
    if (selector == 1)
        return dif;
    const Line dea = Ema(dif, g, true);
    if (selector == 2)
        return dea;
    return selector == 3 ? Difference(dif, dea) : InvalidLine(p.n);
}

// The KDJ lines, each computed from the one before, with an early return as soon as the selected
// line is ready: 1 is the raw value, 2 K, 3 D and 4 J.
Result Tvswas(const Prices& p, const double* params)
{
    const int32_t q = LengthOf(params[0]), p1 = LengthOf(params[1]), p2 = LengthOf(params[2]);
    const int32_t selector = SelectorOf(params[3]);
    if (q < 0 || p1 < 1 || p2 < 1 || selector < 1)
        return std::nullopt;
    const Line hh = Highest(p.high, q), ll = Lowest(p.low, q);
    // Places the close within the range of Q bars: low 10, high 20 and close 15 give 50. A flat
    // range would divide by zero, so that bar stays invalid.
    Line rsv = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(hh[i]) && Valid(ll[i]) && hh[i] != ll[i])
            rsv[i] = (p.close[i] - ll[i]) / (hh[i] - ll[i]) * 100;
    if (selector == 1)
        return rsv;
    const Line k = Sma(rsv, p1, 1);
    if (selector == 2)
        return k;
    const Line d = Sma(k, p2, 1);
    if (selector == 3)
        return d;
    if (selector > 4)
        return InvalidLine(p.n);
    // J can leave the range 0 to 100: K 90 and D 80 give 110.
    Line j = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(k[i]) && Valid(d[i]))
            j[i] = 3 * k[i] - 2 * d[i];
    return j;
}

// Net move over E bars against the sum of the single moves.
Result Tvswat(const Prices& p, const double* params)
{
    // With E = 3 and closes 10, 12, 11, 13 the net move is 3 and the single moves add up to 5, so
    // the result is 0.6. A steady one-way run gives 1.
    const int32_t e = LengthOf(params[0]);
    if (e < 1)
        return std::nullopt;
    Line move = InvalidLine(p.n);
    for (size_t i = 1; i < size_t(p.n); ++i)
        if (Valid(p.close[i]))
            move[i] = std::fabs(p.close[i] - p.close[i - 1]);
    Line out = InvalidLine(p.n);
    // Starting at bar E keeps i - e from going below 0, and the sum begins at bar 1 at the
    // earliest, the first that can have a move.
    for (int32_t i = std::max(e, 1); i < p.n; ++i) {
        const double sum = ValidSum(move, i - e + 1, i);
        // An unchanged close over the whole window has a sum of 0 and leaves the bar invalid.
        if (sum != 0)
            out[size_t(i)] = std::fabs(p.close[size_t(i)] - p.close[size_t(i - e)]) / sum;
    }
    return out;
}

// Williams %R without the minus sign: 0 when the close is at the highest high, 100 at the lowest
// low. High 20, low 10 and close 18 give 20.
Result Tvswau(const Prices& p, const double* params)
{
    const int32_t w = LengthOf(params[0]);
    const Line hh = Highest(p.high, w, FirstValid(p.high)), ll = Lowest(p.low, w, FirstValid(p.low));
    Line out = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]) && Valid(hh[i]) && Valid(ll[i]) && hh[i] != ll[i])
            out[i] = (hh[i] - p.close[i]) / (hh[i] - ll[i]) * 100;
    return out;
}

// The Z-bar mean of the close from the first valid close on; 0 or 1 bar is
// the close itself.
Line CloseMean(const Prices& p, int32_t length)
{
    const int32_t f = FirstValid(p.close);
    Line out = InvalidLine(p.n);
    // The first mean needs a full window: first valid close 2 and length 5 give bar 6. Tvsway
    // derives its own start from this, so the two must change together.
    for (int32_t i = f + std::max(length, 1) - 1; i < p.n; ++i)
        out[size_t(i)] = length > 1 ? BarValidMean(p.close, i, length) : p.close[size_t(i)];
    return out;
}

// Percentage distance of the close from its mean: close 11 and mean 10 give 10.
Result Tvswax(const Prices& p, const double* params)
{
    const int32_t g = LengthOf(params[0]);
    if (g < 1)
        return std::nullopt;
    const Line ma = CloseMean(p, g);
    Line out = InvalidLine(p.n);
    for (size_t i = 0; i < size_t(p.n); ++i)
        if (Valid(p.close[i]))
            if (const double r = Ratio(p.close[i] - ma[i], ma[i]); Valid(ma[i]) && Valid(r))
                out[i] = r * 100;
    return out;
}

// Rate of change of the mean close, smoothed twice: first by an exponential average of length A,
// then by a recursive one of weight 1 / B.
Result Tvsway(const Prices& p, const double* params)
{
    const int32_t z = LengthOf(params[0]), a = LengthOf(params[1]), b = LengthOf(params[2]);
    if (z < 0 || a < 1 || b < 1)
        return std::nullopt;
    const Line ma = CloseMean(p, z);
    Line rate = InvalidLine(p.n);
    // One bar after CloseMean's first value, so that the mean of the bar before exists: first
    // valid close 2 and Z = 5 give means from bar 6 and rates from bar 7.
    for (int32_t i = std::max(FirstValid(p.close) + std::max(z, 1), 1); i < p.n; ++i)
        if (Valid(ma[size_t(i)]))
            rate[size_t(i)] = Ratio(ma[size_t(i)] - ma[size_t(i - 1)], ma[size_t(i - 1)]);
    Line scaled = Ema(rate, a, true);
    for (double& v : scaled)
        if (Valid(v))
            v *= 100;
    // With B = 5, a running value of 2 and a new one of 7 give (4 * 2 + 7) / 5 = 3. B was checked
    // to be at least 1, so the division is defined.
    const double weight = b;
    return Smooth(scaled, [weight](double s, double x) { return ((weight - 1) * s + x) / weight; });
}

// The number in each entry is how many params the function reads, and the flags name the price
// lines it uses. A function that starts reading another param or line needs its entry changed as
// well.
const Binding kBindings[] = {
    {"TVSWY", &IndicatorHandler<&Tvswy, 2, kNeedHigh | kNeedClose>},
    {"TVSWAD", &IndicatorHandler<&MoveStrength<false>, 1, kNeedClose>},
    {"TVSWAO", &IndicatorHandler<&MoveStrength<true>, 1, kNeedLow>},
    {"TVSWAJ", &IndicatorHandler<&Tvswaj, 0, kNeedAmount | kNeedVolume>},
    {"TVSWAK", &IndicatorHandler<&Tvswak, 1, kNeedClose>},
    {"TVSWAR", &IndicatorHandler<&Tvswar, 4, kNeedClose>},
    {"TVSWAS", &IndicatorHandler<&Tvswas, 4, kNeedHlc>},
    {"TVSWAT", &IndicatorHandler<&Tvswat, 1, kNeedClose>},
    {"TVSWAU", &IndicatorHandler<&Tvswau, 1, kNeedHlc>},
    {"TVSWAX", &IndicatorHandler<&Tvswax, 1, kNeedClose>},
    {"TVSWAY", &IndicatorHandler<&Tvsway, 3, kNeedClose>},
};
}  // namespace

std::span<const Binding> OscillatorBindings() { return kBindings; }
}  // namespace builtins
