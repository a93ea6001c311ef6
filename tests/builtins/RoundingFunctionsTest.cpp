// INTPART, ROUND, SYSPARAM, PROFFIN and BUYSELL.
#include "ExpectedSeries.h"

namespace {
class RoundingFunctionsTest : public BuiltinTest {};

TEST_F(RoundingFunctionsTest, RoundingPerBarAndOfNumbers)
{
    auto bars = Closes({2.5, -2.5, 2.49, -2.7, I});
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while 2.49 falls to 2.
    EXPECT_SERIES(Series("ROUND(C)", bars.get()), 3, -3, 2, -3, I);
    // INTPART cuts toward zero, so -2.7 gives -2 where ROUND gives -3.
    EXPECT_SERIES(Series("INTPART(C)", bars.get()), 2, -2, 2, -2, I);
    // A plain number is rounded too.
    EXPECT_EQ(Evaluate("INTPART(3.7)", bars.get()).number, 3);
    EXPECT_EQ(Evaluate("ROUND(-3.5)", bars.get()).number, -4);
}

TEST_F(RoundingFunctionsTest, RemainingFunctions)
{
    auto bars = MakeBars({{kSeriesOpen, {1, 1, I, 1}}, {kSeriesClose, {1, 1, 1, 1}}});
    // The result is the bar's index, but bar 2 has an invalid open and gives the invalid value;
    // bar 3 still counts as 3.
    EXPECT_SERIES(Series("SYSPARAM(1)", bars.get()), 0, 1, I, 3);
    EXPECT_EQ(AtBar("SYSPARAM(1)", bars.get(), 1), 1);
    EXPECT_EQ(AtBar("SYSPARAM(1)", bars.get(), 2), I);
    EXPECT_EQ(Evaluate("PROFFIN(1,2)", bars.get()).number, I);
    EXPECT_EQ(Evaluate("BUYSELL(1,2,3,4)", bars.get()).number, I);
}
}  // namespace
