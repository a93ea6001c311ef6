// The tool bar and tab strip around a page's chart area.
#include "ViewsTestSupport.h"

#include <QuorCoolTab.h>
#include <ViewCutPage.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// A bar of a fixed height over a child window; counts its own deletion.
class TestBar : public CViewBar {
public:
    // The window starts as a 10 by 10 child of the parent. That size is only a placeholder, since
    // the page's layout is expected to move it to its real place.
    TestBar(CWnd* parent, int height, int* deleted, int items = 2) : height(height), items(items), deleted(deleted)
    {
        window.CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 3);
    }
    ~TestBar() override
    {
        // A null counter is allowed and simply turns the counting off.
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

// GetWindowRect answers in screen coordinates. Converting to the parent's client coordinates lets
// a test compare the result with plain numbers, wherever the host window stands.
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
    }
    CRect Area()
    {
        CRect area;
        view->GetClientArea(&area);
        return area;
    }

    // Declared before the host, so it is destroyed after it: the replaced hooks stay in force
    // while the host's window is torn down.
    HostHooksScope scope;
    HostWindow host{320, 220};
    CViewCutPage* view = nullptr;
};

TEST_F(ToolBarTest, TheTabStripIsMadeOnDemandShownWithRoomAndHiddenWithItsCompanion)
{
    // Cleared first, so that finding the flag set below proves ShowToolBar set it.
    view->ClearViewFlags(kViewTabStripRoom, false);
    auto* strip = dynamic_cast<CQuorCoolTab*>(view->ShowToolBar(0x10, nullptr));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetStyleWord() & 0x88000u, 0x88000u) << "the view's strip style";
    strip->SetLinkedStrip(CQuorCoolTab::CreateCoolTab(view, 0));
    ASSERT_NE(strip->LinkedStrip(), nullptr);
    EXPECT_EQ(view->ShowToolBar(0x10, nullptr), strip) << "made once";
    EXPECT_TRUE(view->TestViewFlags(kViewTabStripRoom));
    EXPECT_TRUE(strip->LinkedStrip()->Window()->IsWindowEnabled());
    EXPECT_LT(Area().bottom, 200) << "the strip takes room below the chart";

    // An argument of 0 hides the strip but still returns it, so a null result can't be read as
    // "hidden".
    EXPECT_EQ(view->ShowToolBar(0, nullptr), strip);
    EXPECT_FALSE(view->TestViewFlags(kViewTabStripRoom));
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_FALSE(strip->LinkedStrip()->Window()->IsWindowVisible());
    EXPECT_FALSE(strip->LinkedStrip()->Window()->IsWindowEnabled());
    EXPECT_EQ(Area(), CRect(0, 0, 300, 200));

    CViewCutPage windowless;
    EXPECT_EQ(windowless.ShowToolBar(0x10, nullptr), nullptr) << "no window: no strip";
}

TEST_F(ToolBarTest, TheToolBarTakesTheBottomOrWithFlag0x20TheTopAndGoesWithTheObjects)
{
    int deleted = 0;
    auto bar = std::make_unique<TestBar>(view, 30, &deleted);
    // Fetched before the move, because the page owns the bar afterwards. The pointer leads into
    // the bar itself and dies with it in RemoveAllObjects.
    CWnd* window = bar->Window();
    view->SetToolBar(std::move(bar));
    // With no room kept for the tab strip, the bar alone shortens the area: 200 - 30 = 170.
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
