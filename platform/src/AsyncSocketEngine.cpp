/*
 * Turns the readiness of one descriptor into the owner's On... calls, using a read and a write
 * notifier from Qt. The connection phase, the selected events and a set of armed flags decide what
 * is watched, and update() works out both notifiers from them after a state change. An armed flag
 * is cleared when its event is reported and set again by the matching socket call, so an event is
 * not repeated on each pass of the loop. While a blocking wait is on, readiness only sets a flag
 * and the owner is not called. The engine can outlive its owner for a moment, when a handler
 * closes the socket from inside a notification.
 */
#include "AsyncSocketEngine.h"

#include "HandlerGuard.h"
#include "SocketSupport.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>

#include <cerrno>

using namespace kxplat::sockets;

namespace {

// Socket notifiers need an event dispatcher on their thread; a thread that was
// not started by Qt gets one the first time an event loop is made on it.
void ensureEventDispatcher()
{
    if (QAbstractEventDispatcher::instance() == nullptr)
        QEventLoop makesDispatcher;
}

// Failures a non-blocking connect may report at once that the original
// platform only ever reports later, through the connect notification.
bool reportedLater(int wsaError)
{
    return wsaError == WSAECONNREFUSED || wsaError == WSAETIMEDOUT || wsaError == WSAEHOSTUNREACH
        || wsaError == WSAENETUNREACH || wsaError == WSAECONNRESET;
}

}  // namespace

AsyncSocketEngine::AsyncSocketEngine(CAsyncSocket* owner, SOCKET s, int type, long events)
    : m_owner(owner), m_socket(s), m_stream(type == SOCK_STREAM), m_events(events)
{
    ensureEventDispatcher();
    m_readNotifier = new QSocketNotifier(s, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(s, QSocketNotifier::Write, this);
    // Qt creates notifiers switched on; they stay off until the phase and the selected events call
    // for them.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { onReadable(); });
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { onWritable(); });
}

AsyncSocketEngine::~AsyncSocketEngine()
{
    if (m_lookupId != -1)
        QHostInfo::abortHostLookup(m_lookupId);
}

void AsyncSocketEngine::orphan()
{
    m_owner = nullptr;
    m_orphaned = true;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    if (m_lookupId != -1) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    // With no notification running, nothing further up the stack uses the engine, so it can go at
    // once.
    if (m_depth == 0)
        delete this;
    // otherwise deliver() deletes the engine once the running notification returns
}

void AsyncSocketEngine::select(long events)
{
    m_events = events;
    // A new selection starts afresh, so a condition that still holds is reported again even if it
    // was reported before.
    m_readArmed = m_writeArmed = m_acceptArmed = true;
    update();
}

void AsyncSocketEngine::bound()
{
    m_bound = true;
    update();
}

void AsyncSocketEngine::listening()
{
    m_phase = Phase::Listening;
    m_acceptArmed = true;
    update();
}

void AsyncSocketEngine::connected()
{
    m_phase = Phase::Connected;
    // Connecting also gives the socket a local port. Arming the write side below makes an OnSend
    // follow the new connection.
    m_bound = true;
    m_readArmed = m_writeArmed = true;
    update();
}

void AsyncSocketEngine::receiveCalled()
{
    // The notifier reacts to a state, not to a change, so data still waiting triggers it again
    // once it is enabled.
    m_readArmed = true;
    update();
}

void AsyncSocketEngine::acceptCalled()
{
    m_acceptArmed = true;
    update();
}

void AsyncSocketEngine::sendWouldBlock()
{
    m_writeArmed = true;
    update();
}

void AsyncSocketEngine::shutDown(int how)
{
    if (how == CAsyncSocket::receives || how == CAsyncSocket::both)
        m_receivesShut = true;
    if (how == CAsyncSocket::sends || how == CAsyncSocket::both)
        m_sendsShut = true;
    update();
}

void AsyncSocketEngine::beginBlocking(long event)
{
    // This is a single FD_ code and not a mask, since update() and finishConnect() compare it for
    // equality.
    m_blockingOn = event;
    m_blockReady = false;
    m_blockedConnectError = 0;
    update();
}

void AsyncSocketEngine::endBlocking()
{
    // From here on the selected events count again, and input that the wait did not consume can be
    // reported in the normal way.
    m_blockingOn = 0;
    m_blockReady = false;
    update();
}

int AsyncSocketEngine::startConnect(const sockaddr_in& address)
{
    const int error = issueConnect(address);
    if (error != 0 && reportedLater(error)) {
        m_phase = Phase::Pending;
        update();
        // Queued so that the caller first gets its WSAEWOULDBLOCK and OnConnect runs later from
        // the event loop. Qt drops the call if the engine is deleted before then.
        QMetaObject::invokeMethod(this, [this, error] { finishConnect(error); }, Qt::QueuedConnection);
        return 0;
    }
    return error;
}

int AsyncSocketEngine::startConnect(LPCSTR hostName, UINT port)
{
    m_phase = Phase::Pending;
    update();
    m_lookupId = QHostInfo::lookupHost(QString::fromLatin1(hostName), this, [this, port](const QHostInfo& info) {
        m_lookupId = -1;
        // The answer is of no use if the socket was closed or its phase changed during the lookup.
        if (m_orphaned || m_phase != Phase::Pending)
            return;
        for (const QHostAddress& found : info.addresses()) {
            // The socket was made for IPv4, so other addresses cannot be used with it.
            if (found.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(found.toIPv4Address());
            const int error = issueConnect(address);
            if (error != 0)
                finishConnect(error);
            // Only the first IPv4 address is tried; if it fails, the whole connect fails.
            return;
        }
        // A lookup that worked but found no IPv4 address also counts as an unknown host. Other
        // lookup errors are reported as ones worth retrying.
        finishConnect(info.error() == QHostInfo::NoError || info.error() == QHostInfo::HostNotFound
                          ? WSAHOST_NOT_FOUND
                          : WSATRY_AGAIN);
    });
    return 0;
}

int AsyncSocketEngine::issueConnect(const sockaddr_in& address)
{
    const int rc = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // EINPROGRESS is the normal answer of a non-blocking connect. For other errors the phase is
    // left for the caller to settle.
    if (rc != 0 && errno != EINPROGRESS)
        return wsaErrorFromErrno(errno);
    // Also an immediate success is reported by OnConnect on the next pass of the loop.
    m_phase = Phase::Connecting;
    update();
    return 0;
}

void AsyncSocketEngine::finishConnect(int error)
{
    if (m_orphaned)
        return;
    // The state is brought up to date before the owner hears of it, so an OnConnect handler can
    // send at once, or try another connect after a failure.
    if (error == 0) {
        connected();
    } else {
        m_phase = Phase::Idle;
        update();
    }
    // A blocking wait collects the result itself, so OnConnect is not called as well.
    if (m_blockingOn == FD_CONNECT) {
        m_blockedConnectError = error;
        m_blockReady = true;
        update();
        return;
    }
    if (m_events & FD_CONNECT)
        deliver([error](CAsyncSocket* s) { s->OnConnect(error); });
}

void AsyncSocketEngine::update()
{
    bool read = false;
    bool write = false;
    switch (m_phase) {
    case Phase::Idle:
        // A datagram socket needs no connection, but until it has a local port nothing can arrive
        // for it.
        if (!m_stream && m_bound) {
            read = m_readArmed && (m_events & FD_READ);
            write = m_writeArmed && (m_events & FD_WRITE);
        }
        break;
    case Phase::Pending:
        break;
    case Phase::Connecting:
        // The end of a connect shows as writability. It is watched even without FD_CONNECT
        // selected, since the phase has to move on in any case.
        write = true;
        break;
    case Phase::Connected:
        // A close is also seen through readability, so FD_CLOSE alone is enough to watch for it.
        // At the end of the stream the descriptor stays readable for good, and without the
        // m_closeReported test the notifier would fire endlessly.
        if (m_stream)
            read = m_readArmed && !m_closeReported && !m_receivesShut && (m_events & (FD_READ | FD_CLOSE));
        else
            read = m_readArmed && !m_receivesShut && (m_events & FD_READ);
        write = m_writeArmed && (m_events & FD_WRITE);
        break;
    case Phase::Listening:
        read = m_acceptArmed && (m_events & FD_ACCEPT);
        break;
    }
    if (m_blockingOn != 0) {
        // Only what the blocking call waits for, whatever the selected events.
        const bool open = m_phase == Phase::Connected || (!m_stream && m_bound);
        read = !m_blockReady && !m_receivesShut
            && ((m_blockingOn == FD_READ && open) || (m_blockingOn == FD_ACCEPT && m_phase == Phase::Listening));
        write = !m_blockReady
            && ((m_blockingOn == FD_WRITE && open) || (m_blockingOn == FD_CONNECT && m_phase == Phase::Connecting));
    }
    // An orphaned engine stays silent whatever was worked out above.
    m_readNotifier->setEnabled(read && !m_orphaned);
    m_writeNotifier->setEnabled(write && !m_orphaned);
}

void AsyncSocketEngine::onReadable()
{
    if (m_orphaned)
        return;
    if (m_blockingOn != 0) {
        // Data, the end of the stream, an error or a connection to accept:
        // each ends the wait, and the call that retries tells which it was.
        m_blockReady = true;
        update();
        return;
    }
    if (m_phase == Phase::Listening) {
        // Cleared before the handler runs, because Accept inside it sets the flag again; clearing
        // it afterwards would lose that request and stop further reports.
        m_acceptArmed = false;
        update();
        deliver([](CAsyncSocket* s) { s->OnAccept(0); });
        return;
    }
    if (m_stream) {
        int waiting = 0;
        if (::ioctl(m_socket, FIONREAD, &waiting) != 0 || waiting <= 0) {
            // Readable with nothing to read: the peer closed or the connection broke.
            char probe;
            // Peeking tells an end of stream (0) from an error (negative) without taking a byte
            // that may have arrived since the check above.
            const ssize_t n = ::recv(m_socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            if (n <= 0) {
                const int error = n == 0 ? 0 : wsaErrorFromErrno(errno);
                m_closeReported = true;
                update();
                if (m_events & FD_CLOSE)
                    deliver([error](CAsyncSocket* s) { s->OnClose(error); });
                return;
            }
        }
    }
    // Data is waiting. It is reported once; Receive asks for the next report.
    m_readArmed = false;
    update();
    if (m_events & FD_READ)
        deliver([](CAsyncSocket* s) { s->OnReceive(0); });
}

void AsyncSocketEngine::onWritable()
{
    if (m_orphaned)
        return;
    if (m_phase == Phase::Connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        // SO_ERROR holds the outcome of the finished connect, with 0 for success.
        if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        finishConnect(wsaErrorFromErrno(error));
        return;
    }
    // A socket is writable most of the time, so leaving this armed would call OnSend on nearly
    // each pass of the loop. A send that would block arms it again.
    m_writeArmed = false;
    if (m_blockingOn != 0)
        m_blockReady = true;
    update();
    if (m_blockingOn == 0)
        deliver([](CAsyncSocket* s) { s->OnSend(0); });
}

template <class Notify>
void AsyncSocketEngine::deliver(Notify notify)
{
    // Counts the notifications in progress, nested ones included, as a handler may run an event
    // loop of its own. Being a destructor's work, the count is also put right when a handler
    // leaves by an exception.
    struct Depth {
        AsyncSocketEngine* engine;
        explicit Depth(AsyncSocketEngine* e) : engine(e) { ++engine->m_depth; }
        ~Depth()
        {
            // The notification may have closed or deleted its socket. The notifier
            // whose signal is running must outlive it, so the engine goes later.
            if (--engine->m_depth == 0 && engine->m_orphaned)
                engine->deleteLater();
        }
    } depth(this);
    kx::detail::GuardHandler([] { return std::string("socket notification"); }, [&] { notify(m_owner); });
}
