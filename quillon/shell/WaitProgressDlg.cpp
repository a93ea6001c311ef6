#include "WaitProgressDlg.h"

#include "DataJobWorker.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>

KxDialogResource WaitProgressTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_WAIT_PROGRESS;
    dialog.caption = "请稍候";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 220;
    dialog.cy = 66;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.items = {
        {"Static", IDC_WAIT_PROGRESS_TEXT, "", 10, 8, 200, 12, child | SS_LEFT, 0},
        {"Button", IDCANCEL, "取消", 160, 44, 50, 15, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

BEGIN_MESSAGE_MAP(CWaitProgressDlg, CQuorBaseDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWaitProgressDlg::CWaitProgressDlg(CWnd* parent) : CQuorBaseDialog(IDD_WAIT_PROGRESS, parent) {}

HBRUSH CWaitProgressDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

bool CWaitProgressDlg::CreateHidden() { return Create(IDD_WAIT_PROGRESS, nullptr) != FALSE; }

BOOL CWaitProgressDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_text.SubclassDlgItem(IDC_WAIT_PROGRESS_TEXT, this);
    CRect text;
    m_text.GetWindowRect(&text);
    ScreenToClient(&text);
    // The bar sits under the text, as wide as it.
    m_bar.Create(WS_CHILD | WS_VISIBLE, CRect(text.left, text.bottom + 6, text.right, text.bottom + 6 + text.Height() + 4),
                 this, IDC_WAIT_PROGRESS_BAR);
    return TRUE;
}

void CWaitProgressDlg::SetStatusText(const std::string& text)
{
    if (m_text.m_hWnd)
        m_text.SetWindowText(text.c_str());
}

std::string CWaitProgressDlg::GetStatusText()
{
    std::string text;
    if (m_text.m_hWnd)
        m_text.GetWindowText(text);
    return text;
}

void CWaitProgressDlg::SetProgress(float ratio)
{
    if (m_bar.m_hWnd)
        m_bar.SetPosition(std::clamp(ratio, 0.0f, 1.0f));
}

void CWaitProgressDlg::OnCancel()
{
    StopDataJob();
    ShowWindow(SW_HIDE);
}

void CWaitProgressDlg::OnDestroy()
{
    StopDataJob();
    CQuorBaseDialog::OnDestroy();
}
