// The message-centre session over UDP: the login kept alive by a 2,000 ms
// tick, a send queue that lets one datagram leave per tick, and the
// datagrams of the message server turned into state changes and notices.
#pragma once

#include "MsgCenterPacket.h"

#include <kxplat/BlockingSocket.h>
#include <kxplat/Types.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr UINT_PTR kMsgCenterTimerId = 1001;
constexpr UINT kMsgCenterTickMs = 2000;
constexpr size_t kMsgCenterReceiveBytes = 20000;

// The message server's settings of the application profile: the history
// pages' host ("WEB" url), the server address ("MSG" url), and the
// server-side fixed texts of the password digest's salt and of the marker
// that starts datagrams to be ignored ("MSG" salt and marker).
struct MsgCenterSettings {
    std::string webHost;
    std::string serverAddress;
    std::string salt;
    std::string marker;
};
MsgCenterSettings ReadMsgCenterSettings();
// The texts the last reading found, for the history pages.
const MsgCenterSettings& CurrentMsgCenterSettings();

// The ports of the session: the local one is bound, the server's receives.
struct MsgCenterPorts {
    uint16_t local = 7000;
    uint16_t server = 6020;
};
// Tests bind other ports.
MsgCenterPorts& MsgCenterPortsInUse();

// One datagram as the receive thread hands it over.
struct MsgCenterReceived {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    std::string address;
    uint16_t port = 0;
};

class MsgCenterSession {
public:
    using Sender = std::function<void(const MsgCenterBuffer& datagram, const std::string& address)>;
    // Answer notices and messages for the main frame; the packet lives for the call.
    using NoticeSink = std::function<void(uint16_t type, const std::vector<uint8_t>& packet)>;

    MsgCenterSession(Sender sender, NoticeSink notices);

    // Takes the login fields and the settings, queues a login.
    void Start(const MsgCenterLogin& login);
    // Timer 1001: every fifth tick a login or a keep-alive is queued; every
    // tick sends the oldest queued datagram.
    void OnTick();
    void OnDatagram(const MsgCenterReceived& datagram);
    // False when the question cannot be packed; nothing is queued then.
    bool QueueQuestion(int32_t target, const std::string& text);
    // At once, outside the queue.
    void SendLogout();

    bool LoggedIn() const { return m_loggedIn; }
    int32_t UnansweredKeepAlives() const { return m_unansweredKeepAlives; }
    size_t QueuedCount();
    const MsgCenterLogin& Login() const { return m_login; }

private:
    void QueuePacket(const void* packet, int32_t length);
    bool FromServer(const MsgCenterReceived& datagram) const;

    Sender m_sender;
    NoticeSink m_notices;
    MsgCenterLogin m_login;
    MsgCenterSettings m_settings;
    bool m_loggedIn = false;
    int32_t m_unansweredKeepAlives = 0;
    int32_t m_ticks = 0;
    std::mutex m_queueLock;
    std::deque<std::unique_ptr<MsgCenterBuffer>> m_queue;
};

// The bound socket and its receive thread, which hands every datagram to a
// window with a synchronous message and waits for it to return.
class MsgCenterSocket {
public:
    MsgCenterSocket() = default;
    ~MsgCenterSocket();
    MsgCenterSocket(const MsgCenterSocket&) = delete;
    MsgCenterSocket& operator=(const MsgCenterSocket&) = delete;

    // Binds the local port on every address (one the system chooses when
    // another program holds it) and starts receiving; false when no port
    // can be bound.
    bool Open(uint16_t localPort, HWND window, UINT message);
    // Ends the receive thread; the window's thread keeps handling what the
    // thread is handing over until it has ended.
    void Close();
    void SendTo(const MsgCenterBuffer& datagram, const std::string& address, uint16_t port);
    // The bound port (the system's choice when 0 was asked for).
    uint16_t LocalPort();

private:
    void Receive(HWND window, UINT message);

    CBlockingSocket m_socket;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
};
