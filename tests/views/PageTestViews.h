// Stand-in for the information page view, so the page templates of the
// information page types open cut pages of its name.
#pragma once

#include <ViewCutPage.h>
#include <ViewTablePages.h>

namespace kxviewstest {

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
};

inline bool IsReportStandIn(CWnd* view) { return dynamic_cast<CViewReport*>(view) != nullptr; }

}  // namespace kxviewstest
