// MA, EMA, SMA, DMA, WMA and TMA.
#include "ExpectedSeries.h"

namespace {
// The tests feed short lists of closes to the moving averages and compare whole series, then check
// calls that cannot give a series. Weights differ by function: EMA(C,3) gives the new close 2 / (3
// + 1), so 10 and 20 make 15, while TMA(C,0.5,1) makes 0.5 * 10 + 20 = 25. WMA drops the weight of
// a missing close from its divisor, where MA keeps the full period.
class MovingAveragesTest : public BuiltinTest {};

TEST_F(MovingAveragesTest, SeriesOverCloses)
{
    const CloseSeriesCase cases[] = {
        {"MA(C,5)", {1, 2, 3, 4, 5, 6}, {I, I, I, I, 3, 4}},
        {"MA(5,C)", {1, 2, 3, 4, 5, 6}, {I, I, I, I, 3, 4}},
        // Divided by the period, not by the number of valid bars.
        {"MA(C,5)", {1, 2, I, 4, 5}, {I, I, I, I, 2.4}},
        {"MA(C,1)", {1, I, 3}, {1, I, 3}},
        {"MA(C,0)", {1, 2}, {1, 2}},
        {"MA(C,9)", {1, 2, 3}, {I, I, I}},
        {"MA(C,2)", {I, I, 4, 6}, {I, I, I, 5}},
        // A per-bar period: 2 at every bar.
        {"MA(C,C/C*2)", {2, 4, 6}, {I, 3, 5}},
        {"EMA(C,3)", {10, 20}, {I, 15}},
        {"EMA(C,3)", {I, 10, I, 20}, {I, I, I, 15}},
        {"SMA(C,3,1)", {10, 20}, {10, (20 + 2 * 10) / 3.0}},
        {"DMA(C,0.5)", {10, 20}, {10, 15}},
        {"WMA(C,3)", {1, 2, 3}, {I, I, 14 / 6.0}},
        {"WMA(C,3)", {1, I, 3, 4}, {I, I, 10 / 4.0, (6 + 12) / 5.0}},
        {"TMA(C,0.5,1)", {10, 20}, {10, 25}},
    };
    for (const CloseSeriesCase& c : cases)
        EXPECT_EQ(Series(c.text, Closes(c.closes).get()), c.expected) << c.text;
}

TEST_F(MovingAveragesTest, UnusableArgumentsGiveTheInvalidValue)
{
    auto bars = Closes({10, 20, 30});
    // WMA with a period above the three bars answers one number, unlike MA(C,9) above, which gives
    // a series of invalid bars.
    for (const char* text : {"MA(3,5)", "EMA(C,0)", "EMA(5,3)", "SMA(C,2,3)", "SMA(C,0,0)", "WMA(C,0)",
                             "WMA(C,4)", "TMA(5,1,1)"}) {
        const Evaluation evaluation = Evaluate(text, bars.get());
        EXPECT_EQ(evaluation.number, I) << text;
        EXPECT_FALSE(evaluation.isSeries) << text;
    }
}
}  // namespace
