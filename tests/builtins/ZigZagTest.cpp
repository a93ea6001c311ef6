// ZIG, the turning-point functions and WINNER on small fixtures.
#include "ExpectedSeries.h"

#include <SharedObjects.h>

#include <cmath>

#include <cstring>

namespace {

using ZigZagTest = BuiltinTest;

TEST_F(ZigZagTest, ConfirmationDecidesTheTurns)
{
    auto bars = Closes({10, 11, 9.9, 10.5, 10.4});
    // A fall of 10 % from 11 is 11.1 % of the lower price: the high is confirmed.
    const auto confirmed = Series("ZIG(3,10)", bars.get());
    // ASSERT stops the test here because the lines below index the vector and would read past the
    // end of a shorter one.
    ASSERT_EQ(confirmed.size(), 5u);
    EXPECT_DOUBLE_EQ(confirmed[1], 11);
    // The line falls from 11 at bar 1 to 9.9 at bar 2, then runs to the last close, 10.4 at bar 4.
    // Bar 3 lies halfway, at (9.9 + 10.4) / 2 = 10.15, not at its own close of 10.5.
    EXPECT_DOUBLE_EQ(confirmed[3], 10.15);
    // At 12 % nothing is confirmed: the line runs to the last extreme.
    const auto pending = Series("ZIG(3,12)", bars.get());
    // With no turn at 11 the line goes straight from 10 at bar 0 to 9.9 at bar 2, through 9.95 at
    // bar 1.
    EXPECT_DOUBLE_EQ(pending[1], 9.95);
    EXPECT_DOUBLE_EQ(pending[2], 9.9);
    auto one = Closes({10});
    EXPECT_SERIES(Series("ZIG(3,5)", one.get()), I);
}

TEST_F(ZigZagTest, KindSelectsAndClampsTheSeries)
{
    auto bars = MakeBars({{kSeriesOpen, {5, 6, 7}}, {kSeriesClose, {10, 20, 30}}});
    EXPECT_EQ(Series("ZIG(7,5)", bars.get()), Series("ZIG(3,5)", bars.get()));
    EXPECT_EQ(Series("ZIG(-1,5)", bars.get()), Series("ZIG(0,5)", bars.get()));
    EXPECT_DOUBLE_EQ(Series("ZIG(-1,5)", bars.get())[0], 5);
}

TEST_F(ZigZagTest, ZeroPriceBarIsInvalid)
{
    auto bars = Closes({10, 12, 0, 9, 13});
    const auto line = Series("ZIG(3,5)", bars.get());
    EXPECT_EQ(line[2], I);
    // Bar 2 is checked too, so the invalid marker itself has to be a finite number.
    for (double v : line)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ZigZagTest, TurningPointDistancesAndPrices)
{
    auto bars = Closes({10, 12, 10, 12.5, 10, 13});
    // The peaks are bars 1 and 3. PEAKBARS counts a peak only from the following bar, so bar 3
    // still gives 2, the distance to bar 1; TROUGHBARS gives 0 on the trough's own bar.
    EXPECT_SERIES(Series("PEAKBARS(3,5,1)", bars.get()), I, I, 1, 2, 1, 2);
    EXPECT_SERIES(Series("TROUGHBARS(3,5,1)", bars.get()), 0, 1, 0, 1, 0, 1);
    EXPECT_SERIES(Series("PEAK(3,5,1)", bars.get()), I, 12, 12, 12.5, 12.5, 12.5);
    EXPECT_EQ(Evaluate("PEAK(3,5,0)", bars.get()).number, I);
    // An unknown kind is invalid here, whereas ZIG clamps it.
    EXPECT_EQ(Evaluate("PEAK(4,5,1)", bars.get()).number, I);
}

class WinnerTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        SetCompileDataSender([this](WPARAM code, LPARAM) -> LRESULT {
            return code == kRequestFinance ? reinterpret_cast<LRESULT>(m_finance) : 0;
        });
    }
    void TearDown() override
    {
        // The sender captures this fixture, so it must not stay registered beyond the test.
        SetCompileDataSender(nullptr);
        BuiltinTest::TearDown();
    }
    // Rewrites the one table every finance request reads, so a stock made earlier gets the new
    // figures too.
    std::unique_ptr<CKxDataSource> Stock(float tradable)
    {
        m_finance[0] = 1;          // loaded
        m_finance[7 + 2] = tradable;   // item 7 (byte 8 + 4 x 7), tradable A shares
        m_finance[33 + 2] = 0.55f;     // item 33, earnings per share
        StockRequestRecord record;
        record.SetMarketType(0x1101);
        record.SetCode("600000");
        auto dataSource = std::make_unique<CKxDataSource>(&record, 1);
        dataSource->SetData(nullptr, 3, 1, 1, 0, 1, 0, kSeriesAll, false);
        const double highs[] = {11, 11, 10.5}, lows[] = {9, 9.5, 9.5};
        for (int i = 0; i < 3; ++i) {
            dataSource->GetSeries(kSeriesHigh)[i].value = highs[i];
            dataSource->GetSeries(kSeriesLow)[i].value = lows[i];
            dataSource->GetSeries(kSeriesVolume)[i].value = 1000;
            dataSource->GetSeries(kSeriesClose)[i].value = 10;
        }
        return dataSource;
    }
    float m_finance[40] = {};
};

TEST_F(WinnerTest, ShareOfTheDistribution)
{
    auto stock = Stock(100);
    EXPECT_SERIES(Series("WINNER(12)", stock.get()), 1, 1, 1);
    EXPECT_SERIES(Series("WINNER(8)", stock.get()), 0, 0, 0);
    const auto middle = Series("WINNER(C)", stock.get());
    EXPECT_NEAR(middle[0], 0.5, 0.02);  // the whole capital in 9..11, half below 10
    auto none = Stock(0);
    const Evaluation e = Evaluate("WINNER(C)", none.get());
    EXPECT_EQ(e.number, I);
    EXPECT_SERIES(e.series, I, I, I);
}

TEST_F(WinnerTest, FinanceItems)
{
    auto stock = Stock(100);
    // Compared as floats: the table holds 0.55f, which widened to double is not 0.55.
    EXPECT_FLOAT_EQ(float(Evaluate("FINANCE(33)", stock.get()).number), 0.55f);
    EXPECT_EQ(Evaluate("FINANCE(38)", stock.get()).number, -2147483648.0);
    // Plain indexing would find the loaded flag here, as -2 + 2 = 0.
    EXPECT_EQ(Evaluate("FINANCE(-2)", stock.get()).number, -2147483648.0);
    EXPECT_DOUBLE_EQ(Evaluate("CAPITAL", stock.get()).number, 10000);
}
}  // namespace
