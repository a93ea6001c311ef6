// FORCAST, SLOPE and CROSS.
#include "ExpectedSeries.h"

namespace {
class RegressionFunctionsTest : public BuiltinTest {};

TEST_F(RegressionFunctionsTest, LeastSquaresLine)
{
    auto line = Closes({1, 2, 3, 4, 5});
    EXPECT_SERIES(Series("SLOPE(C,5)", line.get()), I, I, I, I, 1);
    EXPECT_SERIES(Series("FORCAST(C,5)", line.get()), I, I, I, I, 5);
    EXPECT_SERIES(Series("FORCAST(5,C)", line.get()), I, I, I, I, 5);
    // The first window ends N - 1 bars after the first valid value.
    auto late = Closes({I, 2, 4, 6, 8});
    EXPECT_SERIES(Series("SLOPE(C,3)", late.get()), I, I, I, 2, 2);
    // A per-bar N of 3 gives the constant N's values from bar 2 on.
    auto bent = Closes({1, 4, 2, 8, 5, 7});
    const std::vector<double> constant = Series("FORCAST(C,3)", bent.get());
    const std::vector<double> perBar = Series("FORCAST(C,C*0+3)", bent.get());
    EXPECT_EQ(std::vector<double>(perBar.begin() + 2, perBar.end()),
              std::vector<double>(constant.begin() + 2, constant.end()));
    // A period of 1 fits no line.
    EXPECT_SERIES(Series("SLOPE(C,1)", line.get()), I, I, I, I, I);
    EXPECT_EQ(Evaluate("SLOPE(3,5)", line.get()).number, I);
}

TEST_F(RegressionFunctionsTest, CrossIsStrict)
{
    auto bars = MakeBars({{kSeriesClose, {9, 11, 10, 12, 9, I, 11}}, {kSeriesOpen, {10, 10, 10, 10, 10, 10, 10}}});
    EXPECT_SERIES(Series("CROSS(C,10)", bars.get()), I, 1, 0, 0, 0, I, I);
    EXPECT_SERIES(Series("CROSS(C,O)", bars.get()), I, 1, 0, 0, 0, I, I);
    EXPECT_SERIES(Series("CROSS(10,C)", bars.get()), I, 0, 0, 0, 1, I, I);
    EXPECT_EQ(Evaluate("CROSS(3,5)", bars.get()).number, I);
}
}  // namespace
