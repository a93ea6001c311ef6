/*
 * Compares a written result file byte for byte with an image built by hand. The test fills
 * settings, process values, one run and one stock with known numbers, has the calculation write
 * them, and then puts the same numbers into the image in file order. Because the image never reads
 * the calculation's structures, a field that is moved, resized or dropped by the writer shows up
 * as a difference. A deliberate change of the file form therefore has to be made here as well.
 */
#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The expected bytes, written field by field as the file form lists them.
struct Image {
    std::string bytes;
    // Appends the value's bytes as they lie in memory, so the type given decides the width in the
    // file. Fields go in one at a time, which leaves no padding between them.
    template <typename T>
    Image& Put(T value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // One length byte, then the text without a terminator: "MA" becomes 2, 'M', 'A', and an empty
    // text is a single zero byte. The length must fit in that byte.
    Image& Text(const std::string& text)
    {
        bytes += char(text.size());
        bytes += text;
        return *this;
    }
    Image& I(int32_t value) { return Put(value); }
    Image& D(double value) { return Put(value); }
};

// A summary whose every field differs, so that a field out of place shows.
ExchSummary DistinctSummary(int32_t head)
{
    ExchSummary s{};
    s.stock = head, s.stockRest = head + 1;
    // Halves are exact in binary, so the bytes of these numbers do not depend on rounding.
    s.netProfit = 1.5, s.profitRate = 2.5, s.totalGain = 3.5, s.totalLoss = -4.5;
    s.trades = 5;
    s.winRate = 6.5, s.tradesPerYear = 7.5;
    s.winners = 8, s.losers = 9;
    s.largestGain = 10.5, s.largestLoss = -11.5;
    s.mostWinsInRow = 12, s.mostLossesInRow = 13;
    s.averageBars = 14.5, s.averageBarsOfWinners = 15.5, s.averageBarsOfLosers = 16.5;
    s.largestFloatingProfit = 17.5, s.largestFloatingLoss = -18.5;
    s.totalInvested = 19.5, s.effectiveInvested = 20.5, s.annualReturn = 21.5, s.effectiveAnnualReturn = 22.5;
    s.buyAndHoldReturn = 23.5, s.buyAndHoldAnnualReturn = 24.5, s.tradedAmount = 25.5, s.fees = 26.5;
    s.beginDate = 20240102, s.endDate = 20241231, s.testBars = 29;
    s.averagePosition = 30.5, s.largestPosition = 31.5, s.averageShares = 32.5, s.largestShares = 33.5;
    s.successRate = 34.5, s.signals = 35.0;
    s.profitProbability5 = 36.5, s.profitProbability10 = 37.5, s.profitProbability20 = 38.5;
    s.profitProbabilityN = 39.5;
    return s;
}

// Repeats the literals of DistinctSummary in file order instead of reading them from a summary, so
// the two functions must be changed together. Note the widths: signals is written as a double,
// while the trade counts are 32-bit integers.
void PutSummary(Image& image, int32_t head)
{
    image.I(head).I(head + 1).D(1.5).D(2.5).D(3.5).D(-4.5).I(5).D(6.5).D(7.5).I(8).I(9).D(10.5).D(-11.5).I(12).I(13);
    image.D(14.5).D(15.5).D(16.5).D(17.5).D(-18.5).D(19.5).D(20.5).D(21.5).D(22.5).D(23.5).D(24.5).D(25.5).D(26.5);
    image.I(20240102).I(20241231).I(29).D(30.5).D(31.5).D(32.5).D(33.5).D(34.5).D(35.0).D(36.5).D(37.5).D(38.5);
    image.D(39.5);
}

class ExchResultFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("exchresult_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "result.exh").string();
        ExchGlobals() = ExchProcessValues{};
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(ExchResultFileTest, GoldenFileOfOneRun)
{
    CExpression formula;
    formula.SetName("MA");
    formula.SetKind(CExpression::kTech);
    CExchCalcMain calc;
    ExchSettingsSet& s = calc.Settings();
    s = ExchSettingsSet{};
    s.header.formula = &formula;
    // Room for one parameter is made before its range is written by index.
    s.params.Reallocate(1);
    s.params.count = 1;
    s.params.ranges[0] = {"N", 3.0, 9.0, 2.0};
    s.params.selected = {'y'};
    ExchProcessValues& process = ExchGlobals();
    process.beginDate = 20240102, process.endDate = 20241231, process.feeRate = 0.0015;
    process.initialCapital = 100000.0, process.poolCash = 250.0, process.countForcedCloses = 1;
    process.lastRecordCount = 2;

    // Without a run an existing file keeps its bytes.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "kept"));
    // The result 1 says that there was nothing to write; the call after the run is filled returns
    // 0.
    EXPECT_EQ(calc.WriteResultFileTo(path), 1);
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "kept");

    ExchRun* run = calc.CreateRun(-1);
    ASSERT_NE(run, nullptr);
    // The overall summary starts with 1 and the stock's own with 2, so exchanging them would show.
    run->results.summary = DistinctSummary(1);
    run->results.stockSummaries.push_back(DistinctSummary(2));
    ExchStockResult stock;
    stock.marketType = 0x1100;
    std::memcpy(stock.code, "600000", 6);
    stock.name = "蒲帆银行";
    stock.sharesHeld = 300, stock.cash = 1.25, stock.firstClose = 2.25, stock.lastClose = 3.25;
    stock.bars = 4, stock.signals = 5, stock.successes = 6, stock.upAfter5 = 7, stock.upAfter10 = 8;
    stock.upAfter20 = 9, stock.upAfterN = 10, stock.cost = 11.25, stock.signalTotal = 12;
    stock.largestFloatingProfit = 13.25, stock.largestFloatingLoss = -14.25;
    // Each trade lists kind, date, price, shares, profit and holding bars, in the order in which
    // the image puts them.
    stock.trades = {{kTradeBuy, 20240105, 10.5, 300, 0.0, 3}, {kTradeStopLoss, 20240108, 9.75, 300, -240.5, 3}};
    run->results.stocks.push_back(stock);
    ASSERT_EQ(calc.WriteResultFileTo(path), 0);

    Image expected;
    expected.Text("MA").Put<uint8_t>(1).I(1).I(6);                                      // header
    // Apart from the formula and the parameters, the test leaves the settings at their defaults,
    // so this part of the image pins those defaults too. Changing one of them breaks the
    // comparison.
    expected.I(1).Put<int16_t>(30).I(1).Put<int16_t>(10).I(1).I(0).D(100000.0);        // test settings
    expected.Text("").I(int32_t(0x80000000)).Put<uint16_t>(64).Text("").Put<uint8_t>(255).Text("").Text("");
    // The fee rate comes from the process values, as do the two dates in the buy settings that
    // follow.
    expected.I(0).D(0.0015);
    expected.I(0).I(20240102).I(20241231).I(0).Text("");                                // buy settings
    expected.Put<uint8_t>(0).Text("5").Text("5");
    expected.Put<int16_t>(0).Put<float>(30.0f).Put<int16_t>(0).Put<float>(50.0f).I(0).Put<int16_t>(10);
    expected.I(1).I(0).I(0).I(0).I(0).Put<float>(20.0f).Put<float>(10.0f).Put<float>(4.0f);  // close settings
    expected.Put<int16_t>(4).Put<int16_t>(4).Put<int16_t>(10).Put<int16_t>(20);
    PutSummary(expected, 1);
    // The number of stock summaries precedes them, so a reader knows how many to expect.
    expected.I(1);
    PutSummary(expected, 2);
    // The initial capital of 100000 and the pool cash of 250 are process values stored along with
    // the stock results.
    expected.I(1).I(2).D(100000.0).I(1).D(250.0);                                       // stock results
    expected.Text("600000").Put<int16_t>(0x1100).Text("蒲帆银行").I(300).D(1.25).D(2.25).D(3.25);
    // The closing 2 is the number of trades that follow.
    expected.I(4).I(5).I(6).I(7).I(8).I(9).I(10).D(11.25).I(12).D(13.25).D(-14.25).I(2);
    // The kind takes 16 bits: a buy is 100 and a stop loss is 4.
    expected.Put<int16_t>(100).I(20240105).D(10.5).I(300).D(0.0).I(3);
    expected.Put<int16_t>(4).I(20240108).D(9.75).I(300).D(-240.5).I(3);
    // The range of N is written as lowest 3, highest 9 and step 2, followed by its selection mark
    // as a text of one character.
    expected.I(1).I(1).Text("N").D(3.0).D(9.0).D(2.0).Text("y");                       // parameters
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    // Comparing whole strings also catches missing or extra bytes at the end of the file.
    EXPECT_EQ(bytes, expected.bytes);
    s.header.formula = nullptr;
}

}  // namespace
