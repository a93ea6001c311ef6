/*
 * Drives the message window against a packet server inside the test and checks the packets it
 * sends, the buttons it shows and the history pages it asks for. The fixture first points the
 * settings and the shared ports at that server and then creates the window. Session().OnTick() is
 * called by hand, so a test decides when login and question packets leave, and readPacket()
 * fetches them. Window, ports and account class are shared by the whole program, so TearDown
 * resets them.
 */
#include "MsgCenterTestSupport.h"

#include <DialogTestSupport.h>
#include <GuiTestSupport.h>
#include <HtmlCtrl.h>
#include <HttpTestServer.h>
#include <MessageServer.h>
#include <MsgCenterResources.h>
#include <MyMsgPop.h>
#include <SettingsFiles.h>
#include <CommDataManager.h>
#include <CommRecords.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace msgcentertest;

namespace {

const std::string kAnsweredPage =
    "<html><body><h3>已解答的问题</h3><table border=1>"
    "<tr><td>2026-12-17 09:40</td><td>蒲帆银行后市如何？</td><td>短线关注10.50元支撑。</td></tr>"
    "<tr><td>2026-12-17 10:05</td><td>券商板块能否追高？</td><td>建议逢低分批介入。</td></tr>"
    "</table></body></html>";

class MyMsgPopTest : public ::testing::Test {
protected:
    // The program binds a port the system picks (beside other suites on one
    // machine); the defaults would bind the fixed port a later test can find taken.
    const MsgCenterPorts m_programPorts = MsgCenterPortsInUse();

    void SetUp() override
    {
        settings = GetMainSettingsFile();
        WritePrivateProfileString("MSG", "url", "127.0.0.1", settings.c_str());
        // Local port 0 lets the system choose, and LogIn() later asks the window for the result.
        // The ports must be in place before the window is created, because its socket is expected
        // to be open right afterwards.
        MsgCenterPortsInUse() = {0, server.port()};
        window = EnsureMsgCenterWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->SocketOpen());
    }
    void TearDown() override
    {
        CloseMessageCenterAtShutdown();
        MsgCenterPortsInUse() = m_programPorts;
        AccountClass() = 0;
    }
    // One tick sends the login packet, which is read here so that a test's own readPacket() does
    // not get it. Status 1 is then sent to the window's port, and messages are pumped until the
    // session counts as logged in. A failed ASSERT leaves just this helper, not the calling test.
    void LogIn(const MsgCenterLogin& login)
    {
        window->Start(login);
        window->Session().OnTick();
        ASSERT_TRUE(server.readPacket(2s));
        server.sendPacket(LoginAnswer(1), window->LocalPort());
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return window->Session().LoggedIn(); }, 3000));
    }
    bool Shown(UINT id) { return window->GetDlgItem(id)->IsWindowVisible(); }

    std::string settings;
    kxtest::MessageServer server;
    CMyMsgPop* window = nullptr;
};

TEST_F(MyMsgPopTest, StartLogsInWithTheQuoteSiteAccount)
{
    WritePrivateProfileString("MSG", "salt", "k7", settings.c_str());
    SiteCommonRecord& site = ProgramSiteRecord();
    const SiteCommonRecord kept = site;
    std::strcpy(site.commonUser, "trader01");
    std::strcpy(site.commonPassword, "secret");
    // Longer than the 64 bytes the packet carries, so the last check sees the cut.
    std::memset(site.currentServer[0], 'S', 100);
    window->Start();
    // Put back before the tick and before an assertion can end the test: the packet must carry
    // what Start() took, not what the record holds when it is sent.
    site = kept;
    window->Session().OnTick();
    const std::optional<std::string> packet = server.readPacket(2s);
    ASSERT_TRUE(packet);
    const auto login = PacketAs<MsgCenterLoginPacket>(*packet);
    EXPECT_STREQ(login.userName, "trader01");
    EXPECT_EQ(std::string(login.passwordDigest, 32), MsgCenterPasswordDigest("secret", "k7"));
    EXPECT_EQ(std::string(login.siteText, 64), std::string(64, 'S')) << "the site text's first 64 bytes";
}

TEST_F(MyMsgPopTest, TargetButtonsFollowTheAccountClass)
{
    window->ShowWindow(SW_SHOW);
    // Class 1 is the one row without customer service, 0 and 4 are the rows with the chief
    // analyst, and the on-duty button stays hidden in all five.
    const struct {
        int32_t accountClass;
        std::array<bool, 4> shown;  // customer service, adviser, on duty, chief
    } cases[] = {{1, {false, true, false, false}},
                 {2, {true, true, false, false}},
                 {3, {true, true, false, false}},
                 {0, {true, true, false, true}},
                 {4, {true, true, false, true}}};
    for (const auto& c : cases) {
        AccountClass() = c.accountClass;
        // The buttons follow the class when the window paints; UpdateWindow() paints at once
        // instead of waiting for the message loop.
        window->Invalidate();
        window->UpdateWindow();
        EXPECT_EQ((std::array<bool, 4>{Shown(IDC_TARGET_CUSTOMER_SERVICE), Shown(IDC_TARGET_ADVISER),
                                       Shown(IDC_TARGET_ANALYST_ON_DUTY), Shown(IDC_TARGET_CHIEF_ANALYST)}),
                  c.shown)
            << "account class " << c.accountClass;
    }
    EXPECT_EQ(window->QuestionTarget(), 2) << "hiding chooses no other target";
}

TEST_F(MyMsgPopTest, QuestionsGoOnlyWhileLoggedIn)
{
    dialogtest::MessageBoxRecorder boxes;
    const auto submit = [&](const std::string& text) {
        window->QuestionEdit().SetWindowText(text.c_str());
        window->SendMessage(WM_COMMAND, IDC_SUBMIT_QUESTION);
    };
    // The calls meet the four outcomes in order: empty, not logged in, 801 bytes, 800 bytes. The
    // empty text is reported even without a login, so that check comes first.
    submit("");
    submit("还没登录");
    LogIn({"trader01", "d", "s"});
    submit(std::string(801, 'a'));
    submit(std::string(800, 'a'));
    EXPECT_EQ(boxes.texts,
              (std::vector<std::string>{"发送内容不能为空!", "发送失败!", "发送内容超过最大阀值!", "发送成功!"}));
    std::string left;
    window->QuestionEdit().GetWindowText(left);
    EXPECT_TRUE(left.empty());

    window->SendMessage(WM_COMMAND, IDC_TARGET_CHIEF_ANALYST);
    submit("今天能买吗？");
    window->Session().OnTick();
    const std::optional<std::string> first = server.readPacket(2s);
    ASSERT_TRUE(first);
    // Both questions were submitted before the first tick. This one keeps target 2, which held
    // when it was submitted, although the chief analyst was chosen before it left.
    EXPECT_EQ(int(PacketAs<MsgCenterQuestionPacket>(*first).target), 2);
    EXPECT_EQ(std::string(PacketAs<MsgCenterQuestionPacket>(*first).text), std::string(800, 'a'));
    window->Session().OnTick();
    const std::optional<std::string> second = server.readPacket(2s);
    ASSERT_TRUE(second);
    EXPECT_EQ(int(PacketAs<MsgCenterQuestionPacket>(*second).target), 4);
}

TEST_F(MyMsgPopTest, CloseBoxOnlyHidesWhileTheProgramRuns)
{
    window->ShowWindow(SW_SHOW);
    window->SendMessage(WM_CLOSE);
    EXPECT_EQ(MsgCenterWindow(), window);
    ASSERT_TRUE(::IsWindow(window->m_hWnd));
    EXPECT_FALSE(window->IsWindowVisible());

    // At shutdown a logged-in window logs out at once.
    LogIn({"trader01", "d", "s"});
    CloseMessageCenterAtShutdown();
    EXPECT_EQ(MsgCenterWindow(), nullptr);
    // No tick comes before this read, so the logout has to leave within the shutdown call.
    // TearDown() makes that call again with no window left.
    const std::optional<std::string> logout = server.readPacket(2s);
    ASSERT_TRUE(logout);
    EXPECT_EQ(int(PacketAs<MsgCenterPacket>(*logout).type), kMsgCenterLogout);
}

TEST_F(MyMsgPopTest, HistoryPagesCarryTheEncodedLogin)
{
    const MsgCenterLogin login{"a&b", "0123456789abcdef0123456789abcdef", "s"};
    // The ampersand must arrive as %26; left bare it would end the user name and begin another
    // parameter.
    const std::string query = "?username=a%26b&password=0123456789abcdef0123456789abcdef";
    // The program appends ":8080/msg/..." to the host setting. With the setting ending in "/web",
    // that port text becomes part of the path the fixture's server sees.
    kxtest::HttpTestServer http({{"/web:8080/msg/history_answer.jsp" + query, kxtest::HttpTestServer::Ok(kAnsweredPage)},
                                 {"/web:8080/msg/history_ask.jsp" + query, kxtest::HttpTestServer::Ok("<p>无</p>")}});
    // The host setting is put right after "http://": here the fixture's address and a path.
    const std::string host = http.url("/web").substr(std::string("http://").size());
    WritePrivateProfileString("WEB", "url", host.c_str(), settings.c_str());
    window->Start(login);
    window->ShowWindow(SW_SHOW);
    window->QuestionEdit().SetWindowText("主力资金流向如何看？");

    window->SendMessage(WM_COMMAND, IDC_PAGE_ANSWERED);
    EXPECT_EQ(window->Tabs().GetCurSel(), kPageAnswered);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return http.requests().size() == 1; }, 5000));
    EXPECT_EQ(http.requests().back(), "GET /web:8080/msg/history_answer.jsp" + query);
    // Neither this wait nor the next is asserted; they give the page time to appear before the
    // picture is saved.
    KxPumpMessagesUntil([&] { return window->Browser()->GetLocationName() == "已解答的问题" ; }, 2000);
    KxPumpMessagesUntil([] { return false; }, 300);
    dialogtest::SaveWindowPicture(window->m_hWnd, "msgcenter.png");

    // A click on the tab already selected loads its page again.
    NMHDR click{window->Tabs().m_hWnd, IDC_PAGE_TABS, UINT(NM_CLICK)};
    window->SendMessage(WM_NOTIFY, IDC_PAGE_TABS, reinterpret_cast<LPARAM>(&click));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return http.requests().size() == 2; }, 5000));
    EXPECT_EQ(http.requests().back(), "GET /web:8080/msg/history_answer.jsp" + query);
}

}  // namespace
