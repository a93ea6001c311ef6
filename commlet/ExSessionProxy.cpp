// The proxy phase of a connection: the handshake with a SOCKS or HTTP CONNECT
// proxy and its time limit, and the HTTP GET tunnel, which wraps every packet
// into a request and takes the server's packets from the responses.
#include "ExSession.h"

#include "DataSocket.h"
#include "HttpTunnel.h"
#include "PacketCompression.h"
#include "ProxyUser.h"
#include "ProxyWatchdog.h"
#include "WireRecords.h"

#include <kxplat/Text.h>

#include <algorithm>
#include <strings.h>

namespace commlet {

namespace {

constexpr const char* kProxyRefused = "SOCKS代理服务器拒绝提供代理服务.";
constexpr const char* kRefusalReason = "原因：%s";
constexpr const char* kTunnelAccepted = "200";
// The traffic monitor shows every tunnel read as the letter-pair tunnel's.
constexpr int32_t kMonitorTunnelType = kProxyLetterTunnel;

bool StartsWithHttp(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && strncasecmp(reinterpret_cast<const char*>(bytes.data()), "HTTP", 4) == 0;
}

std::string_view AsText(const std::vector<uint8_t>& bytes, size_t length)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), std::min(length, bytes.size()));
}

} // namespace

// ---------------------------------------------------------------- handshakes

void CExSession::StartProxyHandshake()
{
    if (m_proxy->user.empty())
        m_proxy->user = ProxyUserName();
    if (IsTunnel()) {
        StartTunnel();
        return;
    }
    // Other types make no handshake and no login.
    if (!IsHandshakeType(m_proxy->type))
        return;
    m_handshake = std::make_unique<CProxyHandshake>(*m_proxy, m_target.address, m_target.port);
    m_watchdog = std::make_unique<CProxyWatchdog>(*this, kProxyAnswerLimitMs);
    RunHandshakeStep(m_handshake->Start());
}

// Negotiation messages go straight to the socket, outside the queue and its
// notifications and trace, as they may carry the proxy's password.
void CExSession::RunHandshakeStep(const CProxyHandshake::Step& step)
{
    const int length = static_cast<int>(step.message.size());
    switch (step.kind) {
    case CProxyHandshake::Step::Wait:
        break;
    case CProxyHandshake::Step::SendNow:
        if (!m_socket || m_socket->Send(step.message.data(), length) != length)
            RefuseProxy({});
        break;
    case CProxyHandshake::Step::Queue:
        QueuePacket(step.message.data(), length, kSendNormal, TraceContent::Packet);
        break;
    case CProxyHandshake::Step::Accepted:
        EndProxyPhase();
        StartLogin();
        break;
    case CProxyHandshake::Step::Refused:
        RefuseProxy(step.answer);
        break;
    }
}

void CExSession::ReceiveProxyAnswer(const std::vector<uint8_t>& bytes)
{
    if (m_handshake)
        RunHandshakeStep(m_handshake->Receive(bytes.data(), bytes.size()));
}

// From here on the session is a direct one.
void CExSession::EndProxyPhase()
{
    m_watchdog.reset();
    m_handshake.reset();
    m_proxy.reset();
}

void CExSession::RefuseProxy(const std::string& answer)
{
    if (IsTunnel())
        m_watchdog.reset();
    else
        EndProxyPhase();
    const std::string text = kProxyRefused + kx::Format(kRefusalReason, answer.c_str());
    if (HasFlag(kFlagBareMessages))
        StoreErrorText(text);
    NotifyText(kNotifyLoginRefused, 1, text.c_str());
    TryClose();
}

void CExSession::OnProxyTimeout()
{
    if (m_watchdog)
        RefuseProxy({});
}

// ---------------------------------------------------------------- the tunnel

void CExSession::StartTunnel()
{
    if (HasFlag(kFlagBareMessages)) {
        m_state = kStateLoggedIn;
        const HostData& host = m_owner.GetHostData();
        if (HasFlag(kFlagSendHostData) && host.data && host.length > 0)
            WritePacket(host.data, host.length, kSendNormal);
        SendNotify(m_ownerWindow, m_message, m_message + kBareConnected, 0);
        return;
    }
    m_watchdog = std::make_unique<CProxyWatchdog>(*this, kProxyAnswerLimitMs);
    const auto record = BuildLoginRecord();
    QueuePacket(record.data(), static_cast<int>(record.size()), kSendNormal, TraceContent::HeadOnly);
}

// The trace shows a request up to its credentials.
int CExSession::QueueTunnelRequest(const uint8_t* data, int length, TraceContent trace)
{
    std::vector<uint8_t> compressed;
    if (!HasFlag(kFlagNeverCompress) && !HasFlag(kFlagBareMessages) && length > kCompressAbove)
        compressed = CompressPacket(data, static_cast<size_t>(length));
    if (!compressed.empty()) {
        data = compressed.data();
        length = static_cast<int>(compressed.size());
    }
    const TunnelRequest request =
        MakeTunnelRequest(m_target.address, m_target.port, data, static_cast<size_t>(length), *m_proxy);
    Enqueue(std::vector<uint8_t>(request.text.begin(), request.text.end()), false, trace, request.credentialsAt);
    return 1;
}

void CExSession::ReceiveTunnel(const std::vector<uint8_t>& bytes)
{
    const bool betweenResponses = !m_response.HeaderParsed() || m_response.IsComplete(m_tunnelHeld.size());
    if (betweenResponses && StartsWithHttp(bytes))
        m_tunnelHeld.clear();
    m_tunnelHeld.insert(m_tunnelHeld.end(), bytes.begin(), bytes.end());

    const int32_t held = static_cast<int32_t>(m_tunnelHeld.size());
    const int64_t bodyLength = m_response.HeaderParsed() ? m_response.BodyLength() : 0;
    CommNotify progress = Record(36, kNotifyReceived);
    progress.event = kEventPartial;
    progress.proxyType = kMonitorTunnelType;
    progress.totalLength = bodyLength > 0 ? static_cast<int32_t>(bodyLength) : held;
    progress.currentLength = held;
    progress.data = m_tunnelHeld.data();
    NotifyMonitor(progress);

    while (m_socket) {
        if (!m_response.HeaderParsed())
            m_response.ParseHeader(AsText(m_tunnelHeld, m_tunnelHeld.size()));
        if (!m_response.IsComplete(m_tunnelHeld.size()))
            return;
        const int64_t contentLength = m_response.ContentLength();
        if (m_response.Part(1) != kTunnelAccepted || contentLength < 0) {
            RefuseProxy(std::string(AsText(m_tunnelHeld, m_response.BodyOffset())));
            return;
        }
        m_watchdog.reset();
        // The response leaves the held bytes before it is delivered, so that a
        // read made meanwhile starts after it.
        const auto bodyStart = m_tunnelHeld.begin() + static_cast<ptrdiff_t>(m_response.BodyOffset());
        const auto bodyEnd = bodyStart + static_cast<ptrdiff_t>(contentLength);
        std::vector<uint8_t> body(bodyStart, bodyEnd);
        m_tunnelHeld.erase(m_tunnelHeld.begin(), bodyEnd);
        m_response.Reset();
        if (!DeliverTunnelBody(std::move(body)))
            return;
    }
}

// False when reading must stop.
bool CExSession::DeliverTunnelBody(std::vector<uint8_t> body)
{
    if (HasFlag(kFlagBareMessages)) {
        m_tunnelBody = std::move(body);
        if (m_owner.GetHostData().data)
            SendNotify(m_ownerWindow, m_message, m_message + kBareData, static_cast<LPARAM>(m_tunnelBody.size()));
        return true;
    }
    // A body too short for a frame head carries no packet: what is held goes.
    if (body.size() < sizeof(WireFrameHead)) {
        m_tunnelHeld.clear();
        return false;
    }
    const size_t length = body.size() - sizeof(WireFrameHead);
    body.erase(body.begin(), body.begin() + sizeof(WireFrameHead));
    body.resize(length + 2);
    m_packet = IncomingPacket{std::move(body), length, length};
    return CompletePacket();
}

} // namespace commlet
