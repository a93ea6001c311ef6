// The quote tables of the running program against the synthetic market:
// each way of opening a report row shows that row's security, and the
// right-hand panel of a chart page follows the securities the user steps
// through. Keys and clicks go to the windows as the user's do.
#include "JourneyInput.h"
#include "JourneySite.h"
#include "ShellTestSupport.h"
#include "StartPageRun.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageInfo.h>

#include <FormulaLookups.h>
#include <GridReportAnalysisBase.h>
#include <KxBaseView.h>
#include <KxGridTable.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <CutRBottom.h>
#include <CutRMainManager.h>
#include <CutTechAnalysis.h>
#include <DrawRTickDetail.h>
#include <ViewCutPage.h>
#include <ViewRight.h>

#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using kxshelltest::ActiveCutPage;
using kxshelltest::Click;
using kxshelltest::HoldsText;
using kxshelltest::PanelManager;
using kxshelltest::PanelStock;
using kxshelltest::PanelTables;
using kxshelltest::PanelValue;
using kxshelltest::Press;
using kxshelltest::RightPanel;
using kxshelltest::TableOf;

std::string StockText(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

// The program logged in to the synthetic market, its start page listing
// the first market; the journey runs on it, then the program closes.
void RunOnStartPage(
    const std::function<void(CKxChildFrame& start, CKxGridTable& table, const kxtest::SyntheticMarket& market)>& journey)
{
    kxshelltest::StartPageRun run;
    ASSERT_TRUE(run.Ready());
    journey(run.Start(), *kxshelltest::StartPageRun::StartTable(), run.Market());
}

// Esc until the start page is in front again.
void BackTo(CKxChildFrame& start)
{
    for (int presses = 0; presses < 5 && GetActiveChildFrame(nullptr) != &start; ++presses) {
        Press(ActiveCutPage(), VK_ESCAPE);
        KxPumpMessagesFor(100);
    }
}

bool ShowsChartOf(CKxChildFrame& start, const std::string& code)
{
    CViewCutPage* page = ActiveCutPage();
    return GetActiveChildFrame(nullptr) != &start && page && StockText(page->GetCurrentStock()) == code;
}

TEST(TableJourney, EnterF5AndADoubleClickOnAReportRowOpenItsSecurity)
{
    RunOnStartPage([](CKxChildFrame& start, CKxGridTable& table, const kxtest::SyntheticMarket&) {
        const int first = table.GetFixedRowCount();
        struct Case {
            const char* how;
            int row;
            std::function<void(CKxGridTable&, const RECT&)> open;
        };
        const Case cases[] = {
            {"Enter", first + 1, [](CKxGridTable& grid, const RECT&) { Press(&grid, VK_RETURN); }},
            {"F5", first + 2, [](CKxGridTable& grid, const RECT&) { Press(&grid, VK_F5); }},
            {"double click", first + 3,
             [](CKxGridTable& grid, const RECT& cell) {
                 const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
                 grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                 grid.SendMessage(WM_LBUTTONUP, 0, point);
             }},
        };
        for (const Case& each : cases) {
            CKxGridTable* grid = TableOf(ActiveCutPage());
            ASSERT_NE(grid, nullptr) << each.how;
            RECT cell{};
            ASSERT_TRUE(grid->GetCellRect(each.row, 1, &cell));
            Click(grid, cell);
            const std::string code = StockText(grid->GetRowStock(each.row));
            ASSERT_FALSE(code.empty());
            each.open(*grid, cell);
            EXPECT_TRUE(KxPumpMessagesUntil([&] { return ShowsChartOf(start, code); }, 10000))
                << each.how << " did not open " << code;
            BackTo(start);
            ASSERT_EQ(GetActiveChildFrame(nullptr), &start) << "after " << each.how;
        }
    });
}

constexpr UINT kIndicatorRankingCommand = 30080;
constexpr UINT kChangeIndicatorCommand = 30131;
// A formula chosen in the picker's tree.
constexpr WPARAM kPickFormula = 4098;

// The user ticked "下次不再提示!" on the ranking reports' history-data notices.
void SilenceHistoryNotices()
{
    const std::string again = GetSysPath(SysPathSetting) + "again.ini";
    const std::string entry = std::to_string(QMB_CHECK_NOTIFY);
    for (const char* key : {"指标排序报价分析", "强弱排序报价分析", "阶段排序报价分析"})
        WritePrivateProfileString(key, entry.c_str(), "0", again.c_str());
}

// The report page's tool bar.
CWnd* ReportBar()
{
    auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
    CViewBar* bar = view ? view->GetToolBar() : nullptr;
    return bar ? bar->Window() : nullptr;
}

// The text of a caption of the report page's tool bar.
std::string BarCaption(UINT id)
{
    CWnd* item = ReportBar() ? ReportBar()->GetDlgItem(int(id)) : nullptr;
    std::string text;
    if (item)
        item->GetWindowText(text);
    return text;
}

CGridReportAnalysisBase* ActiveReport()
{
    return dynamic_cast<CGridReportAnalysisBase*>(TableOf(ActiveCutPage()));
}

TEST(TableJourney, TheIndicatorRankingRunsTheIndicatorChosenFromThePageMenu)
{
    RunOnStartPage([](CKxChildFrame&, CKxGridTable&, const kxtest::SyntheticMarket&) {
        SilenceHistoryNotices();
        AfxGetMainWnd()->SendMessage(WM_COMMAND, kIndicatorRankingCommand);
        KxPumpMessagesFor(300);
        CGridReportAnalysisBase* report = ActiveReport();
        ASSERT_NE(report, nullptr) << "30080 shows no report";

        // "更改分析指标" of the page's menu: the user picks MA in the formula
        // library's picker.
        CExpression* chosen = FindExpression("MA", 1);
        ASSERT_NE(chosen, nullptr) << "no MA in the formula tree";
        const auto picker = [] {
            CWnd* active = CWnd::GetActiveWindow();
            std::string title;
            if (active)
                active->GetWindowText(title);
            return title == "请选择技术指标" ? active : nullptr;
        };
        bool picked = false;
        {
            kxtest::ModalLoopDriver pick([&] { return picker() != nullptr; },
                                         [&] {
                                             picked = picker()->SendMessage(g_msgCompileDragData, kPickFormula,
                                                                            reinterpret_cast<LPARAM>(chosen)) == 1;
                                             picker()->SendMessage(WM_COMMAND, IDOK);
                                         });
            AfxGetMainWnd()->SendMessage(WM_COMMAND, kChangeIndicatorCommand);
        }
        ASSERT_TRUE(picked) << "the picker did not list MA";
        // The run over the range ends; its values need the local day data a
        // fresh program has not downloaded yet.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return !report->m_bRunning; }, 30000)) << "the run never ended";
        EXPECT_EQ(BarCaption(kBarIndicatorCaption), "指标:MA");
        EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:上证Ａ股,深证Ａ股");
        EXPECT_EQ(BarCaption(kBarPeriodCaption).rfind("时间：", 0), 0u) << BarCaption(kBarPeriodCaption);
        EXPECT_EQ(report->m_arFormulas.size(), 1u);
        EXPECT_GT(report->GetRowCount(), report->GetFixedRowCount()) << "the range's securities are not listed";
    });
}

// The market stands still after the close: its quote is the 15:00 one.
kxtest::MinuteQuote ClosingQuote(const kxtest::SyntheticMarket& market, const std::string& code)
{
    for (const kxtest::SyntheticSecurity& security : market.Securities())
        if (security.code.GetCodeString() == code)
            return market.QuoteAt(security, kxtest::kTradingMinutes);
    return {};
}

std::string PriceText(int32_t price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price / 1000.0);
    return text;
}

// The panel shows the security with the market's values: its name in the
// header, its price among the quote and order-book values, its ticks, and
// the book's volumes and a day's average price inside the day's range
// (volume, amount and book counted in the same unit).
::testing::AssertionResult PanelShowsValuesOf(const kxtest::SyntheticMarket& market, const std::string& code)
{
    CCutRBottom* tables = PanelTables();
    if (PanelStock() != code || !tables)
        return ::testing::AssertionFailure() << "the panel shows " << PanelStock();
    const kxtest::MinuteQuote quote = ClosingQuote(market, code);
    const std::string price = PriceText(quote.now);
    if (!HoldsText(tables->GetBasicTable(), price))
        return ::testing::AssertionFailure() << "no " << price << " among the quote values";
    if (!tables->GetDetailTable() || tables->GetDetailTable()->RowsInUse() == 0)
        return ::testing::AssertionFailure() << "no ticks";
    if (!HoldsText(tables->GetDetailTable(), price))
        return ::testing::AssertionFailure() << "no tick at " << price;
    // The book's volumes in lots: their difference is a number, not the empty value.
    const std::string spread = PanelValue(" 委差");
    if (spread.find_first_of("0123456789") == std::string::npos)
        return ::testing::AssertionFailure() << "委差 " << spread;
    // Values lead with their colour marker ("+", "-" or a blank).
    const std::string average = PanelValue(" 均价");
    const size_t digits = average.find_first_of("0123456789");
    const double value = digits == std::string::npos ? 0 : std::atof(average.c_str() + digits) * 1000.0;
    if (value < quote.low || value > quote.high)
        return ::testing::AssertionFailure() << "均价 " << average << " outside the day's " << PriceText(quote.low)
                                             << " to " << PriceText(quote.high);
    return ::testing::AssertionSuccess();
}

// The chart's newest bar is today's, from the open to the latest price.
::testing::AssertionResult ChartEndsWithTodayOf(const kxtest::SyntheticMarket& market, const std::string& code)
{
    CViewCutPage* page = ActiveCutPage();
    auto* chart = page ? dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis)) : nullptr;
    const OverlayStock* bars = chart && !chart->Stocks().empty() ? chart->Stocks().front().get() : nullptr;
    if (!bars || bars->backupCount <= 0 || !bars->backup)
        return ::testing::AssertionFailure() << "the chart has no bars";
    const DayRecord& last = bars->backup[size_t(bars->backupCount - 1)];
    const kxtest::MinuteQuote quote = ClosingQuote(market, code);
    if (int32_t(last.date) != market.TradingDate() || last.open != quote.open || last.high != quote.high ||
        last.low != quote.low || last.close != quote.now)
        return ::testing::AssertionFailure()
               << "the last bar " << last.date << " " << PriceText(last.open) << "/" << PriceText(last.high) << "/"
               << PriceText(last.low) << "/" << PriceText(last.close) << ", the quote " << market.TradingDate() << " "
               << PriceText(quote.open) << "/" << PriceText(quote.high) << "/" << PriceText(quote.low) << "/"
               << PriceText(quote.now);
    return ::testing::AssertionSuccess();
}

TEST(TableJourney, AKLinePageOpenedFromTheReportShowsItsSecurityInTheRightPanel)
{
    RunOnStartPage([](CKxChildFrame& start, CKxGridTable& table, const kxtest::SyntheticMarket& market) {
        const int first = table.GetFixedRowCount() + 1;
        RECT cell{};
        ASSERT_TRUE(table.GetCellRect(first, 1, &cell));
        Click(&table, cell);
        const std::string code = StockText(table.GetRowStock(first));
        Press(&table, VK_RETURN);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return ShowsChartOf(start, code); }, 10000));
        Press(ActiveCutPage(), VK_F5);
        ASSERT_NE(RightPanel(), nullptr) << "the chart page has no right-hand panel";
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return PanelStock() == code; }, 10000)) << PanelStock();
        EXPECT_EQ(RightPanel()->GetMainObject(), RightPanel()->GetRightPanelManager()) << "the panel is not drawn";
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(PanelShowsValuesOf(market, code)); }, 10000))
            << PanelShowsValuesOf(market, code).message();
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(ChartEndsWithTodayOf(market, code)); }, 10000))
            << ChartEndsWithTodayOf(market, code).message();
        KxPumpMessagesFor(500);
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "table-journey-right-panel.png");

        // Page Down steps the chart to the report's next row.
        const std::string next = StockText(table.GetRowStock(first + 1));
        Press(ActiveCutPage(), VK_NEXT);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return ShowsChartOf(start, next); }, 10000)) << "Page Down";
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return bool(PanelShowsValuesOf(market, next)); }, 10000))
            << PanelShowsValuesOf(market, next).message();
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "table-journey-right-panel-next.png");
    });
}

}  // namespace
