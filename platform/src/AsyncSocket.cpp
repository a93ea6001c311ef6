/*
 * Puts an event-driven, Winsock-style socket interface on top of non-blocking POSIX sockets.
 * Socket and Attach pair a descriptor with an engine, and Detach and Close part them again, so a
 * null engine means there is no socket to work on. The data calls go straight to the system and
 * then tell the engine what happened, which lets it decide when the next notification is due.
 * Failures come back as FALSE or SOCKET_ERROR, with the reason left in the last-error value as a
 * WSA code. A stream connect is the exception in meaning: it returns FALSE with WSAEWOULDBLOCK
 * when it has started well, and its outcome arrives through OnConnect.
 */
#include "kxplat/AsyncSocket.h"

#include "AsyncSocketEngine.h"
#include "SocketSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

using namespace kxplat::sockets;

namespace {

// Callers give these two options as a DWORD of milliseconds while the kernel wants a timeval, so
// SetSockOpt and GetSockOpt have to convert them.
bool isTimeoutOption(int level, int option)
{
    return level == SOL_SOCKET && (option == SO_RCVTIMEO || option == SO_SNDTIMEO);
}

// Returns 0 when the query fails, which no real socket type uses, so Attach can take 0 as "not a
// socket".
int socketType(SOCKET s)
{
    int type = 0;
    socklen_t length = sizeof type;
    return ::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &length) == 0 ? type : 0;
}

// getpeername fails while there is no peer, so success alone answers the question and the address
// itself is dropped.
bool isConnectedSocket(SOCKET s)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    return ::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        Close();
}

void CAsyncSocket::releaseEngine()
{
    if (m_engine != nullptr) {
        // The member is cleared before orphan() runs, because the engine may delete itself inside
        // that call and must not be reachable from here afterwards.
        AsyncSocketEngine* engine = m_engine;
        m_engine = nullptr;
        engine->orphan();
    }
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress)
{
    if (!Socket(nSocketType, lEvent))
        return FALSE;
    if (Bind(nSocketPort, lpszSocketAddress))
        return TRUE;
    // Bind's error is taken before the cleanup and put back after it, so the caller learns why
    // binding failed whatever Close does to the last error.
    const int error = WSAGetLastError();
    Close();
    WSASetLastError(error);
    return FALSE;
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat)
{
    // Overwriting a live handle would leak both the descriptor and its engine, so the old socket
    // must be closed or detached first.
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (nAddressFormat != PF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return FALSE;
    }
    // Non-blocking mode keeps calls from stalling the event loop, and close-on-exec keeps the
    // descriptor out of programs started by this process. The flags go only to the system call:
    // the engine below gets the plain type, which it compares with SOCK_STREAM.
    const SOCKET s = ::socket(AF_INET, nSocketType | SOCK_NONBLOCK | SOCK_CLOEXEC, nProtocolType);
    if (s < 0) {
        failFromErrno();
        return FALSE;
    }
    m_hSocket = s;
    m_engine = new AsyncSocketEngine(this, s, nSocketType, lEvent);
    return TRUE;
}

// Takes over an existing descriptor. After success this object owns it and will close it; after
// failure it still belongs to the caller, which is why Accept closes the new descriptor itself
// when this returns FALSE.
BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent)
{
    if (m_hSocket != INVALID_SOCKET || hSocket < 0) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const int type = socketType(hSocket);
    if (type == 0) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    setNonBlocking(hSocket, true);
    m_hSocket = hSocket;
    m_engine = new AsyncSocketEngine(this, hSocket, type, lEvent);
    // The engine starts without knowing what was done to the descriptor earlier, so its state is
    // read back from the system.
    int listening = 0;
    socklen_t length = sizeof listening;
    sockaddr_in local{};
    socklen_t localLength = sizeof local;
    // The order of the tests matters. A listening or connected socket also has a local port, so
    // the port test would match it too and must come last.
    if (::getsockopt(hSocket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening != 0)
        m_engine->listening();
    else if (isConnectedSocket(hSocket))
        m_engine->connected();
    else if (::getsockname(hSocket, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 && local.sin_port != 0)
        m_engine->bound();
    return TRUE;
}

// Stops notifications but leaves the descriptor open and non-blocking. The caller owns the result,
// which is INVALID_SOCKET if there was no socket.
SOCKET CAsyncSocket::Detach()
{
    releaseEngine();
    const SOCKET s = m_hSocket;
    m_hSocket = INVALID_SOCKET;
    return s;
}

void CAsyncSocket::Close()
{
    // The engine goes first so that its notifiers are off before the descriptor is closed; the
    // system may hand the same number to another socket right away. A second Close finds nothing
    // left to release.
    releaseEngine();
    if (m_hSocket != INVALID_SOCKET) {
        ::close(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCSTR lpszSocketAddress)
{
    sockaddr_in address{};
    if (!makeAddress(lpszSocketAddress, nSocketPort, NoHost::Any, false, &address))
        return FALSE;
    return Bind(reinterpret_cast<const SOCKADDR*>(&address), sizeof address);
}

BOOL CAsyncSocket::Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    // The length is checked before the address is read as a sockaddr_in. Port 0 is left out
    // because the system then picks a free port itself. The option's own result is ignored, since
    // bind reports whether the port could be had.
    if (nSockAddrLen >= static_cast<int>(sizeof(sockaddr_in)) && m_engine->isStream()
        && reinterpret_cast<const sockaddr_in*>(lpSockAddr)->sin_port != 0) {
        // A port whose last connections wait out their close can be taken again
        // at once on the original platform; here that needs this option.
        const int on = 1;
        ::setsockopt(m_hSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(m_hSocket, lpSockAddr, static_cast<socklen_t>(nSockAddrLen)) != 0) {
        failFromErrno();
        return FALSE;
    }
    // An unconnected datagram socket is watched for events only from this point on.
    m_engine->bound();
    return TRUE;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    if (::listen(m_hSocket, nConnectionBacklog) != 0) {
        failFromErrno();
        return FALSE;
    }
    m_engine->listening();
    return TRUE;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    // Checked before accepting, so that a refused call leaves the waiting connection in the queue.
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const SOCKET s = ::accept4(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Saved at once, because the engine call that follows may change errno.
    const int savedErrno = errno;
    // Re-arms OnAccept even when the accept failed. With three connections queued, accepting one
    // makes the engine report again for the next.
    m_engine->acceptCalled();
    if (s < 0) {
        WSASetLastError(wsaErrorFromErrno(savedErrno));
        return FALSE;
    }
    // The accepted socket reports the events its listening socket reports.
    if (!rConnectedSocket.Attach(s, m_engine->events())) {
        ::close(s);
        return FALSE;
    }
    if (lpSockAddr != nullptr && lpSockAddrLen != nullptr) {
        // Copies no more than the caller's buffer holds but reports the full length: with room for
        // 8 bytes and an address of 16, 8 are copied and 16 is stored. A negative size copies
        // nothing.
        const int n = std::min(*lpSockAddrLen, static_cast<int>(length));
        std::memcpy(lpSockAddr, &peer, static_cast<size_t>(std::max(n, 0)));
        *lpSockAddrLen = static_cast<int>(length);
    }
    return TRUE;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    if (lpszHostAddress == nullptr) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in address{};
    // Tried first because an address that needs no further work can go directly to the other
    // overload. A name this refuses is handled below according to the socket type.
    if (makeAddress(lpszHostAddress, nHostPort, NoHost::Any, false, &address))
        return Connect(reinterpret_cast<const SOCKADDR*>(&address), sizeof address);
    // A datagram connect finishes within the call, so its name is resolved here instead of through
    // the engine's lookup.
    if (!m_engine->isStream()) {
        if (!makeAddress(lpszHostAddress, nHostPort, NoHost::Any, true, &address))
            return FALSE;
        return Connect(reinterpret_cast<const SOCKADDR*>(&address), sizeof address);
    }
    // Only one connect may run at a time, and the two codes tell the caller whether it is still
    // under way or already done.
    if (m_engine->connectRunning() || m_engine->isConnected()) {
        WSASetLastError(m_engine->isConnected() ? WSAEISCONN : WSAEALREADY);
        return FALSE;
    }
    m_engine->startConnect(lpszHostAddress, nHostPort);
    // Not a failure: the lookup and connect go on in the background, and OnConnect tells how they
    // ended.
    WSASetLastError(WSAEWOULDBLOCK);
    return FALSE;
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    // The null test has to stay first, since the next one reads through the pointer.
    if (lpSockAddr == nullptr || lpSockAddr->sa_family != AF_INET
        || nSockAddrLen < static_cast<int>(sizeof(sockaddr_in))) {
        WSASetLastError(lpSockAddr == nullptr ? WSAEFAULT : WSAEAFNOSUPPORT);
        return FALSE;
    }
    // Connecting a datagram socket only sets its peer, with no handshake to wait for, so this is
    // the one path that returns TRUE.
    if (!m_engine->isStream()) {
        if (::connect(m_hSocket, lpSockAddr, static_cast<socklen_t>(nSockAddrLen)) != 0) {
            failFromErrno();
            return FALSE;
        }
        m_engine->connected();
        return TRUE;
    }
    if (m_engine->connectRunning() || m_engine->isConnected()) {
        WSASetLastError(m_engine->isConnected() ? WSAEISCONN : WSAEALREADY);
        return FALSE;
    }
    // A refusal reported at once by the system also comes back as 0 here, so the caller sees
    // WSAEWOULDBLOCK and gets WSAECONNREFUSED later in OnConnect. Only errors of other kinds are
    // returned directly.
    const int error = m_engine->startConnect(*reinterpret_cast<const sockaddr_in*>(lpSockAddr));
    WSASetLastError(error == 0 ? WSAEWOULDBLOCK : error);
    return FALSE;
}

// Returns the number of bytes the system took, which on a stream can be less than nBufLen; the
// caller has to send the rest.
int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (m_engine == nullptr)
        return fail(WSAENOTSOCK);
    if (m_engine->isStream() && !m_engine->isConnected())
        return fail(WSAENOTCONN);
    if (m_engine->sendsShut())
        return fail(WSAESHUTDOWN);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    // Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default.
    const ssize_t n = ::send(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), nFlags | MSG_NOSIGNAL);
    if (n < 0) {
        const int error = wsaErrorFromErrno(errno);
        // Only a send that found the buffer full asks for OnSend. After a successful one no
        // notification follows, so callers should keep sending until they get this error.
        if (error == WSAEWOULDBLOCK)
            m_engine->sendWouldBlock();
        return fail(error);
    }
    return static_cast<int>(n);
}

// On a stream, 0 for a non-empty buffer means the peer has finished sending.
int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    if (m_engine == nullptr)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    const ssize_t n = ::recv(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), nFlags);
    const int savedErrno = errno;
    // Every attempt re-arms OnReceive, failed ones included. If 100 bytes wait and 40 are read,
    // the remaining 60 bring another notification, so a handler need not drain the socket.
    m_engine->receiveCalled();
    if (n < 0)
        return fail(wsaErrorFromErrno(savedErrno));
    return static_cast<int>(n);
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress, int nFlags)
{
    sockaddr_in address{};
    if (!makeAddress(lpszHostAddress, nHostPort, NoHost::Broadcast, true, &address))
        return SOCKET_ERROR;
    return SendTo(lpBuf, nBufLen, reinterpret_cast<const SOCKADDR*>(&address), sizeof address, nFlags);
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen, int nFlags)
{
    if (m_engine == nullptr)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    const ssize_t n = ::sendto(m_hSocket, lpBuf, static_cast<size_t>(nBufLen), nFlags | MSG_NOSIGNAL,
                               lpSockAddr, static_cast<socklen_t>(nSockAddrLen));
    if (n < 0) {
        const int error = wsaErrorFromErrno(errno);
        if (error == WSAEWOULDBLOCK)
            m_engine->sendWouldBlock();
        return fail(error);
    }
    m_engine->bound();  // a first send gives an unbound socket its port
    return static_cast<int>(n);
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, std::string& rSocketAddress, UINT& rSocketPort, int nFlags)
{
    sockaddr_in from{};
    int length = sizeof from;
    const int n = ReceiveFrom(lpBuf, nBufLen, reinterpret_cast<SOCKADDR*>(&from), &length, nFlags);
    // A datagram too big for the buffer still has a sender, so its address is filled in for that
    // error as well.
    if (n != SOCKET_ERROR || WSAGetLastError() == WSAEMSGSIZE) {
        // Kept across splitAddress, so that WSAEMSGSIZE is still the last error when the caller
        // looks.
        const int error = WSAGetLastError();
        splitAddress(reinterpret_cast<const sockaddr*>(&from), static_cast<socklen_t>(length), rSocketAddress,
                     rSocketPort);
        WSASetLastError(error);
    }
    return n;
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen, int nFlags)
{
    if (m_engine == nullptr)
        return fail(WSAENOTSOCK);
    if (nBufLen < 0 || (lpBuf == nullptr && nBufLen > 0))
        return fail(WSAEFAULT);
    socklen_t length = lpSockAddrLen != nullptr ? static_cast<socklen_t>(*lpSockAddrLen) : 0;
    // MSG_TRUNC makes the call return the datagram's real length, so that a
    // datagram bigger than the buffer fails the way the original does.
    const bool datagram = !m_engine->isStream();
    // The flag is limited to datagrams because on a TCP stream Linux takes it to mean that
    // received bytes are thrown away. Without a length pointer the sender's address is not asked
    // for at all.
    const ssize_t n = ::recvfrom(m_hSocket, lpBuf, static_cast<size_t>(nBufLen),
                                 nFlags | (datagram ? MSG_TRUNC : 0),
                                 lpSockAddrLen != nullptr ? lpSockAddr : nullptr,
                                 lpSockAddrLen != nullptr ? &length : nullptr);
    const int savedErrno = errno;
    m_engine->receiveCalled();
    if (n < 0)
        return fail(wsaErrorFromErrno(savedErrno));
    // Stored before the size check, because the string overload needs the length for oversized
    // datagrams too.
    if (lpSockAddrLen != nullptr)
        *lpSockAddrLen = static_cast<int>(length);
    // For a 1500-byte datagram and a 512-byte buffer, n is 1500: the buffer holds the first 512
    // bytes and the call fails with WSAEMSGSIZE.
    if (datagram && n > nBufLen)
        return fail(WSAEMSGSIZE);
    return static_cast<int>(n);
}

BOOL CAsyncSocket::ShutDown(int nHow)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    if (::shutdown(m_hSocket, nHow) != 0) {
        failFromErrno();
        return FALSE;
    }
    // Told only after the system call succeeded, so the engine's flags match the real state of the
    // connection.
    m_engine->shutDown(nHow);
    return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    // The new mask replaces the old one as a whole; events left out of it are no longer reported.
    m_engine->select(lEvent);
    return TRUE;
}

BOOL CAsyncSocket::GetPeerName(std::string& rPeerAddress, UINT& rPeerPort)
{
    sockaddr_in address{};
    int length = sizeof address;
    // The references are written only if the query succeeds, so on failure the caller's values
    // stay as they were.
    return GetPeerName(reinterpret_cast<SOCKADDR*>(&address), &length)
        && splitAddress(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length), rPeerAddress,
                        rPeerPort);
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    // The length works both ways: it gives the buffer's size on entry and the address's size on
    // return, so it must be set before the call.
    socklen_t length = static_cast<socklen_t>(*lpSockAddrLen);
    if (::getpeername(m_hSocket, lpSockAddr, &length) != 0) {
        failFromErrno();
        return FALSE;
    }
    *lpSockAddrLen = static_cast<int>(length);
    return TRUE;
}

BOOL CAsyncSocket::GetSockName(std::string& rSocketAddress, UINT& rSocketPort)
{
    sockaddr_in address{};
    int length = sizeof address;
    return GetSockName(reinterpret_cast<SOCKADDR*>(&address), &length)
        && splitAddress(reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length), rSocketAddress,
                        rSocketPort);
}

// After a bind to port 0 this is how to learn which port the system chose.
BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    socklen_t length = static_cast<socklen_t>(*lpSockAddrLen);
    if (::getsockname(m_hSocket, lpSockAddr, &length) != 0) {
        failFromErrno();
        return FALSE;
    }
    *lpSockAddrLen = static_cast<int>(length);
    return TRUE;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel)
{
    int rc;
    // A value of another size, such as a native timeval, is passed on unchanged. As an example of
    // the conversion, 2500 ms becomes 2 seconds and 500000 microseconds.
    if (isTimeoutOption(nLevel, nOptionName) && nOptionLen == sizeof(DWORD)) {
        const DWORD ms = *static_cast<const DWORD*>(lpOptionValue);
        const timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        rc = ::setsockopt(m_hSocket, nLevel, nOptionName, &tv, sizeof tv);
    } else {
        rc = ::setsockopt(m_hSocket, nLevel, nOptionName, lpOptionValue, static_cast<socklen_t>(nOptionLen));
    }
    if (rc != 0) {
        failFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel)
{
    // The reverse of SetSockOpt: 2 seconds and 500000 microseconds give 2000 + 500 = 2500 ms. The
    // option length already equals the size of a DWORD and is left alone.
    if (isTimeoutOption(nLevel, nOptionName) && *lpOptionLen == sizeof(DWORD)) {
        timeval tv{};
        socklen_t length = sizeof tv;
        if (::getsockopt(m_hSocket, nLevel, nOptionName, &tv, &length) != 0) {
            failFromErrno();
            return FALSE;
        }
        *static_cast<DWORD*>(lpOptionValue) = static_cast<DWORD>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
        return TRUE;
    }
    socklen_t length = static_cast<socklen_t>(*lpOptionLen);
    if (::getsockopt(m_hSocket, nLevel, nOptionName, lpOptionValue, &length) != 0) {
        failFromErrno();
        return FALSE;
    }
    *lpOptionLen = static_cast<int>(length);
    return TRUE;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument)
{
    if (m_engine == nullptr) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    if (lCommand == FIONBIO) {
        // Notifications rely on non-blocking calls, so blocking mode is refused while events are
        // selected.
        if (*lpArgument == 0 && m_engine->events() != 0) {
            WSASetLastError(WSAEINVAL);  // AsyncSelect(0) first, as on the original platform
            return FALSE;
        }
        if (!setNonBlocking(m_hSocket, *lpArgument != 0)) {
            failFromErrno();
            return FALSE;
        }
        return TRUE;
    }
    if (lCommand == FIONREAD) {
        // The kernel writes an int here, so it goes through a local of that type before it is
        // stored as a DWORD.
        int waiting = 0;
        if (::ioctl(m_hSocket, FIONREAD, &waiting) != 0) {
            failFromErrno();
            return FALSE;
        }
        *lpArgument = static_cast<DWORD>(waiting);
        return TRUE;
    }
    WSASetLastError(WSAEINVAL);
    return FALSE;
}

// OnReceive, OnSend and OnAccept get 0 from the engine, while OnConnect and OnClose get a WSA
// code, or 0 for success or an orderly close. These bodies do nothing, so an event that is not
// handled elsewhere is simply dropped.
void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}
