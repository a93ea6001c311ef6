// The traffic monitor "通信状态": every connection event and packet of the
// library's sessions as a coloured log line, the packet and byte counters of
// both directions, and how long ago each stream of pushed data last came.
// One monitor at most; it observes and never sends.
#pragma once

#include <ChatRichEd.h>
#include <QuorBaseDialog.h>

#include <commlet/Commlet.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace commlet {

class CSession;

class CDlgCommStatus : public CQuorBaseDialog {
public:
    // Creates the modeless window at once; ownerRef is cleared when it closes.
    CDlgCommStatus(CWnd* parent, const std::string& serverLabel, CQuorBaseDialog** ownerRef);
    ~CDlgCommStatus() override;

    // The host's send-test-packet flag (a 4-byte global-memory block), 0 for none.
    void SetTestPacketFlag(uint32_t flagBlock);

    // The pushed streams, in the order of their labels.
    enum Push : size_t { kCompactPush, kCommonPush, kRequestedPush, kHongKongTickPush, kBrokerPush, kPushCount };
    struct Counters {
        int32_t bytesSent = 0;
        int32_t packetsSent = 0;
        int32_t bytesReceived = 0;
        int32_t packetsReceived = 0;
    };
    const Counters& Totals() const { return m_counters; }
    int PushAge(Push push) const { return m_pushAges[push]; }
    CChatRichEd& Log() { return m_log; }

    // The server menu's entries: "所有服务器" first, then the connected sessions.
    struct ServerChoice {
        std::string text;
        uint32_t handle = 0;  // 0: every server
        bool checked = false;
    };
    std::vector<ServerChoice> ServerChoices() const;
    void ChooseServer(const ServerChoice& choice);
    uint32_t Filter() const { return m_filter; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg LRESULT OnCommNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id) override;
    afx_msg void OnDestroy() override;
    afx_msg void OnServerMenu();
    afx_msg void OnOptionBox(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void HandleNotify(HWND owner, const CommNotify& notify);
    void LogConnectionEvent(const CommNotify& notify);
    void ReceiveStep(HWND owner, const CommNotify& notify);
    void SendStep(HWND owner, const CommNotify& notify);
    // The line with the tick count first and the server kind before it, as the options ask.
    std::string Decorate(const std::string& line, const char* plain, const char* ticked,
                         const CommNotify& notify) const;
    void SetLabel(int id, const std::string& text);
    void ShowCounters();
    bool Option(int id) const;

    Counters m_counters;
    CChatRichEd m_log;
    bool m_receiveStartsPacket = true;
    bool m_sendStartsPacket = true;
    int32_t m_receiveBase = 0;
    int32_t m_sendBase = 0;
    std::string m_serverLabel;
    std::array<int, kPushCount> m_pushAges{};
    uint32_t m_testFlagBlock = 0;
    uint32_t m_filter = 0;
};

// The library's one monitor, null while none is open.
CDlgCommStatus* TrafficMonitor();
// A session's show-monitor request: 5 shows the monitor (made for the
// session's server when none is open), 0 closes it.
void ShowTrafficMonitor(int command, const CSession* session);
// The options export's way: entry 0 a session handle, entry 1 the host's
// send-test-packet flag block, entry 2 (optional) a parent window. Fewer than
// two entries do nothing.
void OpenTrafficMonitor(const uint32_t* entries, int count);

// "股票", "港股", ... by the session's caller key.
const char* ServerKindName(int32_t callerKey);

} // namespace commlet
