/*
 * Skins the page's push buttons once the template's controls exist, and releases them while the
 * page is being destroyed.
 */
#include "QuorPropertyPage.h"

IMPLEMENT_DYNCREATE(CQuorPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CQuorPropertyPage, CPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQuorPropertyPage::CQuorPropertyPage() : CPropertyPage(0) {}

CQuorPropertyPage::CQuorPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}

CQuorPropertyPage::~CQuorPropertyPage() = default;

BOOL CQuorPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_buttonMap.SubclassChildButtons(m_hWnd);
    return TRUE;
}

void CQuorPropertyPage::OnDestroy()
{
    // A parent gets WM_DESTROY before its children are destroyed, so the buttons can still be
    // walked here.
    m_buttonMap.UnsubclassAll(m_hWnd);
    CPropertyPage::OnDestroy();
}
