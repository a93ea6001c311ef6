// Whole-series evaluation as a chart repeats it: the built-ins over a million
// bars against their window-by-window definitions, the series arrays kept
// from one calculation to the next, and drawing records that never outlive
// the calculation that made them.
#include "ExpectedSeries.h"

#include <FormulaLine.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>

namespace {

class WholeSeriesEvaluationTest : public BuiltinTest {
protected:
    // A random walk of two-decimal prices around 10, floored at 1.
    static std::vector<double> Walk(int32_t bars)
    {
        std::vector<double> x;
        uint32_t seed = 12345;
        double price = 10;
        for (int32_t i = 0; i < bars; ++i) {
            seed = seed * 1664525u + 1013904223u;
            price = std::max(1.0, price + 0.01 * (int32_t(seed >> 24) % 21 - 10));
            x.push_back(std::round(price * 100) / 100);
        }
        return x;
    }

    // Calculates every output line of a formula as a chart does: into lines
    // of the bar count, kept between calculations.
    static void CalcLines(CExpression& formula, std::vector<std::unique_ptr<FormulaLine>>& lines,
                          CKxDataSource* dataSource)
    {
        const std::vector<CValue*>& order = *formula.GetVariables()->GetOrder();
        const int32_t bars = dataSource->GetBarCount();
        lines.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            if (!lines[i]) {
                lines[i] = std::make_unique<FormulaLine>();
                lines[i]->SetSize(bars);
            }
            lines[i]->pDataSource = dataSource;
            order[i]->Calc(lines[i].get(), 0, bars, nullptr);
        }
    }
    static std::vector<double> Values(const FormulaLine& line)
    {
        std::vector<double> values;
        for (int32_t i = 0; i < line.count; ++i)
            values.push_back(line.values[i].value);
        return values;
    }
};

// ---- the definitions, window by window ----

// fn(window of bar i) for every bar whose window of p bars lies in the series.
std::vector<double> PerWindow(const std::vector<double>& x, int p, const std::function<double(const double*)>& fn)
{
    std::vector<double> out(x.size(), I);
    for (size_t i = p - 1; i < x.size(); ++i)
        out[i] = fn(&x[i - p + 1]);
    return out;
}

// The exact sum, correctly rounded: two-decimal prices below 2^10 need at
// most 62 bits, which the 64-bit significand of long double holds.
double WindowSum(const double* w, int p)
{
    long double sum = 0;
    for (int k = 0; k < p; ++k)
        sum += w[k];
    return double(sum);
}

// The rounded sum divided by p; a window whose sum is exactly p times its
// last value (a flat window among them) has that value as its mean, not a
// rounded product divided back.
double WindowMean(const double* w, int p)
{
    long double sum = 0;
    for (int k = 0; k < p; ++k)
        sum += w[k];
    return sum == (long double)w[p - 1] * p ? w[p - 1] : double(sum) / p;
}

double WindowDeviation(const double* w, int p)
{
    long double mean = 0, squares = 0;
    for (int k = 0; k < p; ++k)
        mean += w[k];
    mean /= p;
    for (int k = 0; k < p; ++k)
        squares += (w[k] - mean) * (w[k] - mean);
    return double(std::sqrt(squares / (p - 1)));
}

// The smoothing y = (weight x + (n - weight) y) / n from the first bar, in
// the written order of the two forms.
std::vector<double> Ema(const std::vector<double>& x, double n, size_t from = 0)
{
    std::vector<double> out(x.size(), I);
    double y = x[from];
    for (size_t i = from + 1; i < x.size(); ++i)
        out[i] = y = ((n - 1) * y + 2 * x[i]) / (n + 1);
    return out;
}

std::vector<double> Sma(const std::vector<double>& x, double n, double m)
{
    std::vector<double> out(x.size(), I);
    double y = out[0] = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        out[i] = y = (x[i] * m + y * (n - m)) / n;
    return out;
}

TEST_F(WholeSeriesEvaluationTest, MillionBarsGiveThePerWindowValues)
{
    const std::vector<double> x = Walk(1000000);
    const auto bars = Closes(x);
    struct Row {
        const char* text;
        std::vector<double> expected;
    };
    const auto extreme = [](bool highest, int p) {
        return [highest, p](const double* w) { return highest ? *std::max_element(w, w + p) : *std::min_element(w, w + p); };
    };
    // Windows cut at the first bar: the extremes of what is there.
    const auto prefixed = [&x](std::vector<double> values, bool highest, int p) {
        for (int i = 0; i < p - 1; ++i)
            values[i] = highest ? *std::max_element(&x[0], &x[i] + 1) : *std::min_element(&x[0], &x[i] + 1);
        return values;
    };
    std::vector<double> ref(x.size(), I);
    std::copy(x.begin(), x.end() - 20, ref.begin() + 20);
    const std::vector<double> average = PerWindow(x, 20, [](const double* w) { return WindowMean(w, 20); });
    std::vector<double> cross(x.size(), I);
    for (size_t k = 20; k < x.size(); ++k)
        cross[k] = x[k - 1] < average[k - 1] && x[k] > average[k] ? 1 : 0;
    const Row rows[] = {
        {"MA(C,20)", average},
        {"SUM(C,20)", PerWindow(x, 20, [](const double* w) { return WindowSum(w, 20); })},
        {"EMA(C,20)", Ema(x, 20)},
        {"SMA(C,20,1)", Sma(x, 20, 1)},
        {"HHV(C,20)", prefixed(PerWindow(x, 20, extreme(true, 20)), true, 20)},
        {"HHV(C,250)", prefixed(PerWindow(x, 250, extreme(true, 250)), true, 250)},
        {"LLV(C,20)", prefixed(PerWindow(x, 20, extreme(false, 20)), false, 20)},
        {"LLV(C,250)", prefixed(PerWindow(x, 250, extreme(false, 250)), false, 250)},
        {"REF(C,20)", ref},
        {"CROSS(C,MA(C,20))", cross},
    };
    for (const Row& row : rows) {
        const std::vector<double> actual = Series(row.text, bars.get());
        const auto differs = std::mismatch(actual.begin(), actual.end(), row.expected.begin(), row.expected.end());
        EXPECT_TRUE(differs.first == actual.end() && differs.second == row.expected.end())
            << row.text << " differs first at bar " << (differs.first - actual.begin()) << std::setprecision(17) << ": "
            << (differs.first == actual.end() ? I : *differs.first) << " for "
            << (differs.second == row.expected.end() ? I : *differs.second);
    }

    // The deviation's definition rounds differently: within a few units of
    // the last place.
    const std::vector<double> deviation = PerWindow(x, 20, [](const double* w) { return WindowDeviation(w, 20); });
    const std::vector<double> std20 = Series("STD(C,20)", bars.get());
    ASSERT_EQ(std20.size(), x.size());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(std20[i], deviation[i], 1e-14 * std::max(1.0, deviation[i])) << i;

    CExpression macd;
    ASSERT_EQ(macd.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);"), 0);
    std::vector<std::unique_ptr<FormulaLine>> lines;
    CalcLines(macd, lines, bars.get());
    const std::vector<double> fast = Ema(x, 12), slow = Ema(x, 26);
    std::vector<double> dif(x.size(), I), histogram(x.size(), I);
    for (size_t i = 1; i < x.size(); ++i)
        dif[i] = fast[i] - slow[i];
    const std::vector<double> dea = Ema(dif, 9, 1);
    for (size_t i = 2; i < x.size(); ++i)
        histogram[i] = 2 * (dif[i] - dea[i]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Values(*lines[0]) == dif);
    EXPECT_TRUE(Values(*lines[1]) == dea);
    EXPECT_TRUE(Values(*lines[2]) == histogram);
}

// Counts the series arrays made through the typed hook.
int g_seriesArrays = 0;
void* CountingAlloc(intptr_t argument, int kind)
{
    if (kind == TypedSeriesArray)
        ++g_seriesArrays;
    return AllocTypedObject(argument, kind);
}

TEST_F(WholeSeriesEvaluationTest, RecalculationMakesNoNewSeriesArray)
{
    InstallTypedObjectHooks(&CountingAlloc, &FreeTypedObject);
    const auto bars = Closes(Walk(5000));
    CExpression formula;
    ASSERT_EQ(formula.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA); "
                              "BAND:HHV(C,20)-LLV(C,20)+SQRT(ABS(C-REF(C,1)))*MA(C,5)/SUM(C,3);"),
              0);
    std::vector<std::unique_ptr<FormulaLine>> lines;
    CalcLines(formula, lines, bars.get());
    std::vector<std::vector<double>> first;
    for (const auto& line : lines)
        first.push_back(Values(*line));

    g_seriesArrays = 0;
    CalcLines(formula, lines, bars.get());
    EXPECT_EQ(g_seriesArrays, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(Values(*lines[i]) == first[i]) << i;

    // The same through a caller's own context, as a selection evaluates.
    const std::vector<double> expected = Series("MA(C,5)-HHV(C,10)", bars.get());
    g_seriesArrays = 0;
    EXPECT_EQ(Series("MA(C,5)-HHV(C,10)", bars.get()), expected);
    EXPECT_EQ(g_seriesArrays, 0);
}

// An array that carried drawing records comes back for the next result of
// its length: that result carries none of them.
TEST_F(WholeSeriesEvaluationTest, KeptArraysCarryNoDrawingRecords)
{
    const auto bars = Closes({1, 3, 2, 5, 4, 6});
    const auto recordsIn = [](const CalcParam& param) {
        return std::count_if(param.pResult, param.pResult + param.nCount, [](const SeriesValue& v) { return v.ext; });
    };
    for (const char* drawing : {"DRAWTEXTABS(C>O-9,250,100,'up')", "DRAWNUMBER(C>0,C,C,2,0)", "DRAWICON(C>0,C,1,0)"}) {
        {
            CalcParam param(0u);
            param.pDataSource = bars.get();
            CExpression* drawn = Compiled(drawing);
            drawn->Calc(drawn->GetRoot(), &param);
            ASSERT_EQ(recordsIn(param), 6) << drawing;
        }
        for (const char* plain : {"C-1", "C*2+MA(C,2)", "HHV(C,3)"}) {
            CalcParam param(0u);
            param.pDataSource = bars.get();
            CExpression* line = Compiled(plain);
            line->Calc(line->GetRoot(), &param);
            EXPECT_EQ(recordsIn(param), 0) << drawing << " then " << plain;
        }
        // As a chart calculates: the line after the drawing's gets none.
        CExpression formula;
        ASSERT_EQ(formula.Compile(std::string("A:") + drawing + "; B:C*2;"), 0) << drawing;
        std::vector<std::unique_ptr<FormulaLine>> lines;
        CalcLines(formula, lines, bars.get());
        ASSERT_EQ(lines.size(), 2u);
        for (int32_t i = 0; i < lines[1]->count; ++i)
            EXPECT_EQ(lines[1]->values[i].ext, nullptr) << drawing << " bar " << i;
    }
}
}  // namespace
