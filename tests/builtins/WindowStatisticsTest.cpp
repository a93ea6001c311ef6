// AVEDEV, DEVSQ, STD, STDP, VAR and VARP.
#include "ExpectedSeries.h"

#include <cmath>

namespace {
class WindowStatisticsTest : public BuiltinTest {};

TEST_F(WindowStatisticsTest, StatisticsOverWindows)
{
    struct Case {
        const char* text;
        std::vector<double> closes;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"STD(C,5)", {1, 2, 3, 4, 5}, {I, I, I, I, std::sqrt(2.5)}},
        {"STDP(C,5)", {1, 2, 3, 4, 5}, {I, I, I, I, std::sqrt(2.0)}},
        {"VAR(C,5)", {1, 2, 3, 4, 5}, {I, I, I, I, 2.5}},
        {"STD(C,5)", {7, 7, 7, 7, 7}, {I, I, I, I, 0}},
        // Invalid values are absent but the divisor stays N.
        {"VARP(C,3)", {3, I, 3}, {I, I, 2}},
        // STD starts at the first full window after the first valid value,
        // STDP at position N - 1.
        {"STD(C,2)", {I, 1, 3, 5}, {I, I, std::sqrt(2.0), std::sqrt(2.0)}},
        {"STDP(C,2)", {I, 1, 3, 5}, {I, 0.5, 1, 1}},
        // A window without values, or summing to 0, has no spread.
        {"VARP(C,2)", {0, 0, -1, 1}, {I, I, 0.25, I}},
        {"AVEDEV(C,2)", {1, 3, 3, 3}, {I, 1, I, I}},  // no deviation: invalid
        {"AVEDEV(C,1)", {1, 3}, {I, I}},
        {"DEVSQ(C,1)", {2, 0, 5}, {0, I, 0}},
        {"DEVSQ(C,2)", {1, 3, 3}, {I, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Series(c.text, Closes(c.closes).get()), c.expected) << c.text;
    for (const char* text : {"STD(C,0)", "VAR(C,-1)", "AVEDEV(5,2)"})
        EXPECT_EQ(Evaluate(text, Closes({1, 2}).get()).number, I) << text;
}
}  // namespace
