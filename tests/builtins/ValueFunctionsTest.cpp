// ABS, MAX, MIN, MOD, NOT, REVERSE, SGN, LN and LOG.
#include "ExpectedSeries.h"

#include <cmath>

namespace {
class ValueFunctionsTest : public BuiltinTest {};

TEST_F(ValueFunctionsTest, NumbersInAWholeSeriesRequest)
{
    auto bars = Closes({1});
    struct Case {
        const char* text;
        double expected;
    };
    // MOD cuts its operands to whole numbers first: 7.9 becomes 7, leaving 1, and a divisor of 0.5
    // becomes 0, which is invalid. The remainder takes the sign of the dividend. NOT, REVERSE and
    // SGN give the invalid value for a plain number here, though they work on a series in
    // SeriesPerBar.
    const Case cases[] = {
        {"ABS(-5)", 5},     {"MAX(3,7)", 7},   {"MIN(3,7)", 3},  {"MOD(7.9,3)", 1}, {"MOD(-7,3)", -1},
        {"MOD(7,-3)", 1},   {"MOD(5,0)", I},   {"MOD(5,0.5)", I}, {"NOT(0)", I},    {"REVERSE(2)", I},
        {"SGN(2)", I},      {"LN(1)", 0},      {"LN(0)", I},     {"LN(-1)", I},     {"LOG(100)", 2},
        {"MAX(3,2147483647)", I},  // the invalid value written as a number
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.text, bars.get()).number, c.expected) << c.text;
    EXPECT_DOUBLE_EQ(Evaluate("LN(2.718281828459045)", bars.get()).number, 1);
}

TEST_F(ValueFunctionsTest, SeriesPerBar)
{
    // Bar 3 has an invalid close beside a valid open, so functions of two series are seen to pass
    // the invalid value on.
    auto bars = MakeBars({{kSeriesClose, {-2, 0, 3, I, 12}}, {kSeriesOpen, {1, 1, 5, 1, 5}}});
    struct Case {
        const char* text;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"ABS(C)", {2, 0, 3, I, 12}},
        {"MAX(C,1)", {1, 1, 3, I, 12}},
        {"MIN(1,C)", {-2, 0, 1, I, 1}},
        {"MOD(C,O)", {0, 0, 3, I, 2}},
        {"MOD(C,0)", {I, I, I, I, I}},
        {"NOT(C)", {0, 1, 0, I, 0}},
        {"REVERSE(C)", {2, 0, -3, I, -12}},
        {"SGN(C)", {-1, 0, 1, I, 1}},
        {"LOG(C)", {I, I, std::log(3) / std::log(10), I, std::log(12) / std::log(10)}},
        {"LN(C)", {I, I, std::log(3), I, std::log(12)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Series(c.text, bars.get()), c.expected) << c.text;
    EXPECT_EQ(AtBar("ABS(C)", bars.get(), 0), 2);
    EXPECT_EQ(AtBar("MAX(C,O)", bars.get(), 2), 5);
    EXPECT_EQ(AtBar("MOD(C,O)", bars.get(), 4), 2);
    EXPECT_EQ(AtBar("MIN(C,O)", bars.get(), 3), I);
}
}  // namespace
