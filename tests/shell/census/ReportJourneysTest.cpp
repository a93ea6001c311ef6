// The analysis reports and the right-hand panel through the program's own
// start-up against the synthetic market (the analysis runs after the close,
// over the day bars an earlier download left): what a user reaches from the
// menus and keys, with nothing of the program replaced.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"
#include "StoredDayBars.h"

#include <GuiTestSupport.h>

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageFrame.h>
#include <PageInfo.h>
#include <QuorMainRequests.h>

#include <CutRCost.h>
#include <DlgDisplayFields.h>
#include <DlgSelectRange.h>
#include <Expression.h>
#include <GridReportAnalysisBase.h>
#include <KxBaseView.h>
#include <KxGridTable.h>
#include <ModalLoopDriver.h>
#include <MoveCost.h>
#include <PanelServices.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <ServerSession.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/DateTime.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using kxshelltest::ActivePicker;
using kxshelltest::LibraryFormula;

constexpr UINT kRelatedPagesCommand = 40509;  // "关联设置..."

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* TableOf(CViewCutPage* page)
{
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

// The user ticked "下次不再提示!" on the ranking reports' history-data notices.
void SilenceHistoryNotices()
{
    const std::string again = GetSysPath(SysPathSetting) + "again.ini";
    const std::string entry = std::to_string(QMB_CHECK_NOTIFY);
    for (const char* key : {"指标排序报价分析", "强弱排序报价分析", "阶段排序报价分析"})
        WritePrivateProfileString(key, entry.c_str(), "0", again.c_str());
}

class ReportJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    // The menu command as the user chooses it from the main window's menu bar.
    void Choose(UINT command)
    {
        program.Program().Main()->SendMessage(WM_COMMAND, command);
        KxPumpMessagesFor(300);
    }

    kxshelltest::MarketProgram program;
};

// A caption or button of the report page's tool bar.
CWnd* BarItem(UINT id)
{
    auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
    CViewBar* bar = view ? view->GetToolBar() : nullptr;
    return bar && bar->Window() ? bar->Window()->GetDlgItem(int(id)) : nullptr;
}

std::string BarCaption(UINT id)
{
    CWnd* item = BarItem(id);
    std::string text;
    if (item)
        item->GetWindowText(text);
    return text;
}

TEST_F(ReportJourney, EveryAnalysisReportRowShowsItsReport)
{
    SilenceHistoryNotices();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    for (UINT command : {30080u, 30106u, 30107u, 30123u, 30124u, 30125u, 30126u}) {
        Choose(command);
        EXPECT_NE(TableOf(ActiveCutPage()), nullptr) << "command " << command << " shows no report table";
        // The strength report runs at once over its range and period; the
        // others wait for their indicator, interval or blocks.
        if (command == 30107) {
            auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
            CViewBar* bar = view ? view->GetToolBar() : nullptr;
            EXPECT_TRUE(bar && bar->Window()->IsWindowVisible()) << "the tool bar is hidden";
            EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:上证Ａ股,深证Ａ股");
            EXPECT_EQ(BarCaption(kBarPeriodCaption).rfind("时间：", 0), 0u) << BarCaption(kBarPeriodCaption);
        }
    }
    // The synthetic market serves no hot-block definitions (UsrDefHot.def),
    // which the block report says.
    for (const std::string& box : boxes)
        if (box.find("没有板块定义文件") == std::string::npos)
            ADD_FAILURE() << "a message: " << box;
}

// A start page arriving while a ranking report's page is built (a login of
// another server, say) closes that page; the page must not be used after.
TEST_F(ReportJourney, AStartPageArrivingWhileAReportPageIsBuiltClosesItSafely)
{
    StartPageAwaitsMarkets() = true;
    program.Program().Main()->PostMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainPageMenu, 0);
    Choose(30080);
    EXPECT_FALSE(StartPageAwaitsMarkets());
    EXPECT_EQ(GetActiveChildFrame(nullptr)->GetPageType(), kPageTypeReport) << "the start page is in front";
    SilenceHistoryNotices();
    Choose(30080);
    EXPECT_NE(TableOf(ActiveCutPage()), nullptr);
}

// The page frame's field commands open the display-fields dialog: the
// ranking menu's items (27220) and the star field's axes (29442).
TEST_F(ReportJourney, TheFieldCommandsOpenTheDisplayFieldsDialog)
{
    for (UINT command : {27220u, 29442u}) {
        const auto dialog = [] { return dynamic_cast<CDlgDisplayFields*>(CWnd::GetActiveWindow()); };
        bool shown = false;
        kxtest::ModalLoopDriver close([&] { return dialog() != nullptr; },
                                      [&] {
                                          shown = true;
                                          dialog()->SendMessage(WM_COMMAND, IDCANCEL);
                                      });
        program.StartPage()->SendMessage(WM_COMMAND, command);
        EXPECT_TRUE(shown) << "command " << command;
    }
}

// "关联设置..." on a page the user made opens the related-pages dialog of
// its unit, titled with the unit's name.
TEST_F(ReportJourney, AUnitsRelatedPagesCommandOpensItsDialog)
{
    kxshelltest::MakeNewPage(*program.StartPage(), "关联页面");
    CKxChildFrame* made = KxFrame(FindOpenPage("关联页面"));
    ASSERT_NE(made, nullptr) << "New Page opened no page";
    std::string caption;
    kxtest::ModalLoopDriver close([] { return dynamic_cast<CDlgDisplayFields*>(CWnd::GetActiveWindow()) != nullptr; },
                                  [&] {
                                      CWnd* dialog = CWnd::GetActiveWindow();
                                      dialog->GetWindowText(caption);
                                      dialog->SendMessage(WM_COMMAND, IDOK);
                                  });
    made->SendMessage(WM_COMMAND, kRelatedPagesCommand);
    EXPECT_TRUE(close.Acted()) << "the command opened no dialog";
    EXPECT_EQ(caption.rfind("请给\"", 0), 0u) << caption;
    EXPECT_NE(caption.find("\"设定关联页面"), std::string::npos) << caption;
    kxshelltest::ForgetUserPage("关联页面");
}

// The right-hand panel's tables open a report for a record (the big-order
// table's block index, say) through the page view the start-up gives them.
TEST_F(ReportJourney, ThePanelTablesOpenReportsThroughTheCurrentPageView)
{
    PanelFrameServices& panel = GetPanelFrameServices();
    ASSERT_TRUE(panel.openReportOrDetailPage && panel.currentPageView);
    PageItem shenzhen{};
    shenzhen.Clear();
    shenzhen.value0 = 130;
    shenzhen.value1 = 0x8100;
    shenzhen.code.marketType = 0x1201;
    panel.openReportOrDetailPage(panel.currentPageView(), shenzhen);
    KxPumpMessagesFor(300);
    CKxGridTable* grid = TableOf(ActiveCutPage());
    ASSERT_NE(grid, nullptr) << "no report shows the record";
    int rows = 0;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (const StockCodeInfo* stock = grid->GetRowStock(row)) {
            ++rows;
            EXPECT_EQ(stock->code.marketType, 0x1201) << stock->code.GetCodeString();
        }
    EXPECT_GT(rows, 0);
}

// The cost distribution's level colours follow the display settings once the
// program has started: the start-up installs the recolouring.
TEST_F(ReportJourney, TheStartUpInstallsTheCostLevelColouring)
{
    const LevelColorsBuilder installed = SetLevelColorsBuilder(nullptr);
    SetLevelColorsBuilder(installed);
    EXPECT_EQ(installed, &InitLevelColors);
}

constexpr DWORD kRunDeadlineMs = 120000;
constexpr UINT kAddIndicatorCommand = 30129;     // "添加分析指标"
constexpr UINT kChangeIndicatorCommand = 30131;  // "更改分析指标"

// After the close, with the A shares' day bars in the local store as an
// earlier download left them.
kxtest::FixtureOptions ClosedMarket()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 23, .securities = 200, .tradingDate = 20240105};
    options.clockMinute = 15 * 60;
    return options;
}

CGridReportAnalysisBase* ActiveReport() { return dynamic_cast<CGridReportAnalysisBase*>(TableOf(ActiveCutPage())); }

// Clicks a shown button of the report page's tool bar.
bool ClickBarButton(UINT id)
{
    CWnd* button = BarItem(id);
    if (!button || !button->IsWindowVisible())
        return false;
    CRect area;
    button->GetClientRect(&area);
    kxtest::Click(button->m_hWnd, area.CenterPoint());
    return true;
}

// The securities of the report's rows, by code (the table shows a page of them).
std::set<std::string> RowCodes(CKxGridTable& grid)
{
    std::set<std::string> codes;
    for (const StockCodeInfo* stock : grid.m_arRowStocks)
        if (stock)
            codes.insert(stock->code.GetCodeString());
    return codes;
}

// The column whose heading holds the text, or -1.
int ColumnTitled(CKxGridTable& grid, const std::string& text)
{
    for (int column = 0; column < grid.GetColumnCount(); ++column)
        if (grid.GetItemText(0, column).find(text) != std::string::npos)
            return column;
    return -1;
}

// Every data row of the column shows a value.
bool ColumnFilled(CKxGridTable& grid, int column)
{
    if (column < 0 || grid.GetRowCount() <= grid.GetFixedRowCount())
        return false;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        if (grid.GetItemText(row, column).empty())
            return false;
    return true;
}

class AnalysisReportJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trees);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        SilenceHistoryNotices();
    }

    void Choose(UINT command) { program.Program().Main()->SendMessage(WM_COMMAND, command); }

    // The report menu's command while the library's picker, which it opens,
    // takes the formula.
    bool PickWithCommand(UINT command, CExpression* formula)
    {
        kxtest::ModalLoopDriver pick([] { return ActivePicker() != nullptr; }, [formula] {
            CWnd* picker = ActivePicker();
            picker->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula));
            picker->SendMessage(WM_COMMAND, IDOK);
        });
        Choose(command);
        KxPumpMessagesUntil([&] { return pick.Acted(); }, 10000);
        return pick.Acted();
    }

    // Waits for the running report's completion with rows for every share.
    bool RunEnds(CGridReportAnalysisBase*& report, const std::set<std::string>& codes)
    {
        return KxPumpMessagesUntil(
            [&] {
                report = ActiveReport();
                return report && !report->m_bRunning && RowCodes(*report) == codes;
            },
            kRunDeadlineMs);
    }

    const bool trees = kxshelltest::InstallFreshFormulaTrees();
    kxshelltest::LoggedInProgram program{ClosedMarket()};
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

// The strength report computes every share at once from the menu; the
// indicator ranking waits for its indicator, takes the one the user picks
// with "更改分析指标", adds a second with "添加分析指标", and ranks every
// share by both, each run with its captions.
TEST_F(AnalysisReportJourney, TheStrengthReportAndTheIndicatorRankingFillFromTheWorker)
{
    const kxshelltest::StoredDayBars store(program.Site()->market());
    ASSERT_TRUE(store.Written());
    std::set<std::string> shares;
    for (const kxtest::SyntheticSecurity* share : store.Shares())
        shares.insert(share->code.GetCodeString());

    Choose(30107);
    CGridReportAnalysisBase* report = nullptr;
    ASSERT_TRUE(RunEnds(report, shares)) << "the strength report shows "
                                                << (report ? RowCodes(*report).size() : 0) << " of "
                                                << shares.size() << " shares";
    EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:上证Ａ股,深证Ａ股");
    EXPECT_EQ(BarCaption(kBarPeriodCaption), "时间：2024年01月04日") << "the weekday before the market's date";
    // The turnover columns stay empty: the store holds no capital figures.
    for (const char* title : {"3日强度(%)", "60日强度(%)", "当日涨跌(%)", "20日涨跌(%)"})
        EXPECT_TRUE(ColumnFilled(*report, ColumnTitled(*report, title))) << title;

    // "市场" asks for the range in "选择范围"; kept, the report runs again over it.
    bool askedForRange = false;
    kxtest::ModalLoopDriver range([] { return dynamic_cast<CDlgSelectRange*>(CWnd::GetActiveWindow()) != nullptr; },
                                  [&] {
                                      askedForRange = true;
                                      CWnd::GetActiveWindow()->SendMessage(WM_COMMAND, IDOK);
                                  });
    ASSERT_TRUE(ClickBarButton(kBarRange)) << "the strength report offers no 市场 button";
    EXPECT_TRUE(askedForRange);
    ASSERT_TRUE(RunEnds(report, shares)) << "the strength report ran again over "
                                         << (report ? RowCodes(*report).size() : 0) << " shares";

    Choose(30080);
    report = ActiveReport();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->m_bRunning) << "the ranking runs before it has an indicator";
    for (UINT button : {kBarRange, kBarPeriod, kBarAddIndicator, kBarChangeIndicator})
        EXPECT_TRUE(BarItem(button) && BarItem(button)->IsWindowVisible()) << "button " << button;
    CExpression* average = LibraryFormula("MA");
    CExpression* macd = LibraryFormula("MACD");
    ASSERT_TRUE(average && macd);
    ASSERT_TRUE(PickWithCommand(kChangeIndicatorCommand, average)) << "the ranking asked for no indicator";
    ASSERT_TRUE(RunEnds(report, shares)) << "the ranking shows " << (report ? RowCodes(*report).size() : 0)
                                                << " shares";
    EXPECT_EQ(BarCaption(kBarIndicatorCaption), "指标:MA");
    ASSERT_TRUE(PickWithCommand(kAddIndicatorCommand, macd)) << "adding asked for no indicator";
    ASSERT_TRUE(RunEnds(report, shares));
    EXPECT_EQ(BarCaption(kBarIndicatorCaption), "指标:MA,MACD");
    EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:上证Ａ股,深证Ａ股");
    for (const char* output : {"MA", "MACD"})
        EXPECT_TRUE(ColumnFilled(*report, ColumnTitled(*report, output))) << output;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The period ranking dialog as the user fills it: the dates, a measure, the
// Shanghai A shares as the range; OK.
constexpr UINT kPeriodStart = 1781, kPeriodEnd = 1782, kPeriodTurnover = 1878, kPeriodUser = 1164,
               kPeriodChooseRange = 1654;

void ClickButtonOf(CWnd& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(int(id));
    ASSERT_NE(button, nullptr) << id;
    CRect area;
    button->GetClientRect(&area);
    kxtest::Click(button->m_hWnd, area.CenterPoint());
}

void SetDate(CWnd& dialog, UINT id, WORD year, WORD month, WORD day)
{
    auto* picker = dynamic_cast<CDateTimeCtrl*>(dialog.GetDlgItem(int(id)));
    ASSERT_NE(picker, nullptr) << id;
    SYSTEMTIME time{};
    time.wYear = year, time.wMonth = month, time.wDay = day;
    picker->SetTime(&time);
}

// Ticks the range dialog's market of that name alone and keeps it.
void TickRange(const std::string& market)
{
    auto* range = dynamic_cast<CDlgSelectRange*>(CWnd::GetActiveWindow());
    ASSERT_NE(range, nullptr);
    bool found = false;
    for (int row = 0; row < range->m_rangeList.GetItemCount(); ++row) {
        LVITEM tick{};
        tick.mask = LVIF_IMAGE;
        tick.iItem = row;
        tick.iImage = range->m_rangeList.GetItemText(row, 0) == market ? 1 : 0;
        found = found || tick.iImage == 1;
        range->m_rangeList.SetItem(&tick);
    }
    EXPECT_TRUE(found) << market;
    range->SendMessage(WM_COMMAND, IDOK);
}

// 分析→区间分析→区间分析报表 ranks over what the user set in "阶段排序":
// its dates, its range and its measure, or the formula picked for
// "用户自定义".
TEST_F(AnalysisReportJourney, ThePeriodRankingReportRanksOverTheDialogsSettings)
{
    const kxshelltest::StoredDayBars store(program.Site()->market());
    ASSERT_TRUE(store.Written());
    const kxtest::SyntheticSubMarket* shanghaiA = nullptr;
    for (const kxtest::SyntheticMarketGroup& group : program.Site()->market().Groups())
        for (const kxtest::SyntheticSubMarket& sub : group.subMarkets)
            if (sub.marketType == 0x1101)
                shanghaiA = &sub;
    ASSERT_NE(shanghaiA, nullptr);
    const kxtest::SyntheticSubMarket& shanghai = *shanghaiA;
    std::set<std::string> shanghaiShares;
    for (const kxtest::SyntheticSecurity* share : store.Shares())
        if (share->code.marketType == shanghai.marketType)
            shanghaiShares.insert(share->code.GetCodeString());
    const auto rank = [&](UINT measure, CExpression* formula) {
        bool ranged = false, picked = formula == nullptr;
        kxtest::ModalLoopDriver dialog([] { return ActiveWindowTitled("阶段排序") != nullptr; }, [&] {
            CWnd* sort = ActiveWindowTitled("阶段排序");
            SetDate(*sort, kPeriodStart, 2023, 11, 1);
            SetDate(*sort, kPeriodEnd, 2024, 1, 4);
            if (formula) {
                kxtest::ModalLoopDriver picker([] { return ActivePicker() != nullptr; },
                                               [formula] { EXPECT_TRUE(kxshelltest::ChooseInPicker(formula)); });
                ClickButtonOf(*sort, measure);
                picked = picker.Acted();
            } else {
                ClickButtonOf(*sort, measure);
            }
            kxtest::ModalLoopDriver range([] { return dynamic_cast<CDlgSelectRange*>(CWnd::GetActiveWindow()); },
                                          [&] { TickRange(shanghai.name); });
            ClickButtonOf(*sort, kPeriodChooseRange);
            ranged = range.Acted();
            sort->SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_TRUE(kxshelltest::ChooseFromMenuBar({"分析", "区间分析", "区间分析报表"}));
        KxPumpMessagesUntil([&] { return dialog.Acted(); }, 10000);
        EXPECT_TRUE(dialog.Acted()) << "区间分析报表 opened no period ranking";
        EXPECT_TRUE(ranged) << "选择范围 opened no range dialog";
        EXPECT_TRUE(picked) << "用户自定义 opened no indicator picker";
    };

    rank(kPeriodTurnover, nullptr);
    CGridReportAnalysisBase* report = nullptr;
    ASSERT_TRUE(RunEnds(report, shanghaiShares)) << "the ranking shows " << (report ? RowCodes(*report).size() : 0)
                                                 << " of " << shanghaiShares.size() << " Shanghai shares; "
                                                 << BarCaption(kBarRangeCaption) << " " << BarCaption(kBarPeriodCaption);
    EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:" + shanghai.name);
    EXPECT_NE(BarCaption(kBarPeriodCaption).find("2023年11月1日"), std::string::npos) << BarCaption(kBarPeriodCaption);
    EXPECT_NE(BarCaption(kBarPeriodCaption).find("2024年01月04日"), std::string::npos) << BarCaption(kBarPeriodCaption);
    // The ranking figure comes first after the share's number, code and name.
    const int first = ColumnTitled(*report, "名称") + 1;
    EXPECT_EQ(report->GetItemText(0, first).rfind("换手", 0), 0u) << report->GetItemText(0, first);
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "period-ranking.png");

    CExpression* average = LibraryFormula("MA");
    ASSERT_NE(average, nullptr);
    rank(kPeriodUser, average);
    ASSERT_TRUE(RunEnds(report, shanghaiShares));
    EXPECT_EQ(report->GetItemText(0, first).rfind("MA", 0), 0u) << report->GetItemText(0, first);
    EXPECT_TRUE(ColumnFilled(*report, first)) << "the shares ranked by the formula";
    EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:" + shanghai.name);
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "period-ranking-formula.png");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
