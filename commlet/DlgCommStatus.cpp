#include "DlgCommStatus.h"

#include "CommManager.h"
#include "CommletResources.h"
#include "HostMemory.h"
#include "PacketDescription.h"
#include "Session.h"

#include <QuorControls.h>
#include <RunLog.h>

#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>
#include <kxplat/WinApp.h>

namespace commlet {

namespace {

constexpr UINT_PTR kMonitorAgeTimer = 1;
constexpr UINT kMonitorAgeTimerMs = 1000;
constexpr int kMonitorIdServerLabel = 1068;
constexpr int kMonitorIdTransferLabel = 1070;
constexpr int kMonitorIdLog = 11006;
constexpr int kMonitorIdPacketsSent = 11007;
constexpr int kMonitorIdPacketsReceived = 11008;
constexpr int kMonitorIdBytesSent = 11009;
constexpr int kMonitorIdBytesReceived = 11010;
constexpr int kMonitorIdClearOnSend = 11005;
constexpr int kMonitorIdTestPacket = 11014;
constexpr int kMonitorIdAddTickCount = 11015;
constexpr int kMonitorIdStopReceiving = 11016;
constexpr int kMonitorIdAddServerType = 11017;
constexpr int kMonitorIdServerMenu = 3;
constexpr size_t kMonitorWireHead = 8;
constexpr int32_t kMonitorClearLogAbove = 10;
constexpr const char* kMonitorAllServers = "所有服务器";

constexpr COLORREF kMonitorBlack = RGB(0, 0, 0);
constexpr COLORREF kMonitorReceiveStart = RGB(83, 83, 255);
constexpr COLORREF kMonitorSendStart = RGB(240, 80, 80);
constexpr COLORREF kMonitorReceiveEnd = RGB(0, 0, 213);
constexpr COLORREF kMonitorSendEnd = RGB(240, 0, 0);

// The labels of the push ages, in the order of CDlgCommStatus::Push.
constexpr int kMonitorPushAgeLabels[] = {11011, 11012, 11013, 11019, 11018};

// Which age a pushed packet resets; -1 for a push that resets none.
int PushOfType(uint16_t type)
{
    switch (type) {
    case 0x0A01:
        return CDlgCommStatus::kCommonPush;
    case 0x0A02:
        return CDlgCommStatus::kCompactPush;
    case 0x0A03:
        return CDlgCommStatus::kRequestedPush;
    case 0x0A05:
        return CDlgCommStatus::kBrokerPush;
    case 0x0A06:
        return CDlgCommStatus::kHongKongTickPush;
    default:
        return -1;
    }
}

CQuorBaseDialog* g_trafficMonitor = nullptr;
const UINT g_monitorCommMessage = RegisterWindowMessage(kCommDataMessageName);

std::string Place(const CSession* session)
{
    return session ? kx::Format("%s : %d", session->Target().address.c_str(), session->Target().port) : std::string();
}

} // namespace

const char* ServerKindName(int32_t callerKey)
{
    switch (callerKey) {
    case 258:
        return "股票";
    case 263:
        return "港股";
    case 264:
        return "期货";
    case 265:
        return "外汇";
    case 266:
        return "外盘";
    case 267:
        return "资讯";
    default:
        return "未知服务器";
    }
}

CDlgCommStatus* TrafficMonitor() { return static_cast<CDlgCommStatus*>(g_trafficMonitor); }

BEGIN_MESSAGE_MAP(CDlgCommStatus, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(kMonitorIdServerMenu, &CDlgCommStatus::OnServerMenu)
    ON_COMMAND_RANGE(kMonitorIdClearOnSend, kMonitorIdAddServerType, &CDlgCommStatus::OnOptionBox)
    ON_REGISTERED_MESSAGE(g_monitorCommMessage, &CDlgCommStatus::OnCommNotify)
END_MESSAGE_MAP()

CDlgCommStatus::CDlgCommStatus(CWnd* parent, const std::string& serverLabel, CQuorBaseDialog** ownerRef)
    : CQuorBaseDialog(kIdDialogCommStatus, parent),
      m_serverLabel(serverLabel)
{
    CommletResourceScope resources;
    m_ppOwnerRef = ownerRef;
    *ownerRef = this;
    if (!Create(kIdDialogCommStatus, parent))
        *ownerRef = nullptr;
}

CDlgCommStatus::~CDlgCommStatus() = default;

BOOL CDlgCommStatus::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_log.SubclassDlgItem(kMonitorIdLog, this);
    m_log.m_bTimeStamp = 0;
    SetLabel(kMonitorIdServerLabel, m_filter ? m_serverLabel : kMonitorAllServers);
    SetTestPacketFlag(m_testFlagBlock);
    SetTimer(kMonitorAgeTimer, kMonitorAgeTimerMs, nullptr);
    CommManager().SetTrafficMonitor(m_hWnd);
    return TRUE;
}

void CDlgCommStatus::OnDestroy()
{
    KillTimer(kMonitorAgeTimer);
    if (CommManager().TrafficMonitor() == m_hWnd)
        CommManager().SetTrafficMonitor(HWND());
    CQuorBaseDialog::OnDestroy();
}

void CDlgCommStatus::OnCancel() { DestroyWindow(); }

void CDlgCommStatus::SetTestPacketFlag(uint32_t flagBlock)
{
    m_testFlagBlock = flagBlock;
    int32_t value = 0;
    const bool present = ReadHostInt32(flagBlock, value);
    if (CWnd* box = GetDlgItem(kMonitorIdTestPacket)) {
        box->EnableWindow(present);
        CheckDlgButton(kMonitorIdTestPacket, present && value ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool CDlgCommStatus::Option(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CDlgCommStatus::OnOptionBox(UINT id)
{
    if (id == UINT(kMonitorIdTestPacket) && m_testFlagBlock)
        StoreHostHandle(m_testFlagBlock, Option(kMonitorIdTestPacket) ? 1 : 0);
}

void CDlgCommStatus::SetLabel(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }

void CDlgCommStatus::ShowCounters()
{
    SetLabel(kMonitorIdPacketsSent, kx::Format("%i", m_counters.packetsSent));
    SetLabel(kMonitorIdPacketsReceived, kx::Format("%i", m_counters.packetsReceived));
    SetLabel(kMonitorIdBytesSent, kx::Format("%d B", m_counters.bytesSent));
    SetLabel(kMonitorIdBytesReceived, kx::Format("%d B", m_counters.bytesReceived));
}

void CDlgCommStatus::OnTimer(UINT_PTR id)
{
    if (id != kMonitorAgeTimer) {
        CQuorBaseDialog::OnTimer(id);
        return;
    }
    for (size_t push = 0; push < kPushCount; ++push)
        SetLabel(kMonitorPushAgeLabels[push], kx::Format("%d s", m_pushAges[push]++));
}

LRESULT CDlgCommStatus::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    try {
        if (notify)
            HandleNotify(HWND(uint32_t(wParam)), *notify);
    } catch (...) {
        const std::string description =
            kx::Format("CommStatus Wnd Comm Notify Press Error %d(%x)", notify->kind, unsigned(notify->kind));
        WriteRunLog(FormatErrorReport("CommDll", "DlgCommStatus", 343, description));
    }
    return 0;
}

void CDlgCommStatus::HandleNotify(HWND owner, const CommNotify& notify)
{
    if (Option(kMonitorIdStopReceiving))
        return;
    switch (notify.kind) {
    case kNotifyConnectStarted:
    case kNotifyLoginRefused:
    case kNotifyLoginAccepted:
    case kNotifyClosed:
        LogConnectionEvent(notify);
        break;
    case kNotifyReceived:
        if ((m_filter == 0 || m_filter == notify.handle) && notify.size >= 36 && notify.currentLength >= 2 &&
            notify.data)
            ReceiveStep(owner, notify);
        break;
    case kNotifySent:
        if ((m_filter == 0 || m_filter == notify.handle) && notify.size >= 36)
            SendStep(owner, notify);
        break;
    default:
        break;
    }
}

void CDlgCommStatus::LogConnectionEvent(const CommNotify& notify)
{
    const CSession* session = CommManager().SessionOf(notify.handle);
    const std::string place = Place(session);
    std::string line;
    switch (notify.kind) {
    case kNotifyConnectStarted:
        if (!session)
            return;
        line = kx::Format("开始连接(%s) %s\r\n", ServerKindName(session->CallerKey()), place.c_str());
        SetLabel(kMonitorIdServerLabel, place);
        break;
    case kNotifyLoginRefused: {
        const char* text = notify.size >= 24 ? static_cast<const char*>(notify.text) : nullptr;
        line = text ? kx::Format("连接失败(%s):%s\r\n", place.c_str(), text) : kx::Format("连接失败(%s)\r\n", place.c_str());
        break;
    }
    case kNotifyLoginAccepted:
        line = kx::Format("连接成功(%s)\r\n",
                          session ? kx::Format("%s %s", ServerKindName(session->CallerKey()), place.c_str()).c_str()
                                  : "");
        break;
    default:
        line = kx::Format("连接断开(%s):%s\r\n", place.c_str(), notify.event ? "服务器端主动" : "客户端主动");
        break;
    }
    m_log.AddLine(line.c_str(), kMonitorBlack);
}

std::string CDlgCommStatus::Decorate(const std::string& body, const char* plain, const char* ticked,
                                     const CommNotify& notify) const
{
    std::string line = Option(kMonitorIdAddTickCount) ? kx::Format(ticked, int(GetTickCount()), body.c_str())
                                                : kx::Format(plain, body.c_str());
    const CSession* session = CommManager().SessionOf(notify.handle);
    if (Option(kMonitorIdAddServerType) && session)
        line = kx::Format("(%s) %s", ServerKindName(session->CallerKey()), line.c_str());
    return line;
}

void CDlgCommStatus::ReceiveStep(HWND owner, const CommNotify& notify)
{
    auto* packet = static_cast<uint8_t*>(const_cast<void*>(notify.data));
    const uint16_t type = uint16_t(packet[0] | packet[1] << 8);
    if ((type & 0x0A00) == 0x0A00) {
        // Pushed data is not logged: it only tells how fresh its stream is.
        if (const int push = PushOfType(type); push >= 0)
            m_pushAges[size_t(push)] = 0;
        return;
    }
    if (notify.handle == 0)
        return;
    const std::string progress = kx::Format("接收:%d/%d", notify.currentLength, notify.totalLength);
    if (m_receiveStartsPacket) {
        m_receiveStartsPacket = false;
        const std::string lengths = kx::Format("%i\t%i", notify.totalLength, notify.currentLength);
        m_log.AddLine(Decorate(lengths, "接收开始\t%s\r\n", "(%d)接收开始\t%s\r\n", notify).c_str(),
                      kMonitorReceiveStart);
        SetLabel(kMonitorIdTransferLabel, progress);
        ++m_counters.packetsReceived;
    }
    m_counters.bytesReceived = m_receiveBase + notify.currentLength;
    switch (notify.event) {
    case kEventComplete: {
        const std::string description =
            DescribePacket(packet, size_t(notify.currentLength), owner, PacketDirection::Answer);
        m_log.AddLine(Decorate(description, "接收完成\t%s\r\n", "(%d)接收完成\t%s\r\n", notify).c_str(),
                      kMonitorReceiveEnd);
        SetLabel(kMonitorIdTransferLabel, progress);
        m_receiveStartsPacket = true;
        m_receiveBase = m_counters.bytesReceived;
        break;
    }
    case kEventAbandoned: {
        const std::string lengths = kx::Format("%i\t%i", notify.totalLength, notify.currentLength);
        m_log.AddLine(Decorate(lengths, "接收取消\t%s。\r\n", "(%d)接收取消\t%s。\r\n", notify).c_str(),
                      kMonitorReceiveEnd);
        break;
    }
    case kEventPartial:
        if (notify.proxyType == 3)
            m_log.AddLine(kx::Format("HTTP<Get>接收:%d/%d\r\n", notify.currentLength, notify.totalLength).c_str(),
                          kMonitorReceiveStart);
        SetLabel(kMonitorIdTransferLabel, progress);
        break;
    default:
        break;
    }
    ShowCounters();
}

void CDlgCommStatus::SendStep(HWND owner, const CommNotify& notify)
{
    if (notify.handle == 0)
        return;
    const std::string progress = kx::Format("发送:%d/%d", notify.currentLength, notify.totalLength);
    if (notify.proxyType == 3 || notify.proxyType == 4) {
        m_log.AddLine(kx::Format("<HTTP<Get>>发送开始\t%i\r\n", notify.totalLength).c_str(), kMonitorSendStart);
    } else if (m_sendStartsPacket) {
        m_sendStartsPacket = false;
        std::string description;
        if (notify.data && notify.totalLength >= int32_t(kMonitorWireHead + 2)) {
            auto* payload = static_cast<uint8_t*>(const_cast<void*>(notify.data)) + kMonitorWireHead;
            description =
                DescribePacket(payload, size_t(notify.totalLength) - kMonitorWireHead, owner, PacketDirection::Request);
        }
        if (notify.totalLength > kMonitorClearLogAbove && Option(kMonitorIdClearOnSend))
            m_log.ClearAll();
        m_log.AddLine(Decorate(description, "发送开始\t%s\r\n", "(%d)发送开始\t%s\r\n", notify).c_str(),
                      kMonitorSendStart);
        SetLabel(kMonitorIdTransferLabel, progress);
        ++m_counters.packetsSent;
    }
    m_counters.bytesSent = m_sendBase + notify.currentLength;
    if (notify.event == kEventComplete) {
        const std::string lengths = kx::Format("%i\t%i", notify.totalLength, notify.currentLength);
        m_log.AddLine(Decorate(lengths, "发送完成\t%s。\r\n", "(%d)发送完成\t%s。\r\n", notify).c_str(), kMonitorSendEnd);
        SetLabel(kMonitorIdTransferLabel, progress);
        m_sendStartsPacket = true;
        m_sendBase = m_counters.bytesSent;
    } else if (notify.event == kEventPartial) {
        SetLabel(kMonitorIdTransferLabel, progress);
    }
    ShowCounters();
}

std::vector<CDlgCommStatus::ServerChoice> CDlgCommStatus::ServerChoices() const
{
    std::vector<ServerChoice> choices{{kMonitorAllServers, 0, m_filter == 0}};
    for (uint32_t handle : CommManager().GetHandleList()) {
        CSession* session = CommManager().SessionOf(handle);
        if (!session || !session->IsConnect())
            continue;
        const SessionTarget& target = session->Target();
        const std::string text =
            Option(kMonitorIdAddServerType)
                ? kx::Format("%s %s:%d", ServerKindName(session->CallerKey()), target.address.c_str(), target.port)
                : kx::Format("%s:%d", target.address.c_str(), target.port);
        choices.push_back({text, handle, m_filter == handle});
    }
    return choices;
}

void CDlgCommStatus::ChooseServer(const ServerChoice& choice)
{
    m_filter = choice.handle;
    if (choice.handle == 0) {
        SetLabel(kMonitorIdServerLabel, kMonitorAllServers);
        return;
    }
    const CSession* session = CommManager().SessionOf(choice.handle);
    SetLabel(kMonitorIdServerLabel, session ? kx::Format("%s:%d", session->Target().address.c_str(), session->Target().port)
                                     : std::string());
}

void CDlgCommStatus::OnServerMenu()
{
    // Each item carries its place in the list of choices, not a handle.
    const std::vector<ServerChoice> choices = ServerChoices();
    CQuorMenu menu;
    menu.CreatePopupMenu();
    for (size_t i = 0; i < choices.size(); ++i)
        menu.AppendMenu(MF_STRING | (choices[i].checked ? UINT(MF_CHECKED) : 0u), i + 1, choices[i].text.c_str());
    CPoint cursor;
    GetCursorPos(&cursor);
    const UINT chosen = UINT(menu.TrackPopupMenu(TPM_RETURNCMD, cursor.x, cursor.y, this));
    if (chosen >= 1 && chosen <= choices.size())
        ChooseServer(choices[chosen - 1]);
}

// ---------------------------------------------------------------- opening

void ShowTrafficMonitor(int command, const CSession* session)
{
    constexpr int kCloseMonitor = 0;
    if (command == kCloseMonitor) {
        if (CDlgCommStatus* monitor = TrafficMonitor())
            monitor->DestroyWindow();
        return;
    }
    if (!TrafficMonitor())
        new CDlgCommStatus(AfxGetMainWnd(), Place(session), &g_trafficMonitor);
    if (CDlgCommStatus* monitor = TrafficMonitor())
        monitor->ShowWindow(SW_SHOW);
}

void OpenTrafficMonitor(const uint32_t* entries, int count)
{
    if (!entries || count < 2)
        return;
    if (!TrafficMonitor()) {
        CWnd* parent = AfxGetMainWnd();
        if (!parent && count > 2)
            parent = CWnd::FromHandle(HWND(entries[2]));
        new CDlgCommStatus(parent, Place(CommManager().SessionOf(entries[0])), &g_trafficMonitor);
        if (CDlgCommStatus* monitor = TrafficMonitor())
            monitor->SetTestPacketFlag(entries[1]);
    }
    if (CDlgCommStatus* monitor = TrafficMonitor())
        monitor->ShowWindow(SW_SHOW);
}

} // namespace commlet
