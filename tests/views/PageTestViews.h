// Helpers shared by the page tests.
#pragma once

#include <ViewCutPage.h>
#include <ViewTablePages.h>

namespace kxviewstest {

inline bool IsReportStandIn(CWnd* view) { return dynamic_cast<CViewReport*>(view) != nullptr; }

}  // namespace kxviewstest
