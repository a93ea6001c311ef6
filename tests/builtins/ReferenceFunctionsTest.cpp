// REF, REFX, HHV, LLV, HHVBARS, LLVBARS, SUM, COUNT, SUMBARS, BACKSET and
// CONST, and the sliding-window paths against the per-window definitions.
#include "ExpectedSeries.h"

#include <bit>
#include <functional>
#include <limits>

namespace {
class ReferenceFunctionsTest : public BuiltinTest {};

TEST_F(ReferenceFunctionsTest, SeriesOverCloses)
{
    const CloseSeriesCase cases[] = {
        {"REF(C,1)", {10, 20, 30}, {I, 10, 20}},
        {"REF(C,-1)", {10, 20, 30}, {20, 30, I}},
        {"REF(1,C)", {10, 20, 30}, {I, 10, 20}},
        {"REFX(C,1)", {10, 20, 30}, {20, 30, I}},
        {"HHV(C,0)", {3, 1, 4, 1, 5}, {3, 3, 4, 4, 5}},
        {"HHV(C,2)", {3, 1, 4, 1, 5}, {3, 3, 4, 4, 5}},
        {"LLV(C,2)", {3, 1, 4, 1, 5}, {3, 1, 1, 1, 1}},
        {"HHV(C,9)", {3, 1, 4}, {3, 3, 4}},
        // Neither marker of absent data ever wins an extreme.
        {"HHV(C,3)", {1, I, 2, M}, {1, 1, 2, 2}},
        {"LLV(C,3)", {1, I, 2, M}, {1, 1, 1, 2}},
        {"HHVBARS(C,3)", {5, 7, 7, 6}, {I, I, 1, 2}},
        {"LLVBARS(C,2)", {5, 3, 4, 4}, {I, 0, 1, 1}},  // a tie keeps the earlier bar
        {"SUM(C,2)", {1, 2, 3}, {I, 3, 5}},
        {"SUM(C,0)", {1, 2, 3}, {1, 3, 6}},
        {"SUM(C,1)", {1, I, 3}, {1, I, 3}},
        {"SUM(C,2)", {1, I, I, 4}, {I, 1, I, 4}},
        // A constant N counts N bars; 1 the current bar; 0 every bar so far.
        {"COUNT(C,3)", {1, 0, 1, 1, I}, {I, I, 2, 2, 2}},
        {"COUNT(C,1)", {1, 0, 1}, {1, 0, 1}},
        {"COUNT(C,0)", {1, 0, 1}, {1, 1, 2}},
        // A per-bar N of 2 counts 2 bars too; a window before the first bar counts 0.
        {"COUNT(C,C*0+2)", {1, 0, 1, 1}, {0, 1, 1, 2}},
        {"SUMBARS(C,5)", {3, 1, 4, 1}, {I, I, 2, 2}},
        {"BACKSET(C,3)", {0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 1, 0}},
        {"BACKSET(C,2)", {1, 0, I, 1}, {I, 0, I, 1}},
        {"CONST(C)", {1, 2, 3}, {3, 3, 3}},
    };
    for (const CloseSeriesCase& c : cases)
        EXPECT_EQ(Series(c.text, Closes(c.closes).get()), c.expected) << c.text;
}

// The per-window definitions, computed window by window.
double WindowSum(const std::vector<double>& x, int64_t from, int64_t to, int power)
{
    double sum = 0;
    bool any = false;
    for (int64_t k = from; k <= to; ++k)
        if (x[k] != I) {
            sum += power == 1 ? x[k] : x[k] * x[k];
            any = true;
        }
    return any ? sum : I;
}

std::vector<double> DefinedSum(const std::vector<double>& x, int p)
{
    std::vector<double> out(x.size(), I);
    size_t first = 0;
    while (first < x.size() && x[first] == I)
        ++first;
    for (size_t i = first + p - 1; i < x.size(); ++i)
        out[i] = WindowSum(x, int64_t(i) - p + 1, i, 1);
    return out;
}

std::vector<double> DefinedExtreme(const std::vector<double>& x, int p, bool highest)
{
    std::vector<double> out(x.size(), I);
    size_t first = 0;
    while (first < x.size() && x[first] == I)
        ++first;
    for (size_t h = first; h < x.size(); ++h) {
        const int64_t from = p <= 0 || p > int64_t(h) ? 0 : int64_t(h) - p + 1;
        for (int64_t k = from; k <= int64_t(h); ++k)
            if (x[k] != I && x[k] != M && (out[h] == I || (highest ? x[k] > out[h] : x[k] < out[h])))
                out[h] = x[k];
    }
    return out;
}

std::vector<double> DefinedBarsSince(const std::vector<double>& x, int p, bool highest)
{
    std::vector<double> out(x.size(), I);
    size_t first = 0;
    while (first < x.size() && x[first] == I)
        ++first;
    for (size_t h = first; h < x.size(); ++h) {
        const int64_t from = p <= 0 ? 0 : int64_t(h) - p + 1;
        int64_t best = -1;
        for (int64_t k = std::max<int64_t>(from, 0); from >= 0 && k <= int64_t(h); ++k)
            if (x[k] != I && !(highest && x[k] == M) && (best < 0 || (highest ? x[k] > x[best] : x[k] < x[best])))
                best = k;
        if (best >= 0)
            out[h] = double(h - best);
    }
    return out;
}

// Values with gaps, zero runs, cancelling pairs, negatives and both markers.
const std::vector<std::vector<double>> kTables = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {I, I, 5, 0, 0, 0, 0, -5, 2.5, -2.5, 0, 0, 0, 1.5, I, I, I, I, 8, 8, 8, 8},
    {0.5, -0.5, 0.25, -0.25, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, -3, M, 4, I, 2},
    {100, 99, 101, 98, 102, 97, 103, 96, 104, 95, 105, 94, 106, 93, 107, 92, 108},
};

TEST_F(ReferenceFunctionsTest, SlidingWindowsGiveThePerWindowValues)
{
    for (const auto& table : kTables) {
        auto bars = MakeBars({{kSeriesClose, table}, {kSeriesOpen, std::vector<double>(table.size(), 1)}});
        for (int p : {1, 2, 3, 5, 8}) {
            const std::string n = std::to_string(p);
            EXPECT_EQ(Series("SUM(C," + n + ")", bars.get()), DefinedSum(table, p)) << p;
            EXPECT_EQ(Series("HHV(C," + n + ")", bars.get()), DefinedExtreme(table, p, true)) << p;
            EXPECT_EQ(Series("LLV(C," + n + ")", bars.get()), DefinedExtreme(table, p, false)) << p;
            EXPECT_EQ(Series("HHVBARS(C," + n + ")", bars.get()), DefinedBarsSince(table, p, true)) << p;
            EXPECT_EQ(Series("LLVBARS(C," + n + ")", bars.get()), DefinedBarsSince(table, p, false)) << p;
            // The per-bar path computes window by window: both paths agree.
            EXPECT_EQ(Series("HHV(C,O*" + n + ")", bars.get()), DefinedExtreme(table, p, true)) << p;
        }
    }
}

// The extremes run by blocks of the period; the bars that decide a block's
// order the block scheme would not keep (ties of signed zeros, infinities of
// the losing side) take the window-candidate path. Compared bit for bit, so
// the sign of a zero counts.
TEST_F(ReferenceFunctionsTest, ExtremesByBlocksGiveThePerWindowValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> walk;  // markers and runs across many blocks
    for (int i = 0; i < 120; ++i)
        walk.push_back(i % 17 == 3 ? I : i % 29 == 5 ? M : double((i * 37) % 23) - 11);
    const std::vector<std::vector<double>> tables = {
        walk,
        {I, I, I, 4, 4, 1, I, I, I, I, I, 2, 9, 9, -1, M, M, M, M, 3},
        {0.0, -0.0, 0.0, -0.0, 1, -0.0, 0.0, -1, -0.0},
        {3, -inf, 2, inf, 1, -inf, -inf, 5, I, 0},
    };
    const auto bits = [](const std::vector<double>& x) {
        std::vector<uint64_t> out;
        for (double v : x)
            out.push_back(std::bit_cast<uint64_t>(v));
        return out;
    };
    for (const auto& table : tables) {
        auto bars = Closes(table);
        for (int p : {0, 1, 2, 3, 4, 7, 13, 40, 500}) {
            const std::string n = std::to_string(p);
            EXPECT_EQ(bits(Series("HHV(C," + n + ")", bars.get())), bits(DefinedExtreme(table, p, true))) << p;
            EXPECT_EQ(bits(Series("LLV(C," + n + ")", bars.get())), bits(DefinedExtreme(table, p, false))) << p;
        }
        // A fractional period takes whole bars up to the next whole number.
        EXPECT_EQ(bits(Series("HHV(C,2.5)", bars.get())), bits(DefinedExtreme(table, 3, true)));
    }
}

TEST_F(ReferenceFunctionsTest, LongSeriesKeepExactZeros)
{
    // Decimal values that do not cancel exactly in a running sum.
    std::vector<double> x;
    for (int i = 0; i < 3000; ++i)
        x.push_back(i % 100 < 50 ? 0.1 * (i % 7) + 0.01 * (i % 13) : 0);
    auto bars = Closes(x);
    const std::vector<double> sums = Series("SUM(C,20)", bars.get());
    for (size_t i = 19; i < x.size(); ++i) {
        const double defined = WindowSum(x, int64_t(i) - 19, i, 1);
        if (defined == 0)
            EXPECT_EQ(sums[i], 0) << i;
        else
            EXPECT_NEAR(sums[i], defined, 1e-12) << i;
    }
}
}  // namespace
