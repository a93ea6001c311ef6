// The answers of SOCKS4, SOCKS5 (with its method and login steps) and HTTP
// CONNECT proxies. The first byte picks the proxy type and how the rest is cut
// into the pieces the socket delivers; the handshake takes them until it
// accepts, refuses or the pieces run out.
#include "FuzzTarget.h"

#include <ProxyHandshake.h>

#include <algorithm>

using commlet::CProxyHandshake;

KX_FUZZ_TARGET(ProxyAnswer)
{
    if (size < 1)
        return 0;
    constexpr int32_t kTypes[] = {commlet::kProxySocks4, commlet::kProxyHttpConnect, commlet::kProxySocks5,
                                  commlet::kProxySocks4Resolved};
    ProxySettings proxy;
    proxy.type = kTypes[data[0] & 3];
    proxy.user = "user";
    proxy.password = (data[0] & 4) ? "secret" : "";
    proxy.address = "127.0.0.1";
    proxy.port = 1080;
    const size_t piece = (data[0] >> 3) + 1;
    CProxyHandshake handshake(proxy, "quote.example", 7709, [](const char*, in_addr* address) {
        address->s_addr = 0x0100007F;
        return true;
    });
    handshake.Start();
    for (size_t at = 1; at < size;) {
        const size_t take = std::min(piece, size - at);
        const CProxyHandshake::Step step = handshake.Receive(data + at, take);
        at += take;
        if (step.kind == CProxyHandshake::Step::Accepted || step.kind == CProxyHandshake::Step::Refused)
            break;
    }
    return 0;
}
