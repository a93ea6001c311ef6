// Command 30228: the outside trading module's window, shown in the linked
// view when the module is there.
#include "ViewsTestSupport.h"

#include <OutsideModules.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

class TradingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_kxJyModule is global, so a module used by an earlier test would otherwise still be
        // there.
        ReleaseOutsideModules();
        view = new CViewCutPage;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
        // The view is linked to itself, so the module's window opens in this same view and its
        // parent can be checked against it.
        CViewCutPage::LinkViews(view, view);
    }
    void TearDown() override
    {
        // The window is destroyed and deleted before the modules are released, while g_kxJyModule
        // can still hand out its pointer. Both steps are needed: DestroyWindow ends the window,
        // delete frees the object the module made with new.
        if (g_kxJyModule)
            if (CWnd* window = g_kxJyModule->GetWindow()) {
                window->DestroyWindow();
                delete window;
            }
        ReleaseOutsideModules();
        // Removes the copied library, so that it is not found by a later test that counts on its
        // absence.
        kx::DeleteFilePath(modulePath);
        CViewCutPage::LinkViews(view, nullptr);
    }

    HostHooksScope scope;
    HostWindow host{320, 220};
    CViewCutPage* view = nullptr;
    const std::string modulePath = kx::GetProgramFolder() + "libkxjy.so";
};

TEST_F(TradingWindowTest, WithoutTheModuleTheCommandDoesNothing)
{
    kx::DeleteFilePath(modulePath);
    view->SendMessage(WM_COMMAND, 30228, 0);
    // The module object exists even when its library does not; only its window stays null.
    ASSERT_NE(g_kxJyModule, nullptr);
    EXPECT_EQ(g_kxJyModule->GetWindow(), nullptr);
}

TEST_F(TradingWindowTest, TheModulesWindowOpensInTheLinkedViewAndToggles)
{
    ASSERT_TRUE(kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\libFakeKxJy.so", modulePath, false));
    view->SendMessage(WM_COMMAND, 30228, 0);
    ASSERT_NE(g_kxJyModule, nullptr);
    CWnd* window = g_kxJyModule->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), view);
    EXPECT_TRUE(window->IsWindowVisible());
    view->SendMessage(WM_COMMAND, 30228, 0);
    EXPECT_FALSE(window->IsWindowVisible());
    view->SendMessage(WM_COMMAND, 30228, 0);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(TradingWindowTest, TheObjectCommandPlacesAVisibleWindowOrHidesIt)
{
    // The library is copied only after this call, and the command message that follows still gets
    // a window.
    EXPECT_EQ(view->ExecuteCommand(30228, nullptr, nullptr), 1);  // no window: nothing
    ASSERT_TRUE(kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\libFakeKxJy.so", modulePath, false));
    view->SendMessage(WM_COMMAND, 30228, 0);
    CWnd* window = g_kxJyModule->GetWindow();
    ASSERT_NE(window, nullptr);

    // In the view's client coordinates: a window of 100 by 60 at (10, 20).
    RECT place{10, 20, 110, 80};
    EXPECT_EQ(view->ExecuteCommand(30228, nullptr, &place), 1);
    CRect placed;
    window->GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(10, 20, 110, 80));
    // A null rectangle hides the window, and the answer is 1 as before.
    EXPECT_EQ(view->ExecuteCommand(30228, nullptr, nullptr), 1);
    EXPECT_FALSE(window->IsWindowVisible());
    // A hidden window stays where it is.
    RECT elsewhere{0, 0, 50, 50};
    view->ExecuteCommand(30228, nullptr, &elsewhere);
    window->GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(10, 20, 110, 80));
}

}  // namespace
