// The connection object of a session: its socket, send queue, receive state
// and protocol state. Sockets events, the drain of the queue, closing and the
// notifications are in ExSession.cpp; the wire protocol (framing,
// compression, login, keep-alive) in ExSessionProtocol.cpp; the proxy
// handshakes and the HTTP tunnel in ExSessionProxy.cpp.
#pragma once

#include "HttpRequest.h"
#include "ProxyHandshake.h"
#include "Session.h"
#include "TrafficTrace.h"

#include <commlet/Commlet.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace commlet {

class CDataSocket;
class CProxyWatchdog;

// Send kinds of WritePacket.
constexpr int kSendNormal = 0;
constexpr int kSendUnframed = 512;

enum SessionState : int32_t { kStateClosed = 0, kStateLoggingIn = 1, kStateConnecting = 2, kStateLoggedIn = 3 };

class CExSession {
public:
    CExSession(CSession& owner, HWND ownerWindow, UINT message);
    ~CExSession();
    CExSession(const CExSession&) = delete;
    CExSession& operator=(const CExSession&) = delete;

    bool Connect(const SessionTarget& target, const ProxySettings* proxy, ConnectParams* record);

    // Frames, compresses and queues one packet; data null with length -1 is
    // the keep-alive probe. 1 when queued, 0 otherwise.
    int WritePacket(const void* data, int length, int sendKind);

    bool IsConnect();
    int GetStatus() const { return m_state; }
    void SetOption(int value);
    bool TryClose();
    bool CanClose() const { return m_notifyDepth == 0; }
    void Close();
    int ReadRecvData(void* buffer, int size) const;

    CSession& Owner() const { return m_owner; }

    // Socket events.
    void OnConnected(bool success);
    void OnReceive();
    void OnSend();
    void OnError();
    // The proxy has not answered within its time limit.
    void OnProxyTimeout();

private:
    struct SendBuffer {
        std::vector<uint8_t> data;
        size_t sent = 0;
        TraceContent trace = TraceContent::Packet;
        size_t traced = std::numeric_limits<size_t>::max();  // bytes the trace may show
    };
    // The frame being received.
    struct IncomingPacket {
        std::vector<uint8_t> bytes;  // the payload and two zero bytes
        size_t length = 0;
        size_t received = 0;
    };

    // Notifications.
    LRESULT SendNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Notify(const CommNotify& record);
    void NotifyMonitor(const CommNotify& record) const;
    // Kinds 32 and 64 reach the owner only once the session is logged in.
    void NotifyTraffic(int32_t kind, int32_t event, int32_t total, int32_t current, const void* data);
    CommNotify Record(int32_t size, int32_t kind) const;
    void NotifyText(int32_t kind, int32_t event, const void* text);

    // Connecting and the login step.
    void ConnectFailed();
    void StartProxyHandshake();
    void StartTunnel();
    void RunHandshakeStep(const CProxyHandshake::Step& step);
    void ReceiveProxyAnswer(const std::vector<uint8_t>& bytes);
    void EndProxyPhase();
    void RefuseProxy(const std::string& answer);
    void StartLogin();
    void BuildCookieLogin();
    std::vector<uint8_t> BuildLoginRecord() const;
    std::vector<uint8_t> BuildShortLoginRecord() const;
    std::vector<uint8_t> BuildQueryLoginPacket() const;
    bool BuildCookieLoginPacket(std::vector<uint8_t>& packet) const;
    bool ParseCookieReply(const uint8_t* text, int length);
    bool CheckLoginReply(const uint8_t* data, size_t length);

    // Sending.
    int WriteProbe();
    int QueuePacket(const void* data, int length, int sendKind, TraceContent trace);
    int QueueTunnelRequest(const uint8_t* data, int length, TraceContent trace);
    void Enqueue(std::vector<uint8_t> packet, bool framed, TraceContent trace,
                 size_t traced = std::numeric_limits<size_t>::max());
    bool DrainChunk();

    // Receiving.
    void ReceiveBare(std::vector<uint8_t> bytes);
    void ReceiveTunnel(const std::vector<uint8_t>& bytes);
    bool DeliverTunnelBody(std::vector<uint8_t> body);
    void ScanFrames(std::vector<uint8_t> held);
    bool ReceiveMore(std::vector<uint8_t>& held);
    bool CompletePacket();
    void CarryOutPendingClose();
    void StoreErrorText(const std::string& text);
    void Trace(const char* direction, const uint8_t* data, int length, TraceContent content);

    int ProxyType() const { return m_proxy ? m_proxy->type : 0; }
    bool IsTunnel() const { return m_proxy && IsTunnelType(m_proxy->type); }
    bool HasFlag(int flag) const { return (m_target.flags & flag) != 0; }
    void TouchLastData();

    CSession& m_owner;
    const HWND m_ownerWindow;
    const UINT m_message;
    std::unique_ptr<CDataSocket> m_socket;

    std::recursive_mutex m_queueLock;
    std::list<SendBuffer> m_queue;
    bool m_sending = false;
    std::optional<uint64_t> m_wouldBlockSince;

    std::optional<IncomingPacket> m_packet;
    std::vector<uint8_t> m_receiveBuffer;  // the last bytes of bare-message and query-login sessions
    std::vector<uint8_t> m_tunnelBody;     // error texts and tunnel bodies of bare-message mode
    std::vector<uint8_t> m_tunnelHeld;     // tunnel responses received and not yet taken
    CHttpRequest m_response;               // the head of the tunnel response being read

    int m_notifyDepth = 0;
    bool m_closePending = false;
    int32_t m_closeEvent = 0;
    int32_t m_state = kStateClosed;

    SessionTarget m_target;
    std::optional<ProxySettings> m_proxy;  // kept by tunnels, freed after a handshake
    std::unique_ptr<CProxyHandshake> m_handshake;
    std::unique_ptr<CProxyWatchdog> m_watchdog;
    ConnectParams* m_record = nullptr;

    int m_traceSwitch = 0;
    std::unique_ptr<CTrafficTrace> m_trace;
    std::optional<uint64_t> m_lastDataMs;
    bool m_heartbeat = false;
    int m_cookieState = 0;
};

} // namespace commlet
