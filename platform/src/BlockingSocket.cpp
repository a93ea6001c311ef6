/*
 * Lets callers block on a socket with a time limit while Cancel can break the wait. The descriptor
 * itself is non-blocking: a call tries its operation first and, when the kernel would block, turns
 * to waitFor, which polls the socket together with an event descriptor that Cancel signals. A time
 * limit becomes one absolute deadline at the start of the call, so retries share it. A cancel
 * sticks: calls that wait keep failing with WSAEINTR until Close clears it, after which the object
 * can be used again.
 */
#include "kxplat/BlockingSocket.h"

#include "SocketSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace kxplat::sockets;

namespace {

int64_t nowMs()
{
    using namespace std::chrono;
    // The steady clock keeps deadlines right when the wall clock is set.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The moment a call that may take timeoutMs must end; -1 for no limit.
int64_t deadlineAfter(DWORD timeoutMs)
{
    return timeoutMs == INFINITE ? -1 : nowMs() + timeoutMs;
}

}  // namespace

CBlockingSocket::CBlockingSocket() : m_cancelEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CBlockingSocket::~CBlockingSocket()
{
    // Close comes first because it may still drain the event descriptor.
    Close();
    if (m_cancelEvent >= 0)
        ::close(m_cancelEvent);
}

BOOL CBlockingSocket::Create(UINT nSocketPort, int nSocketType, LPCSTR lpszSocketAddress)
{
    // An object holds one socket at a time; overwriting m_hSocket would leak the old descriptor.
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in address{};
    if (!makeAddress(lpszSocketAddress, nSocketPort, NoHost::Any, false, &address))
        return FALSE;
    // Non-blocking underneath: every wait is a poll that also watches Cancel.
    const SOCKET s = ::socket(AF_INET, nSocketType | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        failFromErrno();
        return FALSE;
    }
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The error is recorded before close, which may change errno.
        failFromErrno();
        ::close(s);
        return FALSE;
    }
    m_hSocket = s;
    m_datagram = nSocketType != SOCK_STREAM;
    return TRUE;
}

// Asking for SO_TYPE both proves that the descriptor is a socket and tells streams from datagrams,
// which ReceiveFrom needs. On failure the caller keeps the descriptor.
BOOL CBlockingSocket::Attach(SOCKET hSocket)
{
    int type = 0;
    socklen_t length = sizeof type;
    if (m_hSocket != INVALID_SOCKET || hSocket < 0
        || ::getsockopt(hSocket, SOL_SOCKET, SO_TYPE, &type, &length) != 0) {
        WSASetLastError(m_hSocket != INVALID_SOCKET ? WSAEINVAL : WSAENOTSOCK);
        return FALSE;
    }
    // The retry loops rely on EAGAIN; a blocking descriptor would hang in recv or send, out of
    // reach of the deadline and of Cancel.
    setNonBlocking(hSocket, true);
    m_hSocket = hSocket;
    m_datagram = type != SOCK_STREAM;
    return TRUE;
}

// The caller must close the descriptor, which stays non-blocking. Unlike Close, this leaves a
// pending cancel in place.
SOCKET CBlockingSocket::Detach()
{
    const SOCKET s = m_hSocket;
    m_hSocket = INVALID_SOCKET;
    return s;
}

void CBlockingSocket::Close()
{
    if (m_hSocket != INVALID_SOCKET) {
        ::close(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
    // Flag and event are cleared together: a count left in the event would make later polls return
    // at once, and waitFor would spin until its deadline.
    if (m_cancelled.exchange(false) && m_cancelEvent >= 0) {
        eventfd_t drained;
        ::eventfd_read(m_cancelEvent, &drained);
    }
}

void CBlockingSocket::Cancel()
{
    // The first of several calls writes, the others find the flag set. The flag goes up before the
    // event, so a poll that wakes finds it at the loop head.
    if (!m_cancelled.exchange(true) && m_cancelEvent >= 0)
        ::eventfd_write(m_cancelEvent, 1);
}

CBlockingSocket::Wait CBlockingSocket::waitFor(short events, int64_t deadline)
{
    for (;;) {
        if (m_cancelled.load())
            return Wait::Cancelled;
        int timeout = -1;
        if (deadline >= 0) {
            const int64_t left = deadline - nowMs();
            if (left <= 0)
                return Wait::TimedOut;
            // poll takes an int, so a long wait is cut into pieces of at most 2^30 ms, about 12
            // days; the loop then works out what is left.
            timeout = static_cast<int>(std::min<int64_t>(left, 1 << 30));
        }
        pollfd fds[2] = {{m_hSocket, events, 0}, {m_cancelEvent, POLLIN, 0}};
        const int n = ::poll(fds, m_cancelEvent >= 0 ? 2 : 1, timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failFromErrno();
            return Wait::Failed;
        }
        if (n > 0 && fds[0].revents != 0)
            return Wait::Ready;  // errors and hang-ups show up in the call that follows
        // timed out or cancelled: the loop head tells which
    }
}

// Must not be called with Ready, which would return SOCKET_ERROR with no error set.
int CBlockingSocket::failWait(Wait result)
{
    switch (result) {
    case Wait::TimedOut: return fail(WSAETIMEDOUT);
    case Wait::Cancelled: return fail(WSAEINTR);
    default: return SOCKET_ERROR;  // the error is already set
    }
}

BOOL CBlockingSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort, DWORD dwTimeoutMs)
{
    // Taken before makeAddress, so the time spent there counts against the limit too.
    const int64_t deadline = deadlineAfter(dwTimeoutMs);
    sockaddr_in address{};
    if (lpszHostAddress == nullptr) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (!makeAddress(lpszHostAddress, nHostPort, NoHost::Any, true, &address))
        return FALSE;
    if (m_hSocket == INVALID_SOCKET && !Create())
        return FALSE;

    int error = 0;
    if (::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            error = wsaErrorFromErrno(errno);
        } else {
            const Wait result = waitFor(POLLOUT, deadline);
            if (result != Wait::Ready) {
                // failWait stores the error; it is read back so that the common exit below can set
                // it again after the close.
                failWait(result);
                error = WSAGetLastError();
            } else {
                // Writable means that the connect has ended, not that it worked; SO_ERROR holds
                // the outcome.
                int soError = 0;
                socklen_t length = sizeof soError;
                ::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &soError, &length);
                error = wsaErrorFromErrno(soError);
            }
        }
    }
    if (error != 0) {
        // A failed connect gives up the socket, with any local port bound by Create, and the next
        // Connect creates a fresh one.
        const SOCKET s = Detach();
        ::close(s);
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// Sends the whole buffer or fails. With 1000 bytes and a first send of 600, the second offers the
// remaining 400. After a timeout or cancel midway the result is SOCKET_ERROR, though part of the
// data may have gone out.
int CBlockingSocket::Send(const void* lpBuf, int nBufLen, DWORD dwTimeoutMs)
{
    if (m_hSocket == INVALID_SOCKET)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    const int64_t deadline = deadlineAfter(dwTimeoutMs);
    const char* data = static_cast<const char*>(lpBuf);
    int sent = 0;
    while (sent < nBufLen) {
        if (m_cancelled.load())
            return fail(WSAEINTR);
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE.
        const ssize_t n = ::send(m_hSocket, data + sent, static_cast<size_t>(nBufLen - sent), MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return failFromErrno();
        const Wait result = waitFor(POLLOUT, deadline);
        if (result != Wait::Ready)
            return failWait(result);
    }
    return sent;
}

// Returns what one recv gives, which may be less than nBufLen; 0 on a stream means that the peer
// has finished sending. As recv comes before the wait, data already there is returned even with a
// limit of 0.
int CBlockingSocket::Receive(void* lpBuf, int nBufLen, DWORD dwTimeoutMs)
{
    if (m_hSocket == INVALID_SOCKET)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    const int64_t deadline = deadlineAfter(dwTimeoutMs);
    for (;;) {
        if (m_cancelled.load())
            return fail(WSAEINTR);
        const ssize_t n = ::recv(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), 0);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return failFromErrno();
        const Wait result = waitFor(POLLIN, deadline);
        if (result != Wait::Ready)
            return failWait(result);
    }
}

// A peer that closes early ends the loop, so a result below nBufLen means end of stream. On an
// error the bytes already stored are not reported.
int CBlockingSocket::ReceiveAll(void* lpBuf, int nBufLen, DWORD dwTimeoutMs)
{
    const int64_t deadline = deadlineAfter(dwTimeoutMs);
    char* data = static_cast<char*>(lpBuf);
    int received = 0;
    while (received < nBufLen) {
        // With a limit of 1000 ms, a first Receive that took 300 leaves 700 for the next. The test
        // for <= 0 also keeps a negative rest from becoming a huge DWORD.
        const int64_t left = deadline < 0 ? -1 : deadline - nowMs();
        if (deadline >= 0 && left <= 0)
            return fail(WSAETIMEDOUT);
        const int n = Receive(data + received, nBufLen - received, deadline < 0 ? INFINITE : static_cast<DWORD>(left));
        if (n == SOCKET_ERROR)
            return SOCKET_ERROR;
        if (n == 0)
            break;
        received += n;
    }
    return received;
}

// Makes one attempt and does not wait: a full send buffer comes back as an error.
int CBlockingSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress)
{
    if (m_hSocket == INVALID_SOCKET)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    sockaddr_in address{};
    if (!makeAddress(lpszHostAddress, nHostPort, NoHost::Broadcast, true, &address))
        return SOCKET_ERROR;
    const ssize_t n = ::sendto(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return n < 0 ? failFromErrno() : static_cast<int>(n);
}

int CBlockingSocket::ReceiveFrom(void* lpBuf, int nBufLen, std::string& rSocketAddress, UINT& rSocketPort,
                                 DWORD dwTimeoutMs)
{
    if (m_hSocket == INVALID_SOCKET)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    const int64_t deadline = deadlineAfter(dwTimeoutMs);
    for (;;) {
        if (m_cancelled.load())
            return fail(WSAEINTR);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        // On a datagram socket MSG_TRUNC makes recvfrom return the real length: 1500 bytes into a
        // 512-byte buffer give 1500, which the test below turns into WSAEMSGSIZE with the first
        // 512 bytes already stored. On a TCP stream the flag would discard data, hence 0.
        const ssize_t n = ::recvfrom(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), m_datagram ? MSG_TRUNC : 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n >= 0) {
            splitAddress(reinterpret_cast<const sockaddr*>(&from), length, rSocketAddress, rSocketPort);
            if (m_datagram && n > nBufLen)
                return fail(WSAEMSGSIZE);
            return static_cast<int>(n);
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return failFromErrno();
        const Wait result = waitFor(POLLIN, deadline);
        if (result != Wait::Ready)
            return failWait(result);
    }
}

BOOL CBlockingSocket::ShutDown(int nHow)
{
    if (::shutdown(m_hSocket, nHow) != 0) {
        failFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CBlockingSocket::GetPeerName(std::string& rPeerAddress, UINT& rPeerPort)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        failFromErrno();
        return FALSE;
    }
    return splitAddress(reinterpret_cast<const sockaddr*>(&address), length, rPeerAddress, rPeerPort);
}

// After a bind to port 0 this tells which port the system chose.
BOOL CBlockingSocket::GetSockName(std::string& rSocketAddress, UINT& rSocketPort)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        failFromErrno();
        return FALSE;
    }
    return splitAddress(reinterpret_cast<const sockaddr*>(&address), length, rSocketAddress, rSocketPort);
}

BOOL CBlockingSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel)
{
    // Level and option go to the system untranslated, so they must be this platform's values.
    if (::setsockopt(m_hSocket, nLevel, nOptionName, lpOptionValue, static_cast<socklen_t>(nOptionLen)) != 0) {
        failFromErrno();
        return FALSE;
    }
    return TRUE;
}
