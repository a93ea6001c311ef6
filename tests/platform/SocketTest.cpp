// CSocket: blocking calls that keep the thread's message loop running.
#include "LoopbackServer.h"
#include "SocketTestSupport.h"

#include "kxplat/Socket.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace sockettest;
using namespace std::chrono_literals;
using kxtest::LoopbackConnection;
using kxtest::LoopbackServer;

namespace {

// Counts the notifications that reach it.
struct CountingSocket : CSocket {
    int receives = 0;
    int closes = 0;
    int closeError = -1;
    void OnReceive(int) override { ++receives; }
    void OnClose(int error) override
    {
        ++closes;
        closeError = error;
    }
};

// A second, unrelated connection whose data arrives while the test waits in a
// blocking call; its handler can act on the blocked socket.
struct Bystander {
    LoopbackServer server{[](LoopbackConnection& c) {
        c.write("tick");
        c.waitForPeerClose(5s);
    }};
    RecordingSocket socket;
    Bystander()
    {
        socket.Create();
        socket.Connect("127.0.0.1", server.port());
    }
};

}  // namespace

TEST(Socket, ConnectWaitsForTheOutcome)
{
    LoopbackServer server;
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_TRUE(socket.Connect("127.0.0.1", server.port()));

    UINT closedPort;
    {
        LoopbackServer gone;
        closedPort = gone.port();
    }
    CSocket refused;
    ASSERT_TRUE(refused.Create());
    EXPECT_FALSE(refused.Connect("127.0.0.1", closedPort));
    EXPECT_EQ(CSocket::GetLastError(), WSAECONNREFUSED);
}

TEST(Socket, ReceiveWaitsWhileOtherSocketsGoOnReporting)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.pause(200ms);
        c.write("late");
        c.waitForPeerClose(5s);
    });
    CountingSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));
    Bystander other;

    char buffer[8];
    const int n = socket.Receive(buffer, sizeof buffer);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(buffer, 4), "late");
    EXPECT_EQ(other.socket.received, "tick") << "the loop ran during the wait";
    EXPECT_EQ(socket.receives, 0) << "the waiting socket's own notification is held back";
}

TEST(Socket, DataLeftAfterABlockingReceiveIsReportedAfterwards)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.write("abcdef");
        c.waitForPeerClose(5s);
    });
    CountingSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));
    char buffer[3];
    ASSERT_EQ(socket.Receive(buffer, 3), 3);
    ASSERT_TRUE(pumpUntil([&] { return socket.receives == 1; }));
}

TEST(Socket, PeerCloseEndsTheWaitAndIsReportedAfterwards)
{
    LoopbackServer server([](LoopbackConnection& c) { c.pause(100ms); });
    CountingSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));

    char buffer[8];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 0);
    EXPECT_EQ(socket.closes, 0);
    ASSERT_TRUE(pumpUntil([&] { return socket.closes == 1; }));
    EXPECT_EQ(socket.closeError, 0);
}

TEST(Socket, SendWaitsUntilThePeerTakesEveryByte)
{
    std::string arrived;
    kxtest::LoopbackOptions options;
    options.receiveBufferSize = 4096;
    LoopbackServer server(
        [&](LoopbackConnection& c) {
            c.pause(200ms);
            arrived = c.readUntilClosed(20s);
        },
        options);
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    const int small = 4096;
    ASSERT_TRUE(socket.SetSockOpt(SO_SNDBUF, &small, sizeof small));
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));

    const std::string payload(2 << 20, 'q');
    EXPECT_EQ(socket.Send(payload.data(), static_cast<int>(payload.size())), static_cast<int>(payload.size()));
    socket.Close();
    ASSERT_TRUE(server.waitForFinished(1, 20s));
    EXPECT_EQ(arrived.size(), payload.size());
}

TEST(Socket, WaitEndsAtTheTimeOut)
{
    LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); });
    CSocket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));
    socket.SetTimeOut(200);

    char buffer[4];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(CSocket::GetLastError(), WSAETIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
    EXPECT_FALSE(socket.IsBlocking());
}

// What a handler that runs during the wait does to the waiting socket, and how
// the wait ends.
TEST(Socket, HandlersRunningDuringTheWait)
{
    struct Row {
        const char* what;
        void (*act)(CSocket&);
        int expectedResult;
        int expectedError;
    };
    const Row rows[] = {
        {"a second blocking call is refused",
         [](CSocket& s) {
             char b[1];
             EXPECT_EQ(s.Receive(b, 1), 0);
             EXPECT_EQ(CSocket::GetLastError(), WSAEINPROGRESS);
             s.CancelBlockingCall();
         },
         SOCKET_ERROR, WSAEINTR},
        {"cancelling ends the wait", [](CSocket& s) { s.CancelBlockingCall(); }, SOCKET_ERROR, WSAEINTR},
        {"closing ends the wait", [](CSocket& s) { s.Close(); }, SOCKET_ERROR, WSAENOTSOCK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); });
        CSocket socket;
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.Connect("127.0.0.1", server.port()));
        Bystander other;
        other.socket.after = [&](RecordingSocket&, Event e) {
            if (e == Event::Receive)
                row.act(socket);
        };
        char buffer[4];
        EXPECT_EQ(socket.Receive(buffer, sizeof buffer), row.expectedResult);
        EXPECT_EQ(CSocket::GetLastError(), row.expectedError);
    }
}

TEST(Socket, SocketDeletedDuringTheWait)
{
    LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); });
    auto* socket = new CSocket;
    ASSERT_TRUE(socket->Create());
    ASSERT_TRUE(socket->Connect("127.0.0.1", server.port()));
    Bystander other;
    other.socket.after = [&](RecordingSocket&, Event e) {
        if (e == Event::Receive)
            delete socket;
    };
    char buffer[4];
    EXPECT_EQ(socket->Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(CSocket::GetLastError(), WSAENOTSOCK);
}
