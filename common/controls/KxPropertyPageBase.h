// The base of the settings property pages.
#pragma once

#include "QuorPropertyPage.h"

class CKxPropertyPageBase : public CQuorPropertyPage {
    DECLARE_DYNAMIC(CKxPropertyPageBase)
public:
    CKxPropertyPageBase(UINT nIDTemplate, UINT nIDCaption);
    // A page run on its own as a modal dialog over the given window.
    CKxPropertyPageBase(UINT nIDTemplate, CWnd* pParentWnd);
};
