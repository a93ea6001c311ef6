#include "DlgHtmlShow.h"

IMPLEMENT_DYNAMIC(CDlgHtmlShow, CQuorBaseDialog)

CDlgHtmlShow::~CDlgHtmlShow() { delete m_html; }

BOOL CDlgHtmlShow::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    auto html = std::make_unique<CHtmlCtrl>();
    if (html->CreateFromStatic(kPlaceholderId, this))
        m_html = html.release();
    return TRUE;
}

void CDlgHtmlShow::Navigate(const std::string& address)
{
    if (m_html && !address.empty())
        m_html->Navigate2(address.c_str());
}

void CDlgHtmlShow::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    if (m_html && m_html->GetSafeHwnd() && cx + cy > 0)
        m_html->MoveWindow(0, 0, cx, cy);
}

void CDlgHtmlShow::OnDestroy()
{
    if (m_html && m_html->GetSafeHwnd())
        m_html->DestroyWindow();
    CQuorBaseDialog::OnDestroy();
}
