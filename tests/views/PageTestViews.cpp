/*
 * Supplies the runtime class of CViewInfo, so that it can be created dynamically.
 */
#include "PageTestViews.h"

namespace kxviewstest {

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

}  // namespace kxviewstest
