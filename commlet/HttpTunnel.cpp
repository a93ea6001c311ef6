#include "HttpTunnel.h"

#include "ProxyHandshake.h"

#include <LetterCodec.h>

#include <kxplat/Base64.h>
#include <kxplat/Text.h>

#include <atomic>

namespace commlet {

namespace {

std::atomic<uint32_t> g_tunnelRequests{0};

std::string TunnelQuery(const uint8_t* packet, size_t length, int32_t proxyType)
{
    if (proxyType == kProxyRawTunnel)
        return std::string(reinterpret_cast<const char*>(packet), length);
    return kx::Format("%08u", NextTunnelRequestNumber()) + EncodeLetterText(packet, length);
}

} // namespace

uint32_t NextTunnelRequestNumber() { return ++g_tunnelRequests; }

std::string ProxyAuthorization(const ProxySettings& proxy)
{
    return kx::Base64Encode(proxy.user + ":" + proxy.password);
}

TunnelRequest MakeTunnelRequest(const std::string& serverAddress, int serverPort, const uint8_t* packet,
                                size_t length, ProxySettings& proxy)
{
    if (proxy.authorization.empty())
        proxy.authorization = ProxyAuthorization(proxy);
    TunnelRequest request;
    request.text = "GET http://" + serverAddress + ":" + std::to_string(serverPort) + "/pkxmr.dll?" +
                   TunnelQuery(packet, length, proxy.type) + " HTTP/1.1\r\nHost: " + proxy.address + ":" +
                   std::to_string(proxy.port) + "\r\nProxy-Connection: Keep-Alive";
    request.credentialsAt = request.text.size();
    request.text += "\r\nProxy-Authorization: Basic " + proxy.authorization + "\r\n\r\n";
    return request;
}

} // namespace commlet
