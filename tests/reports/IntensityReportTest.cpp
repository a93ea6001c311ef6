// The strength report: its columns from the day counts, its run through the
// page frame, and its sort by the shown texts.
#include "AnalysisTestSupport.h"

#include "GridTestFolder.h"

#include <GridIntensityReport.h>
#include <MainDataManager.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class IntensityReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterMarkets(TwentySecurities());
    }
    void TearDown() override { ReleaseAllMarkets(); }
    CMainDataManager m_dataManager;
};

std::vector<std::string> Titles(const CGridReportAnalysisBase& report)
{
    std::vector<std::string> titles;
    for (const auto& column : report.m_arColumnList)
        titles.push_back(column->name);
    return titles;
}

TEST_F(IntensityReportTest, ColumnsFollowTheDayCounts)
{
    CGridIntensityReport report;
    report.DefineColumns();
    EXPECT_EQ(Titles(report),
              (std::vector<std::string>{"3日强度(%)", "5日强度(%)", "10日强度(%)", "20日强度(%)", "60日强度(%)",
                                        "当日涨跌(%)", "当日换手(%)", "3日涨跌(%)", "3日换手(%)", "5日涨跌(%)",
                                        "5日换手(%)", "10日涨跌(%)", "10日换手(%)", "20日涨跌(%)", "20日换手(%)",
                                        "60日涨跌(%)", "60日换手(%)"}));
    ASSERT_EQ(report.m_arColumnList[0]->nodes.size(), 1u);
    EXPECT_EQ(report.m_arColumnList[0]->nodes[0]->number, 3.0);
    EXPECT_EQ(report.m_arColumnList[5]->nodes[0]->number, 1.0);
    EXPECT_EQ(report.GetValueKind(12345), 2);

    report.m_arPeriods = {7, 5, 0, 20, 60};
    report.DefineColumns();
    const std::vector<std::string> titles = Titles(report);
    for (const char* title : {"7日强度(%)", "10日强度(%)", "10日涨跌(%)", "10日换手(%)"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    EXPECT_EQ(report.m_arPeriods[2], 0);
    EXPECT_EQ(report.GetDefaultPeriod(2), 10);
    EXPECT_EQ(report.GetDefaultPeriod(0), 3);
    EXPECT_EQ(report.GetDefaultPeriod(7), 3);
    report.GetDefaultPeriod(-1);
    EXPECT_EQ(report.m_arPeriods, (std::vector<int32_t>{3, 5, 10, 20, 60}));
}

TEST_F(IntensityReportTest, RunsThroughThePageFrameAndReDefinesOnNewPeriods)
{
    ReportHost h;
    CGridIntensityReport report;
    h.Create(report);
    report.m_Request.flags = kCalcExRightsMode | kCalcBlockReport;
    EXPECT_EQ(report.SendMessage(g_msgCompileData, CGridIntensityReport::kCmdRun, -1), 1);
    KxPumpMessagesUntil([&] { return !h.frame.received.empty(); }, 5000);
    ASSERT_EQ(h.frame.received.size(), 1u);
    EXPECT_EQ(h.frame.received[0], (std::pair<WPARAM, LPARAM>{CGridIntensityReport::kCmdRun, 0}));
    const LRESULT prepared = report.SendMessage(g_msgCompileData, CGridIntensityReport::kCmdRun, 0);
    EXPECT_EQ(prepared, reinterpret_cast<LRESULT>(&report.m_Request));
    EXPECT_EQ(report.m_Request.flags, kCalcExRightsMode | kCalcRanking);
    EXPECT_EQ(report.m_Request.startDate, 0);
    ASSERT_NE(report.m_Request.columns, nullptr);
    EXPECT_EQ(report.m_Request.columns->columns.size(), 17u);
    EXPECT_EQ(report.m_bRunning, 1);
    {
        int boxes = 0;
        KxCommonDialogHookScope answer([&](KxCommonDialogRequest&) { return ++boxes, IDOK; });
        EXPECT_EQ(report.OnReportCommand(CGridIntensityReport::kCmdSetPeriods), -1);
        EXPECT_EQ(boxes, 1);
    }
    report.EndCalculation();

    GetAnalysisReportHooks().editPeriods = [](CWnd*, std::vector<int32_t>* periods) {
        *periods = {2, 4, 6, 8, 10};
        return INT_PTR(IDOK);
    };
    EXPECT_EQ(report.OnReportCommand(CGridIntensityReport::kCmdSetPeriods), 1);
    EXPECT_EQ(Titles(report).front(), "2日强度(%)");
    KxPumpMessagesUntil([&] { return h.frame.received.size() == 2; }, 5000);
    EXPECT_EQ(h.frame.received.size(), 2u);
}

TEST_F(IntensityReportTest, HeadingsSortTheShownTexts)
{
    ReportHost h;
    CGridIntensityReport report;
    h.Create(report);
    CalcFixture calc(report);
    calc.Run({{"600000", {{"3日强度(%)", 5}}, {}}, {"600004", {{"3日强度(%)", -2}}, {}}, {"600009", {}, {}},
              {"600010", {{"3日强度(%)", 12.5}}, {}}});
    EXPECT_EQ(ColumnByTitle(report, "3日强度(%)"), (std::vector<std::string>{"+5.00", "-2.00", "", "+12.50"}));
    const std::vector<std::string> arrived = RowCodes(report);
    report.OnFixedRowClick(GridCellId{0, 0}, -1);  // column 0 does not sort
    EXPECT_EQ(RowCodes(report), arrived);

    report.m_nSortColumn = -1;
    ClickHeading(report, "3日强度(%)");
    const std::vector<std::string> first = RowCodes(report);
    ClickHeading(report, "3日强度(%)");
    const std::vector<std::string> second = RowCodes(report);
    // The row without a result sorts as "0", between the rises and the fall.
    const std::vector<std::string> largestFirst = {"600010", "600000", "600009", "600004"};
    const std::vector<std::string> smallestFirst(largestFirst.rbegin(), largestFirst.rend());
    EXPECT_TRUE((first == largestFirst && second == smallestFirst) || (first == smallestFirst && second == largestFirst))
        << first[0] << " " << second[0];
    EXPECT_EQ(ColumnByTitle(report, "3日强度(%)").front(), second.front() == "600010" ? "+12.50" : "-2.00");
}

}  // namespace
