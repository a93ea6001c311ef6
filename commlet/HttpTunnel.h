// The HTTP GET tunnel: every packet travels in the query of one GET request
// through an HTTP proxy, either as letter pairs behind a request number or as
// its bytes unchanged; the server's packets come back as response bodies.
#pragma once

#include <CommRecords.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace commlet {

// The next request number of the letter-pair form: library-wide, never reset;
// the first request of the process carries 1.
uint32_t NextTunnelRequestNumber();

// "Basic" credentials of the proxy: Base64 of user ":" password.
std::string ProxyAuthorization(const ProxySettings& proxy);

struct TunnelRequest {
    std::string text;
    size_t credentialsAt = 0;  // where the authorization line begins
};

// One request carrying the packet to the server; makes the proxy's
// authorization at its first use.
TunnelRequest MakeTunnelRequest(const std::string& serverAddress, int serverPort, const uint8_t* packet,
                                size_t length, ProxySettings& proxy);

} // namespace commlet
