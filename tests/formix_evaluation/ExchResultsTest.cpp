/*
 * Checks the figures computed from trade lists and the file they are stored in. Trades of one
 * stock become a summary through ComputeStockSummary, ComputeRunSummary folds such summaries into
 * one for the run, and WriteResultFile stores settings, summaries and trades together. The helpers
 * fix the capital at 100000 and use round prices, so expected values can be worked out by hand.
 * Summaries are compared through their serialized bytes, which covers every stored field at once.
 */
#include "ExchResults.h"
#include "ExchSettings.h"

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The file form of a summary: its fields in order, without padding.
std::vector<BYTE> Bytes(ExchSummary summary)
{
    CMemFile memory;
    CArchive ar(&memory, CArchive::store);
    summary.Serialize(ar);
    // Closing flushes the archive's buffer into the memory file. Before that, the length and data
    // read below could be incomplete.
    ar.Close();
    return {memory.GetData(), memory.GetData() + memory.GetLength()};
}

ExchTradeRecord Buy(double price, int32_t shares, int32_t bars = 0)
{
    return {kTradeBuy, 20240101, price, shares, 0.0, bars};
}
// The profit is passed in and not derived from price and shares, so a test can choose it freely
// without the two having to agree.
ExchTradeRecord Close(double profit, int32_t bars = 2, int16_t kind = kTradeCloseAfterBars, double price = 10.0,
                      int32_t shares = 100)
{
    return {kind, 20240201, price, shares, profit, bars};
}

// The defaults give easy numbers: 250 bars make exactly one year, and closes of 10 and 12 make a
// buy-and-hold return of 20 percent.
ExchStockResult Stock(std::vector<ExchTradeRecord> trades, int32_t bars = 250)
{
    ExchStockResult result;
    result.Reset(100000.0);
    std::memcpy(result.code, "600000", 6);
    result.marketType = 0x1100;
    result.trades = std::move(trades);
    result.bars = bars;
    result.firstClose = 10.0;
    result.lastClose = 12.0;
    return result;
}

// With countForced false, forced closes are left out of the trade count, the winners and losers
// and the position figures.
ExchStatisticsContext Context(bool countForced = true)
{
    ExchStatisticsContext context;
    context.initialCapital = 100000.0;
    context.countForcedCloses = countForced;
    context.beginDate = 20240101;
    context.endDate = 20241231;
    return context;
}

TEST(ExchStatistics, StreaksWinnersAndLosers)
{
    // W, W, L, W, W, W, the loser with a profit of exactly 0.
    std::vector<ExchTradeRecord> trades;
    // Each round buys 100 shares at 10, so every position costs 1000, which is 1 percent of the
    // capital.
    for (double profit : {100.0, 50.0, 0.0, 10.0, 20.0, 30.0}) {
        trades.push_back(Buy(10.0, 100));
        trades.push_back(Close(profit));
    }
    const ExchSummary s = ComputeStockSummary(Stock(trades), Context());
    EXPECT_EQ(s.mostWinsInRow, 3);
    EXPECT_EQ(s.mostLossesInRow, 1);
    EXPECT_EQ(s.winners, 5);
    EXPECT_EQ(s.losers, 1);
    EXPECT_EQ(s.trades, 6);
    EXPECT_DOUBLE_EQ(s.totalGain, 210.0);
    // The trade with zero profit counts as a loser and breaks the streak of wins, yet it adds
    // nothing to the total loss.
    EXPECT_DOUBLE_EQ(s.totalLoss, 0.0);
    EXPECT_DOUBLE_EQ(s.largestLoss, 0.0);
    EXPECT_DOUBLE_EQ(s.winRate, 500.0 / 6);
    EXPECT_DOUBLE_EQ(s.largestPosition, 1.0);   // 1000 of 100000
    EXPECT_DOUBLE_EQ(s.profitRate, 21.0);        // 210 of 1000
    EXPECT_DOUBLE_EQ(s.averagePosition, 1.0);
}

TEST(ExchStatistics, ExcludedForcedCloseIsNoTradeAndNoPositionCost)
{
    // The first position costs 1000 and the second 20 * 500 = 10000, or 1 and 10 percent of the
    // capital. Counting both gives an average of 5.5 percent. Leaving out the forced close drops
    // the second buy's cost as well, so the largest and the average are both 1 percent.
    const std::vector<ExchTradeRecord> trades = {Buy(10.0, 100), Close(200.0), Buy(20.0, 500),
                                                 Close(-300.0, 4, kTradeForcedClose, 19.0, 500)};
    const ExchSummary counted = ComputeStockSummary(Stock(trades), Context(true));
    EXPECT_EQ(counted.trades, 2);
    EXPECT_DOUBLE_EQ(counted.largestPosition, 10.0);
    EXPECT_DOUBLE_EQ(counted.averagePosition, (1000.0 + 10000.0) / 100000.0 / 2 * 100.0);

    const ExchSummary excluded = ComputeStockSummary(Stock(trades), Context(false));
    EXPECT_EQ(excluded.trades, 1);
    EXPECT_EQ(excluded.losers, 0);
    EXPECT_DOUBLE_EQ(excluded.largestPosition, 1.0);
    EXPECT_DOUBLE_EQ(excluded.averagePosition, 1.0);
    // The forced close is still traded volume.
    EXPECT_DOUBLE_EQ(excluded.tradedAmount, counted.tradedAmount);
}

TEST(ExchStatistics, YearsAndTheStockWithoutTrades)
{
    struct Case {
        int32_t bars;
        double years;
    };
    // A year is 250 bars, so 100 bars are 0.4 years and a return of 20 percent becomes 50 a year.
    // Zero bars count as one whole year, which keeps the division defined.
    for (const Case& c : {Case{250, 1.0}, Case{100, 0.4}, Case{0, 1.0}}) {
        SCOPED_TRACE(c.bars);
        const ExchSummary s = ComputeStockSummary(Stock({}, c.bars), Context());
        EXPECT_EQ(s.trades, 0);
        EXPECT_EQ(s.winRate, 0.0);
        EXPECT_EQ(s.profitRate, 0.0);
        EXPECT_DOUBLE_EQ(s.buyAndHoldReturn, 20.0);
        EXPECT_DOUBLE_EQ(s.buyAndHoldAnnualReturn, 20.0 / c.years);
    }
    // A stock that was only reset has no closing prices to compare, and its buy-and-hold return is
    // 0.
    ExchStockResult empty;
    empty.Reset(100000.0);
    EXPECT_EQ(ComputeStockSummary(empty, Context()).buyAndHoldReturn, 0.0);
}

TEST(ExchStatistics, RunSummaryOfOneStockIsThatStocks)
{
    const ExchSummary stock =
        ComputeStockSummary(Stock({Buy(10.0, 100), Close(150.0, 3), Buy(10.0, 200), Close(-40.0, 5)}, 100), Context());
    ExchSummary run = ComputeRunSummary({stock}, false);
    // In a run summary this field holds the number of stocks, where a stock's summary holds its
    // code. Both parts are overwritten with the stock's own below, so that the byte comparison
    // covers all the other fields.
    EXPECT_EQ(run.stock, 1);
    EXPECT_EQ(run.stockRest, 0);
    run.stock = stock.stock;
    run.stockRest = stock.stockRest;
    EXPECT_EQ(Bytes(run), Bytes(stock));

    // An empty run still reports one stock here, and its win rate is 0 rather than the result of
    // dividing by zero trades.
    const ExchSummary none = ComputeRunSummary({}, true);
    EXPECT_EQ(none.stock, 1);
    EXPECT_EQ(none.winRate, 0.0);
}

TEST(ExchStatistics, RunSummaryFoldsSumsExtremesAndAverages)
{
    ExchSummary a{}, b{};
    a.trades = 1, a.winRate = 100.0, a.profitRate = 10.0, a.effectiveInvested = 1000.0, a.largestGain = 5.0;
    a.netProfit = 100.0, b.netProfit = 600.0;
    a.beginDate = 20240105, a.endDate = 20240601, a.testBars = 3;
    b.trades = 3, b.winRate = 0.0, b.profitRate = 20.0, b.effectiveInvested = 3000.0, b.largestLoss = -7.0;
    b.beginDate = 20240102, b.endDate = 20240501, b.testBars = 4;
    const ExchSummary perStock = ComputeRunSummary({a, b}, false);
    EXPECT_EQ(perStock.stock, 2);
    EXPECT_EQ(perStock.trades, 4);
    // The win rate is weighted by trades: (100 * 1 + 0 * 3) / 4 = 25, where a plain mean would
    // give 50.
    EXPECT_DOUBLE_EQ(perStock.winRate, 25.0);
    // The whole test's rate is its net profit over its effective investment,
    // not the mean of the stocks' rates (15).
    EXPECT_DOUBLE_EQ(perStock.profitRate, 17.5);
    // The test covers 3 bars, and 3 * 0.004 = 0.012 years. Bars are not summed over the stocks,
    // since these share the same calendar.
    EXPECT_DOUBLE_EQ(perStock.annualReturn, 17.5 / (3 * 0.004));
    EXPECT_DOUBLE_EQ(perStock.effectiveInvested, 4000.0);
    EXPECT_DOUBLE_EQ(perStock.largestGain, 5.0);
    EXPECT_DOUBLE_EQ(perStock.largestLoss, -7.0);
    // The run spans from the earliest begin, taken from b, to the latest end, taken from a.
    EXPECT_EQ(perStock.beginDate, 20240102);
    EXPECT_EQ(perStock.endDate, 20240601);
    EXPECT_EQ(perStock.testBars, 3);
    const ExchSummary wholeMarket = ComputeRunSummary({a, b}, true);
    // The whole-market form averages the effective investment over the stocks: 4000 / 2 = 2000.
    // The net profit stays 700, so the rate doubles to 35.
    EXPECT_DOUBLE_EQ(wholeMarket.effectiveInvested, 2000.0);
    EXPECT_DOUBLE_EQ(wholeMarket.profitRate, 35.0);
}

// The summary's figures agree with the trade list: the average profit times
// the trades is the sum of the closes' profits over every stock, and the
// trades a year are each stock's trades over its bars / 250, summed.
TEST(ExchStatistics, TheRunSummaryAgreesWithTheTradeList)
{
    const std::vector<std::vector<ExchTradeRecord>> stocks = {
        {Buy(10.0, 100), Close(1000.0), Buy(10.0, 200), Close(-300.0)},
        {Buy(20.0, 100), Close(500.0), Buy(20.0, 100), Close(8.0, 2, kTradeForcedClose)},
    };
    std::vector<ExchSummary> summaries;
    double profits = 0.0;
    for (const auto& trades : stocks) {
        // With the default context the forced close with its profit of 8 counts, so each stock has
        // two trades.
        summaries.push_back(ComputeStockSummary(Stock(trades, 247), Context()));
        // Buys carry a profit of 0, so adding up every record gives the same sum as adding up the
        // closes: 700 + 508 = 1208.
        for (const ExchTradeRecord& trade : trades)
            profits += trade.profit;
    }
    const ExchSummary run = ComputeRunSummary(summaries, false);
    ASSERT_EQ(run.trades, 4);
    EXPECT_DOUBLE_EQ(run.netProfit / run.trades * run.trades, profits);
    // The total loss is kept as a negative number and is therefore added: 1508 + (-300) = 1208.
    EXPECT_DOUBLE_EQ(run.netProfit, run.totalGain + run.totalLoss);
    EXPECT_DOUBLE_EQ(run.tradesPerYear, 4 / (247 * 0.004));
    // The profit rate is over the effective invested, not the capital.
    EXPECT_DOUBLE_EQ(summaries[0].profitRate, 700.0 / summaries[0].effectiveInvested * 100.0);
    // The mean of the stocks' rates fits here because both stocks have the same effective
    // investment. With unequal amounts, as in the folding test above, it does not.
    EXPECT_DOUBLE_EQ(run.profitRate, (summaries[0].profitRate + summaries[1].profitRate) / 2);
}

TEST(ExchResults, KindNamesAndCriteria)
{
    // Kinds 1 and 8 share one name, and kind 2 gets the name for other trades.
    const std::pair<int, std::string> names[] = {{1, "平仓"}, {8, "平仓"}, {3, "卖出"}, {4, "止损"},
                                                  {5, "止赢"}, {6, "回落"}, {7, "横盘"}, {100, "买入"}, {2, "其它"}};
    for (const auto& [kind, name] : names)
        EXPECT_EQ(TradeKindName(kind), name) << kind;

    ExchSummary s{};
    s.profitRate = 1, s.annualReturn = 2, s.winRate = 3, s.trades = 4, s.successRate = 5;
    for (int criterion = 1; criterion <= 5; ++criterion)
        EXPECT_EQ(SummaryCriterion(s, criterion), criterion);
    // A criterion outside 1 to 5 falls back to the profit rate.
    EXPECT_EQ(SummaryCriterion(s, 9), 1);
}

TEST(ExchResults, ResultFileReadsBackRecordByRecord)
{
    ExchGlobals() = ExchProcessValues{};
    ExchGlobals().feeRate = 0.002;
    ExchSettingsSet settings;
    settings.params.Reallocate(1);
    // Reallocate sets how many entries the table can hold. The number in use is a separate field
    // and has to be set as well.
    settings.params.count = 1;
    std::strcpy(settings.params.ranges[0].name, "N");
    ExchRunResults results;
    results.stocks.push_back(Stock({Buy(10.0, 100, 3), Close(150.0, 3)}));
    results.stockSummaries.push_back(ComputeStockSummary(results.stocks[0], Context()));
    results.summary = ComputeRunSummary(results.stockSummaries, false);

    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        WriteResultFile(ar, settings, results);
        ar.Close();
    }
    std::vector<BYTE> bytes(memory.GetData(), memory.GetData() + memory.GetLength());
    // The memory file reads directly from the vector's storage, so bytes must stay alive and
    // unchanged while the archive is in use.
    CMemFile input(bytes.data(), UINT(bytes.size()));
    CArchive ar(&input, CArchive::load);
    ExchSettingsSet read;
    // The order of reading is the file format: the test settings come before the buy and close
    // settings, whereas a settings file has them last of the three. Then follow the run summary,
    // the counted stock summaries, the counted stocks with their trades and finally the
    // parameters. Swapping two reads would misinterpret all the bytes after them.
    read.header.Serialize(ar, nullptr);
    read.test.Serialize(ar);
    read.buy.Serialize(ar);
    read.close.Serialize(ar);
    ExchSummary summary{};
    summary.Serialize(ar);
    EXPECT_EQ(Bytes(summary), Bytes(results.summary));
    int32_t count = 0;
    ar >> count;
    ASSERT_EQ(count, 1);
    summary.Serialize(ar);
    EXPECT_EQ(Bytes(summary), Bytes(results.stockSummaries[0]));
    ar >> count;
    ASSERT_EQ(count, 1);
    ExchStockResult stock;
    stock.Serialize(ar);
    EXPECT_EQ(stock.CodeText(), "600000");
    EXPECT_EQ(stock.marketType, 0x1100);
    ASSERT_EQ(stock.trades.size(), 2u);
    EXPECT_EQ(stock.trades[1].profit, 150.0);
    EXPECT_EQ(stock.trades[0].holdingBars, 3);
    read.params.Serialize(ar);
    EXPECT_STREQ(read.params.ranges[0].name, "N");
    EXPECT_EQ(ExchGlobals().feeRate, 0.002);
    EXPECT_THROW(ar >> count, CArchiveException);  // nothing after the parameters
}

}  // namespace
