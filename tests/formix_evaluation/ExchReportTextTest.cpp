/*
 * Checks the wording, padding and colours of the test report without any window. The report writer
 * sends its text to a sink in coloured pieces; here the sink only records them, so a test can
 * compare exact runs or search the joined text. The fixture supplies a calculation with formula MA
 * and N = 5, and each test adds the summary or settings it needs. Reports return 1 when written
 * and -1 when the summary or calculation is null.
 */
#include "ExchCalcMain.h"
#include "ExchReportText.h"

#include <Expression.h>
#include <MarketRecords.h>
#include <Value.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ColouredRun = std::pair<std::string, uint32_t>;

// Keeps the coloured runs as written, merging neighbours of one colour.
struct RecordingSink : ExchReportSink {
    std::vector<ColouredRun> runs;
    void ClearAll() override { runs.clear(); }
    // Merging makes the recorded runs depend only on where the colour changes, not on how many
    // calls the writer used for a stretch of text.
    void AppendText(const std::string& text, uint32_t colour) override
    {
        if (!runs.empty() && runs.back().second == colour)
            runs.back().first += text;
        else
            runs.emplace_back(text, colour);
    }
    std::string Text() const
    {
        std::string text;
        for (const ColouredRun& run : runs)
            text += run.first;
        return text;
    }
};

class ExchReportTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExchGlobals() = ExchProcessValues{};
        ExchGlobals().beginDate = 20240101;
        ExchGlobals().endDate = 20241231;
        calc.emplace();
        calc->Settings() = ExchSettingsSet{};
        formula.SetName("MA");
        formula.SetKind(CExpression::kTech);
        auto* n = new CNumericValue;
        n->SetValue(5);
        formula.AddParam("N", n);
        calc->Settings().header.formula = &formula;
    }
    void TearDown() override
    {
        // The formula is a member that outlives this step, so the settings may go on pointing to
        // it until the calculation is gone.
        calc.reset();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    CExpression formula;
    std::optional<CExchCalcMain> calc;
    RecordingSink sink;
};

TEST_F(ExchReportTextTest, ProfitFactor)
{
    // The factor is (profit - |loss|) / (profit + |loss|), so the sign of the loss does not
    // matter: 100 with 50 or -50 gives 50/150. No loss gives 1, no profit gives -1, and two zeros
    // give 0 instead of a division by zero.
    const struct {
        double profit, loss, factor;
    } cases[] = {{100, 0, 1.0}, {100, 50, 50.0 / 150}, {100, -50, 50.0 / 150}, {0, 0, 0.0}, {0, -40, -1.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProfitFactor(c.profit, c.loss), c.factor) << c.profit << " " << c.loss;
}

TEST_F(ExchReportTextTest, SummaryWithoutTradesAndTheStockHead)
{
    ExchSummary twelve{};
    // A small number in this field is a count of stocks, printed as 共12支.
    twelve.stock = 12;
    // With no trades the average profit still reads 250.00, so the net profit is not divided by
    // the zero trade count.
    twelve.netProfit = 250.0;
    twelve.signals = 6;
    twelve.beginDate = 20240102;
    twelve.endDate = 20241230;  // one calendar year: signals divided by 1
    ASSERT_EQ(sink.WriteSummary(&twelve, &*calc), 1);
    // Labels and values are each padded to 18 bytes: 共12支 takes 6 and gets 12 blanks, 250.00元
    // takes 8 and gets 10. The white runs are the gaps between the two columns.
    const std::vector<ColouredRun> expected = {
        {"------------------------------系统测试摘要-----------------------------------\r\n", kReportRed},
        {"         测试股票:", kReportBlack},
        {"共12支            \r\n", kReportBlue},  // widths count GBK bytes
        {"         年回报率:", kReportBlack},
        {"0.00%             ", kReportBlue},
        {"    ", kReportWhite},
        {"     年均交易次数:", kReportBlack},
        {"0.00次            \r\n", kReportBlue},
        {"             胜率:", kReportBlack},
        {"0.00%             ", kReportBlue},
        {"    ", kReportWhite},
        {"           成功率:", kReportBlack},
        {"0.00%             \r\n", kReportBlue},
        {"         平均利润:", kReportBlack},
        {"250.00元          ", kReportBlue},
        {"    ", kReportWhite},
        {"     年均信号数量:", kReportBlack},
        {"6.00次            \r\n", kReportBlue},
        {"     最大单次盈利:", kReportBlack},
        {"0.00元            ", kReportBlue},
        {"    ", kReportWhite},
        {"     最大单次亏损:", kReportBlack},
        {"0.00元            \r\n", kReportBlue},
        {"         交易次数:", kReportBlack},
        {"0次               ", kReportBlue},
        {"    ", kReportWhite},
        {"     盈利交易次数:", kReportBlack},
        {"0次               ", kReportBlue},
        {"  (占0.00%)\r\n", kReportRed},
    };
    EXPECT_EQ(sink.runs, expected);

    ExchSummary one{};
    const StockCode code{0x1100, {'6', '0', '0', '0', '0', '0'}};
    // The market's two bytes and the six digits fill the 8 bytes of the summary's first two
    // integers. Read as a number, the first would then be 0x30361100 on a little-endian machine,
    // far above a plausible count, and the report prints the code instead.
    std::memcpy(&one.stock, &code, 8);
    sink.ClearAll();
    sink.WriteSummary(&one, &*calc);
    // Run 0 is the banner and run 1 the label, so the stock's text is run 2.
    EXPECT_EQ(sink.runs[2].first, "600000            \r\n");
    EXPECT_EQ(sink.WriteSummary(nullptr, &*calc), -1);
    EXPECT_EQ(sink.WriteDetails(&one, nullptr), -1);
}

TEST_F(ExchReportTextTest, DetailsShowTheProfitFactor)
{
    ExchSummary s{};
    s.stock = 2;
    s.totalGain = 100.0;
    s.totalLoss = -50.0;
    ASSERT_EQ(sink.WriteDetails(&s, &*calc), 1);
    const std::string text = sink.Text();
    // (100 - 50) / (100 + 50) = 0.33, although the loss is stored as a negative number.
    EXPECT_NE(text.find("         盈利系数:0.33              \r\n"), std::string::npos);
    // There are no winners or losers here, yet the ratio is 100 / 50: zero counts do not spoil the
    // two averages.
    EXPECT_NE(text.find("平均盈利/平均亏损:2.00"), std::string::npos);
    EXPECT_NE(text.find("年均信号数量:0.00次/年"), std::string::npos);
}

TEST_F(ExchReportTextTest, SettingsTexts)
{
    ExchSettingsSet& s = calc->Settings();
    s.buy.lineName = "MA1";
    s.buy.condition = {UnionCompare::kBetween, "2", "8"};
    s.close.takeProfit = 1;
    s.close.sideways = 1;
    ASSERT_EQ(sink.WriteSettings(&*calc, false, -1, nullptr), 1);
    const std::string text = sink.Text();
    EXPECT_NE(text.find("测试方法：技术指标-MA(5)\r\n"), std::string::npos);
    EXPECT_NE(text.find("买入条件：技术指标-MA(5)指标线:MA1介于2与8之间\r\n"), std::string::npos);
    EXPECT_NE(text.find("测试股票：共0支\t\t初始投入：100000.00元\r\n"), std::string::npos);
    // Ends after the close rules: no whole-market lines, nothing selected for optimisation.
    const std::vector<ColouredRun> tail(sink.runs.end() - 4, sink.runs.end());
    // The test only switches rules on; the figures 20, 10 and 4 come from the default settings.
    // The padding after a rule leaves room for a second one on the same row.
    const std::vector<ColouredRun> expected = {
        {"\t", kReportWhite},
        {"买入20周期平仓                利润达到10%止赢\r\n", kReportBlue},
        {"\t", kReportWhite},
        {"20周期内横盘，振幅低于4%平仓  \r\n", kReportBlue},
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(sink.WriteSettings(nullptr, false, -1, nullptr), -1);

    InitParamTable(s.params, &formula, 1);
    s.test.perStockModel = 0;
    // The sink is not cleared by the test here, so the searches below use texts that the first
    // report could not contain, such as MA(- in place of MA(5).
    sink.WriteSettings(&*calc, true, -1, nullptr);
    const std::string optimised = sink.Text();
    EXPECT_NE(optimised.find("测试方法：技术指标-MA(-\r\n"), std::string::npos);
    EXPECT_NE(optimised.find("采用全市场模型测试\r\n"), std::string::npos);
    EXPECT_NE(optimised.find("最大单次买入股票数：全部买入"), std::string::npos);
    // N was given a value but no limits, hence the range from 0.00 to 0.00.
    EXPECT_NE(optimised.find(" N：范围( 0.00--0.00 )，步长：1.00\r\n"), std::string::npos);
}

}  // namespace
