// The wait dialog of a running data job: a status text over a progress bar.
// Cancelling or closing it asks the job to stop.
#pragma once

#include <ColorProgressCtrl.h>
#include <QuorBaseDialog.h>

#include <kxplat/Static.h>

#include <string>

enum : UINT { IDD_WAIT_PROGRESS = 30890, IDC_WAIT_PROGRESS_TEXT = 1001, IDC_WAIT_PROGRESS_BAR = 1002 };

class CWaitProgressDlg : public CQuorBaseDialog {
public:
    explicit CWaitProgressDlg(CWnd* parent = nullptr);

    // Makes the window, hidden; false when it cannot be made.
    bool CreateHidden();
    void SetStatusText(const std::string& text);
    std::string GetStatusText();
    void SetProgress(float ratio);
    float GetProgress() const { return m_bar.m_fPosition; }
    void SetModeValue(int mode) { m_mode = mode; }
    int GetModeValue() const { return m_mode; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;
    // The status text is drawn on the dialog's face, never see-through.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CStatic m_text;
    CColorProgressCtrl m_bar;
    int m_mode = 0;
};

KxDialogResource WaitProgressTemplate();
