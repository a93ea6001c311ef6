// Sessions and sockets: the drain, closing, handles and the last-error text.
#include "SessionFixture.h"

#include <atomic>

using namespace commtest;
using commlet::CommManager;

TEST_F(SessionTest, BigBufferGoesOutIn1024ByteChunksAndPeerCloseIsOneClose)
{
    std::atomic<bool> received{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        received = c.raw().readExactly(3000, 5s) == std::string(3000, 'q');
        c.raw().close();
    });
    const uint32_t handle = Open(server, kRawSession);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(WaitLoggedIn(handle));

    ASSERT_EQ(Send(handle, std::string(3000, 'q')), 1);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    owner.WaitFor([] { return false; }, 300);  // a second close would come meanwhile
    EXPECT_TRUE(received);

    std::vector<std::pair<int32_t, int32_t>> sent;  // event, current length
    for (const Notice& n : owner.Of(kNotifySent))
        sent.emplace_back(n.record.event, n.record.currentLength);
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{1, 3000}, {2, 1024}, {2, 2048}, {4, 3000}}));
    ASSERT_EQ(owner.Count(kNotifyClosed), 1);
    EXPECT_EQ(owner.Of(kNotifyClosed)[0].record.event, 1);
    EXPECT_EQ(owner.Of(kNotifyClosed)[0].record.size, 20);
    EXPECT_EQ(owner.Of(kNotifyClosed)[0].record.handle, handle);
}

TEST_F(SessionTest, DisconnectInsideHandlerIsDeferredAndTheHandleStaysValid)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.sendFrame("ping");
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kRawSession);
    ASSERT_TRUE(WaitLoggedIn(handle));

    int disconnectResult = -1;
    int closedDuringHandler = -1;
    owner.onNotify = [&](const CommNotify& n) -> LRESULT {
        if (n.kind == kNotifyReceived && n.event == kEventComplete) {
            disconnectResult = CommManager().Disconnect(handle);
            closedDuringHandler = owner.Count(kNotifyClosed);
        }
        return 0;
    };
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, 0, 1));
    EXPECT_EQ(disconnectResult, 1);
    EXPECT_EQ(closedDuringHandler, 0);
    EXPECT_EQ(CommManager().GetConnectStatus(handle), 0);  // closed, still listed
    EXPECT_EQ(CommManager().IsConnect(handle), 0);
    EXPECT_EQ(LastError(), "");

    CommManager().DeleteSession(handle);
    EXPECT_EQ(CommManager().GetConnectStatus(handle), -1);
}

TEST_F(SessionTest, SendFileInsideHandlerRemovesTheHandleSafely)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.sendRaw(kxtest::QuoteFrame("one") + kxtest::QuoteFrame("two"));
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kRawSession);
    ASSERT_TRUE(WaitLoggedIn(handle));
    owner.onNotify = [&](const CommNotify& n) -> LRESULT {
        if (n.kind == kNotifyReceived && n.event == kEventQueued)
            CommManager().DeleteSession(handle);
        return 0;
    };
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    EXPECT_EQ(CommManager().GetConnectStatus(handle), -1);
    EXPECT_EQ(owner.Count(kNotifyReceived, kEventQueued), 1);
}

TEST_F(SessionTest, HandlesAndLastErrorText)
{
    kxtest::QuoteServer server;
    ConnectRecord portZero(owner, 0, kRawSession);
    EXPECT_EQ(CommManager().Connect(&portZero.params, 0, nullptr, {}), 0);
    EXPECT_EQ(portZero.HandleVariable(), 0xDEADBEEFu);

    const uint32_t handle = Open(server, kGivenLogin);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Send(handle, "early"), 0);  // the server never answers the login
    EXPECT_EQ(LastError(), "连接断开");

    CommManager().DeleteSession(handle);
    EXPECT_EQ(Send(handle, "late"), 0);
    EXPECT_EQ(LastError(), "非法的通讯句柄");
    EXPECT_EQ(CommManager().Disconnect(handle), 0);
    EXPECT_EQ(CommManager().IsConnect(handle), 0);
    EXPECT_EQ(CommManager().GetConnectStatus(handle), -1);

    char buffer[3] = {'X', 'Y', 'Z'};
    EXPECT_EQ(CommManager().GetLastError(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'Y');
    EXPECT_EQ(CommManager().GetLastError(nullptr, 0), 1);
    CommManager().ClearLastError();
    EXPECT_EQ(CommManager().GetLastError(buffer, 3), 0);
}

TEST_F(SessionTest, FailedConnectIsReportedThenClosed)
{
    uint16_t closedPort = 0;
    {
        kxtest::LoopbackServer gone;
        closedPort = gone.port();
    }
    ConnectRecord target(owner, closedPort, kRawSession);
    ASSERT_EQ(CommManager().Connect(&target.params, 0, nullptr, {}), 1);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    const auto failed = owner.Of(kNotifyLoginRefused);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].record.event, 0);
    EXPECT_EQ(failed[0].bytes, "连接站点失败");
    EXPECT_EQ(owner.notices.front().record.kind, kNotifyConnectStarted);
    EXPECT_EQ(owner.notices.front().record.size, 16);
}

TEST_F(SessionTest, EachClosedNotificationKeepsItsOwnRecord)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) { c.raw().waitForPeerClose(5s); });
    const uint32_t first = Open(server, kRawSession);
    auto firstRecord = std::move(record);
    const uint32_t second = Open(server, kRawSession);
    ASSERT_TRUE(WaitLoggedIn(first));
    ASSERT_TRUE(WaitLoggedIn(second));

    // Both closes are posted before the owner handles either.
    CommManager().DeleteSession(first);
    CommManager().DeleteSession(second);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, 0, 2));
    const auto closed = owner.Of(kNotifyClosed);
    EXPECT_EQ(closed[0].record.handle, first);
    EXPECT_EQ(closed[1].record.handle, second);
}
