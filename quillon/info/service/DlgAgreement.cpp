#include "DlgAgreement.h"

#include "ServiceResources.h"

#include <kxplat/SystemMetrics.h>

CDlgAgreement::CDlgAgreement(CWnd* parent) : CQuorBaseDialog(IDD_AGREEMENT, parent) { RegisterInfoServiceResources(); }

INT_PTR CDlgAgreement::ShowText(const std::string& title, const std::string& text)
{
    m_title = title;
    m_text = text;
    return DoModal();
}

BOOL CDlgAgreement::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText(m_title.c_str());
    SetDlgItemText(IDC_AGREEMENT_TEXT, m_text.c_str());
    CenterWindowOnScreen(this);
    return TRUE;
}

void CenterWindowOnScreen(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return;
    CRect rect;
    window->GetWindowRect(&rect);
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - rect.Width()) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - rect.Height()) / 2;
    window->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
