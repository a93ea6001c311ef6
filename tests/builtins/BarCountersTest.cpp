// BARSCOUNT, BARSLAST, BARSSINCE and the weekly conversion WEEKA and WEEKT.
#include "ExpectedSeries.h"

namespace {
class BarCountersTest : public BuiltinTest {
protected:
    // Two trading weeks, Monday 2024-01-01 to Friday 2024-01-12, with rising
    // highs (1 to 10) and open, low and close apart from them.
    std::unique_ptr<CKxDataSource> TwoWeeks()
    {
        std::vector<double> dates, high, open, low, close;
        for (double date : {20240101, 20240102, 20240103, 20240104, 20240105, 20240108, 20240109, 20240110,
                            20240111, 20240112}) {
            dates.push_back(date);
            high.push_back(double(dates.size()));
            open.push_back(high.back() - 1);
            low.push_back(high.back() - 2);
            close.push_back(high.back() - 0.5);
        }
        return MakeBars({{kSeriesDate, dates}, {kSeriesHigh, high}, {kSeriesOpen, open}, {kSeriesLow, low},
                         {kSeriesClose, close}});
    }
};

TEST_F(BarCountersTest, CountersSkipInvalidBars)
{
    struct Case {
        const char* text;
        std::vector<double> closes;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"BARSCOUNT(C)", {I, I, I, 4, 5}, {I, I, I, 1, 2}},
        {"BARSLAST(C)", {0, 1, 0, I, 0, 1, 0}, {0, 0, 1, I, 2, 0, 1}},
        {"BARSSINCE(C)", {I, 0, 1, 0, I, 5}, {I, I, 0, 1, I, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Series(c.text, Closes(c.closes).get()), c.expected) << c.text;
    EXPECT_EQ(Evaluate("BARSCOUNT(5)", Closes({1}).get()).number, I);
}

TEST_F(BarCountersTest, WeeklyValuesStandAtTheFirstPositions)
{
    auto days = TwoWeeks();
    // The walk starts at bar 1: the first week is bars 1 to 4.
    EXPECT_SERIES(Series("WEEKA(H)", days.get()), I, 5, 10, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_SERIES(Series("WEEKA(O)", days.get()), I, 1, 5, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_SERIES(Series("WEEKA(L)", days.get()), I, 0, 4, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_SERIES(Series("WEEKA(C)", days.get()), I, 4.5, 9.5, 0, 0, 0, 0, 0, 0, 0);
    // The week's close spread back over its working days.
    EXPECT_SERIES(Series("WEEKT(WEEKA(C))", days.get()), I, 4.5, 4.5, 4.5, 4.5, 9.5, 9.5, 9.5, 9.5, 9.5);
    // A series that follows no price cannot be condensed.
    EXPECT_EQ(Evaluate("WEEKA(H*2)", days.get()).number, I);
}

TEST_F(BarCountersTest, WeeklyAndMonthlyDataPassThrough)
{
    for (int32_t period : {7, 8}) {  // weekly, monthly
        auto weeks = TwoWeeks();
        weeks->SetStock(nullptr, period);
        EXPECT_SERIES(Series("WEEKT(C)", weeks.get()), I, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5) << period;
    }
}
}  // namespace
