// The HTML pop-up keeps Enter, Esc and right clicks in the page and keeps
// the page over its whole window.
#include <gtest/gtest.h>

#include <DlgHtmlShow.h>
#include <MoreHtmlView.h>

#include <kxplat/HtmlDocument.h>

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

namespace {

TEST(InfoHtmlPresets, ApplyToEveryCompletedDocument)
{
    kxtest::LoggingWnd host;
    ASSERT_TRUE(host.CreateAt(CRect(0, 0, 300, 200), nullptr));
    auto* view = new CMoreHtmlView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    // Before a document the presets are only kept.
    EXPECT_EQ(view->SetBodyHtml("<p>预设正文</p>"), 0);
    EXPECT_EQ(view->SetDocumentTitle("预设标题"), 0);
    EXPECT_EQ(view->AddBodyAttribute("", "ignored"), 0);
    EXPECT_EQ(view->AddBodyAttribute("bgcolor", "#FFFFEE"), 0);
    const kxtest::PageFile page("html\\", "preset.htm", "<title>原标题</title><body><p>原文</p></body>");
    view->Navigate2(page.Url().c_str());
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    kx::html::Document* document = view->GetHtmlDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Title(), "预设标题");
    EXPECT_EQ(document->Body()->InnerText(), "预设正文");
    EXPECT_EQ(document->Body()->GetAttribute("bgcolor"), "#FFFFEE");
    EXPECT_EQ(document->Body()->Attributes().size(), 1u);
    // A page without a script refuses the script text; a null text keeps the preset.
    EXPECT_EQ(view->SetScriptText("var a;"), 1);
    EXPECT_EQ(view->SetDocumentTitle(nullptr), 1);
    EXPECT_EQ(document->Title(), "预设标题");
    host.DestroyWindow();
}

}  // namespace
