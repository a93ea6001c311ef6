// The chart pages a trader opens from the menus, against the synthetic
// market: the exchanges' index pages with their right panel, the K-line's
// newest bar and its zoom, the history replay and the star field, and the
// connection that stays as the user left it. Keys, clicks and menus only;
// nothing of the program is replaced.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"
#include "TraderJourney.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PromptWnd.h>

#include <CommDataManager.h>
#include <CutMajorIndexTrend.h>
#include <CutRIndex.h>
#include <CutRMainManager.h>
#include <DrawRBasicInfo.h>
#include <CutStockTrend.h>
#include <CutStarField.h>
#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <KxGridTable.h>
#include <ReplayDlg.h>
#include <StatusWnd.h>
#include <TableBaseWnd.h>
#include <TabManagerWnd.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace traderjourney {
namespace {

using kxshelltest::ActiveCutPage;
using kxframetest::ChooseFromMenuBar;
using kxshelltest::MarketProgram;
using kxshelltest::Press;
using kxshelltest::TableOf;

CCutTechAnalysis* KLineOf(CViewCutPage* page)
{
    return page ? dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis)) : nullptr;
}

// The K-line panes of the page in front.
std::vector<CDrawTechKLine*> PanesOf(CViewCutPage* page)
{
    std::vector<CDrawTechKLine*> panes;
    for (CKxBase* object : page ? page->GetObjectList() : std::vector<CKxBase*>{})
        if (auto* pane = dynamic_cast<CDrawTechKLine*>(object))
            panes.push_back(pane);
    return panes;
}

// The user opens the report's first row and then its K-line with F5.
CCutTechAnalysis* OpenFirstRowKLine(MarketProgram& program)
{
    CKxGridTable* report = TableOf(ActiveCutPage());
    if (!report || !OpenRowChart(*report, report->GetFixedRowCount()))
        return nullptr;
    Press(ActiveCutPage(), VK_F5);
    KxPumpMessagesUntil([] { return KLineOf(ActiveCutPage()) && !KLineOf(ActiveCutPage())->Stocks().empty() &&
                                    KLineOf(ActiveCutPage())->Stocks().front()->backupCount > 0; },
                        15000);
    (void)program;
    return KLineOf(ActiveCutPage());
}

// The index panel's count on the line of the title: the panel's right group
// of rows stands beside its left group, whose titles it shares.
int PanelCountBeside(const char* title)
{
    constexpr int kRightGroup = 11;
    CCutRMainManager* panel = kxshelltest::PanelManager();
    auto* lower = panel ? dynamic_cast<CCutRIndexBase*>(panel->GetCurrentCut()) : nullptr;
    CDrawRTable* table = lower ? lower->InfoTable() : nullptr;
    for (int row = 0; table && row + kRightGroup < int(table->RowDefinitions().size()); ++row)
        if (std::string(table->RowDefinitions()[size_t(row)].text) == title)
            return std::atoi(table->CellText(0, row + kRightGroup).c_str());
    return -1;
}

TEST(TraderPagesJourney, TheIndexPagesShowTheirIndexInChartAndPanel)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";

    // 分析 → 大盘分析 → 上证走势: the composite index in the chart and the panel.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "大盘分析", "上证走势"}));
    EXPECT_TRUE(KxPumpMessagesUntil(
        [] {
            CViewCutPage* page = ActiveCutPage();
            return page && CodeOf(page->GetCurrentStock()) == "1A0001" && kxshelltest::PanelStock() == "1A0001";
        },
        15000))
        << "the chart shows " << CodeOf(ActiveCutPage() ? ActiveCutPage()->GetCurrentStock() : nullptr)
        << ", the panel " << kxshelltest::PanelStock();
    // Its breadth: how many of the index's members stand above, at and below
    // their previous close.
    const kxtest::SyntheticMarket& market = program.Market();
    const kxtest::SyntheticSecurity& index = *market.Find(ActiveCutPage()->GetCurrentStock()->code);
    int up = 0, down = 0;
    for (const uint32_t at : index.members) {
        const kxtest::SyntheticSecurity& member = market.Securities()[at];
        up += market.QuoteAt(member, kLast).now > member.prevClose;
        down += market.QuoteAt(member, kLast).now < member.prevClose;
    }
    const int level = int(index.members.size()) - up - down;
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return PanelCountBeside("上涨家数") == up; }, 10000))
        << "上涨家数 " << PanelCountBeside("上涨家数") << ", the market's " << up;
    EXPECT_EQ(PanelCountBeside("下跌家数"), down);
    EXPECT_EQ(PanelCountBeside("平盘家数"), level);

    // 上证领先指标: the lead answer's sticks under the price line.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "大盘分析", "上证领先指标"}));
    const auto leadDrawn = [] {
        auto* lead = dynamic_cast<CCutMajorIndexTrend*>(ActiveCutPage() ? ActiveCutPage()->GetMainObject() : nullptr);
        if (!lead || !lead->IsLeadPage() || lead->Series().Filled() <= kLast || !lead->Series().LeadSticks())
            return false;
        for (int m = 0; m <= kLast; ++m)
            if (lead->Series().LeadSticks()[m] != 0)
                return true;
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(leadDrawn, 15000)) << "the lead page has no sticks";
    EXPECT_EQ(kxshelltest::PanelStock(), "1A0001");
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "index-pages.png");
}

// The user clicks the main tool bar's button of the command.
void ClickMainToolButton(MarketProgram& program, UINT command)
{
    CToolBarEx& bar = Main(program).ToolBar(CMainFrame::ToolBarKind::Main);
    const int index = bar.CommandToIndex(command);
    ASSERT_GE(index, 0) << "the main tool bar has no button " << command;
    RECT button{};
    bar.GetItemRect(index, &button);
    kxtest::Click(bar.m_hWnd, CPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
}

// The page in front is a quote report whose rows are of the market class.
bool ReportOfClass(uint16_t marketClass)
{
    CKxGridTable* report = TableOf(ActiveCutPage());
    if (!report || report->GetRowCount() <= report->GetFixedRowCount())
        return false;
    const StockCodeInfo* first = report->GetStockCell(report->GetFixedRowCount());
    return first && (first->code.marketType & 0xF000) == marketClass;
}

// The main window's caption names what the table in front shows.
void ExpectCaptionNamesTheTable(MarketProgram& program)
{
    auto* table = dynamic_cast<CTableBaseWnd*>(ActiveCutPage() ? ActiveCutPage()->GetTableWindow() : nullptr);
    ASSERT_NE(table, nullptr);
    const std::string shows = table->GetTitle();
    std::string caption;
    Main(program).GetWindowText(caption);
    EXPECT_FALSE(shows.empty());
    EXPECT_EQ(caption.substr(caption.size() - std::min(caption.size(), shows.size())), shows)
        << "the caption reads " << caption;
}

TEST(TraderPagesJourney, TheForexButtonAndMenuItemOpenTheForexReportFromEveryPage)
{
    constexpr UINT kForexButton = 28772, kFuturesButton = 28770;
    constexpr uint16_t kForex = 0x8000, kFutures = 0x4000;
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";

    // From the start page (沪深) the tool bar's 外汇.
    ClickMainToolButton(program, kForexButton);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(kForex); }, 10000)) << "外汇 opened nothing";
    ExpectCaptionNamesTheTable(program);

    // From the 期货 page the menu's 报价 → 外汇报价, and the button again.
    ClickMainToolButton(program, kFuturesButton);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(kFutures); }, 10000)) << "期货 opened nothing";
    ExpectCaptionNamesTheTable(program);
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"报价", "外汇报价"}));
    EXPECT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(kForex); }, 10000)) << "外汇报价 opened nothing";
    ClickMainToolButton(program, kFuturesButton);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(kFutures); }, 10000));
    ClickMainToolButton(program, kForexButton);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(kForex); }, 10000)) << "外汇 opened nothing";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "forex-report.png");
}

// The player's "position/count" line.
constexpr int kReplayPosition = 1007;

// The history player in front, else null.
CReplayDlg* ActivePlayer()
{
    auto* player = dynamic_cast<CReplayDlg*>(CWnd::FromHandle(::GetActiveWindow()));
    return player && player->IsWindowVisible() ? player : nullptr;
}

// The user presses the player's 前进 button so many times.
void PressForward(CReplayDlg& player, int presses)
{
    CToolBar& bar = player.ToolBar();
    RECT button{};
    bar.GetItemRect(bar.CommandToIndex(CReplayDlg::kForward), &button);
    for (int press = 0; press < presses; ++press)
        kxtest::Click(bar.m_hWnd, CPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    KxPumpMessagesFor(200);
}

TEST(TraderPagesJourney, TheKLinesNewestBarIsTheDayReplayHidesTheRestAndTheStarFieldTakesItsPlace)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CCutTechAnalysis* chart = OpenFirstRowKLine(program);
    ASSERT_NE(chart, nullptr) << "F5 showed no K-line";
    const kxtest::SyntheticSecurity& security = *program.Market().Find(chart->GetStock()->code);
    const uint32_t dayLots = program.Market().QuoteAt(security, kLast).volume / 100;

    // The newest bar is the trading day: its volume is the day's lots, before
    // and after the market's pushes.
    const auto newestVolume = [&] {
        const OverlayStock& bars = *KLineOf(ActiveCutPage())->Stocks().front();
        return bars.backup[size_t(bars.backupCount - 1)].volume;
    };
    EXPECT_EQ(newestVolume(), dayLots);
    KxPumpMessagesFor(kPushWaitMs);
    EXPECT_EQ(newestVolume(), dayLots) << "after the pushes";

    // Up, then Down four times: the chart asks for the bars older than its
    // first answer and shows them.
    const int firstAnswer = KLineOf(ActiveCutPage())->Stocks().front()->backupCount;
    Press(ActiveCutPage(), VK_UP);
    for (int step = 0; step < 4; ++step) {
        Press(ActiveCutPage(), VK_DOWN);
        KxPumpMessagesFor(100);
    }
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return KLineOf(ActiveCutPage())->Stocks().front()->backupCount > firstAnswer; },
                                    10000))
        << "still " << firstAnswer << " bars";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "kline-zoom-out.png");

    // 分析 → 历史重演, 前进 sixteen times: every pane shows sixteen bars.
    std::vector<int> steps;
    std::string shownPosition;
    kxtest::ModalLoopDriver replay([] { return ActivePlayer() != nullptr; }, [&] {
        CReplayDlg* dialog = ActivePlayer();
        PressForward(*dialog, 16);
        for (CDrawTechKLine* pane : PanesOf(ActiveCutPage()))
            steps.push_back(pane->IsReplayActive() ? pane->GetReplaySteps() : -1);
        dialog->GetDlgItemText(kReplayPosition, shownPosition);
        kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "replay-16.png", nullptr);
        dialog->SendMessage(WM_CLOSE);
    });
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "历史重演"}));
    KxPumpMessagesUntil([&] { return replay.Acted(); }, 10000);
    ASSERT_TRUE(replay.Acted()) << "历史重演 opened no player";
    ASSERT_GE(steps.size(), 3u) << "the price, volume and indicator panes";
    for (size_t pane = 0; pane < steps.size(); ++pane)
        EXPECT_EQ(steps[pane], 16) << "pane " << pane;
    EXPECT_EQ(shownPosition.substr(0, 3), "16/") << shownPosition;
    for (CDrawTechKLine* pane : PanesOf(ActiveCutPage()))
        EXPECT_FALSE(pane->IsReplayActive()) << "the player's close ends the replay";

    // 分析 → 星空图: the star field takes the chart's place.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "星空图"}));
    EXPECT_TRUE(KxPumpMessagesUntil(
        [] { return ActiveCutPage() && dynamic_cast<CCutStarField*>(ActiveCutPage()->GetMainObject()) != nullptr; },
        10000))
        << "the chart stays";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "star-field.png");
}

// What a minute figure shows of its colours left and right of the minute
// (the right side starts two minutes later: a line ends at its minute).
struct DrawnSides {
    int left = 0, right = 0;
};
DrawnSides DrawnAround(CWnd& view, CKxMinuteFigure& figure, int minute, const std::vector<int>& colourItems)
{
    const RECT plot = figure.GetPainter()->GetPlotRect();
    const int split = int(figure.m_pBarPos[size_t(minute)].x);
    const int rightFrom = int(figure.m_pBarPos[size_t(minute + 2)].x);
    const auto drawn = [&](COLORREF colour) {
        for (const int item : colourItems)
            if (colour == GetChartColorItem(item)->GetColor())
                return true;
        return false;
    };
    return {kxshelltest::CountPixels(view, RECT{plot.left, plot.top, split + 1, plot.bottom}, drawn),
            kxshelltest::CountPixels(view, RECT{rightFrom, plot.top, plot.right, plot.bottom}, drawn)};
}

TEST(TraderPagesJourney, HistoryReplayOnTheMinuteChartDrawsOnlyTheMinutesItRevealed)
{
    constexpr int kPriceLine = 30, kAverageLine = 32, kVolumeFall = 33, kVolumeRise = 34;
    constexpr int kRevealed = 16;
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_TRUE(report && OpenRowChart(*report, report->GetFixedRowCount()));
    CViewCutPage* page = ActiveCutPage();
    CCutStockTrend* trend = TrendOf(page);
    ASSERT_NE(trend, nullptr) << "Enter opened no minute chart";
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return trend->Series().filled > kLast / 2; }, 15000))
        << "the chart holds " << trend->Series().filled << " minutes";
    CKxMinuteFigure& price = *trend->Figure(CCutStockTrend::kPriceFigure);
    CKxMinuteFigure& volume = *trend->Figure(CCutStockTrend::kVolumeFigure);
    page->UpdateWindow();
    ASSERT_GT(DrawnAround(*page, price, kRevealed, {kPriceLine}).right, 0) << "the day before the replay";

    // 分析 → 历史重演, 前进 sixteen times: the price line, the average line
    // and the volume sticks end at the sixteenth minute.
    DrawnSides shownPrice, shownVolume;
    std::string shownPosition;
    kxtest::ModalLoopDriver replay([] { return ActivePlayer() != nullptr; }, [&] {
        CReplayDlg* player = ActivePlayer();
        PressForward(*player, kRevealed);
        page->UpdateWindow();
        shownPrice = DrawnAround(*page, price, kRevealed - 1, {kPriceLine, kAverageLine});
        shownVolume = DrawnAround(*page, volume, kRevealed - 1, {kVolumeFall, kVolumeRise});
        player->GetDlgItemText(kReplayPosition, shownPosition);
        kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "minute-replay-16.png", nullptr);
        player->SendMessage(WM_CLOSE);
    });
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "历史重演"}));
    KxPumpMessagesUntil([&] { return replay.Acted(); }, 10000);
    ASSERT_TRUE(replay.Acted()) << "历史重演 opened no player";
    EXPECT_EQ(shownPosition.substr(0, 3), "16/") << shownPosition;
    EXPECT_GT(shownPrice.left, 0) << "the revealed minutes' lines";
    EXPECT_EQ(shownPrice.right, 0) << "the price pane draws minutes the replay has not reached";
    EXPECT_GT(shownVolume.left, 0) << "the revealed minutes' sticks";
    EXPECT_EQ(shownVolume.right, 0) << "the volume pane draws minutes the replay has not reached";

    // The player's close gives the whole day back.
    page->UpdateWindow();
    EXPECT_GT(DrawnAround(*page, price, kRevealed, {kPriceLine}).right, 0) << "after the close";
}

// The user clicks the page's tab in the page strip.
void ClickTabOf(CKxChildFrame* page)
{
    CTabManagerWnd* strip = CTabManagerWnd::Current();
    ASSERT_NE(strip, nullptr);
    for (int tab = 0; tab < strip->TabCount(); ++tab) {
        CRect rect;
        if (strip->TabFrame(tab) == page && strip->Tabs().GetItemRect(tab, &rect)) {
            kxtest::Click(strip->Tabs().m_hWnd, rect.CenterPoint());
            KxPumpMessagesUntil([page] { return ActiveKxFrame(nullptr) == page; }, 3000);
            return;
        }
    }
    ADD_FAILURE() << "the page has no tab";
}

bool QuoteConnected()
{
    return GetCommDataManager().FindLiveConnection(QuoteMarketKey) != nullptr;
}

TEST(TraderPagesJourney, TheConnectionStaysAsTheUserLeftItAndShowsItsState)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_TRUE(report && OpenRowChart(*report, report->GetFixedRowCount()));
    CKxChildFrame* chartPage = ActiveKxFrame(nullptr);
    ASSERT_NE(chartPage, program.StartPage());
    ASSERT_TRUE(QuoteConnected());

    // 断开连接: still off fifteen seconds later.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"系统", "断开连接"}));
    ASSERT_TRUE(KxPumpMessagesUntil([] { return !QuoteConnected(); }, 5000));
    KxPumpMessagesFor(15000);
    EXPECT_FALSE(QuoteConnected()) << "the connection came back by itself";

    // 连接主站 connects again and shows the start page; the chart page stays
    // open, and its tab brings it back.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"系统", "连接主站"}));
    EXPECT_TRUE(KxPumpMessagesUntil(QuoteConnected, 10000));
    KxPumpMessagesFor(1000);
    ASSERT_TRUE(::IsWindow(chartPage->m_hWnd)) << "the login closed the chart page";
    ClickTabOf(chartPage);
    ASSERT_EQ(ActiveKxFrame(nullptr), chartPage) << "its tab did not bring the chart page forward";

    // The site stops: the connection is lost, the status window's icon strip
    // shows it beside the ticker, not under it.
    program.StopServer();
    ASSERT_TRUE(KxPumpMessagesUntil([] { return !QuoteConnected(); }, 10000));
    CStatusWnd* status = StatusWndPointer();
    ASSERT_TRUE(status && status->m_pTicker);
    CRect ticker;
    status->m_pTicker->GetWindowRect(&ticker);
    status->ScreenToClient(&ticker);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&ticker, &status->IconStrip())) << "the ticker covers the icon strip";
    // The connections' next probe clears their state: the strip shows con_fail.
    EXPECT_TRUE(KxPumpMessagesUntil([] { return (GetCommDataManager().CountConnections(nullptr) & 0xFFFF) == 0; },
                                    15000))
        << "the strip still counts a connection";
    status->UpdateWindow();
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "connection-lost.png");

    // The site comes back: the program connects again by itself and the
    // chart page stays in front.
    ASSERT_TRUE(program.StartServer());
    EXPECT_TRUE(KxPumpMessagesUntil(QuoteConnected, 20000)) << "no reconnect";
    KxPumpMessagesFor(1000);
    ASSERT_TRUE(::IsWindow(chartPage->m_hWnd)) << "the reconnect closed the chart page";
    EXPECT_EQ(ActiveKxFrame(nullptr), chartPage) << "the reconnect put another page in front";

    // 连接 without a site shows the connections' state in the prompt window.
    program.StopServer();
    ASSERT_TRUE(KxPumpMessagesUntil([] { return !QuoteConnected(); }, 10000));
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"系统", "连接主站"}));
    EXPECT_TRUE(KxPumpMessagesUntil(
        [] { return PromptWindow() && PromptWindow()->Prompt().find("行情-本机演示") != std::string::npos; }, 10000))
        << (PromptWindow() ? kx::GbkToUtf8(PromptWindow()->Prompt()) : std::string("no prompt window"));
}

// The main window's caption names the security the page in front shows, and
// that security is the code.
::testing::AssertionResult CaptionNames(const std::string& code)
{
    CViewCutPage* page = ActiveCutPage();
    const StockCodeInfo* shown = page ? page->GetCurrentStock() : nullptr;
    if (CodeOf(shown) != code)
        return ::testing::AssertionFailure() << "the chart shows " << CodeOf(shown);
    std::string caption;
    AfxGetMainWnd()->GetWindowText(caption);
    const std::string name = shown->GetName();
    const size_t at = caption.rfind(name);
    if (name.empty() || at == std::string::npos || at + name.size() != caption.size())
        return ::testing::AssertionFailure() << "the caption reads " << kx::GbkToUtf8(caption) << " for "
                                             << kx::GbkToUtf8(name);
    return ::testing::AssertionSuccess();
}

TEST(TraderPagesJourney, TheCaptionFollowsTheSecurityShown)
{
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    const auto shows = [](const std::string& code) {
        KxPumpMessagesUntil([&] { return bool(CaptionNames(code)); }, 10000);
        return CaptionNames(code);
    };

    kxshelltest::TypeAndConfirm("600005");
    ASSERT_TRUE(shows("600005"));
    // Another kind of chart in the same page: the index trend.
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"分析", "大盘分析", "上证走势"}));
    EXPECT_TRUE(shows("1A0001"));
    // From the index, a stock typed in.
    kxshelltest::TypeAndConfirm("600002");
    EXPECT_TRUE(shows("600002"));
    // A futures contract.
    kxshelltest::TypeAndConfirm("CU2701");
    EXPECT_TRUE(shows("CU2701"));
    // Esc steps to the start page, and 窗口 → 上一页面 back to the chart
    // page: the page that comes forward names what it shows.
    CKxChildFrame* chartPage = ActiveKxFrame(nullptr);
    ASSERT_NE(chartPage, program.StartPage());
    Press(ActiveCutPage(), VK_ESCAPE);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return ActiveKxFrame(nullptr) == program.StartPage(); }, 5000));
    ASSERT_TRUE(ChooseFromMenuBar(Main(program), {"窗口", "上一页面"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return ActiveKxFrame(nullptr) == chartPage; }, 5000));
    EXPECT_TRUE(shows("CU2701"));
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "caption-after-escape.png");
}

// The minute chart in front shows the security, with the day's minutes
// (when `minutes`) and the lower figure of its kind.
::testing::AssertionResult MinuteChartShows(const std::string& code, int32_t kind, bool minutes = true)
{
    const int32_t least = minutes ? kLast / 2 : -1;
    KxPumpMessagesUntil(
        [&] {
            CCutStockTrend* trend = TrendOf(ActiveCutPage());
            return trend && trend->GetStock() && CodeOf(trend->GetStock()) == code && trend->Series().filled > least;
        },
        15000);
    CCutStockTrend* trend = TrendOf(ActiveCutPage());
    if (!trend || !trend->GetStock())
        return ::testing::AssertionFailure() << "no minute chart for " << code;
    if (CodeOf(trend->GetStock()) != code)
        return ::testing::AssertionFailure() << "the chart shows " << CodeOf(trend->GetStock()) << " for " << code;
    if (trend->Series().filled <= least)
        return ::testing::AssertionFailure() << code << "'s chart holds " << trend->Series().filled << " minutes";
    if (trend->GetIndicatorKind() != kind)
        return ::testing::AssertionFailure() << code << "'s lower figure is kind " << trend->GetIndicatorKind();
    return ::testing::AssertionSuccess();
}

TEST(TraderPagesJourney, AStockTypedAfterAFuturesContractGetsItsOwnMinuteChart)
{
    constexpr UINT kFuturesButton = 28770;
    MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ClickMainToolButton(program, kFuturesButton);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return ReportOfClass(0x4000); }, 10000)) << "期货 opened nothing";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_TRUE(report && OpenRowChart(*report, report->GetFixedRowCount()));
    // The market serves no open interest, and its empty answer leaves the
    // contract's chart without minutes.
    EXPECT_TRUE(MinuteChartShows("CU2701", kTrendOpenInterest, false));

    // Stocks typed on the same page: price and volume, no open interest.
    for (const char* code : {"600002", "600005"}) {
        kxshelltest::TypeAndConfirm(code);
        EXPECT_TRUE(MinuteChartShows(code, kTrendPriceVolumeOnly));
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return kxshelltest::PanelStock() == code; }, 10000))
            << "the panel shows " << kxshelltest::PanelStock();
    }
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main(program).m_hWnd, "stock-after-futures.png");
}

}  // namespace
}  // namespace traderjourney
