// The handshake messages byte for byte, and how each proxy answer is taken,
// whole or in pieces.
#include "ProxyHandshake.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

using commlet::CProxyHandshake;
using Kind = CProxyHandshake::Step::Kind;

namespace {

using namespace std::string_literals;

constexpr int kServerPort = 8080;  // 0x1F90
const std::string kPort = "\x1F\x90"s;

bool ResolveToTenOneTwoThree(const char*, in_addr* address)
{
    return inet_aton("10.1.2.3", address) != 0;
}
bool ResolveNothing(const char*, in_addr*) { return false; }

ProxySettings Proxy(int32_t type, std::string user = "alice", std::string password = "")
{
    ProxySettings proxy;
    proxy.type = type;
    proxy.user = std::move(user);
    proxy.password = std::move(password);
    proxy.address = "127.0.0.1";
    proxy.port = 1080;
    return proxy;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct RequestCase {
    const char* name;
    ProxySettings proxy;
    std::string server;
    commlet::AddressResolver resolve;
    Kind kind;
    std::string expected;
};

TEST(ProxyHandshake, FirstMessageOfEachType)
{
    const RequestCase cases[] = {
        {"socks4 dotted", Proxy(0), "10.1.2.3", nullptr, Kind::Queue, "\x04\x01"s + kPort + "\x0A\x01\x02\x03" + "alice\0"s},
        {"socks4 name", Proxy(0), "quotes.test", nullptr, Kind::Queue,
         "\x04\x01"s + kPort + "\0\0\0\x01"s + "alice\0"s + "quotes.test\0"s},
        {"socks4 numbers past 255", Proxy(0), "300.1.2.259", nullptr, Kind::Queue,
         "\x04\x01"s + kPort + "\x2C\x01\x02\x03" + "alice\0"s},
        {"socks4 four dots is a name", Proxy(0), "1.2.3.4.5", nullptr, Kind::Queue,
         "\x04\x01"s + kPort + "\0\0\0\x01"s + "alice\0"s + "1.2.3.4.5\0"s},
        {"resolved socks4 dotted", Proxy(5), "10.1.2.3", &ResolveNothing, Kind::Queue,
         "\x04\x01"s + kPort + "\x0A\x01\x02\x03\0"s},
        {"resolved socks4 name", Proxy(5), "quotes.test", &ResolveToTenOneTwoThree, Kind::Queue,
         "\x04\x01"s + kPort + "\x0A\x01\x02\x03\0"s},
        {"resolved socks4 unknown name", Proxy(5), "quotes.test", &ResolveNothing, Kind::Queue,
         "\x04\x01"s + kPort + "\0\0\0\x01\0"s + "quotes.test\0"s},
        {"http connect", Proxy(1), "quotes.test", nullptr, Kind::Queue,
         "CONNECT quotes.test:8080 HTTP/1.0\r\nHost: quotes.test:8080\r\nProxy-Connection: Keep-Alive\r\n\r\n"},
        {"socks5 with password", Proxy(2, "alice", "pw"), "10.1.2.3", nullptr, Kind::SendNow, "\x05\x02\x02\x00"s},
        {"socks5 without password", Proxy(2), "10.1.2.3", nullptr, Kind::SendNow, "\x05\x01\x00"s},
    };
    for (const RequestCase& c : cases) {
        CProxyHandshake handshake(c.proxy, c.server, kServerPort, c.resolve);
        const auto step = handshake.Start();
        EXPECT_EQ(step.kind, c.kind) << c.name;
        EXPECT_EQ(Text(step.message), c.expected) << c.name;
    }
}

// One exchange of a dialogue: the bytes that come and the step they give.
struct Exchange {
    std::string received;
    Kind kind;
    std::string message = {};  // SendNow, Queue: the message; Refused: the answer text
};

struct DialogueCase {
    const char* name;
    ProxySettings proxy;
    std::string server;
    std::vector<Exchange> exchanges;
};

const std::string kSocks4Granted = "\0Z\x1F\x90\x0A\x01\x02\x03"s;
const std::string kSocks5Connect = "\x05\x01\x00\x01\x0A\x01\x02\x03"s + kPort;
const std::string kSocks5Granted = "\x05\x00\x00\x01\x7F\x00\x00\x01\x30\x39"s;

TEST(ProxyHandshake, AnswersAreCheckedAndMayComeInPieces)
{
    const DialogueCase cases[] = {
        {"socks4 granted", Proxy(0), "10.1.2.3", {{kSocks4Granted, Kind::Accepted}}},
        {"socks4 granted in pieces", Proxy(5), "10.1.2.3",
         {{"\0"s, Kind::Wait}, {"Z\x1F\x90"s, Kind::Wait}, {"\x0A\x01\x02\x03", Kind::Accepted}}},
        {"socks4 rejected", Proxy(0), "10.1.2.3", {{"\0[\x1F\x90\x0A\x01\x02\x03"s, Kind::Refused, ""}}},
        {"connect established", Proxy(1), "10.1.2.3",
         {{"HTTP/1.0 200 Connection established\r\nProxy-agent: p\r\n\r\n", Kind::Accepted}}},
        {"connect established in pieces", Proxy(1), "10.1.2.3",
         {{"HTTP/1.0 200 Connection est", Kind::Wait}, {"ablished\r\n\r\n", Kind::Accepted}}},
        {"connect forbidden", Proxy(1), "10.1.2.3",
         {{"HTTP/1.0 403 Forbidden\r\n\r\n", Kind::Refused, "HTTP/1.0 403 Forbidden\r\n\r\n"}}},
        {"connect words at the very start", Proxy(1), "10.1.2.3",
         {{"Connection established\r\n\r\n", Kind::Refused, "Connection established\r\n\r\n"}}},
        {"socks5 without login", Proxy(2), "10.1.2.3",
         {{"\x05\x00"s, Kind::Queue, kSocks5Connect}, {kSocks5Granted, Kind::Accepted}}},
        {"socks5 with login", Proxy(2, "alice", "s3cret"), "10.1.2.3",
         {{"\x05"s, Kind::Wait},
          {"\x02"s, Kind::SendNow, "\x01\x05" "alice\x06s3cret"},
          {"\x01\x00"s, Kind::Queue, kSocks5Connect},
          {kSocks5Granted.substr(0, 6), Kind::Wait},
          {kSocks5Granted.substr(6), Kind::Accepted}}},
        {"socks5 to a name", Proxy(2), "quotes.test",
         {{"\x05\x00"s, Kind::Queue, "\x05\x01\x00\x03\x0Bquotes.test"s + kPort},
          {"\x05\x00\x00\x03\x04host\x30"s, Kind::Wait},
          {"\x39"s, Kind::Accepted}}},
        {"socks5 wrong password", Proxy(2, "alice", "wrong"), "10.1.2.3",
         {{"\x05\x02"s, Kind::SendNow, "\x01\x05" "alice\x05wrong"}, {"\x01\x01"s, Kind::Refused, "\x01\x01"}}},
        {"socks5 no acceptable method", Proxy(2, "alice", "pw"), "10.1.2.3", {{"\x05\xFF"s, Kind::Refused, "\x05\xFF"}}},
        {"socks5 login asked without password", Proxy(2), "10.1.2.3", {{"\x05\x02"s, Kind::Refused, "\x05\x02"}}},
        {"socks5 not a socks5 answer", Proxy(2), "10.1.2.3", {{"\x04\x00"s, Kind::Refused, "\x04"}}},
        {"socks5 connect refused", Proxy(2), "10.1.2.3",
         {{"\x05\x00"s, Kind::Queue, kSocks5Connect}, {"\x05\x05\x00\x01\0\0\0\0\0\0"s, Kind::Refused, "\x05\x05"}}},
        {"socks5 unknown address type", Proxy(2), "10.1.2.3",
         {{"\x05\x00"s, Kind::Queue, kSocks5Connect}, {"\x05\x00\x00\x07\x01"s, Kind::Refused, "\x05"}}},
    };
    for (const DialogueCase& c : cases) {
        CProxyHandshake handshake(c.proxy, c.server, kServerPort, &ResolveNothing);
        handshake.Start();
        for (size_t i = 0; i < c.exchanges.size(); ++i) {
            const Exchange& e = c.exchanges[i];
            const auto step =
                handshake.Receive(reinterpret_cast<const uint8_t*>(e.received.data()), e.received.size());
            ASSERT_EQ(step.kind, e.kind) << c.name << ", exchange " << i;
            EXPECT_EQ(step.kind == Kind::Refused ? step.answer : Text(step.message), e.message)
                << c.name << ", exchange " << i;
        }
    }
}

} // namespace
