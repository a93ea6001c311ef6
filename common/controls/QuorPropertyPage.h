// The base of the program's property pages: the framework's page with its
// plain push buttons skinned.
#pragma once

#include "ShadeButtonMap.h"
#include "kxplat/PropertyPage.h"

class CQuorPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CQuorPropertyPage)
public:
    CQuorPropertyPage();
    CQuorPropertyPage(UINT nIDTemplate, UINT nIDCaption);
    ~CQuorPropertyPage() override;

    BOOL OnInitDialog() override;

    CShadeButtonMap m_buttonMap;

protected:
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()
};
