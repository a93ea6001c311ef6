// The handshakes that open a path through a proxy: SOCKS4 (with its name
// form), SOCKS5 with user and password, and HTTP CONNECT. CProxyHandshake
// builds every message and examines every answer; it never touches a socket,
// so the session decides how each message goes out.
#pragma once

#include <CommRecords.h>

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commlet {

// ProxySettings::type.
enum ProxyType : int32_t {
    kProxySocks4 = 0,          // host names go in the name form
    kProxyHttpConnect = 1,
    kProxySocks5 = 2,
    kProxyLetterTunnel = 3,    // HTTP GET tunnel, packets as letter pairs
    kProxyRawTunnel = 4,       // HTTP GET tunnel, packet bytes unchanged
    kProxySocks4Resolved = 5,  // SOCKS4 with the address resolved here
};

constexpr bool IsTunnelType(int32_t type) { return type == kProxyLetterTunnel || type == kProxyRawTunnel; }
constexpr bool IsHandshakeType(int32_t type)
{
    return type == kProxySocks4 || type == kProxyHttpConnect || type == kProxySocks5 || type == kProxySocks4Resolved;
}

// Digits and dots with exactly three dots; the low byte of each number.
std::optional<std::array<uint8_t, 4>> ParseDottedAddress(std::string_view text);

// Name resolution of the SOCKS4 form that sends addresses only.
using AddressResolver = bool (*)(const char* hostName, in_addr* address);

class CProxyHandshake {
public:
    struct Step {
        enum Kind {
            Wait,      // the answer is not complete yet
            SendNow,   // a negotiation message, written at once on the socket
            Queue,     // a request, queued like any packet
            Accepted,  // the path to the server stands
            Refused,   // answer: the proxy's answer as text
        };
        Kind kind = Wait;
        std::vector<uint8_t> message;
        std::string answer;
    };

    // proxy.type must be a handshake type; its user must already be filled.
    CProxyHandshake(const ProxySettings& proxy, std::string serverAddress, int serverPort,
                    AddressResolver resolve = nullptr);

    // The first message (SendNow for SOCKS5, else Queue).
    Step Start();
    // Takes the bytes that came; the next step.
    Step Receive(const uint8_t* data, size_t length);

private:
    enum class Phase { Socks4Answer, ConnectAnswer, Socks5Method, Socks5Login, Socks5Answer };

    std::vector<uint8_t> Socks4Request() const;
    std::vector<uint8_t> Socks5Greeting() const;
    std::vector<uint8_t> Socks5Login() const;
    std::vector<uint8_t> Socks5Request() const;
    std::vector<uint8_t> ConnectRequest() const;

    Step ExamineSocks4Answer();
    Step ExamineConnectAnswer();
    Step ExamineSocks5Method();
    Step ExamineSocks5Login();
    Step ExamineSocks5Answer();
    Step Next(Phase phase, Step::Kind kind, std::vector<uint8_t> message);
    Step Refuse() const;

    ProxySettings m_proxy;
    std::string m_server;
    uint16_t m_port;
    AddressResolver m_resolve;
    Phase m_phase;
    std::vector<uint8_t> m_held;  // the answer so far
};

} // namespace commlet
