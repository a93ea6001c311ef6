// Stand-ins for the page views that show table items and information pages,
// so the page templates of those page types open cut pages of these names.
#pragma once

#include <ViewCutPage.h>

namespace kxviewstest {

class CViewReport : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReport)
};
class CViewDetail : public CViewCutPage {
    DECLARE_DYNCREATE(CViewDetail)
};
class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
};

inline bool IsReportStandIn(CWnd* view) { return dynamic_cast<CViewReport*>(view) != nullptr; }

}  // namespace kxviewstest
