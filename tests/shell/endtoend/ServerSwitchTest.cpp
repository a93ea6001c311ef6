// "QUOR_GET_QUORMAIN" k 105 end to end: the logged-in quote connection moves
// to a second loopback quote server through the real communication library.
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <QuorMainRequests.h>
#include <ServerSession.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace std::chrono_literals;

namespace {

void ServeLogins(kxtest::QuoteConnection& c, const std::atomic<bool>& done)
{
    c.readLogin(10s);
    c.answerLogin(kxtest::QuoteHeartbeatAnswer());
    while (!done && !c.raw().peerClosed())
        c.readFrame(50ms);
}

TEST(ServerSwitch, TheFlaggedRecordMovesTheSessionToTheNamedServer)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    kxtest::QuoteServer first([&](kxtest::QuoteConnection& c) { ServeLogins(c, done); });
    kxtest::QuoteServer second([&](kxtest::QuoteConnection& c) { ServeLogins(c, done); });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(first.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDOK; });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    CCommConnection* quote = nullptr;
    const auto loggedIn = [&] { return (quote = GetCommDataManager().GetConnection(1)) && IsLiveConnection(quote); };
    ASSERT_TRUE(KxPumpMessagesUntil(loggedIn, 20000));
    const int firstSessions = first.loopback().connectionCount();
    EXPECT_GE(firstSessions, 1);

    const auto send = [&](int16_t flag) {
        auto* record = new ServerSwitchRecord{};
        std::memcpy(record->address, "127.0.0.1", 9);
        record->port = static_cast<int16_t>(second.port());
        record->flag = flag;
        record->handle = static_cast<int32_t>(quote->GetHandle());
        page->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainSwitchServer, reinterpret_cast<LPARAM>(record));
    };
    send(0);  // not flagged: the session stays
    KxPumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(second.loopback().connectionCount(), 0);

    send(1);
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&] { return second.loopback().connectionCount() == 1 && IsLiveConnection(quote); }, 20000));
    EXPECT_EQ(quote->Params().port, second.port());
    EXPECT_EQ(first.loopback().connectionCount(), firstSessions);

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
