#include "MsgCenterSession.h"

#include <ControlRoutines.h>
#include <RunLog.h>
#include <SettingsFiles.h>

#include <kxplat/BlockingSocket.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <cstring>

namespace msgcenter {

constexpr int kTicksPerRound = 5;
constexpr int32_t kMaxUnansweredKeepAlives = 5;
constexpr int32_t kLoginAccepted = 1;
constexpr DWORD kProfileTextBytes = 260;
constexpr DWORD kCloseWaitMs = 5000;

std::string ProfileText(const char* section, const char* key)
{
    char text[kProfileTextBytes] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, GetMainSettingsFile().c_str());
    return text;
}

MsgCenterSettings& SettingsInUse()
{
    static MsgCenterSettings settings;
    return settings;
}

}  // namespace msgcenter

MsgCenterSettings ReadMsgCenterSettings()
{
    MsgCenterSettings settings;
    settings.webHost = msgcenter::ProfileText("WEB", "url");
    settings.serverAddress = msgcenter::ProfileText("MSG", "url");
    settings.salt = msgcenter::ProfileText("MSG", "salt");
    settings.marker = msgcenter::ProfileText("MSG", "marker");
    msgcenter::SettingsInUse() = settings;
    return settings;
}

const MsgCenterSettings& CurrentMsgCenterSettings() { return msgcenter::SettingsInUse(); }

MsgCenterPorts& MsgCenterPortsInUse()
{
    static MsgCenterPorts ports;
    return ports;
}

// ------------------------------------------------------------------ the session

MsgCenterSession::MsgCenterSession(Sender sender, NoticeSink notices)
    : m_sender(std::move(sender)), m_notices(std::move(notices))
{
}

void MsgCenterSession::Start(const MsgCenterLogin& login)
{
    m_settings = ReadMsgCenterSettings();
    m_login = login;
    const MsgCenterLoginPacket packet = MakeMsgCenterLogin(m_login);
    QueuePacket(&packet, sizeof packet);
}

void MsgCenterSession::QueuePacket(const void* packet, int32_t length)
{
    std::unique_ptr<MsgCenterBuffer> datagram = PackMsgCenterPacket(packet, length);
    if (!datagram)
        return;
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(std::move(datagram));
}

bool MsgCenterSession::QueueQuestion(int32_t target, const std::string& text)
{
    const MsgCenterQuestionPacket packet = MakeMsgCenterQuestion(m_login.userName, target, text);
    std::unique_ptr<MsgCenterBuffer> datagram = PackMsgCenterPacket(&packet, sizeof packet);
    if (!datagram)
        return false;
    std::lock_guard lock(m_queueLock);
    m_queue.push_back(std::move(datagram));
    return true;
}

void MsgCenterSession::SendLogout()
{
    const MsgCenterShortPacket packet = MakeMsgCenterShort(kMsgCenterLogout, m_login.userName);
    if (const std::unique_ptr<MsgCenterBuffer> datagram = PackMsgCenterPacket(&packet, sizeof packet))
        m_sender(*datagram, m_settings.serverAddress);
}

size_t MsgCenterSession::QueuedCount()
{
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

void MsgCenterSession::OnTick()
{
    if (++m_ticks >= msgcenter::kTicksPerRound) {
        m_ticks = 0;
        if (m_unansweredKeepAlives > msgcenter::kMaxUnansweredKeepAlives) {
            m_loggedIn = false;
            m_unansweredKeepAlives = 0;
        }
        if (m_loggedIn) {
            ++m_unansweredKeepAlives;
            const MsgCenterShortPacket packet = MakeMsgCenterShort(kMsgCenterKeepAlive, m_login.userName);
            QueuePacket(&packet, sizeof packet);
        } else {
            const MsgCenterLoginPacket packet = MakeMsgCenterLogin(m_login);
            QueuePacket(&packet, sizeof packet);
        }
    }
    std::unique_ptr<MsgCenterBuffer> next;
    {
        std::lock_guard lock(m_queueLock);
        if (m_queue.empty())
            return;
        next = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_sender(*next, m_settings.serverAddress);
}

bool MsgCenterSession::FromServer(const MsgCenterReceived& datagram) const
{
    return !m_settings.serverAddress.empty() && datagram.address == m_settings.serverAddress &&
           datagram.port == MsgCenterPortsInUse().server;
}

void MsgCenterSession::OnDatagram(const MsgCenterReceived& datagram)
{
    // Only the configured server speaks for the session.
    if (!datagram.bytes || !FromServer(datagram))
        return;
    const std::string& marker = m_settings.marker;
    if (!marker.empty() && datagram.length >= marker.size() &&
        std::memcmp(datagram.bytes, marker.data(), marker.size()) == 0)
        return;
    if (!IsWholeMsgCenterDatagram(datagram.bytes, datagram.length))
        return;
    const std::optional<std::vector<uint8_t>> packet = UnpackMsgCenterPacket(datagram.bytes, datagram.length);
    if (!packet || packet->size() < sizeof(MsgCenterPacket))
        return;
    const auto head = kx::ReadAt<MsgCenterPacket>(packet->data(), 0);
    switch (head.type) {
    case kMsgCenterLogin:
        if (head.value == msgcenter::kLoginAccepted)
            m_loggedIn = true;
        break;
    case kMsgCenterAnswerNotice:
    case kMsgCenterMessage:
        if (m_notices)
            m_notices(head.type, *packet);
        break;
    case kMsgCenterKeepAlive: m_unansweredKeepAlives = 0; break;
    default: break;
    }
}

// ------------------------------------------------------------------ the socket

MsgCenterSocket::~MsgCenterSocket() { Close(); }

bool MsgCenterSocket::Open(uint16_t localPort, HWND window, UINT message)
{
    if (!m_socket.Create(localPort, SOCK_DGRAM)) {
        // A second terminal on this computer holds the port: the server
        // answers the port a datagram came from, so any other serves as well.
        if (localPort == 0 || CBlockingSocket::GetLastError() != WSAEADDRINUSE || !m_socket.Create(0, SOCK_DGRAM))
            return false;
        WriteRunLog(kx::Format("Message centre: port %u is taken; receiving on port %u", unsigned(localPort), unsigned(LocalPort())));
    }
    m_finished = false;
    m_thread = std::thread([this, window, message] { Receive(window, message); });
    return true;
}

void MsgCenterSocket::Receive(HWND window, UINT message)
{
    std::vector<uint8_t> buffer(kMsgCenterReceiveBytes);
    for (;;) {
        MsgCenterReceived datagram;
        UINT port = 0;
        const int received = m_socket.ReceiveFrom(buffer.data(), int(buffer.size()), datagram.address, port, INFINITE);
        if (received == SOCKET_ERROR) {
            if (CBlockingSocket::GetLastError() == WSAEINTR)
                break;  // closed
            continue;
        }
        datagram.bytes = buffer.data();
        datagram.length = size_t(received);
        datagram.port = uint16_t(port);
        ::SendMessage(window, message, 0, reinterpret_cast<LPARAM>(&datagram));
    }
    m_finished = true;
}

void MsgCenterSocket::Close()
{
    if (!m_thread.joinable())
        return;
    m_socket.Cancel();
    // The thread may be waiting for this thread to take a datagram.
    KxPumpMessagesUntil([this] { return m_finished.load(); }, msgcenter::kCloseWaitMs);
    m_thread.join();
    m_socket.Close();
}

void MsgCenterSocket::SendTo(const MsgCenterBuffer& datagram, const std::string& address, uint16_t port)
{
    if (m_socket.IsOpen())
        m_socket.SendTo(datagram.Data(), datagram.length, port, address.c_str());
}

uint16_t MsgCenterSocket::LocalPort()
{
    std::string address;
    UINT port = 0;
    return m_socket.IsOpen() && m_socket.GetSockName(address, port) ? uint16_t(port) : 0;
}
