// The modeless waiting window of long jobs: a status line, a colour progress
// bar, a details box that collects one line per report, and a stop button
// whose effect depends on the job (the stop mode).
#pragma once

#include <ColorProgressCtrl.h>
#include <QuorBaseDialog.h>
#include <QuorControls.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

// What a long job reports through. The base goes on without doing anything.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // FALSE tells the job to stop.
    virtual BOOL ReportProgress(unsigned current, unsigned total, BOOL finished, const char* text);
    virtual BOOL NotifyText(const char* text);
    virtual void NotifyMessage(const char* text);
};

// Stop modes: what the stop button (or Escape, or the close box) does.
enum WaitStopMode : int {
    kStopConnection = 1,   // 1, 2 and any other value: close, then the login sheet
    kStopFormulaCalc = 3,  // acknowledge the calculation's stop, close
    kStopLongJob = 4,      // ask while the long-job flag is set
    kStopPlain = 5,
    kStopPartialCalc = 6,  // warn that the result will be incomplete
    kStopHideForReuse = 999,
};

// The page frame's command that opens the login sheet.
constexpr UINT kLoginSheetCommand = 30256;

class CWaitProgressDlg : public CQuorBaseDialog, public ProgressSink {
    DECLARE_DYNAMIC(CWaitProgressDlg)
public:
    // Creates the window at once, owned by the parent (the main window when
    // null). The object deletes itself when its window goes and clears the
    // slot it was given.
    CWaitProgressDlg(CWaitProgressDlg** ownerSlot, CWnd* parentFrame, signed char showDetails);
    ~CWaitProgressDlg() override;

    // From any thread; the bar moves on the window's thread. FALSE without a bar.
    BOOL SetProgress(float fraction);
    void ShowStopButton(BOOL show);
    // The status line, and one more line of the details box.
    void AddDetailText(const char* text);

    // From any thread: the window's own thread shows the report.
    BOOL ReportProgress(unsigned current, unsigned total, BOOL finished, const char* text) override;

    CQuorStatic m_status;
    int m_nStopMode = kStopConnection;
    CColorProgressCtrl m_progress;
    BOOL m_bNoConfirm = FALSE;
    BOOL m_bShowDetails = FALSE;
    BOOL m_bStopEnabled = TRUE;
    std::atomic<BOOL> m_bDestroyed{FALSE};  // read by the threads that report
    CWaitProgressDlg** m_ppSelf = nullptr;  // the owner's variable, cleared when the window goes

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    afx_msg void OnDestroy() override;
    afx_msg void OnDetailsButton();
    afx_msg LRESULT OnSetProgressMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgressReportsMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Report {
        unsigned current;
        unsigned total;
        BOOL finished;
        std::string text;
    };
    bool OnWindowThread() const;
    void ShowReport(const Report& report);

    // Whether the stop may go on (a question answered No keeps everything).
    bool ConfirmStop();
    void SetBottom(int bottom);

    // Reports of other threads waiting for the window's thread.
    std::mutex m_pendingMutex;
    std::deque<Report> m_pendingReports;
};

// Whether the dialog's window still exists; FALSE for null.
BOOL IsWaitDialogOpen(const CWaitProgressDlg* dialog);
