// The tool bar and tab strip around a page's chart area.
#include "ViewsTestSupport.h"

#include <ViewCutPage.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// A bar of a fixed height over a child window; counts its own deletion.
class TestBar : public CViewBar {
public:
    TestBar(CWnd* parent, int height, int* deleted, int items = 2) : height(height), items(items), deleted(deleted)
    {
        window.CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 3);
    }
    ~TestBar() override
    {
        if (deleted)
            ++*deleted;
    }
    CWnd* Window() override { return &window; }
    int GetBarSize() override { return height; }
    int GetItemCount() override { return items; }
    CViewBar* LinkedStrip() override { return linked.get(); }

    CWnd window;
    int height;
    int items;
    int* deleted;
    std::unique_ptr<TestBar> linked;
};

CRect PlacedIn(CWnd* window, CWnd* parent)
{
    CRect rect;
    window->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new CViewCutPage;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
        scope.hooks().createCoolTab = [this](CWnd* parent, DWORD extraStyle) {
            ++stripsMade;
            madeStyle = extraStyle;
            auto strip = std::make_unique<TestBar>(parent, 24, nullptr);
            strip->linked = std::make_unique<TestBar>(parent, 0, nullptr);
            return std::unique_ptr<CViewBar>(std::move(strip));
        };
    }
    CRect Area()
    {
        CRect area;
        view->GetClientArea(&area);
        return area;
    }

    HostHooksScope scope;
    HostWindow host{320, 220};
    CViewCutPage* view = nullptr;
    int stripsMade = 0;
    DWORD madeStyle = 0;
};

TEST_F(ToolBarTest, TheTabStripIsMadeOnDemandShownWithRoomAndHiddenWithItsCompanion)
{
    view->ClearViewFlags(kViewTabStripRoom, false);
    CViewBar* strip = view->ShowToolBar(0x10, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(madeStyle, 0x88000u);
    EXPECT_TRUE(view->TestViewFlags(kViewTabStripRoom));
    EXPECT_TRUE(strip->Window()->IsWindowVisible());
    EXPECT_TRUE(strip->LinkedStrip()->Window()->IsWindowEnabled());
    EXPECT_EQ(Area(), CRect(0, 0, 300, 176));

    EXPECT_EQ(view->ShowToolBar(0, nullptr), strip);
    EXPECT_EQ(stripsMade, 1);
    EXPECT_FALSE(view->TestViewFlags(kViewTabStripRoom));
    EXPECT_FALSE(strip->Window()->IsWindowVisible());
    EXPECT_FALSE(strip->LinkedStrip()->Window()->IsWindowVisible());
    EXPECT_FALSE(strip->LinkedStrip()->Window()->IsWindowEnabled());
    EXPECT_EQ(Area(), CRect(0, 0, 300, 200));

    scope.hooks().createCoolTab = {};
    auto* bare = new CViewCutPage;
    ASSERT_TRUE(bare->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 2, nullptr));
    EXPECT_EQ(bare->ShowToolBar(0x10, nullptr), nullptr);
}

TEST_F(ToolBarTest, TheToolBarTakesTheBottomOrWithFlag0x20TheTopAndGoesWithTheObjects)
{
    int deleted = 0;
    auto bar = std::make_unique<TestBar>(view, 30, &deleted);
    CWnd* window = bar->Window();
    view->SetToolBar(std::move(bar));
    view->ClearViewFlags(kViewTabStripRoom | kViewToolBarTop, false);
    view->RecalcLayout();
    EXPECT_EQ(Area(), CRect(0, 0, 300, 170));
    EXPECT_EQ(PlacedIn(window, view), CRect(0, 170, 300, 200));

    view->SetViewFlags(kViewToolBarTop, false);
    view->RecalcLayout();
    EXPECT_EQ(Area(), CRect(0, 30, 300, 200));
    EXPECT_EQ(PlacedIn(window, view), CRect(0, 0, 300, 30));

    view->RemoveAllObjects();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(view->GetToolBar(), nullptr);
}

}  // namespace
