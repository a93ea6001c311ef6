// The small download window: fetches one attachment (10289) or one column
// index (30873) over connections of its own, shows the progress and opens
// or hands on what arrived.
#pragma once

#include <CommConnection.h>
#include <CommDataManager.h>
#include <InfoControls.h>
#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <kxplat/Button.h>
#include <kxplat/Progress.h>

#include <cstdint>
#include <string>
#include <vector>

// A progress bar that writes a status text over itself.
class CDownloadProgress : public CProgressCtrl {
public:
    void SetStatusText(const std::string& text);
    const std::string& StatusText() const { return m_text; }
    COLORREF m_crBack = RGB(247, 247, 255);

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    std::string m_text;
};

class CDlgDownloadAttachFile : public CQuorBaseDialog, public CommNotifyReceiver {
public:
    enum : UINT_PTR { kAnswerTimeoutMs = 30000 };

    CDlgDownloadAttachFile(CWnd* parent, CDlgDownloadAttachFile** holder, UINT dialogId);
    ~CDlgDownloadAttachFile() override;

    // Creates the window from its template, centres and shows it.
    BOOL CreateAndShow();
    void SetRequest(std::vector<uint8_t> request) { m_request = std::move(request); }
    uint32_t RequesterKey() const { return m_hWnd.id; }

    BOOL OnInitDialog() override;
    void OnOK() override;      // "下载"
    void OnCancel() override;  // "退出"

    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override;
    int OnInfoNotify(WPARAM wParam, CommNotify* notify) override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    void Close();

    std::string m_strTitle;
    std::string m_strNameLabel;
    std::string m_strFileName;
    int m_bNoOwnConnection = 0;
    int m_bReaderFound = 0;
    int m_bSendOnConnect = 1;

    CLinkStatic m_name;
    CLinkStatic m_check;
    CDownloadProgress m_progress;
    CButton m_autoOpen;
    CQuorStatic m_icon;
    CQuorStatic m_nameCaption;

    UINT DialogId() const { return m_nDialogId; }
    bool TimerRunning() const { return m_nTimer != UINT_PTR(-1); }
    const ExplicitLogin& LoginRecord() const { return m_login; }
    bool HasKeptFile() const { return !m_keptFile.empty(); }
    const std::vector<uint8_t>& Request() const { return m_request; }
    // The address a page handed over with "HTML_MSG_CLICKURL".
    const std::string& ClickedAddress() const { return m_strClickedAddress; }

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    afx_msg void OnOpenKeptFile();
    afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClickedAddress(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void SendRequest();
    void StartAnswerTimer(bool forced);
    void StopAnswerTimer();
    void SetStatus(const char* text);
    void EnableControl(UINT id, bool enable);
    int OnReceived(const CommNotify& notify);
    void OnCompleteAnswer(const CommNotify& notify);
    void OnAttachmentAnswer(const uint8_t* answer, int32_t length);
    void OnColumnAnswer(const CommNotify& notify);
    LRESULT OnProgress(const int32_t* values);
    void PumpMessages();

    UINT m_nDialogId;
    UINT_PTR m_nTimer = UINT_PTR(-1);
    int m_nNotifyDepth = 0;
    bool m_bClosePending = false;
    CCommDataManager m_comm;
    ExplicitLogin m_login{};
    std::vector<uint8_t> m_request;
    std::vector<uint8_t> m_keptFile;
    std::string m_strClickedAddress;
};

// The progress message's started flag (process-wide).
int& DownloadProgressStarted();
