/*
 * Gives the non-blocking CAsyncSocket calls a blocking form. Accept, Send and Receive try the base
 * call, and on WSAEWOULDBLOCK go through waitFor, which pumps messages until the event arrives,
 * and then try again; Connect waits once and reads the outcome from the engine. Because handlers
 * run during the pump, the socket can be called again, closed or deleted in the middle of a wait,
 * and m_blocking, m_cancelled and m_deletedWhileWaiting carry that news back to the waiting call.
 * Failures leave their reason in the thread's last socket error.
 */
#include "kxplat/Socket.h"

#include "AsyncSocketEngine.h"
#include "SocketSupport.h"

#include "kxplat/MessageLoop.h"

#include <QPointer>

#include <chrono>

using namespace kxplat::sockets;

CSocket::CSocket() = default;

CSocket::~CSocket()
{
    // A handler run by waitFor may delete this object. The flag lives on the waiting call's stack,
    // so it can still be read when the members are gone.
    if (m_deletedWhileWaiting != nullptr)
        *m_deletedWhileWaiting = true;
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, LPCSTR lpszSocketAddress)
{
    return CAsyncSocket::Create(nSocketPort, nSocketType, FD_ALL_EVENTS, lpszSocketAddress);
}

bool CSocket::refuseNestedCall()
{
    // Set while waitFor pumps. A second wait would overwrite the state of the first, so the nested
    // call is turned away; Send and Receive then return 0, not SOCKET_ERROR.
    if (!m_blocking)
        return false;
    WSASetLastError(WSAEINPROGRESS);
    return true;
}

// Returns true when the event is ready; each false return has set the last error. After false the
// object may no longer exist, so callers must return without touching a member.
bool CSocket::waitFor(long event, DWORD timeoutMs)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    // A handler that runs meanwhile may close the socket (its engine then goes)
    // or delete the whole object.
    QPointer<AsyncSocketEngine> engine(m_engine);
    bool deleted = false;
    m_deletedWhileWaiting = &deleted;
    m_blocking = true;
    m_cancelled = false;
    engine->beginBlocking(event);
    const auto closed = [&] { return engine.isNull() || engine->orphaned(); };
    // The order of the tests matters: deleted is a local and comes first, since m_cancelled
    // belongs to an object that may be gone.
    const bool ready = KxPumpMessagesUntil(
        [&] { return deleted || m_cancelled || closed() || engine->blockingReady(); }, timeoutMs);
    if (deleted) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    // Must be cleared before returning, as it points to a local variable.
    m_deletedWhileWaiting = nullptr;
    m_blocking = false;
    if (closed()) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    engine->endBlocking();
    if (m_cancelled) {
        m_cancelled = false;
        WSASetLastError(WSAEINTR);
        return false;
    }
    if (!ready) {
        WSASetLastError(WSAETIMEDOUT);
        return false;
    }
    return true;
}

BOOL CSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    if (refuseNestedCall())
        return FALSE;
    if (CAsyncSocket::Connect(lpszHostAddress, nHostPort))
        return TRUE;  // a datagram socket
    if (WSAGetLastError() != WSAEWOULDBLOCK || !waitFor(FD_CONNECT, m_timeoutMs))
        return FALSE;
    // Readiness only means that the attempt has finished. It may have finished with a refusal,
    // which is fetched here and becomes the last error.
    const int error = m_engine->blockedConnectError();
    WSASetLastError(error);
    return error == 0;
}

BOOL CSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    if (refuseNestedCall())
        return FALSE;
    // Readiness is a hint, so the accept is tried again after each wait. Every wait gets the full
    // timeout.
    for (;;) {
        if (CAsyncSocket::Accept(rConnectedSocket, lpSockAddr, lpSockAddrLen))
            return TRUE;
        if (WSAGetLastError() != WSAEWOULDBLOCK || !waitFor(FD_ACCEPT, m_timeoutMs))
            return FALSE;
    }
}

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (refuseNestedCall())
        return 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const char* data = static_cast<const char*>(lpBuf);
    int sent = 0;
    // Goes on until the whole buffer is taken. An error after a partial send returns SOCKET_ERROR,
    // and the count sent so far is not reported.
    while (sent < nBufLen) {
        const int n = CAsyncSocket::Send(data + sent, nBufLen - sent, nFlags);
        if (n != SOCKET_ERROR) {
            sent += n;
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return SOCKET_ERROR;
        DWORD left = INFINITE;
        if (m_timeoutMs != INFINITE) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            // The timeout covers the whole call, not each wait: with 5000 ms allowed and 1200
            // spent, the next wait gets 3800.
            left = spent >= m_timeoutMs ? 0 : static_cast<DWORD>(m_timeoutMs - spent);
        }
        if (!waitFor(FD_WRITE, left))
            return SOCKET_ERROR;
    }
    return sent;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    if (refuseNestedCall())
        return 0;
    for (;;) {
        const int n = CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
        // The first result that is not WSAEWOULDBLOCK is returned, so fewer than nBufLen bytes may
        // come back.
        if (n != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK)
            return n;
        if (!waitFor(FD_READ, m_timeoutMs))
            return SOCKET_ERROR;
    }
}
