// Helpers shared by the socket classes of the layer: errno translation and
// address building.
#pragma once

#include "kxplat/SocketTypes.h"

namespace kxplat::sockets {

// The original error number for a POSIX errno value.
int wsaErrorFromErrno(int error);

// Sets the thread's last socket error from errno (or from a given error) and
// returns SOCKET_ERROR, so that a failing call can end with it.
int failFromErrno();
int fail(int wsaError);

// How an absent host text is read when building an address.
enum class NoHost { Any, Broadcast };

// An IPv4 socket address for host:port. A dotted host is converted directly; a
// name is looked up (blocking) when lookUp is set. On failure the last socket
// error is set and false returned.
bool makeAddress(LPCSTR host, UINT port, NoHost noHost, bool lookUp, sockaddr_in* out);

// Address and port of a socket address, for the text forms of GetPeerName.
bool splitAddress(const sockaddr* address, socklen_t length, std::string& text, UINT& port);

bool setNonBlocking(SOCKET s, bool on);

}  // namespace kxplat::sockets
