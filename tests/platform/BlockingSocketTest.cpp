// The blocking socket of worker threads: bounded waits against a loopback peer.
#include "LoopbackServer.h"

#include "kxplat/BlockingSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using kxtest::LoopbackConnection;
using kxtest::LoopbackServer;

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(BlockingSocket, ConnectSendAndReceive)
{
    LoopbackServer server([](LoopbackConnection& c) { c.write(c.readExactly(4, 5s) + "-pong"); });
    CBlockingSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 2000));
    EXPECT_EQ(socket.Send("ping", 4, 2000), 4);

    char reply[9] = {};
    EXPECT_EQ(socket.ReceiveAll(reply, 9, 2000), 9);
    EXPECT_EQ(std::string(reply, 9), "ping-pong");
    EXPECT_EQ(socket.Receive(reply, 9, 2000), 0) << "the peer has closed";
}

TEST(BlockingSocket, ReceiveTimesOutOnStalledPeer)
{
    LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); });
    CBlockingSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 2000));

    char buffer[16];
    const auto start = Clock::now();
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer, 200), SOCKET_ERROR);
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAETIMEDOUT);
    EXPECT_GE(msSince(start), 190);
    EXPECT_LT(msSince(start), 2000);
}

TEST(BlockingSocket, ReceiveAllTimesOutWhenTheRestDoesNotCome)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.write("half");
        c.pause(5s);
    });
    CBlockingSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 2000));
    char buffer[8];
    EXPECT_EQ(socket.ReceiveAll(buffer, sizeof buffer, 200), SOCKET_ERROR);
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAETIMEDOUT);
}

TEST(BlockingSocket, SendTimesOutWhenThePeerStopsReading)
{
    kxtest::LoopbackOptions options;
    options.receiveBufferSize = 4096;
    LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); }, options);
    CBlockingSocket socket;
    ASSERT_TRUE(socket.Create());
    const int small = 4096;
    ASSERT_TRUE(socket.SetSockOpt(SO_SNDBUF, &small, sizeof small));
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 2000));

    const std::string lots(8 << 20, 'x');
    const auto start = Clock::now();
    EXPECT_EQ(socket.Send(lots.data(), static_cast<int>(lots.size()), 300), SOCKET_ERROR);
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAETIMEDOUT);
    EXPECT_LT(msSince(start), 3000);
}

TEST(BlockingSocket, ConnectToClosedPortIsRefusedAndLeavesNoSocket)
{
    UINT port;
    {
        LoopbackServer gone;
        port = gone.port();
    }
    CBlockingSocket socket;
    EXPECT_FALSE(socket.Connect("127.0.0.1", port, 2000));
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAECONNREFUSED);
    EXPECT_FALSE(socket.IsOpen());
}

TEST(BlockingSocket, CancelFromAnotherThreadEndsAWaitWithoutLimit)
{
    LoopbackServer server([](LoopbackConnection& c) { c.pause(5s); });
    CBlockingSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 2000));

    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        socket.Cancel();
    });
    char buffer[4];
    const auto start = Clock::now();
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer, INFINITE), SOCKET_ERROR);
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAEINTR);
    EXPECT_LT(msSince(start), 3000);
    canceller.join();
}
