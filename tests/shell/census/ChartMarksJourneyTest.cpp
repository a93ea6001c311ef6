// The charts against the synthetic market with what its site gives them: the
// information index of the daily and the minute chart, the capital changes,
// the finance table and the finance reports the program reads from its
// folders. Nothing of the program is replaced.
#include "LoggedInProgram.h"

#include <HistoryWindow.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <PageServices.h>
#include <QuorMainRequests.h>

#include <BarMarks.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DlgKxInfoDataBrowse.h>
#include <DrawRCursorTable.h>
#include <DrawTechKLine.h>
#include <ExRights.h>
#include <FigurePainter.h>
#include <InfoSite.h>
#include <KxDataTip.h>
#include <MoveCost.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <ViewCutPage.h>

#include <FinanceStatement.h>
#include <MarketAnswers.h>

#include <GuiTestSupport.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kDailyChartPage = 105;
constexpr int kMinuteChartPage = 96;
constexpr uint32_t kOptionCostInMainPane = 0x200000;
constexpr uint32_t kOptionMoveCost = 0x400000;
constexpr UINT kCommand180Minutes = 30063;
constexpr UINT kCommandForwardAdjustment = 30135;
constexpr UINT kCommandCostDistribution = 40008;
const StockCode kShownSecurity{0x1101, {'6', '0', '0', '0', '0', '0'}};

kxtest::FixtureOptions MarketAfterTheClose()
{
    kxtest::FixtureOptions options;
    // The last year ended on a weekday, so its report date is a trading day.
    options.market = {.seed = 21, .securities = 200, .tradingDate = 20200106};
    options.clockMinute = 15 * 60;
    return options;
}

// The security's finance reports as the report download leaves them in the
// finance folder: one statement per report, keyed by its report date.
bool WriteFinanceReports(const kxtest::SyntheticMarket& market, const StockCode& code)
{
    constexpr size_t kCodeAt = 20, kCountAt = 16, kReportsAt = 20, kReportSize = 160, kFigures = 39;
    std::string request(kCodeAt + sizeof code, '\0');
    std::memcpy(&request[kCodeAt], &code, sizeof code);
    const std::string answer = kxtest::MarketAnswers(market).FinanceAnswer(request);
    if (answer.size() < kReportsAt)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.data());
    const size_t count = size_t(kx::ReadAt<int16_t>(bytes, kCountAt));
    std::string file;
    for (size_t i = 0; i < count && kReportsAt + (i + 1) * kReportSize <= answer.size(); ++i) {
        const size_t at = kReportsAt + i * kReportSize;
        FinanceStatementRecord statement{};
        std::memcpy(statement.code, code.code, sizeof statement.code);
        statement.reportKey = kx::ReadAt<int32_t>(bytes, at);
        std::memcpy(statement.values, bytes + at + sizeof(int32_t), kFigures * sizeof(float));
        file.append(reinterpret_cast<const char*>(&statement), sizeof statement);
    }
    const std::string folder = GetSysPath(SysPathFinancialData);
    kx::CreateFolderChain(folder);
    const std::string path = folder + std::string(code.code, sizeof code.code) + ".dat";
    return !file.empty() && kx::ReplaceFileAtomically(path, file, false);
}

// The files a user's installation holds beside the program before it
// starts: the market's capital changes, finance table and the shown
// security's finance reports.
struct InstalledMarketFiles {
    explicit InstalledMarketFiles(const kxtest::FixtureOptions& options)
    {
        const kxtest::SyntheticMarket market(options.market);
        const std::string setting = GetSysPath(SysPathSetting);
        kx::CreateFolderChain(setting);
        for (const char* name : {"default.PWR", "curfinance.fin"})
            kx::DeleteFilePath(setting + name);
        written = kxtest::WriteExRightsFile(market, setting + "default.PWR") &&
                  kxtest::WriteFinanceFile(market, setting + "curfinance.fin") &&
                  WriteFinanceReports(market, kShownSecurity);
    }
    bool written = false;
};

// The page of the type showing the Shanghai security 600000.
CViewCutPage* OpenPage(int pageType) { return kxshelltest::OpenChartPage(pageType, "600000"); }

// The distinct colours of the window's picture inside the rectangle.
size_t ColoursWithin(CWnd& window, const RECT& area)
{
    CBitmap captured;
    captured.Attach(KxCaptureWindow(window.m_hWnd));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&captured);
    std::set<COLORREF> colours;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            colours.insert(memory.GetPixel(x, y));
    memory.SelectObject(old);
    return colours.size();
}

// Before 14:00, when today's 180-minute bar has not ended, on a clock that
// moves only when the journey moves it on.
kxtest::FixtureOptions MarketBeforeTheAfternoon180MinuteBar()
{
    kxtest::FixtureOptions options = MarketAfterTheClose();
    options.clockMinute = 13 * 60 + 50;
    options.speed = 0;
    return options;
}

// The first minute the day's information index marked; -1 when none.
int32_t FirstMarkedMinute(const CCutStockTrend& trend)
{
    const MinuteSeries& series = trend.Series();
    for (int32_t slot = 0; slot < series.filled; ++slot)
        if (series.Records()[slot].flags & kMinuteHasInfo)
            return slot;
    return -1;
}

class ChartSiteJourney : public ::testing::Test {
protected:
    explicit ChartSiteJourney(const kxtest::FixtureOptions& options = MarketAfterTheClose())
        : files(options), program(options)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(files.written);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    }
    void TearDown() override
    {
        if (CDlgKxInfoDataBrowse* browser = InfoMineBrowser())
            browser->DestroyWindow();
        KxPumpMessagesFor(100);
    }

    const kxtest::SyntheticSecurity& Security() const
    {
        return *program.Site()->market().Find(kShownSecurity);
    }

    InstalledMarketFiles files;
    kxshelltest::LoggedInProgram program;
};

class DailyChartWithMarks : public ChartSiteJourney {
protected:
    using ChartSiteJourney::ChartSiteJourney;

    void SetUp() override
    {
        ChartSiteJourney::SetUp();
        CViewCutPage* opened = OpenPage(kDailyChartPage);
        ASSERT_NE(opened, nullptr);
        CKxChildFrame* frame = KxFrame(opened->GetParentChildFrame());
        ASSERT_NE(frame, nullptr);
        KxPumpMessagesFor(2000);  // the page's own first requests go out first
        // The frame asks its pages for their data, as after a page is opened.
        frame->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainRefreshAll, 0);
        page = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage());
        ASSERT_NE(page, nullptr);
        chart = dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(KxPumpMessagesUntil(
            [this] { return !chart->Stocks().empty() && chart->Stocks().front()->count > 10; }, 10000))
            << "the daily chart received no bars";
    }

    // The newest bar the information index marked; -1 when none.
    int32_t NewestInformationBar() const
    {
        const OverlayStock& bars = *chart->Stocks().front();
        for (int32_t i = bars.count - 1; i >= 0; --i)
            if (bars.records[i].flags & kMarkInformation)
                return i;
        return -1;
    }

    CViewCutPage* page = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

// The site's after-close items mark their days' bars, and so do the dates of
// the installed finance reports; a double click on the newest information
// mark opens the information-mine browser on that day's item.
TEST_F(DailyChartWithMarks, ItemsAndReportsMarkTheirDaysAndADoubleClickOnAMarkOpensTheItem)
{
    ASSERT_TRUE(KxPumpMessagesUntil([this] { return NewestInformationBar() >= 0; }, 10000))
        << "no bar carries an information mark";
    const InfoIndexList* index = chart->GetInfoIndex();
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(index->size(), size_t(kxtest::kFixtureMineItems));
    const OverlayStock& bars = *chart->Stocks().front();
    int itemDays = 0, reportDays = 0;
    for (int32_t i = 0; i < bars.count; ++i) {
        const DayRecord& bar = bars.records[i];
        const int32_t date = bar.date;
        const bool reportDay = date % 10000 == 1231;  // the reports are the years' last days
        const bool itemDay =
            std::any_of(index->begin(), index->end(), [date](const InfoDateGroup& g) { return g.date == date; });
        EXPECT_EQ((bar.flags & kMarkFinance) != 0, reportDay) << "bar " << date;
        EXPECT_EQ((bar.flags & kMarkInformation) != 0, reportDay || itemDay) << "bar " << date;
        reportDays += reportDay ? 1 : 0;
        itemDays += itemDay ? 1 : 0;
    }
    EXPECT_EQ(itemDays, kxtest::kFixtureMineItems);
    EXPECT_GT(reportDays, 0) << "no report date is a trading day";

    const int32_t newest = NewestInformationBar();
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);  // the cross cursor shows
    chart->SetCursorIndex(newest);
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-information-marks.png");

    // The mark's sign stands at the top of the pane above its bar.
    CDrawTechKLine* main = chart->FindFigure(kPaneIdMain);
    ASSERT_TRUE(main && main->GetPainter());
    const RECT plot = main->GetPainter()->GetPlotRect();
    const int32_t markX = main->GetIndexX(newest);
    EXPECT_GT(ColoursWithin(*page, RECT{markX - 8, plot.top + 1, markX + 8, plot.top + 15}), 2u)
        << "no sign above the marked bar";
    page->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(main->GetIndexX(newest), plot.top + 2));
    CDlgKxInfoDataBrowse* browser = InfoMineBrowser();
    ASSERT_NE(browser, nullptr) << "the double click opened no browser";
    EXPECT_TRUE(browser->IsWindowVisible());
    ASSERT_NE(browser->ShownItem(), nullptr);
    EXPECT_EQ(browser->ShownItem()->Title(), kxtest::MineItemTitle(Security().name, 0)) << "the newest day's item";
}

// The table beside the chart lists the cursor bar's date, prices and
// volume under their titles, as the chart formatted them, inside the chart
// however wide its values make it.
void ExpectTheCursorTableShowsTheCursorBar(const CCutTechAnalysis& chart)
{
    auto* table = dynamic_cast<CDrawRCursorTable*>(chart.GetCursorTable());
    ASSERT_NE(table, nullptr) << "the cursor made no cursor table";
    const std::vector<std::string>& lines = chart.GetCursorDetail().lines;
    ASSERT_GE(lines.size(), 6u);
    ASSERT_EQ(table->RowNames().front(), "日期");
    const CRect shown = table->Rect();
    EXPECT_TRUE(shown.left >= chart.Rect().left && shown.right <= chart.Rect().right)
        << "the table stands outside the chart: " << shown.left << ".." << shown.right;
    for (size_t item = 0; item < lines.size() && item < table->RowNames().size(); ++item)
        EXPECT_EQ(table->CellText(0, int(2 * item + 1)), lines[item]) << table->RowNames()[item];
    EXPECT_NE(lines[1].find_first_of("0123456789"), std::string::npos) << "the open price is no number: " << lines[1];
}

// With the finance table installed the cursor bar's cost distribution is
// computed over the days that turned the capital over and drawn in the main
// pane when the user keeps it there; "成本分布" on the page shows it in the
// cost pane of the right panel instead.
TEST_F(DailyChartWithMarks, TheCursorBarsCostDistributionShowsInTheMainPaneAndInTheCostPane)
{
    CPublicData& settings = *GetPublicData();
    const uint32_t before = settings.m_dwOptions;
    struct RestoreOptions {
        CPublicData& settings;
        uint32_t options;
        ~RestoreOptions() { settings.m_dwOptions = options; }
    } restore{settings, before};
    settings.SetOptionBits(int(kOptionMoveCost | kOptionCostInMainPane), 0);
    GetMoveCostState().valid = 0;
    for (int press = 0; press < 20; ++press)
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return GetMoveCostState().valid != 0; }, 5000))
        << "no cost distribution was computed";
    ExpectTheCursorTableShowsTheCursorBar(*chart);
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-cost-distribution.png");

    settings.ClearOptionBits(int(kOptionCostInMainPane), 0);
    GetMoveCostState().valid = 0;
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    // A click on the chart makes it the frame's page, with its right panel.
    const RECT plot = chart->FindFigure(kPaneIdMain)->GetPainter()->GetPlotRect();
    const LPARAM inChart = MAKELPARAM((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    page->PostMessage(WM_LBUTTONUP, 0, inChart);  // ends the press's own tracking
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inChart);
    KxPumpMessagesFor(200);
    page->SendMessage(WM_COMMAND, kCommandCostDistribution, 0);
    CViewCutPage* panel = page->GetLinkedView();
    ASSERT_NE(panel, nullptr) << "the page has no right panel";
    CKxBase* costPane = page->GetLinkedRightTable(kCommandCostDistribution);
    ASSERT_NE(costPane, nullptr) << "the right panel shows no cost pane";
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return GetMoveCostState().valid != 0; }, 5000))
        << "the cost pane's distribution was not computed";
    page->UpdateWindow();  // the main pane hands the cost pane its prices
    panel->UpdateWindow();
    kxshelltest::SaveWindowPicture(frame->m_hWnd, "kline-marks-and-cost-pane.png");
    auto* costFigure = dynamic_cast<CDrawTechKLine*>(costPane);
    ASSERT_NE(costFigure, nullptr);
    EXPECT_EQ(costFigure->GetCut(), static_cast<IKLineCut*>(chart)) << "the cost pane draws another page's bars";
    EXPECT_GT(ColoursWithin(*panel, costPane->Rect()), 4u) << "the cost pane is blank";
}

class DailyChartBeforeThe180MinuteBar : public DailyChartWithMarks {
protected:
    DailyChartBeforeThe180MinuteBar() : DailyChartWithMarks(MarketBeforeTheAfternoon180MinuteBar()) {}

    // Minute bars after the security's last capital change keep their
    // prices under the forward adjustment, whose reference is today.
    void ExpectTheForwardAdjustmentKeepsBarsAfterEveryEvent(const std::vector<DayRecord>& unadjusted,
                                                           const OverlayStock& adjusted) const
    {
        const ExRightList* events = GetExRightList(&kShownSecurity);
        ASSERT_NE(events, nullptr) << "the security has no capital changes";
        int32_t lastEvent = 0;
        for (const ExRightRecord* event : *events)
            if (event && event->kind == kExRightEvent)
                lastEvent = std::max(lastEvent, event->date);
        ASSERT_GT(lastEvent, 0) << "the security has no capital changes";
        const int32_t firstBarDay = (unadjusted.front().date / 100000000 + 2010) * 10000 +
                                    unadjusted.front().date / 10000 % 10000;
        ASSERT_LT(lastEvent, firstBarDay) << "a capital change falls among the minute bars";
        ASSERT_GE(adjusted.count, int32_t(unadjusted.size()));
        for (size_t i = 0; i < unadjusted.size(); ++i) {
            EXPECT_EQ(adjusted.records[i].date, unadjusted[i].date);
            EXPECT_EQ(adjusted.records[i].close, unadjusted[i].close) << "bar " << unadjusted[i].date;
        }
    }
};

// "180分钟线" turns the daily page shown into the 180-minute page, whose bars
// carry minute keys. A cursor put on an earlier bar stays on that bar when
// "前复权" asks for the bars again, and when today's bar has ended by then.
TEST_F(DailyChartBeforeThe180MinuteBar, The180MinutePageKeepsTheCursorsBarAfterAReload)
{
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, kCommand180Minutes, 0);
    auto* shown = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage());
    ASSERT_NE(shown, nullptr);
    auto* shownChart = dynamic_cast<CCutTechAnalysis*>(shown->GetOwnCut(kCutTechAnalysis));
    ASSERT_EQ(shownChart, chart) << "the page's own chart shows the period";
    EXPECT_EQ(chart->GetPeriod().code, kPeriod180Min);
    EXPECT_EQ(chart->GetPeriodTitle(), "180分");
    EXPECT_EQ(shown->GetPageItem()->value1 & 0xFF, kPeriod180Min);

    constexpr int32_t kFirstMinuteKey = 100000000;
    const auto bars = [this]() -> const OverlayStock& { return *chart->Stocks().front(); };
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return bars().count > 5 && bars().records[0].date >= kFirstMinuteKey; },
                                    10000))
        << "the 180-minute bars did not come";
    for (int32_t i = 1; i < bars().count; ++i)
        ASSERT_LT(bars().records[i - 1].date, bars().records[i].date) << "bar " << i;
    for (int press = 0; press < 4; ++press)
        shown->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    const int32_t cursor = chart->GetCursorIndex();
    ASSERT_GE(cursor, 0);
    ASSERT_LT(cursor, bars().count - 1) << "the cursor is on the last bar";
    const int32_t cursorKey = bars().records[cursor].date;
    const int32_t count = bars().count;
    const std::vector<DayRecord> unadjusted(bars().records.get(), bars().records.get() + count);

    // "前复权" asks for the bars again; chosen once more it turns the adjustment off.
    struct Reload {
        int minutesOn;
        int32_t barsAfter;
    } const reloads[] = {{0, count}, {15, count + 1}};
    for (const Reload& reload : reloads) {
        program.Site()->MoveClockOn(reload.minutesOn);
        frame->SendMessage(WM_COMMAND, kCommandForwardAdjustment, 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return bars().count == reload.barsAfter; }, 10000))
            << bars().count << " bars after moving on " << reload.minutesOn << " minutes";
        KxPumpMessagesFor(500);
        ASSERT_GE(chart->GetCursorIndex(), 0) << "the reload took the cursor away";
        EXPECT_EQ(bars().records[chart->GetCursorIndex()].date, cursorKey) << reload.minutesOn;
        if (reload.minutesOn == 0)
            ExpectTheForwardAdjustmentKeepsBarsAfterEveryEvent(unadjusted, bars());
    }
}

// Enter on a past day shows its minutes in the history window: the price
// wanders inside the day's range instead of lying on its low or high, and
// the minutes trade unevenly.
TEST_F(DailyChartWithMarks, APastDayInTheHistoryWindowWandersInsideItsRangeAndTradesUnevenly)
{
    for (int press = 0; press < 3; ++press)
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    const DayRecord day = chart->Stocks().front()->records[chart->GetCursorIndex()];
    page->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    CHisFrameWnd* history = GetHistoryFrame(FALSE);
    ASSERT_NE(history, nullptr) << "Enter opened no history window";
    auto* view = dynamic_cast<CKxView*>(history->GetQuoteView());
    auto* trend = view ? dynamic_cast<CCutStockTrend*>(view->GetOwnCut(kCutStockTrend)) : nullptr;
    ASSERT_NE(trend, nullptr);
    const MinuteSeries& series = trend->Series();
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return series.filled > kxtest::kTradingMinutes; }, 10000))
        << "the history window shows " << series.filled << " minutes of the day";
    int onAnEnd = 0;
    std::set<int32_t> minuteVolumes;
    for (int32_t slot = 0; slot < series.filled; ++slot) {
        const int32_t price = series.Records()[slot].price;
        EXPECT_GE(price, day.low);
        EXPECT_LE(price, day.high);
        onAnEnd += price == day.low || price == day.high ? 1 : 0;
        if (slot > 0)
            minuteVolumes.insert(series.Volumes()[slot]);
    }
    EXPECT_LT(onAnEnd, kxtest::kTradingMinutes / 10) << "minutes on the day's low or high";
    EXPECT_GT(minuteVolumes.size(), 20u) << "the volume pane's bars are all of one height";
}

// The mouse moved along the first minutes of the price line reaches a minute
// with an item: the tip shows the item under the chart's title for them.
TEST_F(ChartSiteJourney, TheMouseAlongTheFirstMinutesShowsTheMarkedMinutesItemInATip)
{
    CViewCutPage* page = OpenPage(kMinuteChartPage);
    ASSERT_NE(page, nullptr);
    auto* trend = dynamic_cast<CCutStockTrend*>(page->GetOwnCut(kCutStockTrend));
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return FirstMarkedMinute(*trend) >= 0; }, 10000)) << "no minute carries an item";
    CKxMinuteFigure* price = trend->Figure(CCutStockTrend::kPriceFigure);
    const RECT plot = price->GetPainter()->GetPlotRect();
    const int markX = int(price->IndexToX(FirstMarkedMinute(*trend)));
    for (int x = plot.left + 1; x <= markX + 4; ++x)
        kxtest::MouseMove(page->m_hWnd, CPoint(x, (plot.top + plot.bottom) / 2));
    const CKxDataTip* tip = GetDataTip();
    EXPECT_EQ(tip->GetTitle(), "个股信息地雷");
    EXPECT_NE(tip->GetText().find(kxtest::MineItemTitle(Security().name, 0)), std::string::npos)
        << kx::GbkToUtf8(tip->GetText());
}

// The minute chart marks the minutes of the site's items; Ctrl+Enter on
// such a minute opens its item in the information-mine browser.
TEST_F(ChartSiteJourney, CtrlEnterOnAMinuteWithAnItemOpensIt)
{
    CViewCutPage* page = OpenPage(kMinuteChartPage);
    ASSERT_NE(page, nullptr);
    auto* trend = dynamic_cast<CCutStockTrend*>(page->GetOwnCut(kCutStockTrend));
    ASSERT_NE(trend, nullptr);
    const auto markedMinute = [trend] { return FirstMarkedMinute(*trend); };
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return markedMinute() >= 0; }, 10000)) << "no minute carries an item";
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);  // the cross cursor shows
    page->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    while (trend->GetCursorMinute() < markedMinute())
        page->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    ASSERT_EQ(trend->GetCursorMinute(), markedMinute());
    {
        const ScopedKeyState control(VK_CONTROL, true);
        page->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    }
    CDlgKxInfoDataBrowse* browser = InfoMineBrowser();
    ASSERT_NE(browser, nullptr) << "Ctrl+Enter opened no browser";
    ASSERT_NE(browser->ShownItem(), nullptr);
    EXPECT_EQ(browser->ShownItem()->Title(), kxtest::MineItemTitle(Security().name, 0)) << "the first minute's item";
}

}  // namespace
