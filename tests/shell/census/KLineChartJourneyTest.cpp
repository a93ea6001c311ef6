// The daily K-line chart as a new user reaches it on the synthetic market:
// Enter on a row of the start page, then F5. Its title strip's buttons, the
// indicator picker of Ctrl+I and the pane menus of the right button, through
// the program's own start-up. Nothing of the program is replaced.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"
#include "SavedPageJourney.h"

#include <MarketAnswers.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <FigurePainter.h>
#include <HoverTip.h>
#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <PageInfo.h>
#include <MoveCost.h>
#include <MoveCostOptions.h>
#include <PublicData.h>
#include <TabRight.h>
#include <SysPath.h>
#include <ViewCutPage.h>
#include <ViewRight.h>
#include <CutRMainManager.h>
#include <CutRBottom.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <Qt>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klinejourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::Press;
using kxshelltest::TableOf;

constexpr int kCostTable = 40008;

CCutTechAnalysis* KLineOf(CViewCutPage* page)
{
    return page ? dynamic_cast<CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
}

CCutStockTrend* MinuteChartOf(CViewCutPage* page)
{
    return page ? dynamic_cast<CCutStockTrend*>(page->GetMainObject()) : nullptr;
}

// The pane of the indicator, or null.
CDrawTechKLine* PaneOf(CCutTechAnalysis& chart, const char* name)
{
    for (CKxBase* child : chart.Figures()) {
        auto* pane = static_cast<CDrawTechKLine*>(child);
        if (pane->GetIndicator() && pane->GetIndicator()->GetName() == name)
            return pane;
    }
    return nullptr;
}

int PanesShowing(CCutTechAnalysis& chart, const char* name)
{
    int count = 0;
    for (CKxBase* child : chart.Figures()) {
        auto* pane = static_cast<CDrawTechKLine*>(child);
        count += pane->GetIndicator() && pane->GetIndicator()->GetName() == name ? 1 : 0;
    }
    return count;
}

// The middle of a title strip button (0 the pane's, 1 the spare, 2 close):
// 16-pixel cells from one row above the strip's top.
CPoint TitleButton(const CDrawTechKLine& pane, int button)
{
    const RECT strip = pane.GetPainter()->GetStripRect(2);
    return CPoint(strip.left + 16 * button + 8, strip.top - 1 + 8);
}

// Enter on a row of the start page opens the minute chart, F5 the K-line
// chart; null unless its bars came.
CCutTechAnalysis* KLineFromStartPageRow(CKxGridTable& report, int row)
{
    RECT cell{};
    if (!report.GetCellRect(report.GetFixedRowCount() + row, report.GetFixedColumnCount(), &cell))
        return nullptr;
    kxtest::Click(report.m_hWnd, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    Press(&report, VK_RETURN);
    if (!KxPumpMessagesUntil([] { return MinuteChartOf(ActiveCutPage()) != nullptr; }, 10000)) {
        ADD_FAILURE() << "Enter opened no minute chart";
        return nullptr;
    }
    Press(ActiveCutPage(), VK_F5);
    CCutTechAnalysis* chart = nullptr;
    if (!KxPumpMessagesUntil(
            [&chart] {
                chart = KLineOf(ActiveCutPage());
                return chart && !chart->Stocks().empty() && chart->Stocks().front()->count > 10;
            },
            15000)) {
        ADD_FAILURE() << "F5 opened no K-line chart with its bars";
        return nullptr;
    }
    ActiveCutPage()->UpdateWindow();
    return chart;
}

// The user picks the formula in the picker that Ctrl+I opens on the page,
// Ctrl held while choosing when asked.
bool ChooseWithCtrlI(CViewCutPage& page, CExpression* formula, bool ctrlHeld)
{
    // The picker opens while Ctrl+I is still down: the user lets Ctrl go
    // before choosing, or keeps it held.
    kxtest::ModalLoopDriver picker([] { return kxshelltest::ActivePicker() != nullptr; }, [&] {
        if (!ctrlHeld)
            kxtest::KeyUp(page.m_hWnd, VK_CONTROL);
        EXPECT_TRUE(kxshelltest::ChooseInPicker(formula));
    });
    kxtest::KeyDown(page.m_hWnd, VK_CONTROL);
    kxtest::PressKey(page.m_hWnd, 'I');
    if (ctrlHeld)
        kxtest::KeyUp(page.m_hWnd, VK_CONTROL);
    KxPumpMessagesUntil([&] { return picker.Acted(); }, 10000);
    KxPumpMessagesFor(300);
    return picker.Acted();
}

// The pane layout a K-line page kept when it was last saved, as the
// settings file holds it; before the program starts.
bool KeepLastLayout(const char* layout)
{
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    return WritePrivateProfileString("日线初始指标组合", "日线初始指标组合", layout, GetAdvanceFilePath().c_str());
}

class KLineChartJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treesInstalled && layoutKept);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        CKxGridTable* report = TableOf(ActiveCutPage());
        ASSERT_NE(report, nullptr);
        chart = KLineFromStartPageRow(*report, 0);
        ASSERT_NE(chart, nullptr);
        page = ActiveCutPage();
    }

    bool ChooseWithCtrlI(CExpression* formula, bool ctrlHeld)
    {
        return klinejourney::ChooseWithCtrlI(*page, formula, ctrlHeld);
    }

    // A clean program folder with the formula library's trees of a fresh
    // install; the user's last K-line layout was the volume and MACD panes.
    kxshelltest::ProgramFolderReset reset;
    const bool treesInstalled = kxshelltest::InstallFreshFormulaTrees();
    const bool layoutKept = KeepLastLayout("KLINE,MA,净值;VOL;MACD;");
    kxshelltest::MarketProgram program{kxshelltest::MarketProgram::Folder::Callers};
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

// Each pane's title strip shows the three buttons it answers to; the
// context-menu key over the close button takes the pane off the page and
// shows no menu after it. Then the indicator picker: the formula chosen
// takes the place of the lower pane's indicator, and with Ctrl held it
// comes in a new pane.
TEST_F(KLineChartJourney, TheTitleButtonsCloseAPaneAndThePickersFormulaReplacesOrAddsOne)
{
    CDrawTechKLine* macd = PaneOf(*chart, "MACD");
    ASSERT_NE(macd, nullptr);
    // The close button's picture: its cross in the strip's third cell.
    const CPoint close = TitleButton(*macd, 2);
    std::unique_ptr<kxtest::TestCanvas> shown = kxtest::CaptureWindow(page->m_hWnd);
    shown->SavePng("kline-title-buttons");
    EXPECT_EQ(shown->Pixel(close.x - 1, close.y - 1), RGB(220, 220, 220))
        << "no close button drawn at " << close.x << "," << close.y;

    kxtest::MouseMove(page->m_hWnd, close);
    kxtest::PressKey(page->m_hWnd, VK_APPS);
    KxPumpMessagesFor(300);
    EXPECT_EQ(PaneOf(*chart, "MACD"), nullptr) << "the close button left MACD on the page";
    EXPECT_NE(PaneOf(*chart, "VOL"), nullptr);

    CExpression* rsi = kxshelltest::LibraryFormula("RSI");
    ASSERT_NE(rsi, nullptr) << "no RSI among the program's formulas";
    ASSERT_TRUE(ChooseWithCtrlI(rsi, false)) << "Ctrl+I opened no indicator picker";
    EXPECT_EQ(PanesShowing(*chart, "RSI"), 1) << chart->LayoutText();
    EXPECT_EQ(PaneOf(*chart, "VOL"), nullptr) << "RSI takes the lower pane's place: " << chart->LayoutText();
    const size_t panes = chart->PaneGroups().size();
    ASSERT_TRUE(ChooseWithCtrlI(rsi, true));
    EXPECT_EQ(PanesShowing(*chart, "RSI"), 2) << chart->LayoutText();
    EXPECT_EQ(chart->PaneGroups().size(), panes + 1) << "with Ctrl a new pane";
    page->UpdateWindow();
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-indicator-chosen.png").empty());

    // On the minute chart the picker's formula goes to the volume figure.
    Press(page, VK_F5);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return MinuteChartOf(ActiveCutPage()) != nullptr; }, 10000));
    page = ActiveCutPage();
    ASSERT_TRUE(ChooseWithCtrlI(rsi, false));
    auto* volume = dynamic_cast<CDrawTechKLine*>(MinuteChartOf(page)->Figure(CCutStockTrend::kVolumeFigure));
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(volume->GetIndicator(), nullptr) << "the minute chart's volume figure took no formula";
    EXPECT_TRUE(volume->GetIndicator()->UsesFormula(rsi));
}

// A right drag along the time axis over several bars selects them, and the
// release opens the range menu. The moves and the release come queued, as
// the windowing system brings them while the chart tracks the drag.
TEST_F(KLineChartJourney, ARightDragAlongTheTimeAxisSelectsBarsAndOpensTheRangeMenu)
{
    CDrawTechKLine* axis = chart->GetAxisFigure();
    ASSERT_TRUE(axis && axis->GetPainter());
    const RECT plot = axis->GetPainter()->GetPlotRect();
    const int y = axis->Rect().bottom - axis->GetPainter()->m_margins[3] / 2;
    const CPoint from(plot.left + (plot.right - plot.left) / 4, y);
    const CPoint to(plot.left + (plot.right - plot.left) / 2, y);
    std::vector<std::string> items;
    kxframetest::WhenPopupOpens([&items](QMenu* menu) {
        for (const kxframetest::ShownItem& item : kxframetest::ShownItems(menu))
            if (!item.text.empty())
                items.push_back(item.text);
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    kxtest::ModalLoopDriver drag([] { return ::GetCapture() != HWND(); },
                                 [&] {
                                     for (int step = 1; step <= 4; ++step)
                                         kxtest::QueueMouseMove(page->m_hWnd, from + CSize((to.x - from.x) * step / 4, 0));
                                     kxtest::QueueMouseUp(page->m_hWnd, to, MK_RBUTTON);
                                 });
    kxtest::MouseMove(page->m_hWnd, from);
    kxtest::MouseDown(page->m_hWnd, from, MK_RBUTTON);
    KxPumpMessagesFor(300);
    ASSERT_TRUE(drag.Acted()) << "the press on the time axis tracked no drag";
    EXPECT_GT(axis->GetSelection().first, 5.0f) << "the drag selected no bars";
    ASSERT_EQ(items.size(), 3u) << "the release opened no range menu";
    const char8_t* const wanted[] = {u8"放大", u8"阶段统计", u8"区间数据复制"};
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].rfind(reinterpret_cast<const char*>(wanted[i]), 0), 0u) << items[i];
}

// The right panel's 成 tab shows the cost pane, which draws a K-line
// chart's bars: through F5 (the minute chart) and F5 again it is painted
// with the bars of a chart the page holds, and then with the shown one's.
TEST_F(KLineChartJourney, TheCostPaneDrawsOnlyTheBarsOfAChartThePageHolds)
{
    CViewRight* panel = kxshelltest::RightPanel();
    ASSERT_NE(panel, nullptr);
    CTabRight* tabs = panel->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    tabs->UpdateWindow();
    const int costTab = tabs->FindItemByText("成");
    ASSERT_GE(costTab, 0) << "no 成 tab";
    kxshelltest::Click(tabs, tabs->GetItem(costTab)->Rect);
    const auto costPane = [] {
        CViewCutPage* shown = ActiveCutPage();
        return shown ? dynamic_cast<CDrawTechKLine*>(shown->GetLinkedRightTable(kCostTable)) : nullptr;
    };
    const auto repaintPanel = [] {
        if (CViewRight* shown = kxshelltest::RightPanel()) {
            shown->RedrawWindow();
            shown->UpdateWindow();
        }
    };
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return costPane() != nullptr; }, 10000)) << "成 showed no cost pane";
    // The cursor on the last bar: the pane takes the chart's bars.
    Press(page, VK_LEFT);
    KxPumpMessagesFor(200);
    page->UpdateWindow();

    Press(page, VK_F5);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return MinuteChartOf(ActiveCutPage()) != nullptr; }, 10000))
        << "F5 opened no minute chart";
    repaintPanel();
    // The page keeps its K-line chart while the minute chart shows.
    const bool kept = page->GetOwnCut(kCutTechAnalysis) == chart;
    if (CDrawTechKLine* cost = costPane())
        EXPECT_TRUE(!cost->GetDataList() || (kept && cost->GetDataList() == chart->Stocks().front().get()))
            << "the cost pane kept the bars of a chart that went";

    Press(ActiveCutPage(), VK_F5);
    CCutTechAnalysis* shown = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            shown = KLineOf(ActiveCutPage());
            return shown && !shown->Stocks().empty() && shown->Stocks().front()->count > 10;
        },
        15000))
        << "F5 brought no K-line chart back";
    ActiveCutPage()->UpdateWindow();
    repaintPanel();
    CDrawTechKLine* cost = costPane();
    ASSERT_NE(cost, nullptr) << "the cost pane went";
    EXPECT_EQ(cost->GetCut(), static_cast<IKLineCut*>(shown)) << "the cost pane draws another chart's bars";
    EXPECT_EQ(cost->GetDataList(), shown->Stocks().front().get());
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "kline-cost-pane-after-f5.png");
}

// The 成 tab alone shows the distribution of the security's chips (the
// capital from the finance file a user downloaded) in the cost pane, drawn
// again after F5 twice and after Esc.
TEST(KLineCostTab, TheCostTabShowsTheSecuritysDistributionThroughF5AndEsc)
{
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(kxshelltest::InstallFreshFormulaTrees());
    ASSERT_TRUE(KeepLastLayout("KLINE,MA;VOL;MACD;"));
    kxtest::FixtureOptions small;
    small.market.securities = 300;
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    ASSERT_TRUE(kxtest::WriteFinanceFile(kxtest::SyntheticMarket(small.market),
                                         GetSysPath(SysPathSetting) + "curfinance.fin"));
    kxshelltest::MarketProgram program(kxshelltest::MarketProgram::Folder::Callers);
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CKxGridTable* report = TableOf(ActiveCutPage());
    ASSERT_NE(report, nullptr);
    ASSERT_NE(KLineFromStartPageRow(*report, 0), nullptr);
    // As on a fresh start: the distribution was never asked for by command.
    GetPublicData()->ClearOptionBits(int(kxmovecost::kOptionMoveCost), 0);

    CTabRight* tabs = kxshelltest::RightPanel() ? kxshelltest::RightPanel()->GetTabStrip() : nullptr;
    ASSERT_NE(tabs, nullptr);
    const int costTab = tabs->FindItemByText("成");
    ASSERT_GE(costTab, 0) << "no 成 tab";
    kxshelltest::Click(tabs, tabs->GetItem(costTab)->Rect);
    const auto chipsShown = [] {
        CViewRight* panel = kxshelltest::RightPanel();
        CViewCutPage* shown = ActiveCutPage();
        auto* cost = shown ? dynamic_cast<CDrawTechKLine*>(shown->GetLinkedRightTable(kCostTable)) : nullptr;
        if (!panel || !cost || !GetMoveCostState().valid)
            return 0;
        panel->RedrawWindow();
        panel->UpdateWindow();
        // The chips are drawn over the prices, left of the legend and the
        // header of the panel.
        CRect chips = cost->Rect();
        chips.top += chips.Height() / 5;
        chips.bottom = chips.top + chips.Height() / 3;
        chips.right = chips.left + chips.Width() / 3;
        const COLORREF background = GetChartColorItem(4)->m_color;
        return kxshelltest::CountPixels(*panel, chips, [background](COLORREF c) { return c != background; });
    };
    const auto waitForChips = [&](const char* after) {
        int drawn = 0;
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return (drawn = chipsShown()) > 500; }, 10000))
            << "the cost pane shows no distribution " << after << " (" << drawn << " pixels)";
    };
    waitForChips("after the 成 tab");
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "kline-cost-tab.png");

    Press(ActiveCutPage(), VK_F5);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return MinuteChartOf(ActiveCutPage()) != nullptr; }, 10000));
    Press(ActiveCutPage(), VK_F5);
    ASSERT_TRUE(KxPumpMessagesUntil(
        [] {
            CCutTechAnalysis* shown = KLineOf(ActiveCutPage());
            return shown && !shown->Stocks().empty() && shown->Stocks().front()->count > 10;
        },
        15000));
    waitForChips("after F5 and F5");
    Press(ActiveCutPage(), VK_ESCAPE);
    KxPumpMessagesFor(300);
    if (KLineOf(ActiveCutPage()))
        waitForChips("after Esc");
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "kline-cost-tab-after-esc.png");
}

// The cross cursor of the arrow keys: its row and date tag stay on its bar
// through a zoom; Esc takes the cursor and its axis tags away, and the next
// security's chart shows none of them.
TEST_F(KLineChartJourney, TheCursorTagsFollowTheZoomAndGoWithEscapeAndTheNextSecurity)
{
    for (int step = 0; step < 40; ++step)
        Press(page, VK_LEFT);
    KxPumpMessagesFor(200);
    auto* main = static_cast<CDrawTechKLine*>(chart->GetMainFigure());
    CHoverTip* dateTag = chart->GetTimeTip();
    CHoverTip* priceTag = chart->GetValueTip();
    ASSERT_TRUE(main && dateTag && priceTag);
    ASSERT_GE(chart->GetCursorIndex(), 0) << "Left put no cross cursor on the chart";
    ASSERT_NE(dateTag->GetState(), 0) << "no date tag under the cursor bar";

    for (int step = 0; step < 4; ++step)
        Press(page, VK_UP);
    KxPumpMessagesFor(200);
    page->UpdateWindow();
    const int bar = chart->GetCursorIndex();
    ASSERT_GE(bar, 0) << "the zoom took the cursor away";
    const POINT close = main->ValueToPoint(bar, double(chart->Stocks().front()->records[bar].close));
    EXPECT_EQ(chart->GetCrossCursorRow(), close.y) << "the cursor row stayed where the bar was before the zoom";
    // The tag starts at the bar, or 135 pixels left of it near the right edge.
    const int x = main->GetIndexX(bar);
    const int from = chart->GetAxisFigure()->Rect().right < x + 135 ? x - 135 : x;
    EXPECT_NEAR(dateTag->Rect().left, from, 1) << "the date tag stayed where the bar was before the zoom";

    const CRect tags[] = {dateTag->Rect(), priceTag->Rect()};
    const std::string code = chart->GetStock()->code.GetCodeString();
    Press(page, VK_ESCAPE);
    KxPumpMessagesFor(200);
    EXPECT_EQ(chart->GetCursorIndex(), -1);
    EXPECT_EQ(dateTag->GetState(), 0) << "Esc left the date tag shown";
    EXPECT_EQ(priceTag->GetState(), 0) << "Esc left the price tag shown";

    Press(page, VK_NEXT);
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            return chart->GetStock()->code.GetCodeString() != code && chart->Stocks().front()->count > 10;
        },
        15000))
        << "Page Down showed no other security";
    page->RedrawWindow();
    page->UpdateWindow();
    std::unique_ptr<kxtest::TestCanvas> shown = kxtest::CaptureWindow(page->m_hWnd);
    shown->SavePng("kline-next-security-after-cursor");
    for (const CRect& tag : tags)
        EXPECT_EQ(shown->CountColor(tag, kAxisTipFill), 0) << "an axis tag of the last security is still drawn at " << tag.left
                                                << "," << tag.top;
    EXPECT_EQ(chart->GetCursorMode(), 0) << "the next security's chart has a cross cursor";
    EXPECT_EQ(dateTag->GetState(), 0);
    EXPECT_EQ(priceTag->GetState(), 0);
}

// A K-line page opens with the pane layout the settings file kept from the
// last saved page; without one, with the K-line, ma and boll, a1, MACD and a2.
TEST(KLineChartLayout, ANewPageOpensWithTheKeptLayoutOrTheDefaultOne)
{
    struct Case {
        const char* kept;  // null: a fresh installation's own
        const char* shown;
        size_t panes;
    };
    for (const Case& c : {Case{nullptr, "KLINE,MA;VOL;MACD;", 3}, Case{"KLINE,MA;VOL;RSI;KDJ;", "KLINE,MA;VOL;RSI;KDJ;", 4}}) {
        kxshelltest::ProgramFolderReset reset;
        ASSERT_TRUE(kxshelltest::InstallFreshFormulaTrees());
        if (c.kept)
            ASSERT_TRUE(KeepLastLayout(c.kept));
        kxshelltest::MarketProgram program(kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        CKxGridTable* report = TableOf(ActiveCutPage());
        ASSERT_NE(report, nullptr);
        CCutTechAnalysis* chart = KLineFromStartPageRow(*report, 0);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->LayoutText(), c.shown);
        EXPECT_EQ(chart->PaneGroups().size(), c.panes) << c.shown;
    }
}

}  // namespace klinejourney

namespace klinejourney {

// A K-line page whose layout the user changed (RSI in the lower pane) is
// kept by 系统 → 另存为 and comes back with that layout from 打开/删除 after
// the program started again; 系统 → 保存 on it then saves without a word.
TEST(KLineChartLayout, APageSavedAsKeepsItsLayoutAcrossARestartAndSavesAgain)
{
    const std::string name = "我的RSI";
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(kxshelltest::InstallFreshFormulaTrees());
    ASSERT_TRUE(KeepLastLayout("KLINE,MA;VOL;MACD;"));
    std::string kept;
    {
        kxshelltest::MarketProgram first(kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(first.StartPage(), nullptr) << "the program did not log in";
        CKxGridTable* report = TableOf(ActiveCutPage());
        ASSERT_NE(report, nullptr);
        CCutTechAnalysis* chart = KLineFromStartPageRow(*report, 0);
        ASSERT_NE(chart, nullptr);
        CExpression* rsi = kxshelltest::LibraryFormula("RSI");
        ASSERT_NE(rsi, nullptr);
        ASSERT_TRUE(ChooseWithCtrlI(*ActiveCutPage(), rsi, false));
        kept = chart->LayoutText();
        ASSERT_NE(kept.find("RSI"), std::string::npos) << kept;
        ASSERT_TRUE(kxshelltest::SaveActivePageFromMenu(name)) << "另存为 kept no page under the name";
    }
    // The page itself keeps its layout, whatever the next new page opens with.
    ASSERT_TRUE(KeepLastLayout("KLINE,MA;VOL;MACD;"));
    kxshelltest::MarketProgram second(kxshelltest::MarketProgram::Folder::Callers);
    ASSERT_NE(second.StartPage(), nullptr) << "the program did not log in again";
    bool listed = false;
    ASSERT_TRUE(kxshelltest::OpenSavedPageFromMenu(name, listed));
    ASSERT_TRUE(listed);
    CViewCutPage* page = kxshelltest::OpenUserPageView(name);
    ASSERT_NE(page, nullptr) << "the saved page did not open";
    CCutTechAnalysis* chart = KLineOf(page);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([chart] { return !chart->Stocks().empty() && chart->Stocks().front()->count > 10; },
                                    15000))
        << "the reopened page received no bars";
    EXPECT_EQ(chart->LayoutText(), kept);
    EXPECT_EQ(kxshelltest::PanelStock(), "600000") << "the page's panel shows no security";
    // The panel beside the chart shows the page's security.
    CViewRight* panel = kxshelltest::RightPanel();
    ASSERT_NE(panel, nullptr);
    panel->RedrawWindow();
    panel->UpdateWindow();
    CRect client;
    panel->GetClientRect(&client);
    client.bottom = client.top + client.Height() / 2;
    const COLORREF background = GetChartColorItem(4)->m_color;
    EXPECT_GT(kxshelltest::CountPixels(*panel, client, [background](COLORREF c) { return c != background; }), 2000)
        << "the reopened page's panel draws nothing";
    page->UpdateWindow();
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(second.Program().Main()->m_hWnd, "kline-saved-layout-reopened.png").empty());

    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    KxPumpMessagesFor(300);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "保存"}));
    KxPumpMessagesFor(300);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(kx::FileExists(GetPageFilePath(name)));
}

}  // namespace klinejourney
