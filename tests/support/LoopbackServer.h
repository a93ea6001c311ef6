// A TCP server on 127.0.0.1 for tests: it listens on a port the system
// chooses, accepts connections on a thread of its own and runs a handler, the
// test's script, for each connection on a thread of that connection. The
// script reads, writes, pauses and closes through LoopbackConnection; every
// wait there has a time-out and ends early when the server stops. The server
// stops by itself when it is destroyed.
//
//   kxtest::LoopbackServer server([](kxtest::LoopbackConnection& c) {
//       std::string hello = c.readExactly(5, 2s);
//       c.write("world");
//   });
//   socket.Connect("127.0.0.1", server.port());
//
// The handler runs on another thread than the test: share results with it
// through atomics or a mutex, and let it wait only through its connection's
// calls (or check stopping()), so that the server can always stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace kxtest {

using Milliseconds = std::chrono::milliseconds;

class LoopbackConnection {
public:
    LoopbackConnection(int socket, int index, int stopEvent);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    int index() const { return m_index; }  // 0 for the first connection the server accepted
    int socket() const { return m_socket; }

    // Waits until count bytes have come and returns them; on time-out, peer
    // close or stop it returns what there is, which is then shorter.
    std::string readExactly(size_t count, Milliseconds timeout);
    // Waits for the first bytes and returns all that are there (empty on
    // time-out, peer close or stop).
    std::string readSome(Milliseconds timeout);
    // Everything until the peer closes (or the time runs out).
    std::string readUntilClosed(Milliseconds timeout);
    // True once the peer has closed; bytes that come meanwhile are kept for the
    // read calls.
    bool waitForPeerClose(Milliseconds timeout);
    bool peerClosed() const { return m_peerClosed; }
    size_t bytesReceived() const { return m_received; }  // every byte read from the socket so far

    // Writes all bytes; false when the connection fails, the time runs out or the
    // server stops.
    bool write(std::string_view bytes, Milliseconds timeout = Milliseconds(5000));
    // The same bytes in writes of pieceSize bytes with a pause after each.
    bool writeInPieces(std::string_view bytes, size_t pieceSize, Milliseconds pauseBetween);

    // Does nothing for a while: the peer's data stays unread. True when the
    // whole time passed, false when the server stopped first.
    bool pause(Milliseconds duration);

    void shutdownSends();  // the peer sees the end of the stream, reading goes on
    void close();          // orderly close
    void reset();          // abortive close: the peer sees a reset

    bool stopping() const;

private:
    enum class Fill { Data, Closed, TimedOut, Stopped };
    Fill fill(std::chrono::steady_clock::time_point deadline);
    bool waitWritable(std::chrono::steady_clock::time_point deadline);

    int m_socket;
    const int m_index;
    const int m_stopEvent;
    std::string m_held;  // received and not yet returned by a read
    size_t m_received = 0;
    bool m_peerClosed = false;
};

struct LoopbackOptions {
    int receiveBufferSize = 0;  // SO_RCVBUF of the accepted connections; 0 keeps the system's
};

class LoopbackServer {
public:
    using Options = LoopbackOptions;
    using Handler = std::function<void(LoopbackConnection&)>;

    // Without a handler a connection is held open and its bytes are read and
    // dropped until the peer closes it.
    explicit LoopbackServer(Handler handler = {}, Options options = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    static constexpr const char* address() { return "127.0.0.1"; }
    uint16_t port() const { return m_port; }

    // Applies to connections accepted from now on.
    void setHandler(Handler handler);

    int connectionCount() const { return m_accepted.load(); }
    int finishedCount() const { return m_finished.load(); }  // handlers that have returned
    // Blocking waits for the test thread (they run no message loop).
    bool waitForConnections(int count, Milliseconds timeout) const;
    bool waitForFinished(int count, Milliseconds timeout) const;

    // Ends every handler's waits, closes every connection and joins the threads.
    void stop();

private:
    void acceptLoop();
    void serve(int socket, int index);

    int m_listener = -1;
    int m_stopEvent = -1;
    uint16_t m_port = 0;
    Options m_options;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_finished{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Handler m_handler;
    std::vector<std::thread> m_connectionThreads;
    std::thread m_acceptThread;
};

}  // namespace kxtest
