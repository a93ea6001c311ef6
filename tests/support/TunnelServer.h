// The far end of the HTTP GET tunnel for tests, on top of LoopbackServer: it
// reads the GET requests that carry a client's packets (straight from the
// client, which takes it for its HTTP proxy, or forwarded by a real proxy),
// decodes the packet of each, and answers with HTTP responses whose bodies are
// framed packets. The test's script runs once per connection.
//
//   kxtest::TunnelServer server(kxtest::TunnelForm::Raw, [](kxtest::TunnelConnection& c) {
//       auto login = c.readRequest(2s);
//       c.sendResponse(kxtest::QuoteLoginAnswerPayload({}));
//   });
#pragma once

#include "LoopbackServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kxtest {

enum class TunnelForm {
    LetterPair,  // a request number of 8 digits, then two letters per byte
    Raw,         // the packet bytes as they are
};

struct TunnelRequest {
    std::string head;                            // the request as received
    std::string target;                          // of the request line
    std::map<std::string, std::string> headers;  // by lower-case name
    std::string query;                           // after "pkxmr.dll?"
    uint32_t number = 0;                         // letter pairs only
    std::string packet;                          // decoded
};

// A response whose body is the framed packet.
std::string TunnelResponse(std::string_view packet, int status = 200);
// The letter pairs of bytes, as the tunnel writes them.
std::string TunnelLetterPairs(std::string_view bytes);

class TunnelConnection {
public:
    TunnelConnection(LoopbackConnection& connection, TunnelForm form) : m_connection(connection), m_form(form) {}

    // The next request; nothing on time-out, close or bytes that are not one.
    std::optional<TunnelRequest> readRequest(Milliseconds timeout);
    bool sendResponse(std::string_view packet, int status = 200) { return sendRaw(TunnelResponse(packet, status)); }
    bool sendRaw(std::string_view bytes) { return m_connection.write(bytes); }

    LoopbackConnection& raw() { return m_connection; }

private:
    std::optional<TunnelRequest> takeRequest();

    LoopbackConnection& m_connection;
    const TunnelForm m_form;
    std::string m_pending;  // received, not yet taken by a request
};

class TunnelServer {
public:
    using Script = std::function<void(TunnelConnection&)>;

    TunnelServer(TunnelForm form, Script script);
    static constexpr const char* address() { return LoopbackServer::address(); }
    uint16_t port() const { return m_server.port(); }
    LoopbackServer& loopback() { return m_server; }

private:
    LoopbackServer m_server;
};

} // namespace kxtest
