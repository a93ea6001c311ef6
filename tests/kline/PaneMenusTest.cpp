// The context menus a K-line page's panes show through the page: the value
// axis menu of a right press and the pane menus of a right release.
#include "KLineDataFixture.h"

#include <DrawLineTool.h>
#include <FigurePainter.h>
#include <RangeStatistics.h>
#include <ToolRegistry.h>
#include <PublicData.h>

#include <kxplat/Menu.h>

#include <optional>

namespace kxklinetest {
namespace {

// Records the items of the menus the panes track.
class MenuPage : public RecordingPage {
public:
    MenuPage() : RecordingPage(1000, 700) {}
    int TrackPreparedMenu(CMenu* menu, int, int) override
    {
        std::vector<UINT> items;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
            if (const UINT id = menu->GetMenuItemID(int(i)); id != 0 && id != UINT(-1))
                items.push_back(id);
        menus.push_back(items);
        return 1;
    }
    // The release a range selection sends goes to the chart, as a page view's does.
    void OnRButtonUp(UINT flags, CPoint point) override
    {
        if (chart && flags == kRangeMenuRelease)
            chart->OnRButtonUp(flags, point.x, point.y, this, 0);
    }
    std::vector<std::vector<UINT>> menus;
    CKxBase* chart = nullptr;
};

class PaneMenusTest : public KLineDataTest {
protected:
    void SetUp() override
    {
        KLineDataTest::SetUp();
        page = std::make_unique<MenuPage>();
        MakeCut();
        Request();
        AnswerBars(GenerateBars(60, 10500));
        RECT own{0, 0, 1000, 700};
        cut->MoveTo(&own, page.get());
        Page().chart = cut.get();
    }
    void TearDown() override
    {
        Page().chart = nullptr;
        KLineDataTest::TearDown();
    }
    MenuPage& Page() { return static_cast<MenuPage&>(*page); }
    CDrawTechKLine& Main() { return *cut->FindFigure(kPaneIdMain); }
};

TEST_F(PaneMenusTest, ARightPressOnTheValueAxisOfAStockShowsTheAxisMenuWithoutInverseRates)
{
    const uint32_t side = (GetPublicData()->m_dwOptions & kOptionValueAxisRight) ? kPainterRightStrip
                                                                                  : kPainterLeftStrip;
    const RECT strip = Main().GetPainter()->GetAxisStripRect(Main().Rect(), side);
    ASSERT_LT(strip.left, strip.right);
    const int x = (strip.left + strip.right) / 2, y = (strip.top + strip.bottom) / 2;
    EXPECT_EQ(cut->OnRButtonDown(MK_RBUTTON, x, y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 1u);
    const std::vector<UINT>& items = Page().menus.front();
    EXPECT_EQ(items.front(), 28732u);
    EXPECT_EQ(std::count(items.begin(), items.end(), 28734u), 0) << "反汇率 is for forex only";
}

TEST_F(PaneMenusTest, ARightReleaseOnAPaneShowsItsMenu)
{
    const RECT main = Main().Rect();
    const int x = (main.left + main.right) / 2, y = (main.top + main.bottom) / 2;
    // A press that does not move is no drag.
    PostMessage(page->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    cut->OnRButtonDown(MK_RBUTTON, x, y, page.get(), 0);
    EXPECT_TRUE(Page().menus.empty());
    EXPECT_EQ(cut->OnRButtonUp(0, x, y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 1u);
    EXPECT_EQ(Page().menus.front().front(), 28724u) << "the main chart's menu";
    EXPECT_EQ(cut->OnRButtonUp(38, x, y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 2u);
    EXPECT_EQ(Page().menus.back(), (std::vector<UINT>{28714, 28716, 28739})) << "the range selection's menu";
}

// A right press on a drawn line selects it, and the release shows the
// line's menu, with no left click before.
TEST_F(PaneMenusTest, ARightPressOnADrawnLineSelectsItForItsMenu)
{
    InstallDrawingTools();
    const RECT main = Main().Rect();
    const POINT from{main.left + 200, main.top + 200};
    Main().DoToolCommand(page.get(), 3, TRUE);
    page->SetToolCommand(30294);
    ASSERT_EQ(cut->HitTest(from.x, from.y, page.get(), TRUE, 0), kToolCaptured);
    page->SetToolCommand(0);
    ASSERT_EQ(Main().Tools().size(), 1u);
    CDrawLineTool* line = Main().Tools().front();
    Main().DeselectIfOutside(main.left + 5, main.top + 5);
    ASSERT_EQ(Main().GetSelectedTool(), nullptr);

    EXPECT_EQ(cut->OnRButtonDown(MK_RBUTTON, from.x, from.y, page.get(), 0), 1);
    EXPECT_EQ(Main().GetSelectedTool(), line);
    EXPECT_EQ(cut->OnRButtonUp(0, from.x, from.y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 1u);
    EXPECT_EQ(Page().menus.front().front(), 30313u) << "the drawn line's menu";
    Main().DoToolCommand(page.get(), 3, TRUE);  // no tool left for the stock's tool file
    SetDrawingToolFactory(nullptr);
}

// A right drag over the bars, on the plot or along the time axis, selects
// them; the release it sends opens the range's menu.
TEST_F(PaneMenusTest, ARightDragSelectsBarsAndOpensTheRangeMenu)
{
    const RECT main = Main().Rect();
    const RECT axis = cut->GetAxisFigure()->Rect();
    const struct {
        const char* where;
        int y;
    } cases[] = {{"the plot", main.top + 100}, {"the time axis", axis.bottom - 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Page().menus.clear();
        const int from = Main().GetIndexX(Main().GetFirstVisible() + 5);
        const int to = Main().GetIndexX(Main().GetFirstVisible() + 25);
        PostMessage(page->m_hWnd, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(to, c.y));
        PostMessage(page->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(to, c.y));
        cut->OnRButtonDown(MK_RBUTTON, from, c.y, page.get(), 0);
        ASSERT_EQ(Page().menus.size(), 1u);
        EXPECT_EQ(Page().menus.front(), (std::vector<UINT>{28714, 28716, 28739}));
        RangeStatistics statistics;
        EXPECT_EQ(cut->GetRangeStatistics(&statistics), 1);
        EXPECT_EQ(statistics.count, 21);
    }
}

// The third cell of a pane's title strip closes the pane: a right press
// there, or a release alone (the context-menu key), takes the pane off the
// page, and neither the pane nor the page's menus come after it.
TEST_F(PaneMenusTest, TheCloseCellUnderTheRightButtonClosesThePaneAndShowsNoMenu)
{
    const auto closeCell = [&](const char* name) -> std::optional<POINT> {
        for (CKxBase* child : cut->Figures()) {
            auto* figure = static_cast<CDrawTechKLine*>(child);
            if (!figure->GetIndicator() || figure->GetIndicator()->GetName() != name)
                continue;
            figure->GetPainter()->m_margins[1] = 17;  // a title strip of one line
            const RECT strip = figure->GetPainter()->GetStripRect(2);
            return POINT{strip.left + 16 * 2 + 8, strip.top + 2};
        }
        return std::nullopt;
    };
    const std::optional<POINT> onMacd = closeCell("MACD");
    ASSERT_TRUE(onMacd);
    // A press reaches the strip where the value axis lies on the other side
    // (over the axis it opens the axis menu).
    CPublicData& settings = *GetPublicData();
    const uint32_t savedOptions = settings.m_dwOptions;
    const bool stripOnRight = onMacd->x >= Main().GetPainter()->m_plot.right;
    if (stripOnRight)
        settings.ClearOptionBits(kOptionValueAxisRight, 0);
    else
        settings.SetOptionBits(kOptionValueAxisRight, 0);
    page->commands.clear();
    EXPECT_EQ(cut->OnRButtonDown(MK_RBUTTON, onMacd->x, onMacd->y, page.get(), 0), 1);
    EXPECT_FALSE(closeCell("MACD")) << "the press closed no pane";
    EXPECT_EQ(cut->OnRButtonUp(0, onMacd->x, onMacd->y, page.get(), 0), 1) << "the release is taken";
    settings.m_dwOptions = savedOptions;

    const std::optional<POINT> onVolume = closeCell("VOL");
    ASSERT_TRUE(onVolume);
    EXPECT_EQ(cut->OnRButtonUp(0, onVolume->x, onVolume->y, page.get(), 0), 1);
    EXPECT_FALSE(closeCell("VOL")) << "the release closed no pane";
    EXPECT_EQ(cut->LayoutText(), "KLINE,MA;");
    EXPECT_TRUE(Page().menus.empty());
    EXPECT_TRUE(page->commands.empty()) << "no pane menu went to the page";
}

}  // namespace
}  // namespace kxklinetest
