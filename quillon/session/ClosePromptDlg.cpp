#include "ClosePromptDlg.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Text.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CClosePromptDlg, CDialog)

BEGIN_MESSAGE_MAP(CClosePromptDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

KxDialogResource ClosePromptTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_CLOSE_PROMPT;
    dialog.caption = "关闭提示";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 250;
    dialog.cy = 122;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Static", IDC_CLOSE_PROMPT_TEXT, "", 10, 8, 230, 66, child | SS_LEFT, 0},
        {"Static", IDC_CLOSE_PROMPT_COUNTDOWN, "", 10, 80, 150, 10, child | SS_LEFT, 0},
        {"Button", IDC_CLOSE_PROMPT_CHECK, "以后不再提示", 10, 100, 100, 12, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDOK, "确定", 134, 99, 50, 15, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 190, 99, 50, 15, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

CClosePromptDlg::CClosePromptDlg(std::string text, int waitMs, int checked, CWnd* owner)
    : CDialog(IDD_CLOSE_PROMPT, owner), m_text(std::move(text)), m_secondsLeft(std::max(waitMs / 1000, 1)),
      m_checked(checked ? 1 : 0)
{
}

BOOL CClosePromptDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_CLOSE_PROMPT_TEXT, m_text.c_str());
    CheckDlgButton(IDC_CLOSE_PROMPT_CHECK, m_checked ? BST_CHECKED : BST_UNCHECKED);
    ShowCountdown();
    SetTimer(kCountdownTimer, 1000, nullptr);
    return TRUE;
}

void CClosePromptDlg::ShowCountdown()
{
    SetDlgItemText(IDC_CLOSE_PROMPT_COUNTDOWN, kx::Format("等待时间: %i 秒", m_secondsLeft).c_str());
}

void CClosePromptDlg::ReadCheck()
{
    m_checked = IsDlgButtonChecked(IDC_CLOSE_PROMPT_CHECK) == BST_CHECKED ? 1 : 0;
    KillTimer(kCountdownTimer);
}

void CClosePromptDlg::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer)
        return CDialog::OnTimer(id);
    if (--m_secondsLeft > 0)
        return ShowCountdown();
    OnCancel();  // nobody answered: nothing is started
}

void CClosePromptDlg::OnOK()
{
    ReadCheck();
    CDialog::OnOK();
}

void CClosePromptDlg::OnCancel()
{
    ReadCheck();
    CDialog::OnCancel();
}
