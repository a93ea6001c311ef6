#include "ProxyHandshake.h"

#include <kxplat/SocketTypes.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace commlet {

namespace {

constexpr uint8_t kSocks4Version = 4;
constexpr uint8_t kSocks5Version = 5;
constexpr uint8_t kCommandConnect = 1;
constexpr uint8_t kSocks4Granted = 90;  // 'Z'
constexpr uint8_t kSocks4Answer = 8;
// The address that tells a SOCKS4 proxy a host name follows the user id.
constexpr std::array<uint8_t, 4> kNameFormAddress = {0, 0, 0, 1};

constexpr uint8_t kMethodNone = 0;
constexpr uint8_t kMethodLogin = 2;
constexpr uint8_t kLoginVersion = 1;
constexpr uint8_t kAddressIPv4 = 1;
constexpr uint8_t kAddressName = 3;
constexpr uint8_t kAddressIPv6 = 4;

constexpr const char* kConnectEstablished = "Connection established";
constexpr std::string_view kConnectHeadEnd = "\r\n\r\n";
// An HTTP answer is examined at the end of its head, or when it grows past
// this without one.
constexpr size_t kConnectAnswerLimit = 8192;

void AppendText(std::vector<uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A field of one length byte and the text; longer texts are cut to fit it.
void AppendShortText(std::vector<uint8_t>& out, std::string_view text)
{
    const size_t length = std::min<size_t>(text.size(), 255);
    out.push_back(static_cast<uint8_t>(length));
    AppendText(out, text.substr(0, length));
}

void AppendPort(std::vector<uint8_t>& out, uint16_t port)
{
    out.push_back(static_cast<uint8_t>(port >> 8));
    out.push_back(static_cast<uint8_t>(port & 0xFF));
}

std::string AnswerText(const std::vector<uint8_t>& answer)
{
    const auto end = std::find(answer.begin(), answer.end(), uint8_t{0});
    return std::string(answer.begin(), end);
}

std::string_view AsText(const std::vector<uint8_t>& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

std::optional<std::array<uint8_t, 4>> ParseDottedAddress(std::string_view text)
{
    if (text.empty() || std::count(text.begin(), text.end(), '.') != 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }))
        return std::nullopt;
    int parts[4] = {};
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
        return std::nullopt;
    std::array<uint8_t, 4> address{};
    for (size_t i = 0; i < address.size(); ++i)
        address[i] = static_cast<uint8_t>(parts[i] & 0xFF);
    return address;
}

CProxyHandshake::CProxyHandshake(const ProxySettings& proxy, std::string serverAddress, int serverPort,
                                 AddressResolver resolve)
    : m_proxy(proxy), m_server(std::move(serverAddress)), m_port(static_cast<uint16_t>(serverPort)),
      m_resolve(resolve ? resolve : &KxResolveIPv4), m_phase(Phase::Socks4Answer)
{
}

CProxyHandshake::Step CProxyHandshake::Next(Phase phase, Step::Kind kind, std::vector<uint8_t> message)
{
    m_phase = phase;
    m_held.clear();
    Step step;
    step.kind = kind;
    step.message = std::move(message);
    return step;
}

CProxyHandshake::Step CProxyHandshake::Refuse() const
{
    Step step;
    step.kind = Step::Refused;
    step.answer = AnswerText(m_held);
    return step;
}

CProxyHandshake::Step CProxyHandshake::Start()
{
    switch (m_proxy.type) {
    case kProxySocks5:
        return Next(Phase::Socks5Method, Step::SendNow, Socks5Greeting());
    case kProxyHttpConnect:
        return Next(Phase::ConnectAnswer, Step::Queue, ConnectRequest());
    default:
        return Next(Phase::Socks4Answer, Step::Queue, Socks4Request());
    }
}

CProxyHandshake::Step CProxyHandshake::Receive(const uint8_t* data, size_t length)
{
    m_held.insert(m_held.end(), data, data + length);
    switch (m_phase) {
    case Phase::Socks4Answer:
        return ExamineSocks4Answer();
    case Phase::ConnectAnswer:
        return ExamineConnectAnswer();
    case Phase::Socks5Method:
        return ExamineSocks5Method();
    case Phase::Socks5Login:
        return ExamineSocks5Login();
    case Phase::Socks5Answer:
        return ExamineSocks5Answer();
    }
    return Refuse();
}

// ---------------------------------------------------------------- messages

// {4, 1, port, address, user id, 0} and, in the name form, the name and 0.
// The form that sends addresses only resolves names here and sends no user id.
std::vector<uint8_t> CProxyHandshake::Socks4Request() const
{
    std::optional<std::array<uint8_t, 4>> address = ParseDottedAddress(m_server);
    std::string userId = m_proxy.user;
    if (m_proxy.type == kProxySocks4Resolved) {
        userId.clear();
        in_addr resolved{};
        if (!address && m_resolve(m_server.c_str(), &resolved)) {
            address.emplace();
            std::memcpy(address->data(), &resolved.s_addr, address->size());
        }
    }
    std::vector<uint8_t> request = {kSocks4Version, kCommandConnect};
    AppendPort(request, m_port);
    const std::array<uint8_t, 4>& sent = address ? *address : kNameFormAddress;
    request.insert(request.end(), sent.begin(), sent.end());
    AppendText(request, userId);
    request.push_back(0);
    if (!address) {
        AppendText(request, m_server);
        request.push_back(0);
    }
    return request;
}

std::vector<uint8_t> CProxyHandshake::Socks5Greeting() const
{
    if (m_proxy.password.empty())
        return {kSocks5Version, 1, kMethodNone};
    return {kSocks5Version, 2, kMethodLogin, kMethodNone};
}

std::vector<uint8_t> CProxyHandshake::Socks5Login() const
{
    std::vector<uint8_t> login = {kLoginVersion};
    AppendShortText(login, m_proxy.user);
    AppendShortText(login, m_proxy.password);
    return login;
}

std::vector<uint8_t> CProxyHandshake::Socks5Request() const
{
    std::vector<uint8_t> request = {kSocks5Version, kCommandConnect, 0};
    if (const auto address = ParseDottedAddress(m_server)) {
        request.push_back(kAddressIPv4);
        request.insert(request.end(), address->begin(), address->end());
    } else {
        request.push_back(kAddressName);
        AppendShortText(request, m_server);
    }
    AppendPort(request, m_port);
    return request;
}

std::vector<uint8_t> CProxyHandshake::ConnectRequest() const
{
    const std::string target = m_server + ":" + std::to_string(m_port);
    std::vector<uint8_t> request;
    AppendText(request, "CONNECT " + target + " HTTP/1.0\r\nHost: " + target +
                            "\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    return request;
}

// ---------------------------------------------------------------- answers

CProxyHandshake::Step CProxyHandshake::ExamineSocks4Answer()
{
    if (m_held.size() < kSocks4Answer)
        return Step{};
    if (m_held[1] != kSocks4Granted)
        return Refuse();
    return Next(m_phase, Step::Accepted, {});
}

// Accepted when the head holds the words of a granted tunnel after its first
// character.
CProxyHandshake::Step CProxyHandshake::ExamineConnectAnswer()
{
    const std::string_view answer = AsText(m_held);
    if (answer.find(kConnectHeadEnd) == std::string_view::npos && m_held.size() < kConnectAnswerLimit)
        return Step{};
    const size_t found = AnswerText(m_held).find(kConnectEstablished);
    if (found == std::string::npos || found == 0)
        return Refuse();
    return Next(m_phase, Step::Accepted, {});
}

CProxyHandshake::Step CProxyHandshake::ExamineSocks5Method()
{
    if (m_held.size() < 2)
        return Step{};
    if (m_held[0] != kSocks5Version)
        return Refuse();
    if (m_held[1] == kMethodNone)
        return Next(Phase::Socks5Answer, Step::Queue, Socks5Request());
    if (m_held[1] == kMethodLogin && !m_proxy.password.empty())
        return Next(Phase::Socks5Login, Step::SendNow, Socks5Login());
    return Refuse();
}

CProxyHandshake::Step CProxyHandshake::ExamineSocks5Login()
{
    if (m_held.size() < 2)
        return Step{};
    if (m_held[1] != 0)
        return Refuse();
    return Next(Phase::Socks5Answer, Step::Queue, Socks5Request());
}

// {5, reply, 0, address type, bound address, bound port}: reply 0 grants.
CProxyHandshake::Step CProxyHandshake::ExamineSocks5Answer()
{
    if (m_held.size() < 2)
        return Step{};
    if (m_held[0] != kSocks5Version || m_held[1] != 0)
        return Refuse();
    if (m_held.size() < 5)
        return Step{};
    size_t length = 0;
    switch (m_held[3]) {
    case kAddressIPv4:
        length = 4 + 4 + 2;
        break;
    case kAddressIPv6:
        length = 4 + 16 + 2;
        break;
    case kAddressName:
        length = 4 + 1 + m_held[4] + 2;
        break;
    default:
        return Refuse();
    }
    if (m_held.size() < length)
        return Step{};
    return Next(m_phase, Step::Accepted, {});
}

} // namespace commlet
