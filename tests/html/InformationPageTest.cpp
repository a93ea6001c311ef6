// The information page view: the address filter, the special information
// links, tab texts, the local fall-back page and Esc inside a dialog.
#include <gtest/gtest.h>

#include <DlgDownloadAttachFile.h>
#include <DlgHtmlShow.h>
#include <KxHtmlView.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include "BrowserTestSupport.h"

namespace {

using browsertest::BrowserProgram;

class InfoPageView : public BrowserProgram {};

TEST_F(InfoPageView, TheFilterBlocksExactlyTheListedAddress)
{
    const kxtest::PageFile page("html\\", "filtered.htm", "<title>x</title><p>x</p>");
    const std::string blocked = page.Url() + "?a=1";
    ASSERT_TRUE(WritePrivateProfileString("过滤地址", blocked.c_str(), "1", ProfileFile().c_str()));
    CKxHtmlManView* manager = MakeManager();
    CKxIEView* view = manager->NewPage(TRUE);
    view->Navigate(blocked);
    EXPECT_FALSE(view->GetBusy());
    EXPECT_TRUE(view->GetLocationURL().empty());
    view->Navigate(page.Url());
    ASSERT_TRUE(Wait(view));
    EXPECT_EQ(view->GetLocationURL(), page.Url());
    WritePrivateProfileString("过滤地址", nullptr, nullptr, ProfileFile().c_str());
}

TEST_F(InfoPageView, CloseWindowClosesTheManagersPageAndIsFollowedElsewhere)
{
    const kxtest::PageFile closing("html\\", "CLOSEWINDOW.htm", "<title>c</title>");
    CKxHtmlManView* manager = MakeManager();
    manager->NewPage(TRUE);
    CKxIEView* second = manager->NewPage(TRUE);
    ASSERT_EQ(manager->GetTabCount(), 2);
    second->Navigate(closing.Url());
    KxPumpPendingMessages();
    EXPECT_EQ(manager->GetTabCount(), 1);

    auto* alone = new CKxIEView;
    ASSERT_TRUE(alone->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 2));
    alone->Navigate(closing.Url());
    ASSERT_TRUE(Wait(alone));
    EXPECT_EQ(alone->GetLocationURL(), closing.Url());
}

TEST_F(InfoPageView, AnAttachmentLinkOpensTheDownloadDialogWithItsName)
{
    CKxHtmlManView* manager = MakeManager();
    CKxIEView* view = manager->NewPage(TRUE);
    view->Navigate("x.htm?KXINFOATTATCH&KXINFOKXURL&..\\report.pdf&9");
    CDlgDownloadAttachFile* dialog = CKxIEView::GetAttachmentDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->GetSafeHwnd());
    EXPECT_EQ(dialog->DialogId(), 30873u);
    EXPECT_EQ(dialog->m_strTitle, "下载...");
    EXPECT_EQ(dialog->m_strNameLabel, "文件名");
    // The second-to-last field, as one file name.
    EXPECT_EQ(dialog->m_strFileName.find('\\'), std::string::npos);
    EXPECT_NE(dialog->m_strFileName.find("report.pdf"), std::string::npos);
    EXPECT_FALSE(view->GetBusy());
    EXPECT_EQ(dialog->ClickedAddress(), "x.htm?KXINFOATTATCH&KXINFOKXURL&..\\report.pdf&9");
    // A link of one field opens nothing, and the old dialog goes.
    view->Navigate("KXINFOKXURL");
    EXPECT_EQ(CKxIEView::GetAttachmentDialog(), nullptr);
}

TEST_F(InfoPageView, TabTextsAreCutAfterTwentyBytes)
{
    const struct {
        const char* title;
        const char* tab;
    } rows[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST..."},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        // Whole characters until at least 20 bytes are taken.
        {"一二三四五六七八九十甲乙", "一二三四五六七八九十..."},
        {"ABCDEFGHIJKLMNOPQRS资讯", "ABCDEFGHIJKLMNOPQRS资..."},
    };
    CKxHtmlManView* manager = MakeManager();
    CKxIEView* view = manager->NewPage(TRUE);
    for (const auto& row : rows) {
        const kxtest::PageFile page("html\\", "titled.htm", std::string("<title>") + row.title + "</title>");
        view->Navigate(page.Url());
        ASSERT_TRUE(Wait(view));
        EXPECT_EQ(manager->GetTabText(0), row.tab) << row.title;
        EXPECT_EQ(view->GetTitle(), row.title);
    }
}

TEST_F(InfoPageView, ARefusedConnectionFallsBackToTheLocalPage)
{
    const std::string fallback = GetSysPath(SysPathSetting) + "default.htm";
    ASSERT_TRUE(kx::ReplaceFileAtomically(fallback, "<title>本地</title><p>本地页面</p>"));
    CKxHtmlManView* manager = MakeManager();
    CKxIEView* view = manager->NewPage(TRUE);
    view->Navigate("http://127.0.0.1:1/a.htm");
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return view->GetTitle() == "本地"; }, 10000));
    EXPECT_NE(view->GetLocationURL().find("default.htm"), std::string::npos);
    kx::DeleteFilePath(fallback);
    // Without the file the message opens nothing.
    EXPECT_EQ(view->SendMessage(HtmlTitleChangeMessage(), 0, 0), 0);
}

class CancelCountingDialog : public CDlgHtmlShow {
public:
    int cancels = 0;
    void OnCancel() override { ++cancels; }
};

TEST_F(InfoPageView, EscInADialogCancelsTheDialogElsewhereItGoesBack)
{
    CancelCountingDialog dialog;
    ASSERT_TRUE(dialog.Create(CDlgHtmlShow::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    auto* manager = new CKxHtmlManView;
    ASSERT_TRUE(manager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &dialog, 1, nullptr));
    CKxIEView* view = manager->NewPage(TRUE);
    EXPECT_EQ(view->GetEnclosingDialog(), &dialog);
    ::SetFocus(view->GetBrowserWnd()->GetSafeHwnd());
    kxtest::PressKey(view->GetBrowserWnd()->GetSafeHwnd(), VK_ESCAPE);
    EXPECT_GE(dialog.cancels, 1);  // every keyboard message of Esc asks
    dialog.DestroyWindow();

    CKxHtmlManView* plain = MakeManager();
    EXPECT_EQ(plain->NewPage(TRUE)->GetEnclosingDialog(), nullptr);
}

TEST_F(InfoPageView, CtrlNOpensTheAddressAgainAndCtrlShiftXClosesThePage)
{
    const kxtest::PageFile page("html\\", "keys.htm", "<title>keys</title>");
    CKxHtmlManView* manager = MakeManager();
    Open(*manager, page.Url());
    CKxIEView* first = manager->GetCurrentPage();
    const HWND browser = first->GetBrowserWnd()->GetSafeHwnd();
    ::SetFocus(browser);
    kxtest::KeyDown(browser, VK_CONTROL);
    kxtest::PressKey(browser, 'N');
    kxtest::KeyUp(browser, VK_CONTROL);
    ASSERT_EQ(manager->GetTabCount(), 2);
    CKxIEView* second = manager->GetCurrentPage();
    ASSERT_NE(second, first);
    ASSERT_TRUE(Wait(second));
    EXPECT_EQ(second->GetLocationURL(), page.Url());

    const HWND secondBrowser = second->GetBrowserWnd()->GetSafeHwnd();
    ::SetFocus(secondBrowser);
    kxtest::KeyDown(secondBrowser, VK_CONTROL);
    kxtest::KeyDown(secondBrowser, VK_SHIFT);
    kxtest::KeyDown(secondBrowser, 'X');  // the page goes with it: the keys come up elsewhere
    kxtest::KeyUp(browser, 'X');
    kxtest::KeyUp(browser, VK_SHIFT);
    kxtest::KeyUp(browser, VK_CONTROL);
    EXPECT_EQ(manager->GetTabCount(), 1);
    EXPECT_EQ(manager->GetCurrentPage(), first);
}

TEST(InternetShortcut, BaseUrlComesBeforeUrl)
{
    const std::string folder = kx::GetProgramFolder() + "shortcuts\\";
    kx::CreateFolderChain(folder);
    const struct {
        const char* bytes;
        const char* address;
    } rows[] = {
        {"[InternetShortcut]\r\nURL=http://a/\r\n", "http://a/"},
        {"[DEFAULT]\r\nBASEURL=http://b/\r\n[InternetShortcut]\r\nURL=http://a/\r\n", "http://b/"},
        {"[Other]\r\nURL=http://a/\r\n", ""},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "s.url", row.bytes));
        EXPECT_EQ(ReadUrlShortcut(folder + "s.url"), row.address) << row.bytes;
    }
    EXPECT_EQ(ReadUrlShortcut(folder + "missing.url"), "");
    kx::RemoveFolderTree(folder);
}

}  // namespace
