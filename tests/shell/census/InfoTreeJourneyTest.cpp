// The information tree bar of the running program: the columns the login
// brought and the prompt that shows when the mouse rests on one.
#include "LoggedInProgram.h"

#include <DlgPrompt.h>
#include <DlgToolBarInfoTree.h>
#include <InfoBrowserServices.h>
#include <InfoSite.h>
#include <KxChildFrame.h>
#include <KxHtmlManView.h>
#include <KxIEView.h>
#include <MainFrame.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HtmlDocument.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

constexpr UINT kInfoTreeBarCommand = 28508;
constexpr UINT kConnectCommand = 30214;
constexpr UINT kDisconnectCommand = 30215;
// The bar waits this long, and a little more, before it shows a prompt.
constexpr DWORD kRestMs = CDlgToolBarInfoTree::kHoverDelayMs + 400;

HTREEITEM FindChild(CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

// The news column the login brought, or none.
HTREEITEM NewsColumn(CTreeCtrl& tree)
{
    const HTREEITEM folder = FindChild(tree, TVI_ROOT, "本机资讯");
    return folder ? FindChild(tree, folder, kxtest::kFixtureNewsColumn) : nullptr;
}

// The mouse comes to rest on the news column, as a user's does.
void RestMouseOnNewsColumn(CTreeCtrl& tree)
{
    const HTREEITEM item = NewsColumn(tree);
    ASSERT_NE(item, nullptr);
    tree.Expand(tree.GetParentItem(item), TVE_EXPAND);
    KxPumpPendingMessages();
    CRect rect;
    tree.GetItemRect(item, &rect, TRUE);
    const CPoint point = rect.CenterPoint();
    ASSERT_EQ(tree.HitTest(point), item);
    CPoint screen = point;
    tree.ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    KxPumpPendingMessages();
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    KxPumpMessagesFor(kRestMs);
}

// The text the notice's page shows, once it loaded.
std::string ShownText(CDlgPrompt& prompt)
{
    CKxHtmlManView* view = prompt.GetView();
    CKxIEView* page = view ? view->GetCurrentPage() : nullptr;
    if (!page)
        return {};
    KxPumpMessagesUntil([page] { return !page->GetBusy() && page->GetHtmlDocument(); }, 5000);
    kx::html::Document* document = page->GetHtmlDocument();
    return document && document->Body() ? document->Body()->InnerText() : std::string();
}

// A small market: its login brings the information settings.
kxtest::FixtureOptions SmallMarket()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 29, .securities = 100, .tradingDate = 20240105};
    return options;
}

class InfoTreeJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }
    void TearDown() override { InfoTreePromptSwitch() = false; }

    kxshelltest::LoggedInProgram program{SmallMarket()};
};

// "资讯树" shows the columns of the last login: a login's settings replace
// what the tree showed. While the information service's prompt switch is
// off nothing pops up; once it is on, the mouse resting on a column shows
// the notice window with its name.
TEST_F(InfoTreeJourney, TheTreeShowsTheLoginsColumnsAndTheirPromptsWhileThePromptsAreOn)
{
    CKxChildFrame& page = *program.StartPage();
    page.SendMessage(WM_COMMAND, kInfoTreeBarCommand);
    KxPumpMessagesFor(200);  // the bar's refresh opens the selected item
    CDlgToolBarInfoTree* bar = MainInformationTreeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    CInfoTreeCtrl& tree = bar->m_infoTree;

    // A column file of an earlier session, then a new login.
    const std::string columns = GetSysPath(SysPathSetting) + "InfoTree.ini";
    kx::DeleteFilePath(columns);
    WritePrivateProfileString("旧栏目", "旧项", "old;0", columns.c_str());
    bar->ReloadInfoColumns();
    ASSERT_NE(FindChild(tree, TVI_ROOT, "旧栏目"), nullptr);
    page.SendMessage(WM_COMMAND, kDisconnectCommand);
    page.SendMessage(WM_COMMAND, kConnectCommand);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return NewsColumn(tree) != nullptr; }, 15000))
        << "the login's information column is in the tree";
    EXPECT_EQ(FindChild(tree, TVI_ROOT, "旧栏目"), nullptr);
    KxPumpMessagesFor(500);  // the files the site sends after the login

    RestMouseOnNewsColumn(tree);
    EXPECT_EQ(bar->m_pPromptWnd, nullptr) << "prompts are off";

    InfoTreePromptSwitch() = true;
    RestMouseOnNewsColumn(tree);
    auto* prompt = dynamic_cast<CDlgPrompt*>(bar->m_pPromptWnd);
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsWindowVisible());
    CRect window;
    prompt->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 400);
    EXPECT_EQ(window.Height(), 300);
    EXPECT_NE(ShownText(*prompt).find(kxtest::kFixtureNewsColumn), std::string::npos);
}

}  // namespace
