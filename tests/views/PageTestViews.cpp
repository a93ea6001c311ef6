#include "PageTestViews.h"

namespace kxviewstest {

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)
IMPLEMENT_DYNCREATE(CViewDetail, CViewCutPage)
IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

}  // namespace kxviewstest
