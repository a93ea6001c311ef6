// The asynchronous socket against a real peer on 127.0.0.1: what it reports,
// in which order, with which error numbers.
#include "LoopbackServer.h"
#include "SocketTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace sockettest;
using namespace std::chrono_literals;
using kxtest::LoopbackConnection;
using kxtest::LoopbackServer;

namespace {

// A loopback port on which nothing listens.
UINT closedLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Makes the socket and starts a connect, which is in progress as the call returns.
void startConnect(CAsyncSocket& socket, LPCSTR host, UINT port)
{
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(host, port));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
}

}  // namespace

TEST(AsyncSocket, ConnectToClosedPortReportsRefusalThroughOnConnect)
{
    RecordingSocket socket;
    startConnect(socket, "127.0.0.1", closedLoopbackPort());

    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Connect); }));
    EXPECT_EQ(socket.errorOf(Event::Connect), WSAECONNREFUSED);
    EXPECT_EQ(WSAECONNREFUSED, 10061);
    pumpFor(50);
    EXPECT_EQ(socket.log.size(), 1u) << "a failed connect reports nothing else";
}

TEST(AsyncSocket, ConnectSendReceiveAndPeerClose)
{
    std::string request;
    LoopbackServer server([&](LoopbackConnection& c) {
        request = c.readExactly(5, 5s);
        c.write("world!");
    });  // the handler's return closes the connection

    RecordingSocket socket;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Connect); }));
    EXPECT_EQ(socket.errorOf(Event::Connect), 0);

    std::string peer;
    UINT peerPort = 0;
    ASSERT_TRUE(socket.GetPeerName(peer, peerPort));
    EXPECT_EQ(peer, "127.0.0.1");
    EXPECT_EQ(peerPort, server.port());

    EXPECT_EQ(socket.Send("hello", 5), 5);
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Close); }));
    EXPECT_EQ(socket.received, "world!");
    EXPECT_EQ(socket.errorOf(Event::Close), 0);
    ASSERT_TRUE(server.waitForFinished(1, 5s));
    EXPECT_EQ(request, "hello");

    // Connected, then writable, data, and the close last.
    EXPECT_EQ(socket.indexOf(Event::Connect), 0);
    EXPECT_EQ(socket.indexOf(Event::Send), 1);
    EXPECT_GT(socket.indexOf(Event::Receive), 1);
    EXPECT_EQ(socket.indexOf(Event::Close), static_cast<int>(socket.log.size()) - 1);
    EXPECT_EQ(socket.count(Event::Close), 1);
}

TEST(AsyncSocket, DataWrittenInPiecesArrivesWholeBeforeTheClose)
{
    const std::string reply = pattern(20000);
    LoopbackServer server([&](LoopbackConnection& c) { c.writeInPieces(reply, 3000, 5ms); });

    RecordingSocket socket;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Close); }));
    EXPECT_EQ(socket.received.size(), reply.size());
    EXPECT_TRUE(socket.received == reply);
    EXPECT_EQ(socket.errorOf(Event::Close), 0);
}

TEST(AsyncSocket, ReceiveWithNothingWaitingWouldBlock)
{
    LoopbackServer server;
    RecordingSocket socket;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Connect); }));

    char buffer[16];
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
}

TEST(AsyncSocket, SendBeforeConnectingFailsNotConnected)
{
    CAsyncSocket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_EQ(socket.Send("x", 1), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAENOTCONN);
}

TEST(AsyncSocket, OnReceiveComesAgainOnlyAfterReceive)
{
    std::atomic<bool> sendMore{false};
    LoopbackServer server([&](LoopbackConnection& c) {
        c.write("abc");
        for (int i = 0; i < 500 && !sendMore; ++i)
            c.pause(10ms);
        c.write("def");
        c.waitForPeerClose(5s);
    });

    RecordingSocket socket;
    socket.readOnReceive = false;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Receive); }));
    pumpFor(100);
    EXPECT_EQ(socket.count(Event::Receive), 1) << "unread data is reported once";

    char buffer[2];
    ASSERT_EQ(socket.Receive(buffer, 2), 2);  // leaves "c" waiting
    ASSERT_TRUE(pumpUntil([&] { return socket.count(Event::Receive) == 2; }));

    socket.readOnReceive = true;
    ASSERT_EQ(socket.Receive(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'c');
    sendMore = true;
    ASSERT_TRUE(pumpUntil([&] { return socket.received == "def"; }));
}

TEST(AsyncSocket, SendThatWouldBlockReportsOnSendAndEveryByteArrives)
{
    const std::string payload = pattern(4 << 20);
    std::string arrived;
    kxtest::LoopbackOptions options;
    options.receiveBufferSize = 4096;
    LoopbackServer server(
        [&](LoopbackConnection& c) {
            c.pause(300ms);  // the client's send fills every buffer meanwhile
            arrived = c.readUntilClosed(20s);
        },
        options);

    struct Sender : RecordingSocket {
        const std::string* data = nullptr;
        size_t offset = 0;
        int wouldBlocks = 0;
        int sendsAfterWouldBlock = 0;
        void pushOut()
        {
            while (offset < data->size()) {
                const int chunk = static_cast<int>(std::min<size_t>(65536, data->size() - offset));
                const int n = Send(data->data() + offset, chunk);
                if (n == SOCKET_ERROR) {
                    ASSERT_EQ(GetLastError(), WSAEWOULDBLOCK);
                    ++wouldBlocks;
                    return;  // OnSend tells when to go on
                }
                offset += static_cast<size_t>(n);
            }
        }
        void OnSend(int error) override
        {
            RecordingSocket::OnSend(error);
            if (wouldBlocks > 0)
                ++sendsAfterWouldBlock;
            pushOut();
        }
    } socket;
    socket.data = &payload;
    const int small = 4096;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetSockOpt(SO_SNDBUF, &small, sizeof small));
    EXPECT_FALSE(socket.Connect("127.0.0.1", server.port()));

    ASSERT_TRUE(pumpUntil([&] { return socket.offset == payload.size(); }, 20000));
    EXPECT_GT(socket.wouldBlocks, 0);
    EXPECT_GT(socket.sendsAfterWouldBlock, 0);
    EXPECT_EQ(socket.errorOf(Event::Send), 0);
    socket.Close();

    ASSERT_TRUE(server.waitForFinished(1, 20s));
    EXPECT_EQ(arrived.size(), payload.size());
    EXPECT_TRUE(arrived == payload);
}

TEST(AsyncSocket, PeerResetReportsOnCloseWithConnectionReset)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.readExactly(1, 5s);
        c.reset();
    });
    RecordingSocket socket;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Connect); }));
    ASSERT_EQ(socket.Send("x", 1), 1);

    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Close); }));
    EXPECT_EQ(socket.errorOf(Event::Close), WSAECONNRESET);
    EXPECT_EQ(WSAECONNRESET, 10054);
}

TEST(AsyncSocket, ListenerAcceptsAndTheAcceptedSocketTalks)
{
    RecordingSocket listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, FD_ALL_EVENTS, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    std::string address;
    UINT port = 0;
    ASSERT_TRUE(listener.GetSockName(address, port));
    EXPECT_EQ(address, "127.0.0.1");

    RecordingSocket accepted;
    listener.after = [&](RecordingSocket& self, Event e) {
        if (e == Event::Accept) {
            EXPECT_TRUE(self.Accept(accepted));
        }
    };
    accepted.after = [](RecordingSocket& self, Event e) {
        if (e == Event::Receive && self.received == "ping")
            self.Send("pong", 4);
    };

    RecordingSocket client;
    startConnect(client, "127.0.0.1", port);
    ASSERT_TRUE(pumpUntil([&] { return accepted.m_hSocket != INVALID_SOCKET && client.has(Event::Connect); }));
    EXPECT_EQ(listener.count(Event::Accept), 1);
    EXPECT_EQ(client.errorOf(Event::Connect), 0);

    ASSERT_EQ(client.Send("ping", 4), 4);
    ASSERT_TRUE(pumpUntil([&] { return client.received == "pong"; }));
    EXPECT_TRUE(accepted.has(Event::Send)) << "an accepted socket is writable at once";

    client.Close();
    ASSERT_TRUE(pumpUntil([&] { return accepted.has(Event::Close); }));
    EXPECT_EQ(accepted.errorOf(Event::Close), 0);
}

TEST(AsyncSocket, HostNameIsLookedUpThenConnected)
{
    LoopbackServer server;
    RecordingSocket socket;
    startConnect(socket, "localhost", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Connect); }));
    EXPECT_EQ(socket.errorOf(Event::Connect), 0);
    EXPECT_TRUE(server.waitForConnections(1, 5s));
}

TEST(AsyncSocket, NotificationMayDeleteItsOwnSocket)
{
    struct SelfDeleting : CAsyncSocket {
        bool* closed;
        explicit SelfDeleting(bool* flag) : closed(flag) {}
        void OnReceive(int) override
        {
            char buffer[16];
            Receive(buffer, sizeof buffer);
        }
        void OnClose(int) override
        {
            *closed = true;
            delete this;
        }
    };
    LoopbackServer server([](LoopbackConnection& c) { c.write("bye"); });
    bool closed = false;
    auto* socket = new SelfDeleting(&closed);
    startConnect(*socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return closed; }));
    pumpFor(50);  // whatever was still due for the deleted socket must not reach it
}

TEST(AsyncSocket, NotificationMayCloseItsSocket)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.write("data");
        c.waitForPeerClose(5s);
    });
    RecordingSocket socket;
    socket.after = [](RecordingSocket& self, Event e) {
        if (e == Event::Receive)
            self.Close();
    };
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Receive); }));
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET);
    ASSERT_TRUE(server.waitForFinished(1, 5s)) << "the peer sees the close";
    pumpFor(50);
    EXPECT_EQ(socket.log.back().event, Event::Receive) << "nothing is reported after the close";
}

TEST(AsyncSocket, NotificationsRunOnTheThreadThatCreatedTheSocket)
{
    LoopbackServer server;
    std::thread::id notifiedOn;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        struct Socket : CAsyncSocket {
            std::thread::id* where;
            void OnConnect(int) override { *where = std::this_thread::get_id(); }
        } socket;
        socket.where = &notifiedOn;
        ASSERT_TRUE(socket.Create());
        socket.Connect("127.0.0.1", server.port());
        pumpUntil([&] { return notifiedOn != std::thread::id(); });
    });
    worker.join();
    EXPECT_EQ(notifiedOn, workerId);
}

TEST(AsyncSocket, IOCtlCountsWaitingBytesAndKeepsASelectingSocketNonBlocking)
{
    LoopbackServer server([](LoopbackConnection& c) {
        c.write("12345");
        c.waitForPeerClose(5s);
    });
    RecordingSocket socket;
    socket.readOnReceive = false;
    startConnect(socket, "127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil([&] { return socket.has(Event::Receive); }));

    DWORD waiting = 0;
    ASSERT_TRUE(socket.IOCtl(FIONREAD, &waiting));
    EXPECT_EQ(waiting, 5u);

    DWORD blocking = 0;
    EXPECT_FALSE(socket.IOCtl(FIONBIO, &blocking));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
    ASSERT_TRUE(socket.AsyncSelect(0));
    EXPECT_TRUE(socket.IOCtl(FIONBIO, &blocking));
}

TEST(AsyncSocket, TimeOutOptionsTakeMilliseconds)
{
    CAsyncSocket socket;
    ASSERT_TRUE(socket.Create());
    const DWORD set = 1500;
    ASSERT_TRUE(socket.SetSockOpt(SO_RCVTIMEO, &set, sizeof set));
    DWORD got = 0;
    int length = sizeof got;
    ASSERT_TRUE(socket.GetSockOpt(SO_RCVTIMEO, &got, &length));
    EXPECT_EQ(got, 1500u);
}
