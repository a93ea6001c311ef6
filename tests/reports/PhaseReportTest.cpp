// The interval report: its period, the interval record, the placement of
// the ranking column (a figure or a formula's first output) and its sort.
#include "AnalysisTestSupport.h"

#include "GridTestFolder.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <FunExpresion.h>
#include <GridPhaseReport.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <Value.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class PhaseReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterMarkets(TwentySecurities());
        m_savedFormulas = std::exchange(GetPublicData()->m_pFormulaMap, std::make_unique<CExpressionMap>());
    }
    void TearDown() override
    {
        FreeExpressionMap(GetPublicData()->m_pFormulaMap.get(), false);
        GetPublicData()->m_pFormulaMap = std::move(m_savedFormulas);
        ReleaseAllMarkets();
    }

    // A technical formula of two outputs in the program's formula map.
    static void AddTwoLineFormula(const std::string& name)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(CExpression::kTech);
        formula->SetSource("MA1:1;MA2:2;");
        GetPublicData()->m_pFormulaMap->SetAt(formula->GetKeyName(), new CExpValue(formula));
    }

    CMainDataManager m_dataManager;
    std::unique_ptr<CExpressionMap> m_savedFormulas;
};

std::vector<std::string> ResultTitles(CGridReportAnalysisBase& report)
{
    std::vector<std::string> titles;
    EXPECT_EQ(report.GetColumnInfo(3)->m_nFieldId, kFieldNameText);  // the key columns stay
    for (int col = 4; col < report.GetColumnCount(); ++col)
        titles.push_back(report.GetColumnInfo(col)->strText);
    return titles;
}

TEST_F(PhaseReportTest, NewReportSpansThirtyCalendarDays)
{
    CGridPhaseReport report;
    EXPECT_EQ(report.m_Request.endDate, kFridayBefore);
    EXPECT_EQ(report.m_Request.startDate, 20231206);
    report.DefineColumns();
    ASSERT_EQ(report.m_arColumnList.size(), 14u);
    EXPECT_TRUE(report.m_arColumnList[1]->nodes.empty());  // 收盘价: the end date's close
    for (size_t i : {0u, 2u, 13u}) {
        ASSERT_EQ(report.m_arColumnList[i]->nodes.size(), 1u);
        EXPECT_EQ(report.m_arColumnList[i]->nodes[0]->number, 1.0);
    }
}

// The built-ins are found by their upper-case names in the host's function map.
TEST_F(PhaseReportTest, ColumnsFindTheirBuiltInsByUpperCaseName)
{
    auto saved = std::exchange(GetPublicData()->m_pFunctionMap, std::make_unique<CExpressionMap>());
    auto* between = new CFunExpresion(1, "BETWEENOPEN", 1, nullptr);
    GetPublicData()->m_pFunctionMap->SetAt("BETWEENOPEN", between);
    CGridPhaseReport report;
    report.DefineColumns();
    EXPECT_EQ(report.m_arColumnList[0]->function, between);   // "BetweenOpen"
    EXPECT_EQ(report.m_arColumnList[1]->function, nullptr);   // not registered
    FreeExpressionMap(GetPublicData()->m_pFunctionMap.get(), false);
    GetPublicData()->m_pFunctionMap = std::move(saved);
}

TEST_F(PhaseReportTest, IntervalRecordSetsTheRunAndArgumentZeroPreparesIt)
{
    ReportHost h;
    CGridPhaseReport report;
    h.Create(report);
    const RangeList securities = {{"自选股", -1}};
    IntervalRecord record;
    record.endDate = 20231229;
    record.beginDate = 20231201;
    record.command = kRankByRise;
    record.preciseExRights = 1;
    record.securities = &securities;
    EXPECT_EQ(report.SendMessage(g_msgCompileData, kRankByRise, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(report.m_nLinkCode, kRankByRise);
    EXPECT_EQ(report.m_Request.startDate, 20231201);
    EXPECT_EQ(report.m_Request.endDate, 20231229);
    ASSERT_EQ(report.m_arRange.size(), 1u);
    EXPECT_EQ(report.m_arRange[0].name, "自选股");
    KxPumpMessagesUntil([&] { return !h.frame.received.empty(); }, 5000);
    ASSERT_EQ(h.frame.received.size(), 1u);
    EXPECT_EQ(h.frame.received[0], (std::pair<WPARAM, LPARAM>{kRankByRise, 0}));
    const LRESULT prepared = report.SendMessage(g_msgCompileData, kRankByRise, 0);
    EXPECT_EQ(prepared, reinterpret_cast<LRESULT>(&report.m_Request));
    EXPECT_EQ(report.m_Request.flags, kCalcExRightsMode | 0x0480);
    EXPECT_EQ(h.bar.Text(kBarPeriodCaption), "时间：从2023年12月1日 到 2023年12月29日");
    report.EndCalculation();
}

TEST_F(PhaseReportTest, FormulaOutputsComeFirstAndAFigureRankingDropsThem)
{
    AddTwoLineFormula("MYF");
    ReportHost h;
    CGridPhaseReport report;
    h.Create(report);
    CalcItem formula;
    formula.formulaName = "MYF";
    formula.kind = CExpression::kTech;
    IntervalRecord record;
    record.endDate = 20240105;
    record.beginDate = 20231201;
    record.command = kRankByFormula;
    record.formula = &formula;
    report.SendMessage(g_msgCompileData, kRankByFormula, reinterpret_cast<LPARAM>(&record));
    CalcFixture calc(report, {"MYF.MA1", "MYF.MA2"});
    calc.Run({{"600000", {{"MYF.MA1", 3}, {"涨跌(%)", 1}}, {}},
              {"600004", {{"MYF.MA1", 9}, {"涨跌(%)", 2}}, {}},
              {"600009", {{"MYF.MA1", 6}, {"涨跌(%)", 3}}, {}}});
    EXPECT_EQ(report.GetRankingField(), calc.FieldOf("MYF.MA1"));
    std::vector<std::string> titles = ResultTitles(report);
    ASSERT_GE(titles.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 3),
              (std::vector<std::string>{"MYF.MA1", "MYF.MA2", "开盘价"}));
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600009", "600000"}));  // descending

    // Re-ranking an open report by turnover runs no calculation.
    report.SendMessage(g_msgCompileData, kRankByTurnover, CGridPhaseReport::kReRank);
    EXPECT_TRUE(report.m_arFormulas.empty());
    titles = ResultTitles(report);
    EXPECT_EQ(titles.size(), 14u);
    EXPECT_EQ(titles.front(), "换手(%)");
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "MYF.MA1"), titles.end());
    EXPECT_EQ(report.m_nLinkCode, kRankByTurnover);

    // Ranking by rise puts 涨跌(%) first and orders by it.
    report.SendMessage(g_msgCompileData, kRankByRise, CGridPhaseReport::kReRank);
    EXPECT_EQ(ResultTitles(report).front(), "涨跌(%)");
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600009", "600004", "600000"}));
}

TEST_F(PhaseReportTest, UnknownFormulaLeavesColumnsAndOrder)
{
    ReportHost h;
    CGridPhaseReport report;
    h.Create(report);
    CalcItem formula;
    formula.formulaName = "NOSUCH";
    report.AddFormula(formula);
    report.m_nLinkCode = kRankByFormula;
    EXPECT_EQ(report.GetRankingField(), -1);
    const std::vector<std::string> before = ResultTitles(report);
    report.ApplyDefaultSort(0);
    EXPECT_EQ(ResultTitles(report), before);
    EXPECT_EQ(report.m_arFormulas.size(), 1u);
}

TEST_F(PhaseReportTest, DatesSortAsTextsAndVolumesAsNumbers)
{
    ReportHost h;
    CGridPhaseReport report;
    h.Create(report);
    CalcFixture calc(report);
    calc.Run({{"600000", {{"成交量", 9}}, {{"开始日期", "20231206"}}},
              {"600004", {{"成交量", 10}}, {{"开始日期", "9999"}}},
              {"600009", {{"成交量", 200000}}, {{"开始日期", "20231130"}}}});
    EXPECT_EQ(ColumnByTitle(report, "成交量"), (std::vector<std::string>{"9.00", "10.00", "20.00万"}));
    report.m_bSortAscending = 1;
    report.SortByField(calc.FieldOf("开始日期"));
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600009", "600000", "600004"}));
    report.SortByField(calc.FieldOf("成交量"));
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600000", "600004", "600009"}));
    report.SortByField(kFieldNameText);
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600000", "600009"}));  // 碧源, 蒲帆, 松禾 in GBK
}

}  // namespace
