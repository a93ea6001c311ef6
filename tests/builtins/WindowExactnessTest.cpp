// The sliding window functions against a window-by-window reference in
// exact arithmetic: every window is summed afresh, each sum correctly
// rounded, over series that trouble running sums (a spike, the missing-data
// value, long flat runs of decimal prices, negatives and zeros).
#include "ExpectedSeries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>

namespace {
class WindowExactnessTest : public BuiltinTest {};

// An exact sum of doubles kept as non-overlapping parts, rounded correctly
// on request (the classic partials algorithm).
class ExactSum {
public:
    void Add(double x)
    {
        size_t kept = 0;
        for (double y : m_parts) {
            if (std::fabs(x) < std::fabs(y))
                std::swap(x, y);
            const double hi = x + y, lo = y - (hi - x);
            if (lo != 0)
                m_parts[kept++] = lo;
            x = hi;
        }
        m_parts.resize(kept);
        m_parts.push_back(x);
    }
    // Adds a * b exactly.
    void AddProduct(double a, double b)
    {
        const double product = a * b;
        Add(product);
        Add(std::fma(a, b, -product));
    }
    // Adds factor times another exact sum.
    void AddScaled(double factor, const ExactSum& other)
    {
        for (double part : other.m_parts)
            AddProduct(factor, part);
    }
    // Adds factor times the square of another exact sum.
    void AddSquare(double factor, const ExactSum& other)
    {
        ExactSum square;
        for (double a : other.m_parts)
            for (double b : other.m_parts)
                square.AddProduct(a, b);
        AddScaled(factor, square);
    }
    double Rounded() const
    {
        size_t n = m_parts.size();
        if (n == 0)
            return 0;
        double hi = m_parts[--n], lo = 0;
        while (n > 0) {
            const double x = hi, y = m_parts[--n];
            hi = x + y;
            lo = y - (hi - x);
            if (lo != 0)
                break;
        }
        // A half-way case decided by the parts below.
        if (n > 0 && ((lo < 0 && m_parts[n - 1] < 0) || (lo > 0 && m_parts[n - 1] > 0))) {
            const double y = lo * 2, x = hi + y;
            if (y == x - hi)
                hi = x;
        }
        return hi;
    }
    // The exact sum divided by n, rounded (up to the last bit).
    double Quotient(double n) const
    {
        const double q = Rounded() / n;
        ExactSum remainder = *this;
        remainder.AddProduct(-n, q);
        return q + remainder.Rounded() / n;
    }

private:
    std::vector<double> m_parts;
};

// The valid values of one window and their exact sums.
struct Window {
    int32_t from, to;  // bars
    double n;          // the divisor
    std::vector<std::pair<int32_t, double>> values;
    ExactSum sum;

    Window(const std::vector<double>& x, int32_t from, int32_t to, double n) : from(from), to(to), n(n)
    {
        for (int32_t k = from; k <= to; ++k)
            if (x[size_t(k)] != I) {
                values.emplace_back(k, x[size_t(k)]);
                sum.Add(x[size_t(k)]);
            }
    }
    int32_t Count() const { return int32_t(values.size()); }
    bool Uniform() const
    {
        return Count() == to - from + 1 &&
               std::all_of(values.begin(), values.end(), [&](auto& v) { return v.second == values[0].second; });
    }
    bool AllZero() const
    {
        return std::all_of(values.begin(), values.end(), [](auto& v) { return v.second == 0; });
    }
    double Largest() const
    {
        double largest = 0;
        for (auto& v : values)
            largest = std::max(largest, std::fabs(v.second));
        return largest;
    }
    // n * (sum of squares) - (sum)^2, exactly.
    ExactSum SpreadNumerator() const
    {
        ExactSum q;
        for (auto& v : values) {
            const double square = v.second * v.second;
            q.AddProduct(n, square);
            q.AddProduct(n, std::fma(v.second, v.second, -square));
        }
        q.AddSquare(-1, sum);
        return q;
    }
};

using Definition = std::function<std::optional<double>(const Window&)>;

double Spread(const Window& w, double divisor, bool root)
{
    const double variance = w.SpreadNumerator().Rounded() / divisor;
    return root ? std::sqrt(variance) : variance;
}

// A statistic of a window; none where it leaves the bar invalid.
std::optional<double> SpreadOf(const Window& w, bool sample, bool root)
{
    if (w.AllZero() || w.sum.Rounded() == 0)
        return std::nullopt;
    return Spread(w, sample ? w.n * (w.n - 1) : w.n * w.n, root);
}

std::optional<double> LineOf(const Window& w, bool forecast)
{
    if (w.Count() == 0)
        return std::nullopt;
    double sx = 0, sxx = 0;  // exact: small integers
    ExactSum sxy;
    for (auto& [k, y] : w.values) {
        sx += k;
        sxx += double(k) * k;
        sxy.AddProduct(k, y);
    }
    const double denominator = w.n * sxx - sx * sx;
    if (denominator == 0)
        return std::nullopt;
    ExactSum numerator;
    numerator.AddScaled(w.n, sxy);
    numerator.AddScaled(-sx, w.sum);
    const double slope = numerator.Rounded() / denominator;
    return forecast ? w.sum.Quotient(w.n) + slope * (w.n * w.to - sx) / w.n : slope;
}

// One function: its reference, its first bar, and whether its result may
// cancel to about 0, where the tolerance is taken from the window's largest
// value divided by n rather than from the result.
struct Function {
    const char* name;
    Definition define;
    std::function<int64_t(int32_t firstValid, int32_t n)> first;
    bool cancels;
};

const Function kFunctions[] = {
    {"MA", [](const Window& w) -> std::optional<double> {
         if (w.Count() == 0)
             return std::nullopt;
         return w.sum.Quotient(w.n);
     },
     [](int32_t f, int32_t n) { return f + n - 1; }, true},
    {"SUM", [](const Window& w) -> std::optional<double> {
         if (w.Count() == 0)
             return std::nullopt;
         return w.sum.Rounded();
     },
     [](int32_t f, int32_t n) { return f + n - 1; }, true},
    {"STD", [](const Window& w) { return w.n < 2 ? std::nullopt : SpreadOf(w, true, true); },
     [](int32_t f, int32_t n) { return f + n - 1; }, false},
    {"VAR", [](const Window& w) { return w.n < 2 ? std::nullopt : SpreadOf(w, true, false); },
     [](int32_t f, int32_t n) { return f + n - 1; }, false},
    {"STDP", [](const Window& w) { return SpreadOf(w, false, true); }, [](int32_t, int32_t n) { return n - 1; },
     false},
    {"VARP", [](const Window& w) { return SpreadOf(w, false, false); }, [](int32_t, int32_t n) { return n - 1; },
     false},
    {"DEVSQ",
     [](const Window& w) -> std::optional<double> {
         if (w.sum.Rounded() == 0)
             return std::nullopt;
         // n^2 * DEVSQ = n * (n*S2 - S1^2) - (n - k) * S1^2
         ExactSum scaled;
         scaled.AddScaled(w.n, w.SpreadNumerator());
         scaled.AddSquare(-(w.n - w.Count()), w.sum);
         return scaled.Rounded() / w.n / w.n;
     },
     [](int32_t, int32_t n) { return n - 1; }, false},
    {"AVEDEV",
     [](const Window& w) -> std::optional<double> {
         if (w.n < 2 || w.values.empty() || w.values.back().first != w.to || w.sum.Rounded() == 0)
             return std::nullopt;
         const double mean = w.sum.Quotient(w.n);
         ExactSum deviation;
         for (auto& v : w.values)
             deviation.Add(std::fabs(v.second - mean));
         if (deviation.Rounded() == 0)
             return std::nullopt;
         return deviation.Rounded() * (1.0 / w.n);
     },
     [](int32_t, int32_t n) { return n - 1; }, false},
    {"SLOPE", [](const Window& w) { return w.n < 2 ? std::nullopt : LineOf(w, false); },
     [](int32_t f, int32_t n) { return f + n - 1; }, true},
    {"FORCAST", [](const Window& w) { return w.n < 2 ? std::nullopt : LineOf(w, true); },
     [](int32_t f, int32_t n) { return f + n - 1; }, true},
};

std::vector<double> Expected(const Function& function, const std::vector<double>& x, int32_t n)
{
    std::vector<double> expected(x.size(), I);
    int32_t firstValid = 0;
    while (size_t(firstValid) < x.size() && x[size_t(firstValid)] == I)
        ++firstValid;
    for (int64_t e = std::max<int64_t>(function.first(firstValid, n), 0); e < int64_t(x.size()); ++e)
        if (const auto value = function.define(Window(x, int32_t(e) - n + 1, int32_t(e), n)))
            expected[size_t(e)] = *value;
    return expected;
}

// Two-decimal prices walking from start in steps of at most 0.10.
std::vector<double> Walk(uint32_t seed, size_t bars, double start)
{
    std::vector<double> prices;
    double price = start;
    for (size_t i = 0; i < bars; ++i) {
        seed = seed * 1664525u + 1013904223u;
        price = std::max(0.5, price + 0.01 * (int32_t(seed >> 24) % 21 - 10));
        prices.push_back(std::round(price * 100) / 100);
    }
    return prices;
}

std::vector<double> Joined(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

struct TestSeries {
    const char* name;
    std::vector<double> closes;
};

std::vector<TestSeries> TroublesomeSeries()
{
    std::vector<double> spike = Walk(11, 620, 10);
    spike[300] = 1e6;
    std::vector<double> missing = Walk(12, 620, 10);
    missing[150] = missing[420] = kMissingData;
    const std::vector<double> flat = Joined({Walk(13, 60, 9.6), std::vector<double>(300, 9.54), Walk(14, 40, 12.4),
                                             std::vector<double>(270, 12.45), std::vector<double>(260, 10.10),
                                             Walk(15, 40, 10.1)});
    // Signed values with a run of zeros, mirrored pairs and invalid bars.
    std::vector<double> signedValues = {I, I, I};
    uint32_t seed = 16;
    for (int i = 0; i < 560; ++i) {
        seed = seed * 1664525u + 1013904223u;
        signedValues.push_back((int32_t(seed >> 20) % 401 - 200) / 100.0);
    }
    std::fill(signedValues.begin() + 100, signedValues.begin() + 130, 0.0);
    for (size_t i = 200; i < 240; ++i)
        signedValues[i] = i % 2 ? 1.35 : -1.35;
    signedValues[300] = signedValues[301] = signedValues[450] = I;
    return {{"spike", spike}, {"missing", missing}, {"flat", flat}, {"signed", signedValues}};
}

bool Near(double actual, double expected, double floor)
{
    if (actual == I || expected == I)
        return actual == expected;
    return std::fabs(actual - expected) <= 1e-12 * std::max(std::fabs(expected), floor);
}

// Compares a function's series with its reference from bar first on.
void ExpectMatches(const std::string& text, const TestSeries& series, const Function& function, int32_t n,
                   const std::vector<double>& actual, size_t first = 0)
{
    const std::vector<double> expected = Expected(function, series.closes, n);
    ASSERT_EQ(actual.size(), expected.size()) << text;
    for (size_t e = first; e < actual.size(); ++e) {
        const Window window(series.closes, std::max(int32_t(e) - n + 1, 0), int32_t(e), n);
        // A window of one value repeated gives exact results.
        const bool exact = window.Uniform() && window.Count() == n;
        const double floor = function.cancels ? window.Largest() / n : 0;
        if (exact ? actual[e] != expected[e] : !Near(actual[e], expected[e], floor)) {
            ADD_FAILURE() << text << " over " << series.name << " at bar " << e << ": " << std::setprecision(17)
                          << actual[e] << " instead of " << expected[e];
            return;
        }
    }
}

TEST_F(WindowExactnessTest, EveryWindowGivesItsOwnValues)
{
    for (const TestSeries& series : TroublesomeSeries()) {
        auto bars = Closes(series.closes);
        for (const Function& function : kFunctions)
            for (int32_t n : {1, 2, 5, 20, 250}) {
                const std::string text = std::string(function.name) + "(C," + std::to_string(n) + ")";
                ExpectMatches(text, series, function, n, Series(text, bars.get()));
            }
    }
}

// A long series passes from windows that slide in the cheap exact forms to
// the compensated sums and back: a steady climb moves the mean far from
// where it started, a value on a much finer grid than the window's and a
// spike do not fit the cheap forms.
TEST_F(WindowExactnessTest, LongSeriesStayExactAcrossEveryKindOfWindow)
{
    std::vector<double> climb;
    for (int i = 0; i < 1600; ++i)
        climb.push_back(std::round(4000 + 5.0 * i) / 100);
    // The tiny value's low bits lie far below those of the prices around it.
    std::vector<double> closes = Joined({Walk(31, 600, 40), climb, Walk(32, 800, 120), {1.2345678901234567e-11},
                                         std::vector<double>(300, 120.45), Walk(33, 6000, 120)});
    closes[8000] = 1e6;
    const TestSeries series{"long", closes};
    auto bars = Closes(closes);
    // One of each kernel: plain sums, their remainder, spreads.
    for (const char* name : {"MA", "SUM", "AVEDEV", "STD", "DEVSQ"}) {
        const Function& function = *std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                                 [&](const Function& f) { return std::string(f.name) == name; });
        for (int32_t n : {2, 20, 250}) {
            const std::string text = std::string(name) + "(C," + std::to_string(n) + ")";
            ExpectMatches(text, series, function, n, Series(text, bars.get()));
        }
    }
}

// A period given per bar takes the same windows, from the first full one.
TEST_F(WindowExactnessTest, PeriodsPerBarGiveTheSameValues)
{
    for (const TestSeries& series : TroublesomeSeries()) {
        if (std::count(series.closes.begin(), series.closes.end(), I) > 0)
            continue;
        auto bars = Closes(series.closes);
        for (const Function& function : kFunctions) {
            const std::string name = function.name;
            if (name != "MA" && name != "SUM" && name != "SLOPE" && name != "FORCAST")
                continue;
            for (int32_t n : {2, 5, 20, 250}) {
                const std::string text = name + "(C,C*0+" + std::to_string(n) + ")";
                ExpectMatches(text, series, function, n, Series(text, bars.get()), size_t(n) - 1);
            }
        }
    }
}

// Periods below 1 (every bar so far) and fractional periods move the
// window's ends by other steps than one bar.
TEST_F(WindowExactnessTest, OddPeriodsTakeTheirOwnWindows)
{
    struct Case {
        const char* text;
        const char* function;
        double n;
        std::function<int64_t(int64_t bar)> from;
        int64_t first;  // for data valid from bar 0
    };
    const Case cases[] = {
        {"SUM(C,0)", "SUM", 1, [](int64_t) { return 0; }, 0},
        {"SUM(C,2.5)", "SUM", 2.5, [](int64_t e) { return int64_t(e - 1.5); }, 1},
        {"SLOPE(C,2.5)", "SLOPE", 2.5, [](int64_t e) { return int64_t(e - 1.5); }, 1},
        {"FORCAST(C,7.5)", "FORCAST", 7.5, [](int64_t e) { return int64_t(e - 6.5); }, 6},
    };
    for (const TestSeries& series : TroublesomeSeries()) {
        if (std::count(series.closes.begin(), series.closes.end(), I) > 0)
            continue;
        const std::vector<double> closes = series.closes;
        for (const Case& c : cases) {
            const Function& function =
                *std::find_if(std::begin(kFunctions), std::end(kFunctions),
                              [&](const Function& f) { return std::string(f.name) == c.function; });
            const std::vector<double> actual = Series(c.text, Closes(closes).get());
            for (int64_t e = 0; e < int64_t(closes.size()); ++e) {
                const Window window(closes, int32_t(std::max<int64_t>(c.from(e), 0)), int32_t(e), c.n);
                const double expected = e < c.first ? I : function.define(window).value_or(I);
                const double floor = function.cancels ? window.Largest() / c.n : 0;
                if (!Near(actual[size_t(e)], expected, floor)) {
                    ADD_FAILURE() << c.text << " over " << series.name << " at bar " << e << ": "
                                  << std::setprecision(17) << actual[size_t(e)] << " instead of " << expected;
                    break;
                }
            }
        }
    }
}

// An infinite value spoils the windows that hold it, and only those.
TEST_F(WindowExactnessTest, WindowsAfterAnInfiniteValueRecover)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto bars = Closes({1, 2, inf, 3, 4, 5, 6, 7});
    const std::vector<double> average = Series("MA(C,2)", bars.get());
    EXPECT_EQ(std::vector<double>(average.begin() + 4, average.end()), (std::vector<double>{3.5, 4.5, 5.5, 6.5}));
    const std::vector<double> deviation = Series("VARP(C,2)", bars.get());
    EXPECT_EQ(std::vector<double>(deviation.begin() + 4, deviation.end()),
              (std::vector<double>{0.25, 0.25, 0.25, 0.25}));
    const std::vector<double> slope = Series("SLOPE(C,2)", bars.get());
    EXPECT_EQ(std::vector<double>(slope.begin() + 4, slope.end()), (std::vector<double>{1, 1, 1, 1}));
}

TEST_F(WindowExactnessTest, FlatRunsNeitherCrossNorDrift)
{
    // A long walk, a fall onto a flat run at 12.45 long enough to settle
    // every average, then a dip and a rise that truly crosses.
    const std::vector<double> closes = Joined({Walk(21, 1495, 12), {13.0, 12.9, 12.8, 12.7, 12.6},
                                               std::vector<double>(12, 12.45), {12.40, 12.50}});
    auto bars = Closes(closes);
    const std::vector<double> cross = Series("CROSS(C,MA(C,5))", bars.get());
    const std::vector<double> average = Series("MA(C,5)", bars.get());
    const size_t runStart = 1500, runEnd = runStart + 12;
    for (size_t i = runStart + 4; i < runEnd; ++i)
        EXPECT_EQ(average[i], 12.45) << i;
    for (size_t i = runStart; i < runEnd + 1; ++i)
        EXPECT_EQ(cross[i], 0) << i;
    EXPECT_EQ(cross[runEnd + 1], 1);
    EXPECT_EQ(Series("STD(C,5)", bars.get())[runEnd - 1], 0);

    for (const TestSeries& series : TroublesomeSeries())
        EXPECT_EQ(Series("SUM(C,1)", Closes(series.closes).get()), series.closes) << series.name;
}
}  // namespace
