// The information side of the running program against the synthetic market:
// the program's own start-up logs in to the quote fixture, whose login text
// grants the account its information rights; the message centre starts with
// the connection, logs in to its server, sends the user's question and pops
// up the answer and a pushed message; the publishing dialog submits an item
// that reaches the fixture. Nothing is filled by the test: it types, clicks
// and reads what the user would see.
#include "GuiTestSupport.h"
#include "MenuWalk.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <ControlBarFactory.h>
#include <DefaultSettings.h>
#include <DlgKxInfoDataBrowse.h>
#include <DlgToolBarInfoTree.h>
#include <DynNewsWnd.h>
#include <InfoBrowserResources.h>
#include <InfoContentView.h>
#include <KxGridTable.h>
#include <InfoRecords.h>
#include <StockLookups.h>
#include <FixtureSite.h>
#include <HttpTestServer.h>
#include <HtmlLinks.h>
#include <InfoSite.h>
#include <InfoTreeDisp.h>
#include <InfoUserRights.h>
#include <KxDataTip.h>
#include <QuorCoolTab.h>
#include <ViewInfo.h>
#include <KxFloatWnd.h>
#include <MessageServer.h>
#include <MsgCenterNotices.h>
#include <MsgCenterPacket.h>
#include <MsgCenterResources.h>
#include <MyMsgPop.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <ServiceResources.h>
#include <StatusWnd.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <UpDownTipDlg.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HtmlView.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr UINT kSubmitToolCommand = 33308;

// The quote fixture on a loopback port, logging each request to a file the
// test reads.
class FixtureOnLoopback {
public:
    FixtureOnLoopback()
        : m_logPath(kx::ResolveNativePath(kx::GetProgramFolder()) + "fixture-requests.log"),
          m_log(std::fopen(m_logPath.c_str(), "w"), &std::fclose),
          m_site(Options(m_log.get())),
          m_server([this](kxtest::QuoteConnection& connection) { m_site.Serve(connection); })
    {
    }
    uint16_t port() const { return m_server.port(); }
    std::string RequestLog() const
    {
        std::string text;
        kx::ReadWholeFile(kx::FromNativePath(m_logPath), text);
        return text;
    }
    static kxtest::FixtureOptions Options(FILE* log)
    {
        kxtest::FixtureOptions options;
        options.market.securities = 200;
        options.market.tradingDate = 20240105;
        if (log)
            std::setvbuf(log, nullptr, _IONBF, 0);
        options.requestLog = log;
        return options;
    }

private:
    std::string m_logPath;
    std::unique_ptr<FILE, decltype(&std::fclose)> m_log;
    kxtest::FixtureSite m_site;
    kxtest::QuoteServer m_server;
};

// The message boxes the program shows, answered with OK.
struct MessageBoxes {
    std::vector<std::string> texts;
    KxCommonDialogHookScope scope{[this](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            texts.push_back(request.text);
        return IDOK;
    }};
};

uint16_t PacketType(const std::string& packet)
{
    uint16_t type = 0;
    std::memcpy(&type, packet.data(), std::min<size_t>(2, packet.size()));
    return type;
}

// A packet of the message server: its type, the fields at their places.
std::string ServerPacket(uint16_t type, size_t size)
{
    std::string packet(size, '\0');
    std::memcpy(packet.data(), &type, 2);
    return packet;
}

std::string LoginAccepted()
{
    std::string packet = ServerPacket(kMsgCenterLogin, 76);
    const int32_t accepted = 1;
    std::memcpy(packet.data() + 71, &accepted, 4);
    return packet;
}

std::string AnswerNotice(const std::string& question)
{
    std::string packet = ServerPacket(kMsgCenterAnswerNotice, 283 + question.size() + 1);
    packet.replace(283, question.size(), question);
    return packet;
}

std::string PushedMessage(const std::string& title, const std::string& text)
{
    std::string packet = ServerPacket(kMsgCenterMessage, 155 + text.size() + 1);
    const int64_t time = 1704447000;
    std::memcpy(packet.data() + 83, &time, 8);
    packet.replace(91, title.size(), title);
    packet.replace(155, text.size(), text);
    return packet;
}

// The next packet of that type the message server receives, while the
// program runs.
std::optional<std::string> AwaitPacket(kxtest::MessageServer& server, uint16_t type, int timeoutMs)
{
    std::optional<std::string> found;
    KxPumpMessagesUntil(
        [&] {
            std::optional<std::string> packet = server.readPacket(5ms);
            if (packet && PacketType(*packet) == type)
                found = std::move(packet);
            return found.has_value();
        },
        timeoutMs);
    return found;
}

CUpDownTipDlg* ShownNotice(CMainFrame* main)
{
    CUpDownTipDlg* popup = main->Notices().LastPopup();
    return popup && popup->m_hWnd && popup->IsWindowVisible() ? popup : nullptr;
}

// The program's folder and settings for a run against the fixture.
class InformationJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
        ReleaseAllMarkets();
        ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(fixture.port()));
        ProgramSiteRecord() = SiteCommonRecord{};
        GetInfoUserRights() = {};
        AccountClass() = 0;
        ResetClientStartupForTests();
        // The message server of the site's settings; its port is the test's own.
        WritePrivateProfileString("MSG", "url", "127.0.0.1", (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
        MsgCenterPortsInUse().server = messageServer.port();
    }
    void TearDown() override
    {
        MsgCenterPortsInUse() = m_ports;
        GetInfoUserRights() = {};
        AccountClass() = 0;
    }
    // The program started and logged in to the fixture, its rights taken.
    static void LogIn()
    {
        OpenStartPage();
        ASSERT_TRUE(KxPumpMessagesUntil([] { return GetInfoUserRights().userName == kxtest::kFixtureInfoUser; }, 20000));
    }

    // Logged in and the market loaded: requests leave only once the
    // program's start has taken the market, and the start page's own requests
    // take new serials, while an answer counts only under the current one.
    static void LogInAndAwaitMarket(const StockCode& code, const StockCodeInfo** found = nullptr)
    {
        LogIn();
        const StockCodeInfo* stock = nullptr;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return (stock = GetStockInfoByCode(&code, false)) != nullptr; }, 10000));
        KxPumpMessagesFor(1500);
        if (found)
            *found = stock;
    }

    kxshelltest::ProgramFolderReset reset;
    FixtureOnLoopback fixture;
    kxtest::MessageServer messageServer;
    MessageBoxes boxes;

private:
    MsgCenterPorts m_ports = MsgCenterPortsInUse();
};

TEST_F(InformationJourney, RightsMessageCentreAndPublishing)
{
    kxshelltest::ProgramUnderTest program;
    CMainFrame* main = program.Main();
    ASSERT_NE(main, nullptr);
    {
        // The login's text grants the account its information rights.
        LogIn();
        EXPECT_EQ(GetInfoUserRights().GetRightsHighBits(), 0xF0000000u);
        EXPECT_EQ(GetInfoUserRights().IsServiceDenied("信息速递"), 0);
        EXPECT_EQ(AccountClass(), 4) << "a VIP account";
        EXPECT_EQ(GetKeptLoginUser(), "tester") << "the home pages' account is the quote login's";

        // The connection's start started the message centre: it logs in.
        ASSERT_TRUE(AwaitPacket(messageServer, kMsgCenterLogin, 15000)) << "no login reached the message server";
        CMyMsgPop* centre = MsgCenterWindow();
        ASSERT_NE(centre, nullptr);
        EXPECT_FALSE(centre->IsWindowVisible()) << "made hidden";
        messageServer.sendPacket(LoginAccepted(), centre->LocalPort());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return centre->Session().LoggedIn(); }, 5000));

        // The user asks a question.
        const std::string question = "华星科技后市如何？";
        centre->ShowWindow(SW_SHOW);
        centre->QuestionEdit().SetWindowText(question.c_str());
        centre->SendMessage(WM_COMMAND, IDC_SUBMIT_QUESTION);
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_EQ(boxes.texts.back(), "发送成功!");
        const std::optional<std::string> asked = AwaitPacket(messageServer, kMsgCenterQuestion, 10000);
        ASSERT_TRUE(asked) << "the question did not reach the server";
        EXPECT_NE(asked->find(question), std::string::npos);

        // The answer's notice pops up from the main window.
        messageServer.sendPacket(AnswerNotice(question), centre->LocalPort());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return ShownNotice(main) != nullptr; }, 5000));
        EXPECT_NE(ShownNotice(main)->Fields().body.find(question), std::string::npos);
        kxshelltest::SaveWindowPicture(ShownNotice(main)->m_hWnd, "journey-info-answer-notice.png");

        // A pushed message waits until that notice has gone, then pops up.
        messageServer.sendPacket(PushedMessage("盘中提示", "券商板块午后走强。"), centre->LocalPort());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return !main->Notices().Waiting().empty(); }, 5000));
        ShownNotice(main)->DestroyWindow();
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] { return ShownNotice(main) && ShownNotice(main)->Fields().title == "盘中提示"; }, 6000));

        // Publishing opens for the account from 资讯→发表地雷 and its submission reaches the site.
        ASSERT_NE(ActiveKxFrame(nullptr), nullptr);
        boxes.texts.clear();
        ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*main, {"资讯", "发表地雷"}));
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        CWnd* publishing = nullptr;
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] {
                publishing = CWnd::GetActiveWindow();
                return publishing && publishing->GetDlgItem(IDC_SEND_TITLE);
            },
            5000));
        publishing->GetDlgItem(IDC_SEND_TITLE)->SetWindowText("演示发布");
        publishing->SendMessage(WM_COMMAND, kSubmitToolCommand);
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] { return fixture.RequestLog().find("request 0x0C06") != std::string::npos; }, 10000))
            << fixture.RequestLog();
        publishing->SendMessage(WM_CLOSE);
    }
}

// The information tree bar's item of that text, at any depth; null without one.
HTREEITEM FindTreeText(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text)
            return item;
        if (const HTREEITEM found = FindTreeText(tree, item, text))
            return found;
    }
    return HTREEITEM();
}

// The main window's information tree bar, shown by its menu command.
CDlgToolBarInfoTree* ShowInformationTreeBar(CMainFrame* main)
{
    constexpr UINT kInfoTreeBarCommand = 28508;
    constexpr uint16_t kInfoTreeBar = 4101;
    if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
        frame->SendMessage(WM_COMMAND, kInfoTreeBarCommand);
    KxPumpMessagesFor(20);
    return dynamic_cast<CDlgToolBarInfoTree*>(FindControlBarByID(&main->ControlBars(), kInfoTreeBar));
}

// What the content pane shows: the page it opened, or the text it was given.
std::string ShownContent(CDlgKxInfoDataBrowse* browser)
{
    std::string text;
    if (!browser->m_pContent)
        return text;
    if (const std::string page = browser->m_pContent->CurrentAddress(); !page.empty()) {
        kx::ReadWholeFile(page, text);
        return text;
    }
    bool browserState = false;
    browser->m_pContent->GetPageText(text, browserState);
    return text;
}

// The information-mine browser as a chart's mark opens it: the items of a
// security, the first shown at once; a click on another row asks the
// fixture for its text, whose answer reaches the pop-up through the page
// frame. A favourite added there shows in the tree bar, and again after a
// restart, where a click on it opens the browser on the kept item.
TEST_F(InformationJourney, MineBrowserContentAndAFavouriteThatSurvivesARestart)
{
    const kxtest::SyntheticMarket market(FixtureOnLoopback::Options(nullptr).market);
    const kxtest::SyntheticSecurity* security = nullptr;
    for (const kxtest::SyntheticSecurity& candidate : market.Securities())
        if (candidate.kind == kxtest::SecurityKind::AShare && !security)
            security = &candidate;
    ASSERT_NE(security, nullptr);
    std::string indexRequest(420, '\0');
    const uint16_t indexType = 0x0502;
    std::memcpy(indexRequest.data(), &indexType, 2);
    std::memcpy(indexRequest.data() + 8, &security->code, sizeof security->code);
    const std::string index = kxtest::InfoIndexAnswer(market, indexRequest);
    std::vector<InfoRecord> records(kxtest::kFixtureMineItems);
    ASSERT_EQ(index.size(), 420 + kInfoIndexHead + records.size() * sizeof(InfoRecord));
    std::memcpy(records.data(), index.data() + 420 + kInfoIndexHead, records.size() * sizeof(InfoRecord));
    std::vector<const InfoRecord*> entries;
    for (const InfoRecord& record : records)
        entries.push_back(&record);

    {
        kxshelltest::ProgramUnderTest program;
        CMainFrame* main = program.Main();
        ASSERT_NE(main, nullptr);
        const StockCodeInfo* stock = nullptr;
        ASSERT_NO_FATAL_FAILURE(LogInAndAwaitMarket(security->code, &stock));
        InfoListRequest request;
        request.entries = &entries;
        request.stock = stock;
        request.part2 = kxtest::kFixtureNewsColumn;
        CDlgKxInfoDataBrowse* browser = ShowInfoMineBrowser(GetActiveChildFrame(nullptr), request);
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->m_list.GetItemCount(), kxtest::kFixtureMineItems);
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] { return ShownContent(browser).find(kxtest::MineItemTitle(security->name, 0)) != std::string::npos; },
            10000))
            << "the first item's text did not arrive";

        browser->m_list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        browser->m_list.SetSelectionMark(1);
        browser->m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] { return ShownContent(browser).find(kxtest::MineItemTitle(security->name, 1)) != std::string::npos; },
            10000))
            << "the clicked item's text did not arrive";
        kxshelltest::SaveWindowPicture(browser->m_hWnd, "journey-info-mine-browser.png");

        // Resting on a tool button shows its tip through the program's data tip.
        CRect button;
        browser->m_toolBar.GetItemRect(0, &button);
        kxtest::MouseMove(browser->m_toolBar.m_hWnd, button.CenterPoint());
        EXPECT_TRUE(KxPumpMessagesUntil(
            [] { return CKxDataTip::Shown() && CKxDataTip::Shown()->GetTitle() == "加入收藏夹"; }, 5000))
            << "no tip over the tool button";

        CDlgToolBarInfoTree* bar = ShowInformationTreeBar(main);
        ASSERT_NE(bar, nullptr);
        browser->SendMessage(WM_COMMAND, ID_INFO_ADD_FAVORITES);
        EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "成功加入资讯收藏夹!"), boxes.texts.end());
        const HTREEITEM favourite = FindTreeText(bar->m_infoTree, TVI_ROOT, "最近收藏");
        ASSERT_TRUE(favourite) << "the favourite is not in the tree bar";
        EXPECT_EQ(bar->m_infoTree.GetItemText(bar->m_infoTree.GetParentItem(favourite)), "我的收藏");
        browser->SendMessage(WM_CLOSE);
    }
    ReleaseAllMarkets();
    ResetClientStartupForTests();
    {
        kxshelltest::ProgramUnderTest program;
        ASSERT_NO_FATAL_FAILURE(LogInAndAwaitMarket(security->code));
        CDlgToolBarInfoTree* bar = ShowInformationTreeBar(program.Main());
        ASSERT_NE(bar, nullptr);
        CInfoTreeCtrl& tree = bar->m_infoTree;
        const HTREEITEM favourite = FindTreeText(tree, TVI_ROOT, "最近收藏");
        ASSERT_TRUE(favourite) << "the favourite did not survive the restart";

        // A click on it in the tree opens the browser on the kept item.
        tree.EnsureVisible(favourite);
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(favourite, &label, TRUE));
        kxtest::Click(tree.m_hWnd, label.CenterPoint());
        CDlgKxInfoDataBrowse* browser = nullptr;
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] {
                browser = InfoMineBrowser();
                return browser && browser->IsWindowVisible() && browser->m_list.GetItemCount() >= 1;
            },
            10000))
            << "the favourite opened no browser";
        EXPECT_NE(browser->m_list.GetItemText(0, 0).find(kxtest::MineItemTitle(security->name, 1)), std::string::npos)
            << browser->m_list.GetItemText(0, 0);
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] { return ShownContent(browser).find(kxtest::MineItemTitle(security->name, 1)) != std::string::npos; },
            10000))
            << "the kept item's text did not arrive";
        auto* pane = dynamic_cast<CHtmlView*>(browser->m_pContent->Window());
        ASSERT_TRUE(pane && pane->GetHtmlDocument());
        EXPECT_FALSE(pane->GetHtmlDocument()->GetElementsByTagName("BR").empty()) << "the text's lines run together";
        kxshelltest::SaveWindowPicture(browser->m_hWnd, "journey-info-favourite-from-tree.png");
        browser->SendMessage(WM_CLOSE);
    }
}

// What the site pushes once the program is logged in: the ticker scrolls its
// headlines and its announcements, and the commentary window pops up with
// its items; the "more" item opens the information-tree page on the
// channel's items.
TEST_F(InformationJourney, TickerNewsAndTheCommentarysMoreEntry)
{
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    LogIn();
    CStatusWnd* status = StatusWndPointer();
    ASSERT_NE(status, nullptr);
    auto* ticker = dynamic_cast<CDynNewsWnd*>(status->m_pTicker);
    ASSERT_NE(ticker, nullptr) << "start-up made no ticker";
    // News and announcements by their icons.
    const auto titlesOf = [&](int32_t image) {
        std::vector<std::string> titles;
        for (const auto& item : ticker->Items())
            if (item->imageIndex == image)
                titles.push_back(item->title);
        return titles;
    };
    const auto hasTitle = [&](int32_t image, const std::string& title) {
        const std::vector<std::string> titles = titlesOf(image);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            return hasTitle(kTickerNewsImage, kxtest::HeadlineTitle(0)) &&
                   hasTitle(kTickerAnnouncementImage, kxtest::MineItemTitle(std::string(), 0));
        },
        10000))
        << "the ticker shows neither the site's news nor its announcements";
    EXPECT_EQ(titlesOf(kTickerNewsImage).size(), size_t(kxtest::kFixtureHeadlines));
    EXPECT_EQ(titlesOf(kTickerAnnouncementImage).size(), size_t(kxtest::kFixtureMineItems));
    kxshelltest::SaveWindowPicture(ticker->m_hWnd, "journey-info-ticker.png");

    CKxFloatWnd* commentary = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (commentary = CommentaryWindowSlot()) != nullptr; }, 10000));
    EXPECT_EQ(commentary->CaptionText(), kxtest::kFixtureCommentarySource);
    ASSERT_EQ(commentary->EntryCount(), 2);
    CRect more;
    commentary->List()->GetItemRect(1, &more);
    kxtest::Click(commentary->List()->m_hWnd, more.CenterPoint());
    CInfoTreeDisp* page = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CKxChildFrame* frame = ActiveKxFrame(nullptr);
            page = frame ? dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage()) : nullptr;
            return page != nullptr;
        },
        5000))
        << "the more entry opened no tree page";
    CDlgKxInfoDataBrowse* browser = page->GetBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_list.GetItemCount(), 2);
    kxshelltest::SaveWindowPicture(GetActiveChildFrame(nullptr)->m_hWnd, "journey-info-commentary-tree-page.png");
    commentary->DestroyWindow();
}

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

// The start page's first security, its chart opened with Enter as the user
// does; null when that failed.
CViewCutPage* OpenFirstSecuritysChart()
{
    CKxGridTable* grid = nullptr;
    const bool listed = KxPumpMessagesUntil(
        [&] {
            auto* table = ActiveCutPage() ? dynamic_cast<CTableBaseWnd*>(ActiveCutPage()->GetTableWindow()) : nullptr;
            grid = table ? table->GetGrid() : nullptr;
            return grid && grid->GetRowCount() > grid->GetFixedRowCount() && grid->GetRowStock(grid->GetFixedRowCount());
        },
        20000);
    RECT firstRow{};
    if (!listed || !grid->GetCellRect(grid->GetFixedRowCount(), 1, &firstRow))
        return nullptr;
    const std::string code = grid->GetRowStock(grid->GetFixedRowCount())->code.GetCodeString();
    const LPARAM point = MAKELPARAM((firstRow.left + firstRow.right) / 2, (firstRow.top + firstRow.bottom) / 2);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    grid->SendMessage(WM_LBUTTONUP, 0, point);
    grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    CViewCutPage* chart = nullptr;
    const bool opened = KxPumpMessagesUntil(
        [&] {
            chart = ActiveCutPage();
            return chart && !chart->GetTableWindow() && chart->GetCurrentStock() &&
                   chart->GetCurrentStock()->code.GetCodeString() == code;
        },
        10000);
    return opened ? chart : nullptr;
}

// F10 on a security's chart opens the stock links the user configured for
// it (command 30129 in STockMenu.ini) with the security's code.
TEST_F(InformationJourney, F10OnAChartOpensTheConfiguredStockLink)
{
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    LogIn();
    CViewCutPage* chart = OpenFirstSecuritysChart();
    ASSERT_NE(chart, nullptr) << "Enter opened no chart";
    const std::string code = chart->GetCurrentStock()->code.GetCodeString();
    const std::string page = "<html><body>" + code + "</body></html>";
    const kxtest::HttpTestServer site({{"/f10/" + code + ".html?", kxtest::HttpTestServer::Ok(page)},
                                       {"/f10/" + code + ".html", kxtest::HttpTestServer::Ok(page)}});
    WritePrivateProfileString("新增菜单", "1", ("个股资料,30129," + site.url("/f10")).c_str(),
                              (GetSysPath(SysPathSetting) + "STockMenu.ini").c_str());

    // F10 arrives as a system key, as the keyboard sends it.
    chart->SendMessage(WM_SYSKEYDOWN, VK_F10, 1);
    const auto asked = [&] {
        for (const std::string& request : site.requests())
            if (request.rfind("GET /f10/" + code + ".html", 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(asked, 10000)) << "F10 opened no link to the security's page";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "journey-info-f10-link.png");
}

// The keyboard wizard's list beside its focused input line, or null.
CWnd* WizardList()
{
    constexpr UINT kWizardListId = 101;
    CWnd* focus = CWnd::GetFocus();
    CWnd* popup = focus ? focus->GetParent() : nullptr;
    return popup ? popup->GetDlgItem(kWizardListId) : nullptr;
}

// "10" typed on a security's chart and confirmed in the keyboard wizard
// opens the security's information page: the site's F10 tabs in its strip
// and the first tab's text from the site.
TEST_F(InformationJourney, TenOnAChartShowsTheSecuritysInformationPage)
{
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    LogIn();
    CViewCutPage* chart = OpenFirstSecuritysChart();
    ASSERT_NE(chart, nullptr) << "Enter opened no chart";
    const std::string name = chart->GetCurrentStock()->GetName();
    for (const char ch : std::string("10")) {
        const HWND keyboard = ::GetFocus() ? ::GetFocus() : ::GetActiveWindow();
        ASSERT_TRUE(keyboard) << "no window takes the keyboard";
        kxtest::PressKey(keyboard, UINT(ch), std::string(1, ch).c_str());
        KxPumpMessagesFor(50);
    }
    ASSERT_TRUE(KxPumpMessagesUntil([] { return WizardList() && WizardList()->SendMessage(LB_GETCOUNT) > 0; }, 5000))
        << "the keyboard wizard lists nothing for 10";
    CWnd* line = CWnd::GetFocus();
    line->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    line->SendMessage(WM_KEYUP, VK_RETURN, LPARAM(0xC0000001));

    CViewInfo* page = nullptr;
    const auto tabTexts = [&] {
        std::vector<std::string> texts;
        CQuorCoolTab* strip = page ? page->GetIndexStrip() : nullptr;
        for (int i = 0; strip && i < strip->GetItemCount(); ++i)
            texts.push_back(strip->GetItem(i)->Text);
        return texts;
    };
    const std::vector<std::string> siteTabs(std::begin(kxtest::kFixtureF10Tabs), std::end(kxtest::kFixtureF10Tabs));
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            page = dynamic_cast<CViewInfo*>(ActiveCutPage());
            return page && tabTexts() == siteTabs;
        },
        10000))
        << "no information page with the site's tabs";
    std::string text;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            int browserState = 0;
            page->GetPageText(text, browserState);
            return text.find(std::string("【") + siteTabs.front() + "】") != std::string::npos;
        },
        10000))
        << "the first tab's text did not arrive: " << text;
    EXPECT_NE(text.find(name), std::string::npos) << text;
    kxshelltest::SaveWindowPicture(GetActiveChildFrame(nullptr)->m_hWnd, "journey-info-page.png");
}

}  // namespace
