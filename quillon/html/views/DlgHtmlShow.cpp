#include "DlgHtmlShow.h"

#include "KxHtmlDlg.h"

#include <kxplat/Input.h>

IMPLEMENT_DYNAMIC(CDlgHtmlShow, CQuorBaseDialog)

CDlgHtmlShow::CDlgHtmlShow(CWnd* pParent) : CQuorBaseDialog(kStripTemplate, pParent) { RegisterHtmlResources(); }

BEGIN_MESSAGE_MAP(CDlgHtmlShow, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CDlgHtmlShow::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_html.CreateFromStatic(kPlaceholderId, this);
    return TRUE;
}

BOOL CDlgHtmlShow::PreTranslateMessage(MSG* pMsg)
{
    const bool enterOrEscape = pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE);
    if (enterOrEscape || pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK)
        return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgHtmlShow::Navigate(const std::string& address)
{
    if (m_html.GetSafeHwnd() && !address.empty())
        m_html.Navigate2(address.c_str());
}

void CDlgHtmlShow::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (m_html.GetSafeHwnd())
        m_html.MoveWindow(0, 0, cx, cy);
}

void CDlgHtmlShow::OnClose() { DestroyWindow(); }
