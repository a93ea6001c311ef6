// The browser manager: opening addresses (home, own address, code marks,
// login pages), the Favorites menu, the text export, the page menu, new
// pages and page records, and a picture of two tabs.
#include <gtest/gtest.h>

#include <FavoritesFolder.h>
#include <HtmlAddressBar.h>
#include <HtmlLinks.h>
#include <KxHtmlView.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Text.h>
#include <kxplat/ShellFolders.h>
#include <kxplat/WinApp.h>

#include <QComboBox>
#include <QMenu>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "BrowserTestSupport.h"
#include "FrameTestSupport.h"
#include "DialogTestSupport.h"
#include "HttpTestServer.h"
#include "WidgetBackend.h"

namespace {

using browsertest::BrowserProgram;

// Fixture for the browser manager tests. A test that calls PointSiteAt changes the application
// profile, which outlives the test, so the settings are taken out again after each one.
class BrowserManager : public BrowserProgram {
protected:
    void TearDown() override
    {
        // A null key removes the whole "HtmlSite" section. This is done before the base class ends
        // the program that SetUp started.
        AfxGetApp()->WriteProfileString("HtmlSite", nullptr, nullptr);
        BrowserProgram::TearDown();
    }
    // Makes the given test server count as the browser's own site, both for the site base and for
    // the information server. Call it before opening addresses that depend on being on that site.
    static void PointSiteAt(const kxtest::HttpTestServer& server)
    {
        AfxGetApp()->WriteProfileString("HtmlSite", "SiteBase", server.url("").c_str());
        AfxGetApp()->WriteProfileString("HtmlSite", "InfoServer", server.url("").c_str());
    }
};

// Reads the text by position and not by command, so that entries which open a submenu can be read
// too.
std::string MenuText(CMenu& menu, int position)
{
    std::string text;
    menu.GetMenuString(UINT(position), text, MF_BYPOSITION);
    return text;
}

std::vector<std::string> MenuTexts(CMenu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < int(menu.GetMenuItemCount()); ++i)
        texts.push_back(MenuText(menu, i));
    return texts;
}

TEST_F(BrowserManager, OpenUrlGoesHomeIgnoresItsOwnAddressAndFillsTheCode)
{
    CKxHtmlManView* manager = MakeManager();
    // An empty address stands for the home page, which is about:blank here.
    manager->OpenUrl("");
    ASSERT_TRUE(Wait(manager->GetCurrentPage()));
    EXPECT_EQ(manager->GetCurrentPage()->GetLocationURL(), "about:blank");

    const kxtest::PageFile page("html\\", "own.htm", "<title>own</title>");
    Open(*manager, page.Url());
    CKxIEView* view = manager->GetCurrentPage();
    // The page's own address in capitals must start no load. The view is not busy right after the
    // call and keeps the address in its first spelling, so the comparison ignores ASCII case.
    manager->OpenUrl(kx::ToUpperAscii(page.Url()));
    EXPECT_FALSE(view->GetBusy());
    EXPECT_EQ(view->GetLocationURL(), page.Url());

    // The market list is shared by the whole process, so it is emptied before the test fills it
    // and again at the end. Otherwise stocks would leak from one test into another.
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
    market->subMarketCount = 1;
    market->subMarkets[0].marketType = MarketType::Shanghai;
    ASSERT_TRUE(market->ResizeStockList(1));
    StockCodeInfo* stock = market->GetMarketStock(0);
    stock->code = StockCode{MarketType::Shanghai, {'6', '0', '0', '0', '0', '0'}};
    market->AddStockToIndexes("600000", "蒲帆银行", "PFYH", 0);
    market->SetStockCount(1);
    AddMarketInfo(std::move(market));
    PageItem item{};
    item.code = stock->code;
    // The page item supplies the code for the marks. With 600000 set, "?code=%s&again=%s" opens as
    // "?code=600000&again=600000", so a repeated mark is filled each time it occurs.
    manager->SetPageItem(&item);
    Open(*manager, page.Url() + "?code=%s&again=%s");
    EXPECT_EQ(view->GetLocationURL(), page.Url() + "?code=600000&again=600000");
    // "%S" wins over "%s", and a mark is text, never a format.
    Open(*manager, page.Url() + "?a=%S&b=%s&c=%d");
    // Only "%S" was replaced. "%s" and "%d" stay in the address letter by letter, although a code
    // was at hand.
    EXPECT_EQ(view->GetLocationURL(), page.Url() + "?a=600000&b=%s&c=%d");
    ReleaseAllMarkets();
}

TEST_F(BrowserManager, OnlyTheSitesOwnLoginPageGetsTheLogin)
{
    // The server knows the login page only with its complete, escaped query: the name "u &" has to
    // arrive as "u%20%26" and the password "p&w" as "p%26w". Unescaped, the "&" would split the
    // query into further parameters.
    kxtest::HttpTestServer server({{"/default.aspx?username=u%20%26&password=p%26w", kxtest::HttpTestServer::Ok("<p>in</p>")},
                                   {"/x.htm", kxtest::HttpTestServer::Ok("<p>x</p>")}});
    PointSiteAt(server);
    SetKeptLogin("u &", "p&w");
    CKxHtmlManView* manager = MakeManager();
    // The address stops at "username=". The manager has to add the rest from the kept login.
    Open(*manager, server.url("/default.aspx?username="));
    // The login text inside another address's query is only text.
    const std::string elsewhere = "http://127.0.0.1:1/x.htm?next=" + InfoLoginPageAddress();
    manager->OpenUrl(elsewhere);
    // No successful load is expected here, so the test does not use Open, which demands one. It
    // pumps messages until the page stops being busy, for at most five seconds.
    KxPumpMessagesUntil([&] { return !manager->GetCurrentPage()->GetBusy(); }, 5000);
    // Comparing the whole list shows two things: the login went out exactly once, and opening the
    // second address sent nothing more to this server.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /default.aspx?username=u%20%26&password=p%26w"}));
    // The kept login is not part of the fixture, so the test empties it itself.
    SetKeptLogin("", "");
}

TEST_F(BrowserManager, TheFavoritesMenuListsFoldersWithShortcutsThenShortcuts)
{
    char folder[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPath(HWND(), folder, CSIDL_FAVORITES, TRUE));
    EXPECT_EQ(ReadFavoritesFolder(), std::string(folder));
    const std::string root = kx::GetProgramFolder() + "favmenu\\";
    kx::RemoveFolderTree(root);
    // A stays empty and C holds only D, which gets nothing but a text file. Neither may appear in
    // the menu; B is the one folder with a shortcut in it.
    for (const char* sub : {"A\\", "B\\", "C\\D\\"})
        kx::CreateFolderChain(root + sub);
    const auto shortcut = [&](const std::string& path, const std::string& address) {
        ASSERT_TRUE(kx::ReplaceFileAtomically(root + path, "[InternetShortcut]\r\nURL=" + address + "\r\n"));
    };
    shortcut("B\\entry.url", "http://b/");
    shortcut("x.url", "http://x/");
    shortcut("Y.url", "http://y/");
    // A name that begins with a dot is left out of the menu.
    shortcut(".hidden.url", "http://h/");
    shortcut("upper.URL", "http://u/");  // only ".url" in lower case
    kx::ReplaceFileAtomically(root + "C\\D\\note.txt", "not a shortcut");

    CMenu menu;
    menu.CreatePopupMenu();
    std::vector<std::string> addresses;
    ASSERT_TRUE(BuildFavoritesMenu(root, menu, addresses));
    // Folders come first, then shortcuts without their extension. "x" stands before "Y" although
    // byte order would put the capital first.
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"B", "x", "Y"}));
    CMenu* b = menu.GetSubMenu(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MenuTexts(*b), (std::vector<std::string>{"entry"}));
    // Command ids start at 1 and follow the order of the addresses, so id minus one is the index.
    // The entry in B has id 1, x has 2 and Y has 3; Y sits at position 2 of the top menu.
    EXPECT_EQ(addresses, (std::vector<std::string>{"http://b/", "http://x/", "http://y/"}));
    EXPECT_EQ(menu.GetMenuItemID(2), 3u);
    EXPECT_EQ(addresses[b->GetMenuItemID(0) - 1], "http://b/");
    kx::RemoveFolderTree(root);
}

TEST_F(BrowserManager, AddFavoriteWritesAShortcutNamedAfterTheTitle)
{
    const std::string folder = ReadFavoritesFolder();
    // The whole favorites folder is removed before and after, so the shortcut found below can only
    // come from this run.
    kx::RemoveFolderTree(folder);
    const kxtest::PageFile page("html\\", "fav.htm", "<title>a/b:c</title>");
    CKxHtmlManView* manager = MakeManager();
    Open(*manager, page.Url());
    std::string asked;
    // Stands in for the question about the name: it notes the suggested name, leaves it unchanged
    // and accepts. The hook is global and the lambda refers to a local string, so it must be reset
    // before the test returns.
    FavoriteNameAsker() = [&](CWnd*, std::string& name) {
        asked = name;
        return true;
    };
    manager->AddFavorite();
    FavoriteNameAsker() = nullptr;
    EXPECT_EQ(asked, "a/b:c");
    // The name keeps no folder and is cut at its first character a name cannot hold.
    EXPECT_EQ(ReadUrlShortcut(kx::WithTrailingSeparator(folder) + "b.url"), page.Url());
    kx::RemoveFolderTree(folder);
}

TEST_F(BrowserManager, InformationTextsAreExportedIntoOutTxtOnly)
{
    kxtest::HttpTestServer server({{"/x.htm?", kxtest::HttpTestServer::Ok("资讯正文 <b>一</b>", "text/plain")}});
    PointSiteAt(server);
    CKxHtmlManView* manager = MakeManager();
    const std::string folder = GetSysPath(SysPathSetting) + "OutTxt\\";
    kx::RemoveFolderTree(folder);
    // Sends a clicked address to the manager and returns its answer. SendMessage returns only
    // after the message is handled, so the pointer into the string stays valid for the whole call.
    const auto answer = [&](const std::string& address) {
        return manager->SendMessage(HtmlClickUrlMessage(), 0, reinterpret_cast<LPARAM>(address.c_str()));
    };
    // The marker KXINFOKXURL turns a click into an export. The fields behind it are separated by
    // "&", and the second one names the file: "&b&abc" gives "abc.txt".
    EXPECT_EQ(answer(server.url("/x.htm?aKXINFOKXURL&b&abc")), 1);
    std::string text;
    ASSERT_TRUE(kx::ReadWholeFile(folder + "abc.txt", text));
    EXPECT_EQ(text, "资讯正文 <b>一</b>");
    ASSERT_TRUE(Wait(manager->GetCurrentPage()));
    // After the export the current page shows the written file, not the address on the server.
    EXPECT_NE(manager->GetCurrentPage()->GetLocationURL().find("OutTxt"), std::string::npos);
    // Shown as text, not as markup.
    EXPECT_NE(manager->GetCurrentPage()->GetHtmlDocument()->GetElementsByTagName("PRE").size(), 0u);
    EXPECT_TRUE(manager->GetCurrentPage()->GetHtmlDocument()->GetElementsByTagName("B").empty());

    // A file name with parent folders in it must not lead out of OutTxt. The text is still
    // exported, under a name that contains "evil" but lies in the same folder.
    EXPECT_EQ(answer(server.url("/x.htm?aKXINFOKXURL&b&..\\..\\evil")), 1);
    std::vector<std::string> written;
    CFileFind finder;
    // FindNextFile has to run before GetFileName gives a name, and it returns zero for the last
    // file while that file is still valid. So the name is stored first and the loop condition is
    // checked afterwards.
    for (BOOL more = finder.FindFile((folder + "*.txt").c_str()); more;) {
        more = finder.FindNextFile();
        written.push_back(finder.GetFileName());
    }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0].find("evil"), std::string::npos);
    EXPECT_FALSE(kx::FileExists(GetSysPath(SysPathSetting) + "..\\..\\evil.txt"));

    // The three clicks that follow must not fetch anything, so the number of requests is noted
    // here and compared after them.
    const size_t fetched = server.requests().size();
    EXPECT_EQ(answer("KXINFOKXURL&b&abc"), 1);                                // at 0: no export
    EXPECT_EQ(answer("http://127.0.0.1:1/x.htm?aKXINFOKXURL&b&abc"), 0);       // another origin
    EXPECT_EQ(answer(server.url("/x.htm?aKXINFOKXURL")), 0);                   // one field
    EXPECT_EQ(server.requests().size(), fetched);
    // An address without the marker is answered with 1, and so is a null address below. Only a
    // marked address that is refused gives 0.
    EXPECT_EQ(answer("http://elsewhere/a.htm"), 1);
    EXPECT_EQ(manager->SendMessage(HtmlClickUrlMessage(), 0, 0), 1);
    kx::RemoveFolderTree(folder);
}

TEST_F(BrowserManager, ThePageMenuFollowsTheStripAndTheTextSize)
{
    const kxtest::PageFile page("html\\", "menu.htm", "<p>m</p>");
    CKxHtmlManView* manager = MakeManager();
    Open(*manager, page.Url());
    CKxIEView* view = manager->GetCurrentPage();
    // Builds a new menu on each call, so the texts show the view flags as they are at that moment.
    const auto texts = [&] {
        CMenu menu;
        manager->BuildPageMenu(menu, *view);
        return MenuTexts(menu);
    };
    // Without the tab strip the menu has no close entry. Once the strip option is set, the close
    // entry comes last.
    const std::vector<std::string> withoutStrip = texts();
    EXPECT_EQ(std::count(withoutStrip.begin(), withoutStrip.end(), "关闭(&C)"), 0);
    EXPECT_EQ(withoutStrip.back(), "总是激活最后一个窗口(&W)");
    manager->SetViewFlags(CKxTabManagerView::kTabStripOption, false);
    EXPECT_EQ(texts().back(), "关闭(&C)");

    CMenu menu;
    manager->BuildPageMenu(menu, *view);
    // Back is grayed because the view has opened only this one page.
    EXPECT_TRUE(menu.GetMenuState(kPageMenuBack, MF_BYCOMMAND) & MF_GRAYED);
    // The text size submenu is found by its position, so an entry added above it moves this index.
    CMenu* sizes = menu.GetSubMenu(10);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(MenuText(menu, 10), "字体大小(&X)");
    // The size commands are consecutive numbers, and exactly one of them is checked. Before a size
    // is chosen that is command 13.
    for (UINT command = kPageMenuLargest; command <= kPageMenuSmallest; ++command)
        EXPECT_EQ((sizes->GetMenuState(command, MF_BYCOMMAND) & MF_CHECKED) != 0, command == 13) << command;
    manager->RunPageMenuCommand(kPageMenuLargest, *view);
    LPARAM level = -1;
    // An input of -1 changes nothing and only asks for the current zoom level. The largest text is
    // level 4; the variable starts at -1 so that an answer that never came is noticed.
    view->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, -1, &level);
    EXPECT_EQ(level, 4);

    // The command is a switch: the first run stores 1, the second 0. Each check passes the
    // opposite value as the default, so a missing profile entry fails as well.
    manager->RunPageMenuCommand(kPageMenuActivateNew, *view);
    EXPECT_EQ(AfxGetApp()->GetProfileInt("QuorViewTab", "ActiveNewWnd", 0), 1u);
    manager->RunPageMenuCommand(kPageMenuActivateNew, *view);
    EXPECT_EQ(AfxGetApp()->GetProfileInt("QuorViewTab", "ActiveNewWnd", 1), 0u);
}

TEST_F(BrowserManager, NewPagesClosingAndPageRecords)
{
    const kxtest::PageFile page("html\\", "record.htm", "<title>记录</title>");
    CKxHtmlManView* manager = MakeManager();
    CKxIEView* first = manager->NewPage(TRUE);
    // Not activated: the current tab stays, the new one waits behind it.
    CKxIEView* second = reinterpret_cast<CKxIEView*>(manager->SendMessage(kNewPageMessage, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->GetCurrentPage(), first);
    // A tab shows this waiting text until its page has a title.
    EXPECT_EQ(manager->GetTabText(1), "请稍候……");
    manager->SetActivateNewTab(TRUE);
    // With the option on, even NewPage(FALSE) brings the new page to the front. It is the third
    // tab, index 2.
    EXPECT_NE(manager->NewPage(FALSE), first);
    EXPECT_EQ(manager->GetCurrentTab(), 2);
    manager->SetActivateNewTab(FALSE);

    // Three tabs are open at this point, so closing two leaves one.
    manager->ClosePage();
    manager->ClosePage();
    EXPECT_EQ(manager->GetTabCount(), 1);
    // The last page is emptied, not closed.
    Open(*manager, page.Url());
    manager->ClosePage();
    ASSERT_TRUE(Wait(manager->GetCurrentPage()));
    EXPECT_EQ(manager->GetTabCount(), 1);
    EXPECT_EQ(manager->GetCurrentPage()->GetLocationURL(), "about:blank");

    HtmlPageRecord record{};
    std::strcpy(record.address, page.Url().c_str());
    std::strcpy(record.associationName, "行情");
    std::strcpy(record.associationAddress, "a.htm?code=%s");
    manager->SetFromPageRecord(record);
    // The title is known only after the page has loaded, so the wait must come before the checks.
    ASSERT_TRUE(Wait(manager->GetCurrentPage()));
    EXPECT_EQ(manager->GetAssociationAddress(), "a.htm?code=%s");
    EXPECT_EQ(manager->GetPageTitle(), "记录");
    HtmlPageRecord filled{};
    // There is only one tab, so index 1 leaves the record as it was. It was zeroed above, which is
    // why the address is still empty.
    manager->FillPageRecord(filled, 1);
    EXPECT_EQ(filled.address[0], '\0');
    manager->FillPageRecord(filled, 0);
    EXPECT_EQ(std::string(filled.address), page.Url());
    EXPECT_EQ(std::string(filled.associationName), "行情");
}

TEST_F(BrowserManager, TheAddressBarOpensTheTypedAddress)
{
    const kxtest::PageFile page("html\\", "typed.htm", "<title>typed</title>");
    CKxHtmlManView* manager = MakeManager();
    CHtmlAddressBar* bar = manager->GetAddressBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetCombo(), nullptr);
    bar->GetCombo()->SetWindowText(page.Url().c_str());
    // Enter has to reach the line edit inside the Qt combo box, so the test looks up the widget
    // behind the wrapper. sendEvent delivers at once, which lets the event live on the stack.
    auto* combo = qobject_cast<QComboBox*>(KxWidgetOf(bar->GetCombo()->GetSafeHwnd())->findChild<QComboBox*>());
    ASSERT_NE(combo, nullptr);
    bar->GetCombo()->SetFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(combo->lineEdit(), &enter);
    ASSERT_TRUE(Wait(manager->GetCurrentPage()));
    EXPECT_EQ(manager->GetCurrentPage()->GetLocationURL(), page.Url());
    // The bar lies above the page, the combo right of "转到".
    CRect barRect, pageRect, comboRect, goRect;
    bar->GetWindowRect(&barRect);
    manager->GetCurrentPage()->GetWindowRect(&pageRect);
    bar->GetCombo()->GetWindowRect(&comboRect);
    bar->GetDlgItem(CHtmlAddressBar::kGoButtonId)->GetWindowRect(&goRect);
    EXPECT_EQ(barRect.Height(), CHtmlAddressBar::kBarHeight);
    EXPECT_EQ(pageRect.top, barRect.bottom);
    EXPECT_EQ(comboRect.left, goRect.right + 10);
    // Hiding the bar lets the page move up into its place. The comparison uses the bar rectangle
    // read earlier, because there is no bar to ask any more.
    manager->ShowAddressBar(0);
    EXPECT_EQ(manager->GetAddressBar(), nullptr);
    manager->GetCurrentPage()->GetWindowRect(&pageRect);
    EXPECT_EQ(pageRect.top, barRect.top);
}

TEST_F(BrowserManager, PictureOfTwoInformationTabs)
{
    const std::string style = "<style>body{font-family:'宋体';} h3{color:#1F3A66;} td{padding:3px;}</style>";
    kxtest::HttpTestServer server(
        {{"/news.htm", kxtest::HttpTestServer::Ok("<html><head><title>今日要闻</title>" + style +
                                                      "</head><body><h3>今日要闻</h3><table border=1>"
                                                      "<tr><td>09:30</td><td>沪深两市小幅高开，银行板块领涨</td></tr>"
                                                      "<tr><td>10:15</td><td>央行开展逆回购操作</td></tr>"
                                                      "<tr><td>11:02</td><td>新能源汽车产业链午前走强</td></tr>"
                                                      "</table></body></html>",
                                                  "text/html; charset=gbk")},
         {"/f10.htm", kxtest::HttpTestServer::Ok("<html><head><title>公司概况：蒲帆银行</title>" + style +
                                                     "</head><body><h3>公司概况</h3><p>股票代码：600000</p></body></html>",
                                                 "text/html; charset=gbk")}});
    CKxHtmlManView* manager = MakeManager(800, 500);
    manager->SetViewFlags(CKxTabManagerView::kTabStripOption, false);
    Open(*manager, server.url("/f10.htm"));
    // The new page becomes the current one, so the next Open loads the news there and the first
    // page stays behind in tab 0.
    manager->NewPage(TRUE);
    Open(*manager, server.url("/news.htm"));
    manager->GetAddressBar()->GetCombo()->SetWindowText(server.url("/news.htm").c_str());
    manager->MoveMainObject(CRect(0, 0, 800, 500), 0);
    EXPECT_EQ(manager->GetTabText(0), "公司概况：蒲帆银行");
    EXPECT_EQ(manager->GetTabText(1), "今日要闻");
    // Handles the waiting messages first, so that the windows are painted before the picture is
    // taken.
    KxPumpPendingMessages();
    dialogtest::SaveWindowPicture(host.GetSafeHwnd(), "browser-manager.png");
}

}  // namespace

namespace {

TEST_F(BrowserManager, TheContextMenuOfAnOrdinaryPageOnlyGoesBack)
{
    CKxHtmlManView* manager = MakeManager();
    manager->NewPage(TRUE);
    std::vector<std::string> shown;
    const auto openAndRead = [&] {
        // Emptied first, so a menu that fails to open leaves an empty list and not the texts of
        // the one before.
        shown.clear();
        // The reader is set up before the menu opens. It notes the entries and then presses
        // Escape, which closes the menu again.
        kxframetest::WhenPopupOpens([&](QMenu* menu) {
            for (const kxframetest::ShownItem& item : kxframetest::ShownItems(menu))
                shown.push_back(kx::Utf8ToGbk(item.text));
            kxframetest::PressMenuKeys({Qt::Key_Escape});
        });
        manager->ShowContextMenu(CPoint(10, 10));
    };
    openAndRead();
    EXPECT_EQ(shown, (std::vector<std::string>{"返回\tEsc"}));
    // With the page-menu option the page menu comes instead.
    manager->SetViewFlags(CKxHtmlManView::kPageMenuOption, false);
    openAndRead();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "后退(&B)");
}

}  // namespace
