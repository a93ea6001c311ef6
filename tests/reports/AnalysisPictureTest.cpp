// Pictures of the strength and interval reports as a trader sees them:
// twenty Shanghai and Shenzhen securities after a calculation, with the
// tool-bar captions above the table.
#include "AnalysisTestSupport.h"

#include "GridTestFolder.h"
#include "GuiTestSupport.h"

#include <GridIntensityReport.h>
#include <GridPhaseReport.h>
#include <MainDataManager.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace analysistest;

namespace {

class AnalysisPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterMarkets(TwentySecurities());
    }
    void TearDown() override { ReleaseAllMarkets(); }

    // Pumps messages for 50 ms first, so that pending paints are done before the window is
    // captured. The check covers the writing of the PNG in the program folder; nothing compares
    // the pixels.
    static void Save(ReportHost& h, const std::string& name)
    {
        KxPumpMessagesFor(50);
        const auto canvas = kxtest::CaptureWindow(h.host.m_hWnd);
        const std::string path = kx::GetProgramFolder() + name;
        EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png)) << path;
    }

    // A repeatable spread of values around zero for the i-th security.
    static double Spread(size_t i, double scale) { return std::sin(double(i) * 1.7 + scale) * scale; }

    // Built before SetUp registers the markets and destroyed after TearDown releases them, since a
    // fixture's members span both.
    CMainDataManager m_dataManager;
};

TEST_F(AnalysisPictureTest, StrengthReport)
{
    ReportHost h(1180, 520);
    CGridIntensityReport report;
    h.Create(report);
    report.SendMessage(g_msgCompileData, CGridIntensityReport::kCmdRun, 0);
    CalcFixture calc(report);
    std::vector<Outputs> outputs;
    const auto& securities = TwentySecurities();
    for (size_t i = 0; i < securities.size(); ++i) {
        Outputs out{securities[i].code, {}, {}};
        for (const auto& column : report.m_arColumnList) {
            const bool turnover = column->name.find("换手") != std::string::npos;
            // The length of the period comes from the number in the column's first node, and a
            // column without nodes counts as 1. Turnover takes the absolute value plus 0.3 and so
            // stays positive: for 5 days it lies between 0.3 and 2.8, while the other columns
            // swing within 2.5 on either side of zero.
            const double days = column->nodes.empty() ? 1 : column->nodes[0]->number;
            out.values.emplace_back(column->name, turnover ? std::fabs(Spread(i, 1.5)) * days / 3 + 0.3
                                                           : Spread(i + size_t(days), 2.0 + days / 10));
        }
        outputs.push_back(out);
    }
    calc.Run(outputs, 20);
    EXPECT_EQ(report.GetRowCount() - report.GetFixedRowCount(), 20);
    EXPECT_EQ(h.bar.Text(kBarRangeCaption), "股票:上海A股,深圳A股");
    EXPECT_EQ(h.bar.Text(kBarPeriodCaption), "时间：2024年01月05日");
    Save(h, "strength-report.png");
}

TEST_F(AnalysisPictureTest, IntervalReport)
{
    ReportHost h(1500, 520);
    CGridPhaseReport report;
    h.Create(report);
    // The ranking is set in the member and sent as the command too, both before CalcFixture reads
    // the report's columns.
    report.m_nLinkCode = kRankByRise;
    report.SendMessage(g_msgCompileData, kRankByRise, 0);
    CalcFixture calc(report);
    std::vector<Outputs> outputs;
    const auto& securities = TwentySecurities();
    for (size_t i = 0; i < securities.size(); ++i) {
        // Previous closes are in thousandths, so 10250 becomes 10.25. With a rise of 4 the open
        // lies 2 % below that and the close 4 % above it, which makes the sign of the rise agree
        // with the day's movement.
        const double close = securities[i].prevClose / 1000.0;
        const double rise = Spread(i, 8.0);
        // Each third security gets volumes 90 times and amounts 40 times larger, so that cells in
        // 万 stand beside cells in 亿: the second security has an amount of 4 million, the fourth
        // one of 320 million.
        Outputs out{securities[i].code,
                    {{"开盘价", close * (1 - rise / 200)},
                     {"收盘价", close * (1 + rise / 100)},
                     {"最低价", close * 0.93},
                     {"最高价", close * 1.08},
                     {"成交量", 150000.0 * double(i + 1) * (i % 3 == 0 ? 90 : 1)},
                     {"成交额", 2.0e6 * double(i + 1) * (i % 3 == 0 ? 40 : 1)},
                     {"涨跌(%)", rise},
                     {"换手(%)", std::fabs(Spread(i, 3.0)) + 0.5},
                     {"震荡幅度(%)", 15.0 - std::fabs(rise)},
                     {"市场比例(%)", 0.02 * double(i + 1)},
                     {"相对强度(%)", rise - 1.2},
                     {"量比幅度", 1.0 + std::fabs(Spread(i, 0.8))}},
                    {{"开始日期", "20231206"}, {"结束日期", "20240105"}}};
        outputs.push_back(out);
    }
    calc.Run(outputs, 20);
    EXPECT_EQ(report.GetRowCount() - report.GetFixedRowCount(), 20);
    const std::vector<std::string> rises = ColumnByTitle(report, "涨跌(%)");
    // Stops here when rows are missing, because front() on an empty vector is undefined.
    ASSERT_EQ(rises.size(), 20u);
    EXPECT_EQ(rises.front().front(), '+');  // the largest rise first
    EXPECT_EQ(h.bar.Text(kBarPeriodCaption), "时间：从2023年12月6日 到 2024年01月05日");
    Save(h, "interval-report.png");
}

}  // namespace
