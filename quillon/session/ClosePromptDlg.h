// The close-prompt dialog (template 10153 "关闭提示"): a text, a countdown
// "等待时间: %i 秒" that closes it when it runs out, and a check box whose
// value the caller reads back.
#pragma once

#include <kxplat/Dialog.h>

#include <string>

enum : UINT {
    IDD_CLOSE_PROMPT = 10153,
    IDC_CLOSE_PROMPT_TEXT = 1001,
    IDC_CLOSE_PROMPT_COUNTDOWN = 1002,
    IDC_CLOSE_PROMPT_CHECK = 1003,
};

class CClosePromptDlg : public CDialog {
    DECLARE_DYNAMIC(CClosePromptDlg)
public:
    static constexpr UINT_PTR kCountdownTimer = 1;

    // waitMs: the time before the dialog closes by itself (as Cancel).
    CClosePromptDlg(std::string text, int waitMs, int checked, CWnd* owner);

    int GetChecked() const { return m_checked; }
    int GetSecondsLeft() const { return m_secondsLeft; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowCountdown();
    void ReadCheck();

    std::string m_text;
    int m_secondsLeft;
    int m_checked;
};

struct KxDialogResource;
KxDialogResource ClosePromptTemplate();
