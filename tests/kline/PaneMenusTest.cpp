// The context menus a K-line page's panes show through the page: the value
// axis menu of a right press and the pane menus of a right release.
#include "KLineDataFixture.h"

#include <FigurePainter.h>
#include <PublicData.h>

#include <kxplat/Menu.h>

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
    std::vector<std::vector<UINT>> menus;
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
    cut->OnRButtonDown(MK_RBUTTON, x, y, page.get(), 0);
    EXPECT_TRUE(Page().menus.empty());
    EXPECT_EQ(cut->OnRButtonUp(0, x, y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 1u);
    EXPECT_EQ(Page().menus.front().front(), 28724u) << "the main chart's menu";
    EXPECT_EQ(cut->OnRButtonUp(38, x, y, page.get(), 0), 1);
    ASSERT_EQ(Page().menus.size(), 2u);
    EXPECT_EQ(Page().menus.back(), (std::vector<UINT>{28714, 28716, 28739})) << "the range selection's menu";
}

}  // namespace
}  // namespace kxklinetest
