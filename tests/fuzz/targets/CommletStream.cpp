// What a quote server sends down a session's connection: the login answer,
// frames with the resynchronisation over bytes between them, compressed
// packets, and the reply to a cookie login. A loopback server writes the
// input to a session of the library and closes; the session reads it as it
// reads a server. The first byte picks the session's kind: expanded
// packets, cookie login, query login, bare messages.
#include "FuzzTarget.h"

#include "../../commlet/CommTestHost.h"

#include <CommManager.h>
#include <CommletApp.h>
#include <Session.h>

#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

using commlet::CommManager;

namespace {

constexpr uint8_t kExpandBit = 1;
constexpr uint8_t kCookieBit = 2;
constexpr uint8_t kQueryBit = 4;
constexpr uint8_t kBareBit = 8;
// Stays inside the loopback socket's buffer: the server writes all of it
// before the session reads anything.
constexpr size_t kMaxStream = 60000;

// The listening loopback socket of the server side, made once.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 4);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
};

// The cookie login is a switch the library reads when it starts.
void SetCookieLogin(bool on)
{
    static int current = -1;
    if (current == int(on))
        return;
    current = on;
    const char* section = "外部验证连接转发";
    WritePrivateProfileString(section, section, on ? "1" : nullptr, commlet::CommletApp().StarProfilePath().c_str());
    commlet::CommletApp().InitInstance();
}

struct ServerEnd {
    int fd;
    ~ServerEnd()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

KX_FUZZ_TARGET(CommletStream)
{
    if (size < 1)
        return 0;
    static Listener listener;
    static commtest::OwnerWindow owner;
    owner.notices.clear();
    owner.bareMessages.clear();

    const uint8_t kind = data[0];
    SetCookieLogin(kind & kCookieBit);
    uint16_t flags = kFlagLoginAsGiven;
    if (kind & kExpandBit)
        flags |= kFlagExpandReceived;
    if (kind & kQueryBit)
        flags |= kFlagQueryLogin;
    if (kind & kBareBit)
        flags |= kFlagBareMessages | kFlagRaw;
    commtest::ConnectRecord record(owner, listener.port, flags);
    static const char kExtra[] = "sid=fuzz";
    const HGLOBAL extra = GlobalAlloc(GPTR, sizeof kExtra);
    std::memcpy(GlobalLock(extra), kExtra, sizeof kExtra);
    GlobalUnlock(extra);
    record.params.extraLength = sizeof kExtra - 1;
    record.params.extraData = extra.id;
    static char hostFile[] = "fuzz.dat";
    commlet::HostData host{};
    host.data = hostFile;
    host.length = sizeof hostFile - 1;
    if (CommManager().Connect(&record.params, 0, nullptr, host) == 1) {
        const uint32_t handle = record.HandleVariable();
        const ServerEnd server{accept(listener.fd, nullptr, nullptr)};
        const size_t length = std::min(size - 1, kMaxStream);
        if (server.fd >= 0 && send(server.fd, data + 1, length, MSG_NOSIGNAL) >= 0)
            shutdown(server.fd, SHUT_WR);
        KxPumpMessagesUntil([&] { return CommManager().GetConnectStatus(handle) <= 0; }, 2000);
        CommManager().DeleteSession(handle);
    }
    GlobalFree(extra);
    return 0;
}
