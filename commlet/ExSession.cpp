#include "ExSession.h"

#include "DlgCommStatus.h"

#include "CommManager.h"
#include "CommletApp.h"
#include "DataSocket.h"
#include "LibraryTime.h"
#include "ProxyWatchdog.h"

#include <IniProfile.h>
#include <RunLog.h>

#include <kxplat/Messages.h>

#include <algorithm>
#include <cstring>

namespace commlet {

namespace {

constexpr size_t kChunkBytes = 1024;
constexpr uint64_t kWouldBlockLimitMs = 20000;
constexpr const char* kTraceSwitchKey = "写通信";
constexpr const char* kTraceFileKey = "写通信文件";
constexpr const char* kDefaultTraceFile = "CommData.dat";

} // namespace

CExSession::CExSession(CSession& owner, HWND ownerWindow, UINT message)
    : m_owner(owner), m_ownerWindow(ownerWindow), m_message(message),
      m_traceSwitch(CommletApp().GetProfileInt(kQuoteSiteSection, kTraceSwitchKey, 0))
{
}

CExSession::~CExSession()
{
    m_proxy.reset();
    if (m_socket)
        Close();
}

bool CExSession::Connect(const SessionTarget& target, const ProxySettings* proxy, ConnectParams* record)
{
    m_record = record;
    m_target = target;
    m_proxy.reset();
    if (proxy)
        m_proxy = *proxy;
    const std::string& address = m_proxy ? m_proxy->address : m_target.address;
    const int port = m_proxy ? m_proxy->port : m_target.port;

    m_socket = std::make_unique<CDataSocket>(*this);
    bool connectedAtOnce = false;
    if (m_socket->Create(0, SOCK_STREAM))
        connectedAtOnce = m_socket->Connect(address.c_str(), static_cast<UINT>(port));
    if (m_socket->m_hSocket == INVALID_SOCKET || (!connectedAtOnce && WSAGetLastError() != WSAEWOULDBLOCK)) {
        m_socket.reset();
        return false;
    }
    CommNotify started = Record(16, kNotifyConnectStarted);
    Notify(started);
    m_state = kStateConnecting;
    if (connectedAtOnce)
        OnConnected(true);
    return true;
}

// ---------------------------------------------------------------- notifications

CommNotify CExSession::Record(int32_t size, int32_t kind) const
{
    CommNotify record{};
    record.size = size;
    record.handle = m_owner.Handle();
    record.kind = kind;
    record.callerKey = m_owner.CallerKey();
    return record;
}

LRESULT CExSession::SendNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const HWND monitor = CommManager().TrafficMonitor())
        ::SendMessage(monitor, message, window.id, lParam);
    if (!IsWindow(window) || m_owner.DestroyPending())
        return 0;
    ++m_notifyDepth;
    LRESULT answer = 0;
    if (!HasFlag(kFlagNoNotify))
        answer = ::SendMessage(window, message, wParam, lParam);
    --m_notifyDepth;
    return answer;
}

LRESULT CExSession::Notify(const CommNotify& record)
{
    return SendNotify(m_ownerWindow, m_message, 0, reinterpret_cast<LPARAM>(&record));
}

void CExSession::NotifyMonitor(const CommNotify& record) const
{
    if (const HWND monitor = CommManager().TrafficMonitor())
        ::SendMessage(monitor, m_message, m_ownerWindow.id, reinterpret_cast<LPARAM>(&record));
}

void CExSession::NotifyTraffic(int32_t kind, int32_t event, int32_t total, int32_t current, const void* data)
{
    CommNotify record = Record(36, kind);
    record.event = event;
    record.proxyType = kind == kNotifySent ? ProxyType() : 0;
    record.totalLength = total;
    record.currentLength = current;
    record.data = data;
    if (m_state == kStateLoggedIn)
        Notify(record);
    else
        NotifyMonitor(record);
}

void CExSession::NotifyText(int32_t kind, int32_t event, const void* text)
{
    CommNotify record = Record(24, kind);
    record.event = event;
    record.text = text;
    Notify(record);
}

// ---------------------------------------------------------------- connecting and closing

void CExSession::OnConnected(bool success)
{
    if (!success) {
        ConnectFailed();
        return;
    }
    if (m_state != kStateConnecting)
        return;
    m_state = kStateLoggingIn;
    m_proxy ? StartProxyHandshake() : StartLogin();
}

void CExSession::ConnectFailed()
{
    const std::string text = m_proxy ? "无法连接SOCKS代理服务器。" : "连接站点失败";
    if (HasFlag(kFlagBareMessages))
        StoreErrorText(text);
    m_state = kStateClosed;
    NotifyText(kNotifyLoginRefused, 0, text.c_str());
    TryClose();
}

void CExSession::StoreErrorText(const std::string& text)
{
    m_tunnelBody.assign(text.begin(), text.end());
    m_receiveBuffer = m_tunnelBody;
    const HostData& host = m_owner.GetHostData();
    if (HasFlag(kFlagAppendHostFile) && host.data && host.length > 0)
        AppendHostDataFile(std::string(host.data, strnlen(host.data, static_cast<size_t>(host.length))),
                           m_tunnelBody.data(), m_tunnelBody.size());
    SendNotify(m_ownerWindow, m_message, m_message + kBareErrorText, static_cast<LPARAM>(text.size()));
}

void CExSession::OnError()
{
    m_closeEvent = 1;
    if (CanClose())
        Close();
    else
        m_closePending = true;
}

bool CExSession::TryClose()
{
    m_closeEvent = 0;
    m_closePending = false;
    if (CanClose()) {
        Close();
        return false;
    }
    m_closePending = true;
    return true;
}

void CExSession::CarryOutPendingClose()
{
    if (m_closePending && CanClose())
        Close();
}

void CExSession::Close()
{
    m_closePending = false;
    m_watchdog.reset();
    if (m_socket) {
        m_socket->Close();
        m_socket.reset();
    }
    if (HasFlag(kFlagBareMessages))
        SendNotify(m_ownerWindow, m_message, m_message + kBareClosed, 0);
    m_state = kStateClosed;
    CommNotify& closed = CommManager().NextClosedRecord();
    closed = Record(20, kNotifyClosed);
    closed.event = m_closeEvent;
    ::PostMessage(m_ownerWindow, m_message, 0, reinterpret_cast<LPARAM>(&closed));
    NotifyMonitor(closed);
}

bool CExSession::IsConnect()
{
    if (!m_socket)
        return false;
    if (m_socket->m_hSocket != INVALID_SOCKET)
        return m_state == kStateLoggedIn;
    WriteRunLog("BOOL CExSession::IsConnect()");
    OnError();
    return false;
}

void CExSession::SetOption(int value)
{
    // 0 also closes the traffic monitor; 5 shows it and leaves the trace switch alone.
    constexpr int kCloseMonitor = 0;
    constexpr int kShowMonitor = 5;
    if (value == kCloseMonitor || value == kShowMonitor)
        ShowTrafficMonitor(value, &m_owner);
    if (value != kShowMonitor)
        m_traceSwitch = value;
}

int CExSession::ReadRecvData(void* buffer, int size) const
{
    const std::vector<uint8_t>& received = IsTunnel() ? m_tunnelBody : m_receiveBuffer;
    if (!buffer || size <= 0 || received.empty())
        return 0;
    const size_t count = std::min(static_cast<size_t>(size), received.size());
    std::memcpy(buffer, received.data(), count);
    return static_cast<int>(count);
}

// ---------------------------------------------------------------- the drain

void CExSession::Trace(const char* direction, const uint8_t* data, int length, TraceContent content)
{
    if (m_traceSwitch == 0)
        return;
    if (!m_trace) {
        std::string name = CommletApp().GetProfileString(kQuoteSiteSection, kTraceFileKey, "");
        m_trace = std::make_unique<CTrafficTrace>(name.empty() ? kDefaultTraceFile : name);
    }
    m_trace->Write(direction, data, length, m_traceSwitch, content);
}

void CExSession::Enqueue(std::vector<uint8_t> packet, bool framed, TraceContent trace, size_t traced)
{
    const int32_t length = static_cast<int32_t>(packet.size());
    bool drainNow = true;
    const uint8_t* queued = nullptr;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(SendBuffer{std::move(packet), 0, trace, traced});
        queued = m_queue.back().data.data();
        if (framed) {
            drainNow = !m_sending;
            m_sending = true;
        }
    }
    NotifyTraffic(kNotifySent, kEventQueued, length, length, queued);
    if (drainNow)
        OnSend();
}

void CExSession::OnSend()
{
    if (m_closePending && CanClose()) {
        Close();
        return;
    }
    if (!m_socket)
        return;
    if (!DrainChunk()) {
        std::lock_guard lock(m_queueLock);
        m_queue.clear();
        m_closePending = true;
    }
}

// Sends one chunk of the head buffer; false when sending failed for good.
bool CExSession::DrainChunk()
{
    std::lock_guard lock(m_queueLock);
    if (m_queue.empty()) {
        m_sending = false;
        return true;
    }
    m_sending = true;
    SendBuffer& head = m_queue.front();
    const size_t chunk = std::min(kChunkBytes, head.data.size() - head.sent);
    const int sent = m_socket->Send(head.data.data() + head.sent, static_cast<int>(chunk));
    if (sent <= 0) {
        m_sending = false;
        if (m_wouldBlockSince) {
            if (SteadyNowMs() - *m_wouldBlockSince > kWouldBlockLimitMs) {
                m_wouldBlockSince.reset();
                return false;
            }
            return true;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return false;
        m_wouldBlockSince = SteadyNowMs();
        return true;
    }
    m_wouldBlockSince.reset();
    head.sent += static_cast<size_t>(sent);
    const int32_t length = static_cast<int32_t>(head.data.size());
    if (head.sent < head.data.size()) {
        NotifyTraffic(kNotifySent, kEventPartial, length, static_cast<int32_t>(head.sent), head.data.data());
        if (m_socket)
            m_socket->AsyncSelect(FD_ALL_EVENTS);
        return true;
    }
    // The finished buffer leaves the queue before its notification, so that
    // a send from the owner's handler starts with the next one.
    const SendBuffer done = std::move(head);
    m_queue.pop_front();
    Trace("S", done.data.data(), static_cast<int>(std::min(done.data.size(), done.traced)), done.trace);
    NotifyTraffic(kNotifySent, kEventComplete, length, length, done.data.data());
    if (m_queue.empty())
        m_sending = false;
    else if (m_socket)
        m_socket->AsyncSelect(FD_ALL_EVENTS);
    return true;
}

} // namespace commlet
