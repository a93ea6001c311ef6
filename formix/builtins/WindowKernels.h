// Moving-window kernels shared by the window functions. Each costs time
// linear in the number of bars, whatever the period, and gives what the
// window's own values give: the running sums carry the rounding error of
// every step, so they hold the window's exact sums, and they are taken afresh
// from the window when a value leaving it dwarfs what stays.
#pragma once

#include "HandlerSupport.h"

#include <optional>
#include <vector>

namespace builtins {

// The rounding error of sum = a + b: a + b == sum + error exactly.
inline double TwoSumError(double a, double b, double sum)
{
    const double bPart = sum - a;
    return (a - (sum - bPart)) + (b - bPart);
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

// What a window keeps beside the sum of its values: the spread (sums of the
// values and their squares taken from a shift near their mean, so that the
// variance never comes from the difference of two large numbers) and the
// trend (the sum of the values weighted by their bar positions).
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
            Update(++m_to, -1, left);
        while (m_from < from)
            Update(-1, m_from++, left);
        Settle(left);
    }
    // Moves both ends one bar forward.
    void Step()
    {
        Departure left;
        Update(++m_to, m_from++, left);
        Settle(left);
    }

    int32_t ValidCount() const { return m_valid; }
    int32_t NonZeroCount() const { return m_nonZero; }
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
        const double shifted = m_shifted.Value(), squares = m_squares.Value();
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
        const double shifted = m_shifted.Value(), ownMean = shifted / m_valid;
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

    // The largest value and shifted square that left the window in one move.
    struct Departure {
        double magnitude = 0;
        double shiftedSquare = 0;
    };

    double ValueAt(int32_t bar) const { return bar >= 0 ? m_data[bar].value : kInvalidValue; }

    // Takes in the bar entering (or none, -1) and drops the bar leaving (or
    // none), noting what left.
    void Update(int32_t inBar, int32_t outBar, Departure& left)
    {
        const double in = ValueAt(inBar), out = ValueAt(outBar);
        const bool inValid = IsValid(in), outValid = IsValid(out);
        const double a = inValid ? in : 0, b = outValid ? out : 0;
        m_sum.AddDifference(a, b);
        m_valid += int32_t(inValid) - int32_t(outValid);
        m_nonZero += int32_t(a != 0) - int32_t(b != 0);
        if (inBar >= 0 && !(inValid && inBar > 0 && in == m_data[inBar - 1].value))
            m_runStart = inValid ? inBar : inBar + 1;
        left.magnitude = std::max(left.magnitude, std::fabs(b));
        if constexpr (kSpread) {
            const double ya = inValid ? a - m_shift : 0, yb = outValid ? b - m_shift : 0;
            m_shifted.AddDifference(ya, yb);
            m_squares.AddDifference(ya * ya, yb * yb);
            left.shiftedSquare = std::max(left.shiftedSquare, yb * yb);
            if constexpr (kTrend) {
                const int64_t uIn = inValid ? int64_t(inBar) - m_origin : 0;
                const int64_t uOut = outValid ? int64_t(outBar) - m_origin : 0;
                m_weighted.AddDifference(double(uIn) * ya, double(uOut) * yb);
                m_positions += uIn - uOut;
                m_positionSquares += __int128(uIn) * uIn - __int128(uOut) * uOut;
            }
        }
    }

    void Settle(const Departure& left)
    {
        bool afresh = left.magnitude > kDwarfRatio * std::fabs(m_sum.Leading());
        if constexpr (kSpread) {
            const double squares = m_squares.Leading(), shifted = m_shifted.Leading();
            afresh = afresh || left.shiftedSquare > kDwarfRatio * squares ||
                     (!IsUniform() && shifted * shifted > kConditionLimit * m_valid * squares);
        }
        if constexpr (kTrend)
            afresh = afresh || m_to - m_origin > m_to - m_from;
        if (afresh)
            Rebuild();
    }

    void Rebuild()
    {
        m_sum.Clear();
        m_valid = m_nonZero = 0;
        m_runStart = m_from;
        Departure none;
        for (int32_t bar = m_from; bar <= m_to; ++bar)
            Update(bar, -1, none);
        if constexpr (kSpread) {
            m_shift = m_valid > 0 ? Sum() / m_valid : 0;
            m_shifted.Clear();
            m_squares.Clear();
            if constexpr (kTrend) {
                m_origin = m_to;
                m_weighted.Clear();
                m_positions = 0;
                m_positionSquares = 0;
            }
            for (int32_t bar = m_from; bar <= m_to; ++bar)
                if (IsValid(m_data[bar].value))
                    AddShifted(bar);
        }
    }

    void AddShifted(int32_t bar)
        requires(Moments != WindowMoments::kSum)
    {
        const double y = m_data[bar].value - m_shift;
        m_shifted.Add(y);
        m_squares.Add(y * y);
        if constexpr (kTrend) {
            const int64_t u = int64_t(bar) - m_origin;
            m_weighted.Add(double(u) * y);
            m_positions += u;
            m_positionSquares += __int128(u) * u;
        }
    }

    const SeriesValue* m_data;
    int32_t m_from = 0, m_to = -1;
    CompensatedSum m_sum;
    int32_t m_valid = 0, m_nonZero = 0;
    int32_t m_runStart = 0;  // first bar of the run of equal valid values ending at m_to
    // Spread: the valid values less m_shift, and their squares.
    double m_shift = 0;
    CompensatedSum m_shifted, m_squares;
    // Trend: bar positions u counted from m_origin; sum of u times the
    // shifted value, of u and of u squared over the valid values.
    int64_t m_origin = 0;
    CompensatedSum m_weighted;
    int64_t m_positions = 0;
    __int128 m_positionSquares = 0;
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
    // Positions counted from the last bar, where the sums are small.
    const int64_t sinceOrigin = m_to - m_origin;
    const int64_t sx = m_positions - int64_t(k) * sinceOrigin;
    const __int128 sxx = m_positionSquares - __int128(2 * sinceOrigin) * m_positions +
                         __int128(k) * sinceOrigin * sinceOrigin;
    const double s1 = m_shifted.Value(), sy = Sum();
    const double sxy = m_weighted.Value() - double(sinceOrigin) * s1;  // positions times shifted values
    const double spare = n - k;                                   // 0 unless values are missing
    // n*Sxy - Sx*Sy and n*Sxx - Sx^2 over the bar positions themselves; the
    // terms in spare restore what counting from the last bar removed.
    const double numerator = n * sxy - double(sx) * s1 + spare * (m_shift * double(sx) + bar * sy);
    const double denominator = n * double(sxx) - double(sx) * double(sx) +
                               spare * (2 * bar * double(sx) + bar * bar * k);
    if (denominator == 0)
        return std::nullopt;
    const double slope = numerator / denominator;
    return WindowLine{slope, sy / n - slope * double(sx) / n + spare * slope * bar / n};
}

// Calls emit(i, window) for the windows of p bars ending at every bar from
// first (>= p - 1) to the end.
template <WindowMoments Moments = WindowMoments::kSum, class Emit>
void ForEachWindow(const SeriesValue* data, int32_t length, int32_t p, int64_t first, Emit emit)
{
    if (first >= length)
        return;
    SlidingWindow<Moments> window(data);
    window.Reset(int32_t(first) - p + 1, int32_t(first));
    emit(int32_t(first), window);
    for (auto i = int32_t(first) + 1; i < length; ++i) {
        window.Step();
        emit(i, window);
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

}  // namespace builtins
