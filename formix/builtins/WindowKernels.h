// Moving-window kernels shared by the window functions. Each costs time
// linear in the number of bars, whatever the period, and gives what the
// window's own values give: the running sums carry the rounding error of
// every step, so they hold the window's exact sums, and they are taken afresh
// from the window when a value leaving it dwarfs what stays.
#pragma once

#include "HandlerSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>
#include <optional>
#include <vector>

namespace builtins {

// The rounding error of sum = a + b: a + b == sum + error exactly.
inline double TwoSumError(double a, double b, double sum)
{
    const double bPart = sum - a;
    return (a - (sum - bPart)) + (b - bPart);
}

// Asks for the bars some way past bar before a window reaches them: the
// series comes from memory faster so than on demand. Only an address is
// formed, never read, past the series' end.
inline void PrefetchAhead(const SeriesValue* bar)
{
    constexpr uintptr_t kAhead = 64 * sizeof(SeriesValue);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(bar) + kAhead));
}

// Asks for the bar ahead bars after bar; as above, only an address is formed.
inline void Prefetch(const SeriesValue* bar, int64_t ahead)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(bar) + ahead * sizeof(SeriesValue)));
}

// A sum kept as the rounded running total and the rounding errors of its
// steps. The pair holds the exact total while the values span no more than
// about a hundred bits, which covers prices beside volumes, spikes and the
// missing-data value.
class CompensatedSum {
public:
    void Clear() { m_total = m_errors = 0; }
    // Adds a - b without rounding a - b on its own.
    void AddDifference(double a, double b)
    {
        const double difference = a - b;
        const double total = m_total + difference;
        m_errors += TwoSumError(m_total, difference, total) + TwoSumError(a, -b, difference);
        m_total = total;
    }
    void Add(double v) { AddDifference(v, 0); }
    double Value() const { return m_total + m_errors; }
    // The running total alone: the sum's size, for deciding when to start afresh.
    double Leading() const { return m_total; }
    // What the running total lacks of the exact sum.
    double Trailing() const { return m_errors; }

private:
    double m_total = 0, m_errors = 0;
};

// What a window keeps beside the sum of its values: the spread (the sum of
// the squares of the values less a shift near their mean, so that a variance
// never comes from the difference of two large numbers) and the trend (the
// sum of those shifted values weighted by their bar positions).
enum class WindowMoments { kSum, kSpread, kTrend };

// The least-squares line through a window, at the window's last bar.
struct WindowLine {
    double slope;
    double forecast;
};

// The valid values of the bars [from, to] of a series. Both ends only move
// forward; every moment is the exact one of the values the window holds.
template <WindowMoments Moments = WindowMoments::kSum>
class SlidingWindow {
public:
    explicit SlidingWindow(const SeriesValue* data) : m_data(data) {}

    // Takes the window [from, to] (0 <= from <= to) afresh.
    void Reset(int32_t from, int32_t to)
    {
        m_from = from;
        m_to = to;
        Rebuild();
    }
    // Moves the window to [from, to]; both ends only move forward.
    void MoveTo(int32_t from, int32_t to)
    {
        if (from == m_from + 1 && to == m_to + 1)
            return Step();
        Departure left;
        while (m_to < to)
            Update<true, false>(++m_to, 0, left);
        while (m_from < from)
            Update<false, true>(0, m_from++, left);
        Settle(left);
    }
    // Makes the window [from, to] (0 <= from <= to), moving it forward where
    // both ends allow.
    void Cover(int32_t from, int32_t to)
    {
        if (m_from <= m_to && from >= m_from && to >= m_to)
            MoveTo(from, to);
        else
            Reset(from, to);
    }
    // Moves both ends one bar forward.
    void Step()
    {
        Departure left;
        Update<true, true>(++m_to, m_from++, left);
        Settle(left);
    }

    int32_t ValidCount() const { return m_valid; }
    // Every bar of the window holds the same valid value.
    bool IsUniform() const { return m_runStart <= m_from; }
    double Sum() const { return m_sum.Value(); }
    // The sum divided by n; a uniform window of n bars gives its own value.
    double Mean(double n) const { return IsUniform() && m_to - m_from + 1 == n ? m_data[m_to].value : Sum() / n; }
    // The exact sum divided by n less its rounded mean: what the rounding of
    // the mean dropped.
    double MeanRemainder(double mean, double n) const
    {
        return (std::fma(-n, mean, m_sum.Leading()) + m_sum.Trailing()) / n;
    }

    // n times the sum of the squared values less the squared sum.
    double SpreadNumerator(double n) const
        requires(Moments != WindowMoments::kSum)
    {
        if (IsUniform() && m_valid == n)
            return 0;
        const double shifted = ShiftedSum(), squares = m_squares.Value();
        // From the shifted sums: n*S2 - S1^2, plus what the shift leaves when
        // fewer than n values are valid.
        const double q = n * squares - shifted * shifted + (n - m_valid) * m_shift * (shifted + Sum());
        return std::max(q, 0.0);
    }
    // The sum of the squared deviations of the valid values from the mean
    // (the sum divided by n).
    double DeviationSquares(double n) const
        requires(Moments != WindowMoments::kSum)
    {
        if (m_valid == 0 || (IsUniform() && m_valid == n))
            return 0;
        const double shifted = ShiftedSum(), ownMean = shifted / m_valid;
        const double offset = ownMean - (Mean(n) - m_shift);
        return std::max(m_squares.Value() - shifted * ownMean, 0.0) + m_valid * offset * offset;
    }
    // The least-squares line through the valid values at their bar positions,
    // n being the divisor; none when no value is valid or the positions fix
    // no line.
    std::optional<WindowLine> Line(double n) const
        requires(Moments == WindowMoments::kTrend);

private:
    static constexpr bool kSpread = Moments != WindowMoments::kSum;
    static constexpr bool kTrend = Moments == WindowMoments::kTrend;
    // A value leaving the window that is this many times what stays leaves
    // too few correct bits in the running sums: they are taken afresh.
    static constexpr double kDwarfRatio = 0x1p20;
    // The shift stays usable while the squared shifted sum is below this
    // share of the count times the squared values' sum, that is while the
    // mean lies within sixteen deviations of the shift.
    static constexpr double kConditionLimit = 1 - 0x1p-8;
    // The origin of the trend's positions moves to the last bar once it lies
    // this many window lengths behind.
    static constexpr int64_t kOriginSpan = 8;

    // The largest value and shifted square that left the window in one move.
    struct Departure {
        double magnitude = 0;
        double shiftedSquare = 0;
    };

    // The shift keeps 20 significant bits, so that the count times the shift
    // is exact.
    static double ShortShift(double mean)
    {
        int exponent = 0;
        const double fraction = std::frexp(mean, &exponent);
        return std::ldexp(std::trunc(std::ldexp(fraction, 20)), exponent - 20);
    }
    // The sum of the valid values less the shift, from the exact sum: the
    // only rounding is that of the result.
    double ShiftedSum() const
        requires(Moments != WindowMoments::kSum)
    {
        return (m_sum.Leading() - m_valid * m_shift) + m_sum.Trailing();
    }

    // Takes in the bar entering (inBar > 0, when Enters) and drops the bar
    // leaving (when Leaves), noting what left.
    template <bool Enters, bool Leaves>
    void Update(int32_t inBar, int32_t outBar, Departure& left)
    {
        const double in = Enters ? m_data[inBar].value : kInvalidValue;
        const double out = Leaves ? m_data[outBar].value : kInvalidValue;
        const bool inValid = IsValid(in), outValid = IsValid(out);
        // Invalid values count as 0; multiplying rather than choosing keeps
        // the loop free of unpredictable branches.
        const double a = in * inValid, b = out * outValid;
        m_sum.AddDifference(a, b);
        m_valid += int32_t(inValid) - int32_t(outValid);
        if constexpr (Enters) {
            const bool continues = inValid & (in == m_data[inBar - 1].value);
            m_runStart = continues ? m_runStart : inBar + int32_t(!inValid);
        }
        left.magnitude = std::max(left.magnitude, std::fabs(b));
        if constexpr (kSpread) {
            const double ya = (in - m_shift) * inValid, yb = (out - m_shift) * outValid;
            m_squares.AddDifference(ya * ya, yb * yb);
            left.shiftedSquare = std::max(left.shiftedSquare, yb * yb);
            if constexpr (kTrend) {
                const double uIn = double(int64_t(inBar) - m_origin), uOut = double(int64_t(outBar) - m_origin);
                m_weighted.AddDifference(uIn * ya, uOut * yb);
                if (Enters && !inValid) [[unlikely]]
                    AddGap(inBar, 1);
                if (Leaves && !outValid) [[unlikely]]
                    AddGap(outBar, -1);
            }
        }
    }

    // The tests are written so that a sum made NaN by an infinite value that
    // has left also starts afresh.
    void Settle(const Departure& left)
    {
        bool afresh = !(left.magnitude <= kDwarfRatio * std::fabs(m_sum.Leading()));
        if constexpr (kSpread) {
            const double squares = m_squares.Leading(), shifted = ShiftedSum();
            afresh = afresh || !(left.shiftedSquare <= kDwarfRatio * squares) ||
                     (!IsUniform() && !(shifted * shifted <= kConditionLimit * m_valid * squares));
        }
        // Positions far from the origin would make the weighted sum large
        // beside what the line needs of it.
        if constexpr (kTrend)
            afresh = afresh || m_to - m_origin > kOriginSpan * (m_to - m_from + 1);
        if (afresh)
            Rebuild();
    }

    void Rebuild()
    {
        m_sum.Clear();
        m_valid = 0;
        m_runStart = m_from;
        for (int32_t bar = m_from; bar <= m_to; ++bar) {
            const double v = m_data[bar].value;
            const bool valid = IsValid(v);
            if (valid) {
                m_sum.Add(v);
                ++m_valid;
            }
            if (!valid || (bar > m_from && v != m_data[bar - 1].value))
                m_runStart = bar + int32_t(!valid);
        }
        if constexpr (kSpread) {
            m_shift = m_valid > 0 ? ShortShift(Sum() / m_valid) : 0;
            m_squares.Clear();
            if constexpr (kTrend) {
                m_origin = m_to;
                m_weighted.Clear();
                m_gapPositions = 0;
                m_gapSquares = 0;
            }
            for (int32_t bar = m_from; bar <= m_to; ++bar) {
                if (IsValid(m_data[bar].value))
                    AddShifted(bar);
                else if constexpr (kTrend)
                    AddGap(bar, 1);
            }
        }
    }

    void AddShifted(int32_t bar)
        requires(Moments != WindowMoments::kSum)
    {
        const double y = m_data[bar].value - m_shift;
        m_squares.Add(y * y);
        if constexpr (kTrend)
            m_weighted.Add(double(int64_t(bar) - m_origin) * y);
    }
    // Counts an invalid bar in (sign 1) or out of (-1) the window's gaps.
    void AddGap(int32_t bar, int32_t sign)
        requires(Moments == WindowMoments::kTrend)
    {
        const int64_t u = int64_t(bar) - m_origin;
        m_gapPositions += sign * u;
        m_gapSquares += sign * (__int128(u) * u);
    }

    const SeriesValue* m_data;
    int32_t m_from = 0, m_to = -1;
    CompensatedSum m_sum;
    int32_t m_valid = 0;
    int32_t m_runStart = 0;  // first bar of the run of equal valid values ending at m_to
    // Spread: the squares of the valid values less m_shift.
    double m_shift = 0;
    CompensatedSum m_squares;
    // Trend: bar positions u counted from m_origin; the sum of u times the
    // shifted valid values, and the sums of u and u squared over the invalid
    // bars (the valid ones are the window's less those).
    int64_t m_origin = 0;
    CompensatedSum m_weighted;
    int64_t m_gapPositions = 0;
    __int128 m_gapSquares = 0;
};

template <WindowMoments Moments>
std::optional<WindowLine> SlidingWindow<Moments>::Line(double n) const
    requires(Moments == WindowMoments::kTrend)
{
    const int32_t k = m_valid;
    if (k == 0)
        return std::nullopt;
    const double bar = m_to;
    if (IsUniform() && k == n)
        return WindowLine{0, m_data[m_to].value};
    // Positions counted from the last bar, where the sums are small: those of
    // the whole window less those of its invalid bars.
    const double length = m_to - m_from + 1;
    const int32_t gaps = m_to - m_from + 1 - k;
    const int64_t sinceOrigin = m_to - m_origin;
    double sx = -length * (length - 1) / 2, sxx = (length - 1) * length * (2 * length - 1) / 6;
    if (gaps > 0) {
        sx -= double(m_gapPositions - int64_t(gaps) * sinceOrigin);
        sxx -= double(m_gapSquares - __int128(2 * sinceOrigin) * m_gapPositions +
                      __int128(gaps) * sinceOrigin * sinceOrigin);
    }
    const double s1 = ShiftedSum(), sy = Sum();
    const double sxy = m_weighted.Value() - double(sinceOrigin) * s1;  // positions times shifted values
    const double spare = n - k;                                         // 0 unless values are missing
    // n*Sxy - Sx*Sy and n*Sxx - Sx^2 over the bar positions themselves; the
    // terms in spare restore what counting from the last bar removed. A full
    // window has its denominator in closed form.
    const double numerator = n * sxy - sx * s1 + spare * (m_shift * sx + bar * sy);
    const double denominator = gaps == 0 && n == length ? length * length * (length * length - 1) / 12
                                                        : n * sxx - sx * sx + spare * (2 * bar * sx + bar * bar * k);
    if (denominator == 0)
        return std::nullopt;
    const double slope = numerator / denominator;
    return WindowLine{slope, sy / n - slope * sx / n + spare * slope * bar / n};
}

// A window of p valid values kept as two sums of doubles that are both exact:
// each value splits into a multiple of a coarse grid and the rest, a multiple
// of a fine one, the grids chosen from the window's largest and smallest
// values so that neither sum outgrows 53 bits of its grid. One rounding, of
// their total, gives the sum. It costs little more per bar than a plain
// running sum; the window tells when a bar does not fit its grids.
class SplitSumWindow {
public:
    SplitSumWindow(const SeriesValue* data, int32_t length)
        : m_data(data), m_length(length), m_lengthBits(std::max(1, std::ilogb(std::max(length, 2) - 1) + 1))
    {
    }

    // Takes the window ending at bar to afresh; false when it does not fit.
    bool Reset(int32_t to)
    {
        const int32_t from = to - m_length + 1;
        double largest = 0, smallest = kUnbounded;
        for (int32_t bar = from; bar <= to; ++bar) {
            const double magnitude = std::fabs(m_data[bar].value);
            largest = std::max(largest, magnitude);
            smallest = std::min(smallest, magnitude == 0 ? kUnbounded : magnitude);
        }
        if (smallest == kUnbounded)
            smallest = largest = 1;
        if (!(largest < kUnbounded))
            return false;
        // One bit to spare at each end: values up to twice the largest and
        // down to half the smallest still fit. A value of 2^e or more is a
        // multiple of 2^(e - 52).
        const int32_t top = std::ilogb(largest) + 2, fine = std::ilogb(smallest) - 53;
        const int32_t coarse = top + m_lengthBits - 52;
        // Rests below 2^(coarse - 1), multiples of 2^fine, sum within 53 bits.
        if (coarse + m_lengthBits - fine >= 54 || fine < -kExponentLimit || top > kExponentLimit)
            return false;
        m_limit = std::ldexp(1.0, top);
        m_rounder = std::ldexp(1.5, coarse + 52);
        m_fineScale = std::ldexp(1.0, -fine);
        m_wholeAbove = std::ldexp(1.0, fine + 52);
        m_coarseSum = m_fineSum = 0;
        bool fits = true;
        for (int32_t bar = from; bar <= to; ++bar) {
            const Split v = SplitOf(bar);
            fits &= v.fits;
            m_coarseSum += v.coarse;
            m_fineSum += v.fine;
        }
        m_to = to;
        m_last = SplitOf(to);
        return fits;
    }
    // Moves the window one bar forward; false when the bar entering does not fit.
    bool Step()
    {
        PrefetchAhead(m_data + m_to);
        const Split in = SplitOf(++m_to), out = SplitOf(m_to - m_length);
        m_coarseSum += in.coarse - out.coarse;
        m_fineSum += in.fine - out.fine;
        m_last = in;
        return in.fits;
    }

    int32_t ValidCount() const { return m_length; }
    double Sum() const { return m_coarseSum + m_fineSum; }
    // n is the window's length. The sum is n times the last value exactly
    // when the mean is that value, as in a window of one value repeated; both
    // differences are exact, and so is their sum's test against 0.
    double Mean(double n) const
    {
        const double coarseExcess = m_coarseSum - n * m_last.coarse, fineExcess = m_fineSum - n * m_last.fine;
        return coarseExcess + fineExcess == 0 ? m_data[m_to].value : Sum() / n;
    }
    double MeanRemainder(double mean, double n) const
    {
        return (std::fma(-n, mean, m_coarseSum) + m_fineSum) / n;
    }

private:
    static constexpr double kUnbounded = std::numeric_limits<double>::max();
    // Keeps the grids' scales normal numbers.
    static constexpr int32_t kExponentLimit = 960;
    // Adding and taking this rounds a number in [0, 2^52) to a whole one.
    static constexpr double kWholeRounder = 0x1p52;

    struct Split {
        double coarse = 0, fine = 0;
        bool fits = true;  // valid, within the limit, and a multiple of the fine grid
    };
    Split SplitOf(int32_t bar) const
    {
        const double v = m_data[bar].value, magnitude = std::fabs(v);
        // Rounds v to the coarse grid, exactly for |v| < 2^(coarse + 51).
        const double coarse = (v + m_rounder) - m_rounder, fine = v - coarse;
        // From 2^(fine + 52) on, every value is a multiple of 2^fine.
        const double units = magnitude * m_fineScale;
        const bool whole = (magnitude >= m_wholeAbove) | ((units + kWholeRounder) - kWholeRounder == units);
        // Also false for NaN and infinities.
        return {coarse, fine, bool(whole & (magnitude < m_limit) & (v != kInvalidValue))};
    }

    const SeriesValue* m_data;
    int32_t m_length;
    int32_t m_lengthBits;  // 2^bits >= length, at least 1
    double m_limit = 0;       // 2^top
    double m_rounder = 0;     // 1.5 * 2^(coarse + 52)
    double m_fineScale = 1;   // 2^-fine
    double m_wholeAbove = 0;  // 2^(fine + 52)
    int32_t m_to = -1;
    double m_coarseSum = 0, m_fineSum = 0;
    Split m_last;
};

// A window of p valid values that, scaled by one power of two, are integers
// of at most 61 bits lying close enough to a shift near their mean that the
// squares of the shifted values sum within 128 bits. Its sums are then kept
// exactly in integers, which costs less per bar than compensated sums; the
// window tells when a bar does not fit.
class IntegerSpreadWindow {
public:
    IntegerSpreadWindow(const SeriesValue* data, int32_t length)
        : m_data(data), m_length(length), m_shiftBound(kShiftedRange / length)
    {
    }

    // Takes the window ending at bar to afresh; false when it does not fit.
    bool Reset(int32_t to)
    {
        const int32_t from = to - m_length + 1;
        double smallest = kUnbounded;
        bool fits = true;
        for (int32_t bar = from; bar <= to; ++bar) {
            const double magnitude = std::fabs(m_data[bar].value);
            smallest = std::min(smallest, magnitude == 0 ? kUnbounded : magnitude);
        }
        // Every value of 2^e or more is a multiple of 2^(e - 52); one more
        // bit lets values down to half the smallest enter later.
        const int32_t exponent = smallest == kUnbounded ? 0 : 53 - std::ilogb(smallest);
        if (exponent < -kExponentLimit || exponent > kExponentLimit)
            return false;
        m_scale = std::ldexp(1.0, exponent);
        m_unit = std::ldexp(1.0, -exponent);
        m_unitSquare = m_unit * m_unit;
        m_to = to;
        for (int32_t bar = from; bar <= to; ++bar)
            fits &= Scaled(bar).fits;
        return fits && Recentre();
    }
    // Moves the window one bar forward; false when the bar entering does not fit.
    bool Step()
    {
        PrefetchAhead(m_data + m_to);
        const Scaling in = Scaled(++m_to);
        // It fitted when it entered.
        const int64_t yIn = in.value - m_shift, yOut = ScaledFitting(m_to - m_length) - m_shift;
        // The mean has moved far from the shift: shift afresh.
        if (uint64_t(yIn + m_shiftBound) > uint64_t(2 * m_shiftBound))
            return in.fits && Recentre();
        m_shiftedSum += yIn - yOut;
        m_squares += __int128(yIn) * yIn - __int128(yOut) * yOut;
        return in.fits;
    }

    int32_t ValidCount() const { return m_length; }
    double Sum() const { return NearestDouble(__int128(m_length) * m_shift + m_shiftedSum) * m_unit; }
    double SpreadNumerator(double) const
    {
        return NearestDouble(m_length * m_squares - __int128(m_shiftedSum) * m_shiftedSum) * m_unitSquare;
    }
    // n is the window's length.
    double DeviationSquares(double n) const { return SpreadNumerator(n) / n; }

private:
    static constexpr double kUnbounded = std::numeric_limits<double>::max();
    static constexpr double kScaledLimit = 0x1p61;
    // The window's shifted values times its length stay within this, so that
    // the length times the squares' sum and the shifted sum squared stay
    // within 2^122.
    static constexpr int64_t kShiftedRange = int64_t(1) << 61;
    // Scales within this keep the unit's square a normal number.
    static constexpr int32_t kExponentLimit = 480;

    struct Scaling {
        int64_t value;
        bool fits;  // valid, and a whole number of units within the limit
    };
    Scaling Scaled(int32_t bar) const
    {
        const double v = m_data[bar].value, scaled = v * m_scale;
        // Out of range, infinite or NaN: 0, which then differs from scaled.
        const auto whole = int64_t(std::fabs(scaled) <= kScaledLimit ? scaled : 0);
        return {whole, bool((double(whole) == scaled) & (v != kInvalidValue))};
    }
    int64_t ScaledFitting(int32_t bar) const { return int64_t(m_data[bar].value * m_scale); }
    // Shifts by the window's mean and sums afresh; false when a value lies
    // too far from the mean. Rare: kept out of line so that Step() inlines.
    [[gnu::noinline]] bool Recentre()
    {
        const int32_t from = m_to - m_length + 1;
        __int128 sum = 0;
        for (int32_t bar = from; bar <= m_to; ++bar)
            sum += ScaledFitting(bar);
        m_shift = int64_t(NearestDouble(sum) / m_length);
        m_shiftedSum = 0;
        m_squares = 0;
        bool fits = true;
        for (int32_t bar = from; bar <= m_to; ++bar) {
            const int64_t y = ScaledFitting(bar) - m_shift;
            fits &= uint64_t(y + m_shiftBound) <= uint64_t(2 * m_shiftBound);
            m_shiftedSum += y;
            m_squares += __int128(y) * y;
        }
        return fits;
    }
    // Correctly rounded below 2^63, within one unit in the last place up to
    // 2^117: the high half converts exactly and only the sum rounds.
    static double NearestDouble(__int128 v)
    {
        const auto low = int64_t(uint64_t(v));
        const auto high = int64_t((v - low) >> 64);
        return double(high) * 0x1p64 + double(low);
    }

    const SeriesValue* m_data;
    int32_t m_length;
    int64_t m_shiftBound;                              // the largest shifted value allowed
    double m_scale = 1, m_unit = 1, m_unitSquare = 1;  // 2^e, 2^-e and 2^-2e
    int32_t m_to = -1;
    // The scaled values less m_shift, their sum and their squares' sum.
    int64_t m_shift = 0, m_shiftedSum = 0;
    __int128 m_squares = 0;
};

// Calls emit(i, window) for the windows of p bars ending at every bar from
// first (>= p - 1) to the end. The windows slide in the cheap exact form
// while their bars fit it, else in compensated sums, trying the cheap form
// again after a stretch.
template <WindowMoments Moments = WindowMoments::kSum, class Emit>
void ForEachWindow(const SeriesValue* data, int32_t length, int32_t p, int64_t first, Emit emit)
{
    static_assert(Moments != WindowMoments::kTrend, "lines slide in SlidingWindow only");
    // Long enough that taking a window afresh to try again costs little.
    const int64_t stretch = std::max<int64_t>(4096, 16 * int64_t(p));
    std::conditional_t<Moments == WindowMoments::kSum, SplitSumWindow, IntegerSpreadWindow> cheap(data, p);
    SlidingWindow<Moments> general(data);
    bool generalSlides = false;  // general holds the window before bar i
    for (int64_t i = first; i < length;) {
        if (cheap.Reset(int32_t(i))) {
            do
                emit(int32_t(i), cheap);
            while (++i < length && cheap.Step());
            generalSlides = false;
            if (i == length)
                return;
        }
        if (generalSlides)
            general.Step();
        else
            general.Reset(int32_t(i) - p + 1, int32_t(i));
        emit(int32_t(i), general);
        for (const int64_t end = std::min<int64_t>(length, i + stretch); ++i < end;) {
            general.Step();
            emit(int32_t(i), general);
        }
        generalSlides = true;
    }
}

// The extreme of a window whose two ends only move forward: a queue of
// candidate bars, best first. Bars for which skip() holds never compete;
// among equal values the earlier bar stays first.
template <class Better, class Skip>
class SlidingExtreme {
public:
    SlidingExtreme(const SeriesValue* data, int32_t length, Better better, Skip skip)
        : m_data(data), m_queue(size_t(std::max(length, 0))), m_better(better), m_skip(skip)
    {
    }

    // Takes bars up to to and drops those before from.
    void MoveTo(int32_t from, int32_t to)
    {
        while (m_next <= to) {
            const int32_t bar = m_next++;
            const double v = m_data[bar].value;
            if (m_skip(v))
                continue;
            while (m_tail > m_head && m_better(v, m_data[m_queue[m_tail - 1]].value))
                --m_tail;
            m_queue[m_tail++] = bar;
        }
        while (m_tail > m_head && m_queue[m_head] < from)
            ++m_head;
    }
    bool Empty() const { return m_tail == m_head; }
    int32_t BestBar() const { return m_queue[m_head]; }
    double Best() const { return m_data[BestBar()].value; }

private:
    const SeriesValue* m_data;
    std::vector<int32_t> m_queue;
    size_t m_head = 0, m_tail = 0;
    int32_t m_next = 0;
    Better m_better;
    Skip m_skip;
};

// The extreme of every window [h - width + 1, h] (cut at bar 0) of a series,
// written to out for every bar, by blocks of width bars: each window is the
// tail of one block and the head of the next, so two running extremes and
// one comparison give it, whatever the width, without a branch on the data
// (van Herk and Gil-Werman's scheme). Bars for which skip() holds never
// compete; a window with no competing bar gets the invalid value. False (with
// out partly written) for a series holding a value whose order the scheme does not
// keep as the queue above does: a NaN (which compares as neither), a negative
// zero (which of two equal bars wins shows) or an infinity of the losing side
// (which stands for "no competitor" here).
template <class Better, class Skip>
bool BlockExtremes(const SeriesValue* data, int32_t length, int64_t width, Better better, Skip skip,
                   SeriesValue* out)
{
    const double worst = better(0.0, 1.0) ? std::numeric_limits<double>::infinity()
                                          : -std::numeric_limits<double>::infinity();
    const auto pick = [better](double a, double b) { return better(a, b) ? a : b; };
    const auto unorderedValue = [worst](double v) {
        return (v != v) | (v == worst) | (std::bit_cast<uint64_t>(v) == std::bit_cast<uint64_t>(-0.0));
    };
    bool unordered = false;
    if (width >= length) {
        // Every window starts at bar 0: the running extreme.
        double best = worst;
        for (int32_t i = 0; i < length; ++i) {
            const double v = data[i].value;
            unordered |= unorderedValue(v);
            best = pick(skip(v) ? worst : v, best);
            out[i].value = best == worst ? kInvalidValue : best;
        }
        return !unordered;
    }
    const int32_t w = int32_t(std::max<int64_t>(width, 1));
    // The competing values of this block and the next, and the extreme of
    // each of their bars to the block's end for the block before, this one
    // and the next (each with one more slot: the last bar of a block needs
    // nothing of the block before). Block by block, so they stay in the
    // cache; kept by every thread from one call to the next, as the series
    // buffers are.
    thread_local std::vector<double> scratch;
    const size_t needed = 2 * size_t(w) + 3 * (size_t(w) + 1);
    if (scratch.size() < needed)
        scratch.resize(needed);
    double* values = scratch.data();
    double* nextValues = values + w;
    double* previousTails = nextValues + w;
    double* tails = previousTails + w + 1;
    double* nextTails = tails + w + 1;
    std::fill(previousTails, previousTails + w + 1, worst);  // nothing before the first block
    tails[w] = nextTails[w] = worst;
    // Takes bar j of the block at block, walked backward.
    const auto enter = [&](const SeriesValue* block, double* blockValues, double* blockTails, int32_t j, double& tail) {
        const double v = block[j].value;
        unordered |= unorderedValue(v);
        blockValues[j] = skip(v) ? worst : v;
        blockTails[j] = tail = pick(blockValues[j], tail);
    };
    double firstTail = worst;
    for (int32_t j = std::min(w, length) - 1; j >= 0; --j)
        enter(data, values, tails, j, firstTail);
    for (int32_t blockStart = 0; blockStart < length; blockStart += w) {
        const int32_t n = std::min(w, length - blockStart);
        const int64_t nextStart = int64_t(blockStart) + w;
        const int32_t nextCount = nextStart < length ? int32_t(std::min<int64_t>(w, length - nextStart)) : 0;
        const SeriesValue* next = data + std::min<int64_t>(nextStart, length);
        double head = worst, nextTail = worst;
        for (int32_t k = 0; k < n; ++k) {
            // The next block walked backward beside this one walked forward:
            // two chains of comparisons that overlap. The memory's own
            // look-ahead misses a backward walk: the bars of the block after
            // are asked for meanwhile.
            if (k < nextCount) {
                Prefetch(data, nextStart + w + k);
                enter(next, nextValues, nextTails, nextCount - 1 - k, nextTail);
            }
            PrefetchAhead(out + blockStart + k);
            head = pick(values[k], head);
            const double best = pick(previousTails[k + 1], head);
            out[blockStart + k].value = best == worst ? kInvalidValue : best;
        }
        double* const spare = previousTails;
        previousTails = tails;
        tails = nextTails;
        nextTails = spare;
        std::swap(values, nextValues);
    }
    // The windows written are wrong then: the caller starts again.
    return !unordered;
}

}  // namespace builtins
