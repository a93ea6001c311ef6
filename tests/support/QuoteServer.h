// A loopback quote server for tests: it speaks the quote servers' wire
// protocol on top of LoopbackServer. A test gives a script that runs once per
// connection and drives it through QuoteConnection: read the login in any of
// its forms, answer it, exchange frames (compressed or not, split across
// reads), send keep-alives, send malformed bytes, stall or close.
//
//   kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
//       auto login = c.readLogin(2s);
//       c.answerLogin({});
//       auto request = c.readFrame(2s);
//       c.sendFrame(*request);  // echo
//   });
#pragma once

#include "LoopbackServer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kxtest {

// Wire building blocks.
std::string QuoteFrame(std::string_view payload);            // "2010", int32 length, payload
std::string QuoteFrameHead(int32_t length);                   // the 8-byte head alone
std::string QuoteCompressed(std::string_view payload);        // the compressed packet of a payload
std::string QuoteCompressedHead(int32_t compressed, int32_t original);  // its 12-byte head alone
// A received payload as sent: expanded when the library compressed it.
std::string QuoteExpanded(const std::string& received);
std::string QuoteInt32(int32_t value);
std::string QuoteUInt16(uint16_t value);

struct QuoteLoginAnswer {
    uint16_t type = 0x0101;
    bool heartbeat = false;
    uint16_t result = 0;   // 0 accepted (types other than 0x0104)
    std::string text;      // refusal text: at +20 for type 0x0104, else at +24
    size_t size = 64;      // at least 24 + the text and its NUL
    bool compress = false;
};
std::string QuoteLoginAnswerPayload(const QuoteLoginAnswer& answer);
QuoteLoginAnswer QuoteHeartbeatAnswer();  // accepted, heartbeat on

// The server's answer to a cookie login (sent without frame): uint16 0x1DBB,
// int32 24 + the text's length, 24 zero bytes, the text. statedLength, when
// given, replaces the int32.
std::string QuoteCookieReply(std::string_view text, std::optional<int32_t> statedLength = std::nullopt);
// A block of a cookie reply's text: "[name]{", int32 length, "}", the value.
std::string QuoteCookieBlock(std::string_view name, std::string_view value,
                             std::optional<int32_t> statedLength = std::nullopt);

enum class QuoteLoginForm { None, Record, Short, Query, Cookie };
struct QuoteLogin {
    QuoteLoginForm form = QuoteLoginForm::None;
    std::string bytes;  // the login packet (the payload of a framed one)
};

struct QuoteSendOptions {
    bool compress = false;       // send the payload as a compressed packet
    size_t splitAt = 0;          // write the frame in pieces of this size
    Milliseconds pause{60};      // between the pieces
};

inline QuoteSendOptions QuoteCompressing()
{
    QuoteSendOptions options;
    options.compress = true;
    return options;
}
inline QuoteSendOptions QuoteSplitting(size_t pieceSize)
{
    QuoteSendOptions options;
    options.splitAt = pieceSize;
    return options;
}

class QuoteConnection {
public:
    explicit QuoteConnection(LoopbackConnection& connection) : m_connection(connection) {}

    // The first packet of the connection, recognised by its form.
    QuoteLogin readLogin(Milliseconds timeout);
    // The payload of the next frame; nothing on time-out, close or a byte
    // stream that is not a frame.
    std::optional<std::string> readFrame(Milliseconds timeout);
    // The same, waiting at most waitForStart for a frame to begin; a frame
    // that has begun is read to its end within timeout, so that polling with
    // a short wait never loses a frame's first bytes.
    std::optional<std::string> readFrame(Milliseconds waitForStart, Milliseconds timeout);

    bool answerLogin(const QuoteLoginAnswer& answer = {});
    bool sendFrame(std::string_view payload, const QuoteSendOptions& options = {});
    bool sendKeepAlive();  // 05 09 FF FF in a frame
    bool sendRaw(std::string_view bytes) { return m_connection.write(bytes); }

    LoopbackConnection& raw() { return m_connection; }

private:
    LoopbackConnection& m_connection;
};

class QuoteServer {
public:
    using Script = std::function<void(QuoteConnection&)>;

    // Without a script a connection is held open and its bytes are dropped.
    explicit QuoteServer(Script script = {});
    static constexpr const char* address() { return LoopbackServer::address(); }
    uint16_t port() const { return m_server.port(); }
    LoopbackServer& loopback() { return m_server; }

private:
    LoopbackServer m_server;
};

} // namespace kxtest
