// Moving-window kernels shared by the window functions: each costs time
// linear in the number of bars, whatever the period, and gives the values of
// the per-window definition.
#pragma once

#include "HandlerSupport.h"

#include <vector>

namespace builtins {

// Sums over the valid values of a window that slides forward (and of their
// squares, with WithSquares). The sums are updated in place and taken again
// from the window's own values once per kResyncBars bars (or per window
// length when longer), so rounding never builds up over a long series; a
// window without non-zero values sums to exactly 0.
template <bool WithSquares = false>
class SlidingSum {
public:
    explicit SlidingSum(const SeriesValue* data) : m_data(data) {}

    // The window of bars [from, to] (from >= 0), taken in full.
    void Reset(int32_t from, int32_t to)
    {
        m_from = from;
        m_to = to;
        m_resyncPeriod = std::max(kResyncBars, to - from + 1);
        Resync();
    }
    // Moves the window to [from, to]; both ends only move forward.
    void MoveTo(int32_t from, int32_t to)
    {
        while (m_to < to)
            Update(m_data[++m_to].value, 1);
        while (m_from < from)
            Update(m_data[m_from++].value, -1);
        Settle();
    }
    // Moves both ends one bar forward.
    void Step()
    {
        Update(m_data[++m_to].value, 1);
        Update(m_data[m_from++].value, -1);
        Settle();
    }
    double Sum() const { return m_sum; }
    double SquareSum() const { return m_squares; }
    int32_t ValidCount() const { return m_valid; }

private:
    static constexpr int32_t kResyncBars = 1024;

    void Settle()
    {
        if (m_nonZero == 0)
            m_sum = m_squares = 0;
        else if (++m_sinceResync >= m_resyncPeriod)
            Resync();
    }
    void Update(double v, int sign)
    {
        if (v == kInvalidValue)
            return;
        m_sum += sign * v;
        if constexpr (WithSquares)
            m_squares += sign * (v * v);
        m_valid += sign;
        m_nonZero += v != 0 ? sign : 0;
    }
    void Resync()
    {
        m_sum = m_squares = 0;
        m_valid = m_nonZero = 0;
        for (int32_t i = m_from; i <= m_to; ++i)
            Update(m_data[i].value, 1);
        m_sinceResync = 0;
    }

    const SeriesValue* m_data;
    int32_t m_from = 0, m_to = -1;
    double m_sum = 0, m_squares = 0;
    int32_t m_valid = 0, m_nonZero = 0, m_sinceResync = 0, m_resyncPeriod = kResyncBars;
};

// Calls emit(i, window) for the windows of p bars ending at every bar from
// first (>= p - 1) to the end.
template <bool WithSquares = false, class Emit>
void ForEachWindow(const SeriesValue* data, int32_t length, int32_t p, int64_t first, Emit emit)
{
    if (first >= length)
        return;
    SlidingSum<WithSquares> window(data);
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
