/*
 * Checks that a window class name can be registered once only and that a window can then be
 * created from that name.
 */
#include "kxplat/Input.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedWindowClass, RegistersOnceAndCreatesWindowsByName)
{
    constexpr char kName[] = "KxTestNamedClass";
    // This must come before the registration below, and the test never unregisters the name, so
    // other tests should not use it.
    EXPECT_FALSE(KxIsWndClassRegistered(kName));
    EXPECT_TRUE(KxRegisterNamedWndClass(kName, CS_DBLCLKS, KxLoadStandardCursor(IDC_ARROW),
                                        GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_TRUE(KxIsWndClassRegistered(kName));
    EXPECT_FALSE(KxRegisterNamedWndClass(kName, 0, HCURSOR(), HBRUSH())) << "already registered";
    EXPECT_FALSE(KxRegisterNamedWndClass("", 0, HCURSOR(), HBRUSH()));

    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kName, "named", WS_POPUP, 0, 0, 40, 30, HWND(), 0));
    wnd.DestroyWindow();
}

}  // namespace
