// The HTML pop-up keeps Enter, Esc and right clicks in the page and keeps
// the page over its whole window.
#include <gtest/gtest.h>

#include <DlgHtmlShow.h>

#include "GuiTestSupport.h"
#include "HtmlTestSupport.h"

namespace {

TEST(HtmlPopup, KeysAndRightClicksStayInThePageAndThePageFillsTheWindow)
{
    CDlgHtmlShow popup(nullptr);
    ASSERT_TRUE(popup.Create(CDlgHtmlShow::IDD, nullptr));
    popup.ShowWindow(SW_SHOW);
    CHtmlCtrl* html = popup.GetHtmlCtrl();
    ASSERT_NE(html, nullptr);
    const kxtest::PageFile page("html\\", "popup.htm", "<title>p</title><p>弹出</p>");
    popup.Navigate(page.Url());
    ASSERT_TRUE(kxtest::WaitForPage(*html));

    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_RBUTTONDOWN), UINT(WM_RBUTTONDBLCLK)}) {
        MSG msg{html->GetSafeHwnd(), message, message == WM_KEYDOWN ? WPARAM(VK_RETURN) : 0, 0, 0};
        EXPECT_TRUE(popup.PreTranslateMessage(&msg)) << message;
    }
    MSG escape{html->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0};
    EXPECT_TRUE(popup.PreTranslateMessage(&escape));
    MSG letter{html->GetSafeHwnd(), WM_KEYDOWN, 'A', 0, 0};
    EXPECT_FALSE(popup.PreTranslateMessage(&letter));
    kxtest::PressKey(html->GetBrowserWnd()->GetSafeHwnd(), VK_ESCAPE);
    kxtest::PressKey(html->GetBrowserWnd()->GetSafeHwnd(), VK_RETURN);
    EXPECT_TRUE(popup.GetSafeHwnd() && popup.IsWindowVisible());

    popup.MoveWindow(CRect(10, 10, 510, 330));
    CRect client, control;
    popup.GetClientRect(&client);
    html->GetWindowRect(&control);
    popup.ScreenToClient(&control);
    EXPECT_EQ(control, client);

    popup.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(popup.GetSafeHwnd());
}

}  // namespace
