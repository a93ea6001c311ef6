/*
 * Lets code written for Winsock error numbers run on POSIX sockets. Each thread has a last socket
 * error, which fail and failFromErrno set while returning SOCKET_ERROR, the latter after
 * translating errno. The address helpers set it too when they return false. setNonBlocking does
 * not: it leaves the reason in errno, where failFromErrno can pick it up.
 */
#include "SocketSupport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {
// Per thread, so a failure on one thread does not overwrite another's. The helpers here leave it
// alone on success, so it means something only after a failed call.
thread_local int t_lastSocketError = 0;
}

int WSAGetLastError() { return t_lastSocketError; }
void WSASetLastError(int error) { t_lastSocketError = error; }

// POSIX sockets need no library start-up, so there is nothing that could fail.
BOOL AfxSocketInit(void*) { return TRUE; }

namespace kxplat::sockets {

int wsaErrorFromErrno(int error)
{
    switch (error) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
#if EWOULDBLOCK != EAGAIN
    // Needs a label of its own only where the two values differ. Where they are equal, a second
    // label would be a duplicate case and would not compile.
    case EWOULDBLOCK:
#endif
    case EAGAIN: return WSAEWOULDBLOCK;
    // Translated by name. CSocket::Connect starts a wait on WSAEWOULDBLOCK alone, so a pending
    // connect must reach it under that code and not this one.
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    // Writing to a connection that the peer has closed gives EPIPE; callers see it as a reset.
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETOOMANYREFS: return WSAETOOMANYREFS;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ELOOP: return WSAELOOP;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case ENOTEMPTY: return WSAENOTEMPTY;
    case EUSERS: return WSAEUSERS;
    case EDQUOT: return WSAEDQUOT;
    case ESTALE: return WSAESTALE;
    case EREMOTE: return WSAEREMOTE;
    default: return WSABASEERR + error;  // no counterpart: keep it distinct and recognisable
    }
}

int failFromErrno()
{
    // Reads errno at once: a library call made before this could replace it.
    WSASetLastError(wsaErrorFromErrno(errno));
    return SOCKET_ERROR;
}

int fail(int wsaError)
{
    WSASetLastError(wsaError);
    return SOCKET_ERROR;
}

bool makeAddress(LPCSTR host, UINT port, NoHost noHost, bool lookUp, sockaddr_in* out)
{
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    // The cast keeps the low 16 bits of the port, so 65616 becomes 80.
    out->sin_port = htons(static_cast<uint16_t>(port));
    if (host == nullptr) {
        out->sin_addr.s_addr = htonl(noHost == NoHost::Any ? INADDR_ANY : INADDR_BROADCAST);
        return true;
    }
    in_addr numeric{};
    // Numeric text is tried first and so never costs a lookup. inet_aton also takes short forms:
    // "127.1" is 127.0.0.1.
    if (inet_aton(host, &numeric) != 0) {
        out->sin_addr = numeric;
        return true;
    }
    if (!lookUp) {
        WSASetLastError(WSAEINVAL);
        return false;
    }
    if (!KxResolveIPv4(host, &out->sin_addr)) {
        WSASetLastError(WSAEINVAL);  // what the framework reports for a host it cannot find
        return false;
    }
    return true;
}

bool splitAddress(const sockaddr* address, socklen_t length, std::string& text, UINT& port)
{
    // The length is checked as well as the family, because the cast below reads a full
    // sockaddr_in. On failure text and port keep their old values.
    if (address->sa_family != AF_INET || length < static_cast<socklen_t>(sizeof(sockaddr_in))) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return false;
    }
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    text = KxInetNtoa(in->sin_addr);
    port = ntohs(in->sin_port);
    return true;
}

bool setNonBlocking(SOCKET s, bool on)
{
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0)
        return false;
    // Changes this one bit and keeps the descriptor's other status flags.
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    // When the mode is already right, the second fcntl call is skipped.
    return wanted == flags || fcntl(s, F_SETFL, wanted) == 0;
}

}  // namespace kxplat::sockets
