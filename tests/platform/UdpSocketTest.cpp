// Datagrams on 127.0.0.1: through the asynchronous socket, and through the
// blocking socket that a receive thread waits in.
#include "SocketTestSupport.h"

#include "kxplat/BlockingSocket.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

using namespace sockettest;

namespace {

UINT localPort(CAsyncSocket& socket)
{
    std::string address;
    UINT port = 0;
    socket.GetSockName(address, port);
    return port;
}

// Remembers each datagram with its sender.
struct DatagramSocket : RecordingSocket {
    std::string lastFrom;
    UINT lastFromPort = 0;
    std::vector<std::string> datagrams;
    DatagramSocket() { readOnReceive = false; }
    void OnReceive(int error) override
    {
        char buffer[2048];
        const int n = ReceiveFrom(buffer, sizeof buffer, lastFrom, lastFromPort);
        if (n >= 0)
            datagrams.emplace_back(buffer, static_cast<size_t>(n));
        RecordingSocket::OnReceive(error);
    }
};

}  // namespace

TEST(UdpSocket, DatagramsGoBothWays)
{
    DatagramSocket a;
    DatagramSocket b;
    ASSERT_TRUE(a.Create(0, SOCK_DGRAM, FD_READ | FD_WRITE, "127.0.0.1"));
    ASSERT_TRUE(b.Create(0, SOCK_DGRAM, FD_READ | FD_WRITE, "127.0.0.1"));

    ASSERT_EQ(a.SendTo("ping", 4, localPort(b), "127.0.0.1"), 4);
    ASSERT_TRUE(pumpUntil([&] { return !b.datagrams.empty(); }));
    EXPECT_EQ(b.datagrams[0], "ping");
    EXPECT_EQ(b.lastFrom, "127.0.0.1");
    EXPECT_EQ(b.lastFromPort, localPort(a));

    ASSERT_EQ(b.SendTo("pong!", 5, b.lastFromPort, b.lastFrom.c_str()), 5);
    ASSERT_TRUE(pumpUntil([&] { return !a.datagrams.empty(); }));
    EXPECT_EQ(a.datagrams[0], "pong!");
    EXPECT_TRUE(a.has(Event::Send)) << "a bound datagram socket is writable at once";
}

TEST(UdpSocket, SocketBoundToAGivenLocalPort)
{
    UINT wanted;
    {
        CBlockingSocket probe;  // a free port, as the fixed port of a real program would be
        ASSERT_TRUE(probe.Create(0, SOCK_DGRAM, "127.0.0.1"));
        std::string address;
        probe.GetSockName(address, wanted);
    }
    CAsyncSocket socket;
    ASSERT_TRUE(socket.Create(wanted, SOCK_DGRAM));
    EXPECT_EQ(localPort(socket), wanted);

    CAsyncSocket second;
    EXPECT_FALSE(second.Create(wanted, SOCK_DGRAM));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEADDRINUSE);
}

TEST(UdpSocket, DatagramLongerThanTheBufferFailsWithMessageSize)
{
    CAsyncSocket sender;
    RecordingSocket receiver;
    receiver.readOnReceive = false;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, FD_READ | FD_WRITE, "127.0.0.1"));
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, FD_READ | FD_WRITE, "127.0.0.1"));
    ASSERT_EQ(sender.SendTo("0123456789", 10, localPort(receiver), "127.0.0.1"), 10);
    ASSERT_TRUE(pumpUntil([&] { return receiver.has(Event::Receive); }));

    char buffer[4];
    std::string from;
    UINT port = 0;
    EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, from, port), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(port, localPort(sender));
}

TEST(UdpSocket, ReceiveThreadWaitsForDatagramsAndStopsOnCancel)
{
    CBlockingSocket receiver;
    ASSERT_TRUE(receiver.Create(0, SOCK_DGRAM, "127.0.0.1"));
    std::string address;
    UINT port = 0;
    ASSERT_TRUE(receiver.GetSockName(address, port));

    char buffer[64];
    std::string from;
    UINT fromPort = 0;
    EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, from, fromPort, 100), SOCKET_ERROR);
    EXPECT_EQ(CBlockingSocket::GetLastError(), WSAETIMEDOUT);

    std::vector<std::string> got;
    int lastError = 0;
    std::thread thread([&] {
        for (;;) {
            char data[64];
            std::string sender;
            UINT senderPort = 0;
            const int n = receiver.ReceiveFrom(data, sizeof data, sender, senderPort, 5000);
            if (n == SOCKET_ERROR) {
                lastError = CBlockingSocket::GetLastError();
                return;
            }
            got.emplace_back(data, static_cast<size_t>(n));
        }
    });

    CBlockingSocket sender;
    ASSERT_TRUE(sender.Create(0, SOCK_DGRAM, "127.0.0.1"));
    EXPECT_EQ(sender.SendTo("one", 3, port, "127.0.0.1"), 3);
    EXPECT_EQ(sender.SendTo("two", 3, port, "127.0.0.1"), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    receiver.Cancel();
    thread.join();
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lastError, WSAEINTR);
}
