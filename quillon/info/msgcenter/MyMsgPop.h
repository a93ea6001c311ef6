// The message centre (dialog 10306): questions to the service staff and the
// history pages of questions, answers, messages and announcements. The
// window carries the UDP session, so it lives from start-up to shutdown,
// hidden when the user closes it.
#pragma once

#include "MsgCenterSession.h"

#include <QuorBaseDialog.h>
#include <QuorControls.h>
#include <QuorTabCtrl.h>

#include <kxplat/GdiObjects.h>

#include <memory>
#include <string>

class CHtmlCtrl;

constexpr UINT kMsgCenterReceivedMessage = WM_USER + 2;
constexpr UINT kMsgCenterNoticeMessage = WM_USER + 1;

// The account class of the quote login: 1 "ZC", 2 "JH", 3 "ZX", 4 "VIP", 0 none.
int32_t& AccountClass();
// Sets the class from the login answer's account-type text; other texts leave it.
void SetAccountClassFromText(const std::string& accountType);

// Bytes of a query value: unreserved characters as they are, others as %XX.
std::string PercentEncodeQueryValue(const std::string& value);

enum MsgCenterPage : int { kPageWaiting, kPageAnswered, kPageQuestions, kPageMessages, kPageAnnouncements };
// The address of a history page for the login's user name and digest.
std::string MsgCenterPageAddress(MsgCenterPage page, const std::string& webHost, const MsgCenterLogin& login);

class CMyMsgPop : public CQuorBaseDialog {
public:
    CMyMsgPop();
    ~CMyMsgPop() override;

    BOOL OnInitDialog() override;
    // The quote site's account from its site-common record: login queued,
    // timer 1001 (re)started.
    void Start();
    // The same with the given login fields.
    void Start(const MsgCenterLogin& login);
    void OnSubmitQuestion();
    void OpenPage(MsgCenterPage page);

    MsgCenterSession& Session() { return m_session; }
    bool SocketOpen() const { return m_socketOpen; }
    uint16_t LocalPort() { return m_socket.LocalPort(); }
    int32_t QuestionTarget() const { return m_target; }
    // Set by the main frame's shutdown: closing then logs out and destroys.
    bool m_quitting = false;

    CHtmlCtrl* Browser() { return m_browser.get(); }
    CQuorTabCtrl& Tabs() { return m_tabs; }
    CQuorEdit& QuestionEdit() { return m_question; }

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnClose() override;
    void OnDestroy() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnTabNotify(NMHDR* notify, LRESULT* result);
    LRESULT OnReceived(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenFailed(WPARAM wParam, LPARAM lParam);
    void OnTarget(UINT id);
    void OnPageCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTargetsForAccount();
    void SendNotice(uint16_t type, const std::vector<uint8_t>& packet);

    int32_t m_target = 2;
    MsgCenterSocket m_socket;
    bool m_socketOpen = false;
    MsgCenterSession m_session;
    CQuorEdit m_question;
    std::unique_ptr<CHtmlCtrl> m_browser;
    CQuorTabCtrl m_tabs;
    CBitmap m_titlePicture;
    CBrush m_background;
};

// The one message-centre window, null until it is first made.
CMyMsgPop*& MsgCenterWindow();
// Makes the window hidden when there is none; null when it cannot be made.
CMyMsgPop* EnsureMsgCenterWindow();
// The page frame's start of the session: the window made hidden when absent, then started.
void StartMessageCenter();
// Shows the window on its answered-questions page, making it when absent.
void ShowAnsweredQuestions();
// The main frame's shutdown: the quitting flag, then the close that logs out
// and destroys the window.
void CloseMessageCenterAtShutdown();
