#include "KxPropertyPageBase.h"

IMPLEMENT_DYNAMIC(CKxPropertyPageBase, CQuorPropertyPage)

CKxPropertyPageBase::CKxPropertyPageBase(UINT nIDTemplate, UINT nIDCaption) : CQuorPropertyPage(nIDTemplate, nIDCaption)
{
}

CKxPropertyPageBase::CKxPropertyPageBase(UINT nIDTemplate, CWnd* pParentWnd) : CQuorPropertyPage(nIDTemplate, 0)
{
    m_pParentWnd = pParentWnd;
}
