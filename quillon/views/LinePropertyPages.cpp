#include "LinePropertyPages.h"

IMPLEMENT_DYNCREATE(CLineStylePage, CQuorPropertyPage)
IMPLEMENT_DYNCREATE(CLineStatPage, CQuorPropertyPage)

CLineStylePage::CLineStylePage() : CQuorPropertyPage(kLineStylePageTemplate, 0) {}

CLineStatPage::CLineStatPage() : CQuorPropertyPage(kLineStatPageTemplate, 0) {}
