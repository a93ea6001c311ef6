// Socket vocabulary shared by the asynchronous, the blocking and the datagram
// sockets: the handle type, the event bits and the error numbers of the
// original platform (they are compared with stored and logged values), the
// per-thread last socket error, and address helpers that are safe to call from
// any thread.
#pragma once

#include "kxplat/Types.h"

#include <arpa/inet.h>   // inet_addr, htons, ntohs, ...
#include <netinet/in.h>
#include <sys/ioctl.h>   // FIONREAD, FIONBIO
#include <sys/socket.h>

#include <string>
#include <vector>

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using LPSOCKADDR = sockaddr*;
using LPSOCKADDR_IN = sockaddr_in*;
using IN_ADDR = in_addr;

// Network events an asynchronous socket reports (AsyncSelect masks).
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;
constexpr long FD_ALL_EVENTS = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

// Socket error numbers with their original values.
constexpr int WSABASEERR = 10000;
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAENOTEMPTY = 10066;
constexpr int WSAEPROCLIM = 10067;
constexpr int WSAEUSERS = 10068;
constexpr int WSAEDQUOT = 10069;
constexpr int WSAESTALE = 10070;
constexpr int WSAEREMOTE = 10071;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAEDISCON = 10101;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// The last socket error of the calling thread. Every socket call of the
// layer sets it on failure, as the original socket library does.
int WSAGetLastError();
void WSASetLastError(int error);

// Socket start-up of a module. Nothing needs starting here; it always succeeds.
BOOL AfxSocketInit(void* data = nullptr);

// "a.b.c.d" for an IPv4 address in network order. Returns a value, so unlike
// inet_ntoa it shares no buffer between calls or threads.
std::string KxInetNtoa(in_addr address);

// The IPv4 addresses of a host (network order), in the resolver's order: a
// dotted address is converted without any look-up, a name goes to the system
// resolver and may block while it answers. Empty when the host is unknown,
// with WSAGetLastError() set to WSAHOST_NOT_FOUND (or WSATRY_AGAIN,
// WSANO_RECOVERY). Safe from any thread, unlike gethostbyname, which this
// replaces.
std::vector<in_addr> KxGetHostByName(LPCSTR hostName);

// The first IPv4 address of a host as KxGetHostByName finds it; false when
// there is none.
bool KxResolveIPv4(LPCSTR hostName, in_addr* address);
