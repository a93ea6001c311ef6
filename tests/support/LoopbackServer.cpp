/*
 * Runs scripted TCP connections whose waits can all be ended at once. The accept thread starts a
 * thread per connection, which copies the handler, runs it on a LoopbackConnection and then counts
 * itself as finished. Connection sockets are read and written without blocking; the waiting is
 * done in waitOn, which polls the socket together with one shared eventfd. stop() makes that
 * eventfd readable and then joins the threads. The server's mutex guards the handler and the
 * thread list, while a connection's buffer has no lock and belongs to its handler's thread.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace kxtest {

namespace {

using Clock = std::chrono::steady_clock;

// A deadline in the past gives 0, so poll only looks; the upper bound makes time_point::max() fit
// an int.
int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits for events on fd, or for the stop event. Returns the fd's revents, 0
// on time-out, -1 when the server stops.
int waitOn(int fd, short events, int stopEvent, Clock::time_point deadline)
{
    for (;;) {
        // With a negative fd only the stop event is polled, which makes the call a plain pause.
        // The time left is worked out anew on each turn, so a signal does not lengthen the wait.
        pollfd fds[2] = {{stopEvent, POLLIN, 0}, {fd, events, 0}};
        const int n = ::poll(fds, fd >= 0 ? 2 : 1, msUntil(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || fds[0].revents != 0)
            return -1;
        if (n == 0)
            return 0;
        return fds[1].revents;
    }
}

}  // namespace

LoopbackConnection::LoopbackConnection(int socket, int index, int stopEvent)
    : m_socket(socket), m_index(index), m_stopEvent(stopEvent)
{
}

LoopbackConnection::~LoopbackConnection() { close(); }

bool LoopbackConnection::stopping() const
{
    pollfd fd = {m_stopEvent, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
}

// One step of reading: moves up to 16384 bytes into m_held and returns at once if there are some.
// It waits only when recv finds nothing and then tries recv again, so a hang-up or error that ends
// the poll comes out as Closed.
LoopbackConnection::Fill LoopbackConnection::fill(Clock::time_point deadline)
{
    if (m_socket < 0 || m_peerClosed)
        return Fill::Closed;
    for (;;) {
        char buffer[16384];
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_held.append(buffer, static_cast<size_t>(n));
            m_received += static_cast<size_t>(n);
            return Fill::Data;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            m_peerClosed = true;
            return Fill::Closed;
        }
        const int ready = waitOn(m_socket, POLLIN, m_stopEvent, deadline);
        if (ready < 0)
            return Fill::Stopped;
        if (ready == 0)
            return Fill::TimedOut;
    }
}

std::string LoopbackConnection::readExactly(size_t count, Milliseconds timeout)
{
    // One deadline covers all the pieces. If "hel" and then "lo!!" arrive for a count of 5, the
    // result is "hello" and "!!" stays in m_held for the next read.
    const auto deadline = Clock::now() + timeout;
    while (m_held.size() < count && fill(deadline) == Fill::Data) {
    }
    const size_t n = std::min(count, m_held.size());
    std::string out = m_held.substr(0, n);
    m_held.erase(0, n);
    return out;
}

std::string LoopbackConnection::readSome(Milliseconds timeout)
{
    if (m_held.empty())
        fill(Clock::now() + timeout);
    return std::exchange(m_held, {});
}

std::string LoopbackConnection::readUntilClosed(Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (fill(deadline) == Fill::Data) {
    }
    return std::exchange(m_held, {});
}

bool LoopbackConnection::waitForPeerClose(Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (fill(deadline) == Fill::Data) {
    }
    // Also true after recv failed, for example on a reset.
    return m_peerClosed;
}

bool LoopbackConnection::waitWritable(Clock::time_point deadline)
{
    return waitOn(m_socket, POLLOUT, m_stopEvent, deadline) > 0;
}

bool LoopbackConnection::write(std::string_view bytes, Milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!bytes.empty()) {
        if (m_socket < 0)
            return false;
        // Without MSG_NOSIGNAL, a send to a peer that has gone would raise SIGPIPE, which by
        // default ends the whole test process.
        const ssize_t n = ::send(m_socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (!waitWritable(deadline))
            return false;
    }
    return true;
}

bool LoopbackConnection::writeInPieces(std::string_view bytes, size_t pieceSize, Milliseconds pauseBetween)
{
    // A size of 0 would never shorten bytes and would loop forever. Ten bytes in pieces of 4 go
    // out as 4, 4 and 2 with two pauses, none after the last.
    pieceSize = std::max<size_t>(pieceSize, 1);
    while (!bytes.empty()) {
        const size_t n = std::min(pieceSize, bytes.size());
        if (!write(bytes.substr(0, n)))
            return false;
        bytes.remove_prefix(n);
        if (!bytes.empty() && !pause(pauseBetween))
            return false;
    }
    return true;
}

bool LoopbackConnection::pause(Milliseconds duration)
{
    return waitOn(-1, 0, m_stopEvent, Clock::now() + duration) == 0;
}

void LoopbackConnection::shutdownSends()
{
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_WR);
}

void LoopbackConnection::close()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        // Turns a second close(), such as the destructor's, into a no-op; the descriptor number
        // may belong to something else by then.
        m_socket = -1;
    }
}

void LoopbackConnection::reset()
{
    if (m_socket >= 0) {
        // Lingering for 0 seconds makes close drop unsent data and send a reset.
        const linger abortive{1, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        close();
    }
}

LoopbackServer::LoopbackServer(Handler handler, Options options)
    : m_options(options), m_handler(std::move(handler))
{
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC);
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_stopEvent < 0 || m_listener < 0)
        throw std::runtime_error("LoopbackServer: no socket");
    if (m_options.receiveBufferSize > 0)  // set before listen, so accepted sockets inherit it
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &m_options.receiveBufferSize,
                     sizeof m_options.receiveBufferSize);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("LoopbackServer: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    // Must come before the closes: the threads poll both descriptors until they are joined.
    stop();
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_stopEvent >= 0)
        ::close(m_stopEvent);
}

void LoopbackServer::setHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void LoopbackServer::stop()
{
    if (m_stopping.exchange(true))
        return;
    ::eventfd_write(m_stopEvent, 1);  // stays readable: every wait of every thread ends
    // The accept thread is joined first, since after that no connection thread can be added and
    // the swap below takes them all. Those are joined without the mutex, because serve needs it to
    // finish.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        threads.swap(m_connectionThreads);
    }
    for (std::thread& t : threads)
        t.join();
}

void LoopbackServer::acceptLoop()
{
    for (;;) {
        const int ready = waitOn(m_listener, POLLIN, m_stopEvent, Clock::time_point::max());
        if (ready < 0)
            return;
        const int s = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0)
            continue;
        const int index = m_accepted.load();
        // Held until the count is raised: serve takes this mutex first, so a connection is never
        // counted as finished before it is counted as accepted.
        std::lock_guard lock(m_mutex);
        m_connectionThreads.emplace_back([this, s, index] { serve(s, index); });
        m_accepted.fetch_add(1);
        m_changed.notify_all();
    }
}

void LoopbackServer::serve(int socket, int index)
{
    // The copy lets the handler run without the mutex, and a setHandler call meanwhile does not
    // affect this connection.
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    {
        // The inner scope closes the socket before m_finished goes up, so once waitForFinished
        // succeeds those connections are closed too.
        LoopbackConnection connection(socket, index, m_stopEvent);
        if (handler)
            handler(connection);
        else
            connection.waitForPeerClose(std::chrono::hours(1));  // ends early when the server stops
    }
    std::lock_guard lock(m_mutex);
    m_finished.fetch_add(1);
    m_changed.notify_all();
}

bool LoopbackServer::waitForConnections(int count, Milliseconds timeout) const
{
    // The count covers connections since the start, open or not, so a number already reached
    // returns true at once.
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_accepted.load() >= count; });
}

bool LoopbackServer::waitForFinished(int count, Milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_finished.load() >= count; });
}

}  // namespace kxtest
