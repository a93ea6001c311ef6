// The program end to end: the start page, the automatic login to a loopback
// quote server through the real communication library, the pushed
// initialisation answer applied and saved, a refused login, and the close
// that shuts the client down and ends the message loop with 0.
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <KxChildFrame.h>
#include <LocalSessionHandle.h>
#include <ServerSession.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <DataInitThread.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

std::atomic<int> g_loginWindowRequests{0};
void RecordLoginWindowRequest(CCommConnection&, HWND) { ++g_loginWindowRequests; }

TEST(ShellEndToEnd, TheStartPageLogsInARefusalAsksAgainAndTheCloseEndsWithZero)
{
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    // The first session is accepted and gets the initialisation answer; the
    // second is refused; later ones are accepted again.
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        if (c.raw().index() == 1) {
            kxtest::QuoteLoginAnswer refusal;
            refusal.result = 1;
            refusal.text = "密码错误";
            c.answerLogin(refusal);
            return;
        }
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        if (c.raw().index() == 0)
            c.sendFrame(kxtest::ShanghaiInitAnswer({"600000", "600001"}));
        while (!done && !c.raw().peerClosed())
            c.readFrame(50ms);
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    const LoginWindowRequester previousRequester = SetLoginWindowRequester(&RecordLoginWindowRequest);
    std::vector<std::string> messages;
    KxCommonDialogHookScope answers([&messages](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* start = KxFrame(FindOpenPage("动态显示牌"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetPageType(), kPageTypeReport);
    EXPECT_EQ(GetActiveChildFrame(nullptr), start);

    // Automatic login, then the pushed answer lands in the tables and the market file.
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '1'}};
    const std::string marketFile = GetSysPath(SysPathInitDat) + "4352.int";
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&code, false) && kx::FileExists(marketFile); }, 20000));
    EXPECT_EQ(server.loopback().connectionCount(), 1);
    EXPECT_TRUE(messages.empty());

    // Connecting again meets the refusal: the prompt, then the library's login window.
    start->SendMessage(WM_COMMAND, ID_CONNECT_SERVER);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return g_loginWindowRequests > 0; }, 20000));
    EXPECT_EQ(messages, std::vector<std::string>{"请重新登录"});

    // The close runs the shutdown; the message loop ends with 0.
    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    EXPECT_EQ(program.Main(), nullptr);
    EXPECT_EQ(LocalSessionHandle(), 0u);
    EXPECT_EQ(GetCommDataManager().GetConnection(1), nullptr);
    EXPECT_EQ(GetStock(&code, false), nullptr);  // the tables were released

    SetLoginWindowRequester(previousRequester);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
