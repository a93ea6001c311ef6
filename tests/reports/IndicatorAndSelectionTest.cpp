// The indicator ranking report's formula list and caption, and the
// selection result grid's run, summary, result block and server sort.
#include "AnalysisTestSupport.h"

#include "DetailTestSupport.h"
#include "GridTestFolder.h"

#include <CalcWorker.h>
#include <Expression.h>
#include <GridSelStockResult.h>
#include <GridTechSortResult.h>
#include <MainDataManager.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/CommonDialog.h>

#include <memory>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class ReportKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterMarkets(TwentySecurities());
    }
    void TearDown() override
    {
        GetCalcContext().stocks.clear();
        ReleaseAllMarkets();
    }
    CMainDataManager m_dataManager;
};

// An indicator as the library's picker hands it over.
std::unique_ptr<CExpression> Indicator(const std::string& name)
{
    auto formula = std::make_unique<CExpression>();
    formula->SetName(name);
    formula->SetKind(1);
    return formula;
}

std::vector<std::string> Names(const CGridReportAnalysisBase& report)
{
    std::vector<std::string> names;
    for (const auto& item : report.m_arFormulas)
        names.push_back(item->formulaName);
    return names;
}

TEST_F(ReportKindsTest, IndicatorChoicesReplaceOrAddAndNameTheCaption)
{
    ReportHost h;
    CGridTechSortResult report;
    h.Create(report);
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + "|" + request.text);
        return IDOK;
    });
    const auto choose = [&](WPARAM code, const CExpression* item) {
        const LRESULT result = report.SendMessage(g_msgCompileData, code, reinterpret_cast<LPARAM>(item));
        report.EndCalculation();
        return result;
    };
    // Nothing chosen yet: a run is refused.
    EXPECT_EQ(choose(kCmdChooseIndicator, nullptr), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"提示|请先选择分析指标！"});

    const auto macd = Indicator("MACD"), kdj = Indicator("KDJ"), rsi = Indicator("RSI");
    const LRESULT prepared = choose(kCmdChooseIndicator, macd.get());
    EXPECT_EQ(prepared, reinterpret_cast<LRESULT>(&report.m_Request));
    EXPECT_EQ(report.m_Request.flags, kCalcRanking);
    EXPECT_EQ(report.m_Request.blockList, &report.m_arRange);
    ASSERT_NE(report.m_Request.columns, nullptr);
    EXPECT_EQ(report.m_Request.columns->columns.size(), 6u);  // the base's price columns
    EXPECT_EQ(report.m_Request.columns->items.size(), 1u);
    choose(kCmdAddIndicator, kdj.get());
    EXPECT_EQ(Names(report), (std::vector<std::string>{"MACD", "KDJ"}));
    EXPECT_EQ(h.bar.Text(kBarIndicatorCaption), "指标:MACD,KDJ");
    EXPECT_NE(choose(kCmdAddIndicator, macd.get()), 0);  // runs again, listed once
    EXPECT_EQ(Names(report), (std::vector<std::string>{"MACD", "KDJ"}));
    choose(kCmdChooseIndicator, rsi.get());
    EXPECT_EQ(Names(report), std::vector<std::string>{"RSI"});
    EXPECT_EQ(h.bar.Text(kBarIndicatorCaption), "指标:RSI");
    EXPECT_EQ(boxes.size(), 1u);

    // Settings are refused while a run is prepared or running.
    report.BeginCalculation();
    EXPECT_EQ(report.OnReportCommand(CGridTechSortResult::kCmdAddFormula), -1);
    report.EndCalculation();
    std::vector<int32_t> opened;
    GetAnalysisReportHooks().openFormulaPicker = [&](const FormulaPickerFilter& f) { opened.push_back(f.command); };
    EXPECT_EQ(report.OnReportCommand(CGridTechSortResult::kCmdAddFormula), 0);
    EXPECT_EQ(report.OnReportCommand(CGridTechSortResult::kCmdChangeFormula), 0);
    EXPECT_EQ(opened, (std::vector<int32_t>{kCmdAddIndicator, kCmdChooseIndicator}));
}

TEST_F(ReportKindsTest, FormulaPickerFiltersByCommand)
{
    std::vector<FormulaPickerFilter> opened;
    GetAnalysisReportHooks().openFormulaPicker = [&](const FormulaPickerFilter& f) { opened.push_back(f); };
    for (const int32_t command : {30074, 30077, 30080, 30081, 30078})
        CGridReportAnalysisBase::OpenFormulaPicker(command);
    GetAnalysisReportHooks() = AnalysisReportHooks{};
    ASSERT_EQ(opened.size(), 4u);  // 30078 opens nothing
    EXPECT_EQ(opened[0].kindMask, 0x0900u);
    EXPECT_EQ(opened[0].target, &OpenSelectionDialog());
    EXPECT_EQ(opened[1].kindMask, 0x0930u);
    EXPECT_EQ(opened[2].kindMask, 0x0721u);
    EXPECT_EQ(opened[2].title, "请选择技术指标");
    EXPECT_EQ(opened[3].kindMask, 0x0731u);
    EXPECT_EQ(opened[3].title, "请选择添加技术指标");
}

TEST_F(ReportKindsTest, ToolBarButtonsReachTheirOperations)
{
    ReportHost h;
    CGridTechSortResult report;
    h.Create(report);
    std::vector<int32_t> opened;
    int rangeDialogs = 0;
    GetAnalysisReportHooks().openFormulaPicker = [&](const FormulaPickerFilter& f) { opened.push_back(f.command); };
    GetAnalysisReportHooks().chooseRange = [&](CWnd* owner) {
        ++rangeDialogs;
        EXPECT_EQ(owner, &report);
        const RangeList chosen = {{"自选股", -1}};
        owner->SendMessage(g_msgCompileData, kCodeReplaceRange, reinterpret_cast<LPARAM>(&chosen));
        return INT_PTR(IDOK);
    };
    for (const UINT button : std::initializer_list<UINT>{kBarAddIndicator, kBarChangeIndicator, kBarSelect, 30076, kBarBase, kBarRange})
        EXPECT_EQ(report.SendMessage(kAnalysisBarMessage, button, 0), 0);
    EXPECT_EQ(opened, (std::vector<int32_t>{kCmdAddIndicator, kCmdChooseIndicator, kCmdConditionSelect, 30076}));
    EXPECT_EQ(rangeDialogs, 1);
    EXPECT_EQ(h.bar.Text(kBarRangeCaption), "股票:自选股");
    const auto* range = reinterpret_cast<const RangeList*>(report.SendMessage(g_msgCompileData, kCodeReadRange, 0));
    ASSERT_EQ(range, &report.m_arRange);
    EXPECT_EQ(range->front().rangeCode, -1);
}

// ---------------------------------------------------------------- selection result grid

std::vector<Outputs> Hits(size_t n)
{
    std::vector<Outputs> hits;
    for (size_t i = 0; i < n; ++i)
        hits.push_back({TwentySecurities()[i].code, {}, {}});
    return hits;
}

TEST_F(ReportKindsTest, SelectionSummaryReportsHitsAndRate)
{
    ReportHost h;
    CGridSelStockResult grid;
    h.Create(grid);
    RangeList range = {{"上海A股", 0x1101}};
    CalcRequest request;
    request.flags = kCalcSingleCondition | kCalcExRightsMode;
    request.blockList = &range;
    request.endDate = 20240105;
    EXPECT_EQ(grid.SendMessage(g_msgCompileData, kCmdConditionSelect, -5), 0);
    const LRESULT own = grid.SendMessage(g_msgCompileData, kCmdConditionSelect, reinterpret_cast<LPARAM>(&request));
    ASSERT_EQ(own, reinterpret_cast<LRESULT>(&grid.m_Request));
    EXPECT_EQ(grid.m_Request.flags, request.flags);
    EXPECT_EQ(grid.m_Request.blockList, &grid.m_arRange);
    EXPECT_EQ(grid.m_Request.endDate, 20240105);
    EXPECT_EQ(grid.m_Request.columns, nullptr);
    EXPECT_EQ(h.bar.Text(kBarRangeCaption), "股票:上海A股");

    // An empty calculation list gives the rate 0.
    CalcFixture(grid).Run(Hits(3));
    EXPECT_EQ(h.bar.Text(kBarIndicatorCaption), "条件选股,共选中 3 个，选中率 0%。 ");

    GetCalcContext().stocks.assign(240, FindSecurity("600000"));
    grid.SendMessage(g_msgCompileData, kCmdConditionSelect, reinterpret_cast<LPARAM>(&request));
    CalcFixture(grid).Run(Hits(12));
    EXPECT_EQ(h.bar.Text(kBarIndicatorCaption), "条件选股,共选中 12 个，选中率 5%。 ");
    grid.SendMessage(g_msgCompileData, kCmdSmartSelect, reinterpret_cast<LPARAM>(&request));
    CalcFixture(grid).Run(Hits(12));
    EXPECT_EQ(h.bar.Text(kBarIndicatorCaption), "智能选股,共选中 12 个，选中率 5%。 ");
    EXPECT_EQ(grid.m_arRowStocks.size() - size_t(grid.GetFixedRowCount()), 12u);
}

TEST_F(ReportKindsTest, NamedResultBlockReceivesTheHitsOnce)
{
    ReportHost h;
    CGridSelStockResult grid;
    h.Create(grid);
    std::vector<std::pair<std::string, size_t>> appended;
    GetAnalysisReportHooks().appendToUserBlock = [&](const std::string& block, const std::vector<StockCodeInfo*>& s) {
        appended.emplace_back(block, s.size());
        return true;
    };
    const char* const names[] = {"选股结果", nullptr, "..\\..\\选股"};
    for (const char* name : names) {
        CalcRequest request;
        request.name = name;
        grid.SendMessage(g_msgCompileData, kCmdConditionSelect, reinterpret_cast<LPARAM>(&request));
        CalcFixture(grid).Run(Hits(4));
    }
    EXPECT_EQ(appended, (std::vector<std::pair<std::string, size_t>>{{"选股结果", 4}}));
    EXPECT_TRUE(grid.m_strResultBlock.empty());
}

TEST_F(ReportKindsTest, SelectionHeaderClickAsksTheServerToSort)
{
    ReportHost h;
    CGridSelStockResult grid;
    h.Create(grid);
    EXPECT_GE(ColumnOfTitle(grid, "涨幅%"), 0);
    grid.SendMessage(g_msgCompileData, kCmdConditionSelect, 0);
    CalcFixture(grid).Run(Hits(5));
    h.recorder->sends.clear();
    const std::vector<std::string> before = RowCodes(grid);
    grid.OnFixedRowClick(GridCellId{0, grid.FindColumnById(10057)}, -1);
    ASSERT_FALSE(h.recorder->sends.empty());
    EXPECT_EQ(RowCodes(grid), before);  // not sorted locally
}

TEST_F(ReportKindsTest, SelectionGridIsMadeOnlyForAnOpenSelectionDialog)
{
    GridHostWnd dialog(400, 300);
    EXPECT_EQ(CreateSelectionResultGrid(&dialog), nullptr);
    OpenSelectionDialog() = &dialog;
    CGridSelStockResult* grid = CreateSelectionResultGrid(&dialog);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDlgCtrlID(), int(CGridSelStockResult::kControlId));
    EXPECT_EQ(SelectionResultGrid(), grid);
    DeleteSelectionResultGrid();
    EXPECT_EQ(SelectionResultGrid(), nullptr);
    OpenSelectionDialog() = nullptr;
}

}  // namespace
