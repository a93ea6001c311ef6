// IF, IFX, the candle tests, ALL/EVERY, ANY/EXIST, FILTER, LONGCROSS,
// BETWEEN, RANGE and ISLASTBAR.
#include "ExpectedSeries.h"

namespace {
class LogicFunctionsTest : public BuiltinTest {};

TEST_F(LogicFunctionsTest, IfPicksPerBar)
{
    auto bars = MakeBars({{kSeriesClose, {2, 1, 3, I}},
                          {kSeriesOpen, {1, 1, 4, 1}},
                          {kSeriesHigh, {9, 9, 9, 9}},
                          {kSeriesLow, {0, 0, 0, 0}}});
    const Evaluation scalar = Evaluate("IF(1,2,3)", bars.get());
    EXPECT_EQ(scalar.number, 2);
    EXPECT_FALSE(scalar.isSeries);
    EXPECT_SERIES(Series("IF(C>O,1,0)", bars.get()), 1, 0, 0, 0);
    EXPECT_SERIES(Series("IF(0,C,O)", bars.get()), 1, 1, 4, 1);
    EXPECT_SERIES(Series("IF(1,C,5)", bars.get()), 2, 1, 3, I);
    // An invalid number condition counts as true when a branch is a series.
    EXPECT_SERIES(Series("IF(2147483647,C,5)", bars.get()), 2, 1, 3, I);
    EXPECT_EQ(AtBar("IF(C>O,H,L)", bars.get(), 0), 9);
    EXPECT_EQ(AtBar("IF(C>O,H,L)", bars.get(), 2), 0);
    EXPECT_EQ(AtBar("IF(C>O,MA(H,2),L)", bars.get(), 1), 0);
    EXPECT_EQ(AtBar("IF(C>=O,MA(H,2),L)", bars.get(), 1), 9);
    // A series condition picks per bar in IFX too.
    EXPECT_SERIES(Series("IFX(C-1,10,O)", bars.get()), 10, 1, 10, 1);
    EXPECT_SERIES(Series("IFX(0,C,O)", bars.get()), 1, 1, 4, 1);
}

TEST_F(LogicFunctionsTest, CandleTests)
{
    auto bars = MakeBars({{kSeriesClose, {2, 1, 3, I}}, {kSeriesOpen, {1, 1, 4, 1}}});
    EXPECT_SERIES(Series("ISUP", bars.get()), 1, 0, 0, I);
    EXPECT_SERIES(Series("ISDOWN", bars.get()), 0, 0, 1, I);
    EXPECT_SERIES(Series("ISEQUAL", bars.get()), 0, 1, 0, I);
    EXPECT_EQ(AtBar("ISUP", bars.get(), 0), 1);
    EXPECT_EQ(AtBar("ISUP", bars.get(), 4), I);
    EXPECT_SERIES(Series("ISLASTBAR", bars.get()), 0, 0, 0, 1);
}

TEST_F(LogicFunctionsTest, WindowTests)
{
    struct Case {
        const char* text;
        std::vector<double> expected;
    };
    // The condition is true at bars 1, 2, 3 and 5.
    const std::vector<double> condition = {0, 1, 1, 1, I, 1};
    const Case cases[] = {
        {"ALL(C,3)", {I, I, 0, 1, 0, 0}},
        {"EVERY(C,3)", {I, I, 0, 1, 0, 0}},
        {"ANY(C,3)", {I, I, 1, 1, 1, 1}},
        {"EXIST(C,3)", {I, I, 1, 1, 1, 1}},
        {"ALL(C,1)", {0, 1, 1, 1, 0, 1}},
        {"ALL(C,0)", {0, 0, 0, 0, 0, 0}},
        {"ANY(C,0)", {0, 1, 1, 1, 1, 1}},
        // A per-bar N of 3 looks at 3 bars; a window before the first bar is all true.
        {"ALL(C,O*0+3)", {1, 1, 0, 1, 0, 0}},
        {"ANY(C,O*0+3)", {0, 0, 1, 1, 1, 1}},
        {"FILTER(C,2)", {0, 1, 0, 1, 0, 1}},  // a covered bar gets 0, even an invalid one
        {"FILTER(C,1)", {0, 1, 1, 1, I, 1}},
    };
    auto bars = MakeBars({{kSeriesClose, condition}, {kSeriesOpen, {1, 1, 1, 1, 1, 1}}});
    for (const Case& c : cases)
        EXPECT_EQ(Series(c.text, bars.get()), c.expected) << c.text;
    auto signals = Closes({0, 0, 1, 1, 1, 0, 1});
    EXPECT_SERIES(Series("FILTER(C,3)", signals.get()), 0, 0, 1, 0, 0, 0, 1);
}

TEST_F(LogicFunctionsTest, LongCrossNeedsTheBarsBelow)
{
    auto bars = MakeBars({{kSeriesClose, {1, 1, 1, 5, 1, 5}}, {kSeriesOpen, {2, 2, 2, 2, 2, 2}}});
    EXPECT_SERIES(Series("LONGCROSS(C,O,2)", bars.get()), I, I, 0, 1, 0, 0);
    EXPECT_SERIES(Series("LONGCROSS(C,2,1)", bars.get()), I, 0, 0, 1, 0, 1);
    EXPECT_SERIES(Series("LONGCROSS(3,C,1)", bars.get()), I, 0, 0, 0, 1, 0);
    EXPECT_EQ(Evaluate("LONGCROSS(1,2,3)", bars.get()).number, I);
}

TEST_F(LogicFunctionsTest, BandsCompareStrictly)
{
    auto bars = MakeBars({{kSeriesClose, {5, 15, 20, 25, I}}, {kSeriesLow, {1, 20, 10, 10, 1}},
                          {kSeriesHigh, {9, 10, 30, 20, 9}}});
    // Number bounds hold at every bar.
    EXPECT_SERIES(Series("BETWEEN(C,10,20)", bars.get()), 0, 1, 0, 0, I);
    EXPECT_SERIES(Series("RANGE(C,10,20)", bars.get()), 0, 1, 0, 0, I);
    EXPECT_SERIES(Series("BETWEEN(C,L,H)", bars.get()), 1, 1, 1, 0, I);
    EXPECT_SERIES(Series("RANGE(C,L,H)", bars.get()), 1, 0, 1, 0, I);
    EXPECT_EQ(Evaluate("BETWEEN(5,1,9)", bars.get()).number, I);
}
}  // namespace
