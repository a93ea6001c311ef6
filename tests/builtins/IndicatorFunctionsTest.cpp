// The extra indicator members: golden values on small fixtures, their
// warm-up bars, the parameter tests and the guarded divisions.
#include "ExpectedSeries.h"

#include <cmath>

namespace {

class IndicatorFunctionsTest : public BuiltinTest {
protected:
    // Nine bars of a rising market with pullbacks.
    std::unique_ptr<CKxDataSource> NineBars()
    {
        return MakeBars({{kSeriesOpen, {9.5, 10, 11, 11, 11, 12.5, 13, 12.5, 14.5}},
                         {kSeriesHigh, {10, 11, 12, 11, 13, 14, 13, 15, 16}},
                         {kSeriesLow, {9, 9.5, 10, 10, 11, 12, 12, 13, 14}},
                         {kSeriesClose, {9.5, 10.5, 11, 10.5, 12.5, 13, 12.5, 14.5, 15}},
                         {kSeriesVolume, {100, 100, 100, 100, 100, 100, 100, 100, 100}},
                         {kSeriesAmount, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}}});
    }
    // The line starts at 10, not 0, so a close is never a zero divisor: Rising(8) is 10, 11, ...
    // 17. A count of 0 gives an empty vector.
    static std::vector<double> Rising(int32_t n, double step = 1)
    {
        std::vector<double> v;
        for (int32_t i = 0; i < n; ++i)
            v.push_back(10 + step * i);
        return v;
    }
    // Open, high, low and close are equal at each bar, so a blend of the four whose weights add up
    // to 1 is the value itself and hand calculation needs just one column. No volume or amount is
    // set.
    std::unique_ptr<CKxDataSource> AllPrices(const std::vector<double>& v)
    {
        return MakeBars({{kSeriesOpen, v}, {kSeriesHigh, v}, {kSeriesLow, v}, {kSeriesClose, v}});
    }
    // An empty vector counts 0, the same as a series of invalid bars, so a test that must tell
    // these apart also checks isSeries.
    static int32_t CountValid(const std::vector<double>& s)
    {
        return int32_t(std::count_if(s.begin(), s.end(), [](double v) { return v != I; }));
    }
};

TEST_F(IndicatorFunctionsTest, StochasticMembers)
{
    auto bars = NineBars();
    // A 9-bar range smoothed by SMA(RSV, 3, 1), computed by hand.
    const std::vector<double> k = Series("TVSWB(19,7,3)", bars.get());
    ASSERT_EQ(k.size(), 9u);
    // Bar 0 has close 9.5, low 9 and high 10, so its range position is 100 * 0.5 / 1 = 50. Bar 1
    // then gives 75 and smooths to (75 + 2 * 50) / 3 = 58.33.
    EXPECT_DOUBLE_EQ(k[0], 50);  // no warm-up: the first bar's own range
    // The low of 9 at bar 0 is still inside the range here: 100 * (15 - 9) / (16 - 9) = 85.71,
    // smoothed with the 77.94 of bar 7.
    EXPECT_NEAR(k[8], 80.5345439501818, 1e-9);
    // A range of 0 bars is invalid everywhere; L2 = 0 fails the test.
    EXPECT_EQ(CountValid(Series("TVSWB(1,7,3)", bars.get())), 0);
    EXPECT_EQ(Evaluate("TVSWB(19,1,3)", bars.get()).number, I);
    // The two failures look different to a caller: a range of 0 bars still gives a series, with
    // invalid bars, while this one answers a single number.
    EXPECT_FALSE(Evaluate("TVSWB(19,1,3)", bars.get()).isSeries);
    // J of the classic lines is 3K - 2D.
    const auto kd = Series("TVSWB(19,7,3)", bars.get()), d = Series("TVSWJ(19,7,7)", bars.get());
    // The last letters of the names do not match the lines: TVSWK returns the J line, and TVSWJ
    // above returns D.
    const auto j = Series("TVSWK(19,7,7)", bars.get());
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(j[i], 3 * kd[i] - 2 * d[i], 1e-9) << i;
    const auto l = Series("TVSWL(19,7,7,9)", bars.get());
    EXPECT_SERIES(std::vector<double>(l.begin(), l.begin() + 3), I, I, I);
    EXPECT_NE(l[3], I);
}

TEST_F(IndicatorFunctionsTest, PriceDifferenceMembers)
{
    auto bars = Closes({10, 12, 11, 15});
    // The earlier close minus the present one, so a rise is negative: 10 - 12 = -2, then 12 - 11 =
    // 1 and 11 - 15 = -4.
    EXPECT_SERIES(Series("TVSWC(3,1)", bars.get()), I, -2, 1, -4);
    EXPECT_SERIES(Series("TVSWC(1,1)", bars.get()), 0, 0, 0, 0);
    EXPECT_EQ(Evaluate("TVSWC(-3,1)", bars.get()).number, I);
    // TVSWA with P1 = 1 smooths the close itself with weight 2/3 (L2 = 2).
    const auto a = Series("TVSWA(1,5)", bars.get());
    EXPECT_DOUBLE_EQ(a[0], 10);
    EXPECT_DOUBLE_EQ(a[1], (10 + 2 * 12) / 3.0);
    // L2 = -1 would divide by zero: every bar is invalid.
    EXPECT_EQ(CountValid(Series("TVSWA(1,-1)", bars.get())), 0);
}

TEST_F(IndicatorFunctionsTest, FiveBarChangeGuardsTheClose)
{
    auto five = Closes({1, 2, 3, 4, 5});
    EXPECT_EQ(CountValid(Series("TVSWE", five.get())), 0);
    auto bars = Closes({10, 10, 10, 10, 10, 12.5, 0, 8});
    const auto e = Series("TVSWE", bars.get());
    // The base is the close five bars back, but the divisor is the present close: 10 * 2.5 / 12.5
    // = 2. This is why five closes give nothing and bar 5 is the first that can.
    EXPECT_DOUBLE_EQ(e[5], 10 * (12.5 - 10) / 12.5);
    EXPECT_EQ(e[6], I);  // a zero close divides by nothing
    EXPECT_DOUBLE_EQ(e[7], 10 * (8 - 10) / 8.0);
    EXPECT_EQ(Series("TVSWG", bars.get())[7], I);  // falling: not above 0
}

TEST_F(IndicatorFunctionsTest, BreadthAndBands)
{
    auto rising = Closes(Rising(20));
    // Each change is a rise, so valid bars read 100. The value needs 14 changes, which means 15
    // bars: index 14 is the first valid one, and the 14-bar market below has none.
    const auto o = Series("TVSWO", rising.get());
    EXPECT_EQ(CountValid(std::vector<double>(o.begin(), o.begin() + 14)), 0);
    for (size_t i = 14; i < o.size(); ++i)
        EXPECT_DOUBLE_EQ(o[i], 100) << i;
    auto fourteen = Closes(Rising(14));
    EXPECT_EQ(CountValid(Series("TVSWO", fourteen.get())), 0);

    auto pivot = MakeBars({{kSeriesHigh, {12, 12}}, {kSeriesLow, {9, 9}}, {kSeriesClose, {10.5, 10.5}}});
    EXPECT_NEAR(Series("TVSWT", pivot.get())[0], 12, 1e-12);
    EXPECT_NEAR(Series("TVSWV", pivot.get())[0], 9, 1e-12);
    // High 12, low 9 and close 10.5 have the mean 10.5, and the range is 3, so bar 1 expects 13.5.
    // Bar 0 has no value although its prices are the same.
    EXPECT_SERIES(Series("TVSWU", pivot.get()), I, 10.5 + 3);
}

TEST_F(IndicatorFunctionsTest, WeightedLinesNeedEightBars)
{
    auto seven = AllPrices(Rising(7));
    EXPECT_EQ(CountValid(Series("TVSWAF", seven.get())), 0);
    EXPECT_EQ(CountValid(Series("TVSWAG", seven.get())), 0);
    auto eight = AllPrices(Rising(8));
    for (const char* name : {"TVSWAF", "TVSWAG"}) {
        const auto s = Series(name, eight.get());
        EXPECT_EQ(CountValid(s), 1) << name;
        EXPECT_NE(s[7], I) << name;
    }
    // The 8-bar weights by position: (1*10 + 2*11 + ... + 8*17) / 36.
    EXPECT_NEAR(Series("TVSWAF", eight.get())[7], 10 + 168 / 36.0, 1e-9);
}

TEST_F(IndicatorFunctionsTest, SelectorsAndFailedTests)
{
    auto bars = AllPrices(Rising(30));
    struct Case {
        const char* text;
        bool invalidCall;  // the call itself is invalid; else a series of invalid bars
    };
    const Case cases[] = {
        {"TVSWAB(1)", true}, {"TVSWAX(1)", true},  {"TVSWAS(9,1,3,2)", true}, {"TVSWAV(6)", true},
        {"TVSWAL(1,5)", false}, {"TVSWAL(5,1)", false}, {"TVSWAP(6)", false}, {"TVSWAP(0)", false},
        {"TVSWAS(9,3,3,5)", false}, {"TVSWAK(1)", false}, {"TVSWAU(2)", false}, {"TVSWAH(1.5)", false},
    };
    for (const Case& c : cases) {
        const Evaluation e = Evaluate(c.text, bars.get());
        // The count of valid bars is 0 for both kinds of failure, so only this check separates
        // them.
        EXPECT_EQ(e.isSeries, !c.invalidCall) << c.text;
        EXPECT_EQ(CountValid(e.series), 0) << c.text;
    }
}

TEST_F(IndicatorFunctionsTest, AnglesAndSignals)
{
    auto rising = AllPrices(Rising(6));
    const auto z = Series("TVSWZ(1)", rising.get());
    EXPECT_EQ(z[0], I);
    EXPECT_NEAR(z[1], 24.674, 1e-3);
    auto percent = Closes({100, 101, 102.01, 103.0301});
    // Each close is 1 percent above the one before, as in 102.01 / 101 = 1.01, and a slope of 1 is
    // an angle of 45 degrees.
    EXPECT_NEAR(Series("TVSWAW(1)", percent.get())[2], 44.9999, 1e-3);
    auto falling = Closes({10, 9, 8, 7});
    EXPECT_SERIES(Series("TVSWAH(2)", falling.get()), I, I, 1, 1);
    EXPECT_SERIES(Series("TVSWAX(3)", falling.get()), 0, 0, 0, 0);
    auto hundred = Closes(Rising(100));
    const auto v = Series("TVSWAV(5)", hundred.get());
    EXPECT_EQ(CountValid(v), 10);
    // Bars 90 to 99 are the last ten, which agrees with the count of 10 above.
    EXPECT_NE(v[90], I);
    // Up then down: the down bar carries the up bar's close.
    auto swing = MakeBars({{kSeriesOpen, {10, 10, 12, 11}}, {kSeriesClose, {10, 12, 11, 11}}});
    EXPECT_SERIES(Series("TVSWAQ(2)", swing.get()), I, 0, 12, 0);
}

TEST_F(IndicatorFunctionsTest, SwingMarks)
{
    auto bars = AllPrices({1, 2, 5, 2, 1, 1, 1});
    // The high of 5 at bar 2 has two lower bars on either side and takes the only mark. A first
    // argument of 1 marks all bars.
    EXPECT_SERIES(Series("TVSWAZ(5,2,1)", bars.get()), 0, 0, 1, 0, 0, 0, 0);
    EXPECT_SERIES(Series("TVSWAZ(1,2,1)", bars.get()), 1, 1, 1, 1, 1, 1, 1);
}

TEST_F(IndicatorFunctionsTest, ZeroVolumeSignalIsInvalid)
{
    auto bars = MakeBars({{kSeriesAmount, {10, 10, 10, 10, 10, 10}},
                          {kSeriesVolume, {1, 1, 1, 1, 0, 1}},
                          {kSeriesLow, {1, 1, 1, 1, 1, 1}},
                          {kSeriesClose, {1, 1, 1, 1, 1, 1.1}}});
    // Bars 0 to 3 have too little history, as the four-bar case below confirms, and bar 4 has
    // volume 0. Bar 5 is valid again, so the zero spoils its own bar and not the next.
    const auto s = Series("TVSWAC", bars.get());
    EXPECT_SERIES(std::vector<double>(s.begin(), s.begin() + 5), I, I, I, I, I);
    EXPECT_NE(s[5], I);
    auto four = Closes({1, 2, 3, 4});
    EXPECT_EQ(CountValid(Series("TVSWAC", four.get())), 0);
}

TEST_F(IndicatorFunctionsTest, TooFewArgumentsSetCodeZero)
{
    // The compiler refuses a call with too few arguments; the handler's own
    // check answers a direct call.
    EXPECT_EQ(FindBuiltinHandler("TVSWB") != nullptr, true);
    FunArgList none;
    CalcParam param(0u);
    SeriesValue result;
    // Starting from -1 makes the 0 checked below proof that the handler wrote the code itself.
    int32_t code = -1;
    FindBuiltinHandler("TVSWB")(&result, nullptr, &none, &param, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(result.value, I);
}
}  // namespace
