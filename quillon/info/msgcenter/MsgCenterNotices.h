// The main frame's part in the notices of the message centre: the answer
// notices and messages it is sent (WM_USER+1) become notice texts, shown at
// once while no popup has been made yet and queued after that; a 2,000 ms
// timer shows the next queued notice once the last popup has closed.
#pragma once

#include "MsgCenterPacket.h"

#include <kxplat/Types.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CUpDownTipDlg;

constexpr UINT_PTR kNoticeTimerId = 6000;
constexpr UINT kNoticeTimerMs = 2000;

// "@ANS||您的问题：【q】有了新的回答，请注意查收！"
std::string AnswerNoticeText(const std::string& question);
// title "|" local time "%Y-%m-%d %H:%M:%S" "|" text
std::string MessageNoticeText(const MsgCenterMessage& message);

class MsgCenterNotices {
public:
    MsgCenterNotices() = default;
    ~MsgCenterNotices();
    MsgCenterNotices(const MsgCenterNotices&) = delete;
    MsgCenterNotices& operator=(const MsgCenterNotices&) = delete;

    // WM_USER+1: wParam the packet type, lParam the expanded packet (a
    // std::vector<uint8_t> living for the call).
    LRESULT OnNotice(WPARAM type, LPARAM packet);
    // Timer 6000.
    void OnTimer();

    std::vector<std::string> Waiting();
    CUpDownTipDlg* LastPopup() const { return m_lastPopup; }

private:
    void ShowNow(const std::string& text);

    std::mutex m_lock;
    std::deque<std::string> m_waiting;
    bool m_madePopup = false;
    CUpDownTipDlg* m_lastPopup = nullptr;  // cleared by the popup as it goes
};
