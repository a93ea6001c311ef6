// The grids' host hooks that the page views answer.
#include "ViewsTestSupport.h"

#include <GridHost.h>
#include <ViewCutPage.h>
#include <ViewGridHooks.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

TEST(ViewGridHooks, TheCutPageHostsItsGridsDrawingRectangleAndState)
{
    // A copy, taken before InstallViewGridHooks changes the shared table that GetGridHostHooks
    // returns by reference. Assigning it back at the end keeps these hooks from reaching later
    // tests.
    const GridHostHooks saved = GetGridHostHooks();
    InstallViewGridHooks();
    HostHooksScope scope;
    HostWindow host(300, 200);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), view, 2));
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, nullptr, "grid", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &inner, 3));

    GridHostHooks& hooks = GetGridHostHooks();
    // The grid's direct parent is a plain CWnd, so the hook has to climb past it: from grid to
    // inner, then to view.
    EXPECT_EQ(hooks.parentCutPage(&grid), view);
    EXPECT_EQ(hooks.parentCutPage(&inner), view);
    view->SetViewRect(CRect(5, 6, 250, 180));
    RECT rect{};
    ASSERT_TRUE(hooks.hostDrawRect(view, &rect));
    EXPECT_EQ(CRect(rect), CRect(5, 6, 250, 180));
    // A plain window is not a cut page, so the hook answers false for it even though it lies
    // inside one.
    EXPECT_FALSE(hooks.hostDrawRect(&inner, &rect));

    EXPECT_FALSE(hooks.hostHasState(view, 1024));
    view->SetViewFlags(1024, false);
    EXPECT_TRUE(hooks.hostHasState(view, 1024));
    GetGridHostHooks() = saved;
}

}  // namespace
