#include "IndexCutFactories.h"

#include "CutMajorIndexADLBBI.h"
#include "CutMajorIndexTrend.h"
#include "CutMulIndex.h"
#include "CutSHSZIndex.h"

#include <KxView.h>

namespace indexcuts {

RECT ViewArea(CKxView* view)
{
    RECT area{};
    if (view)
        view->GetClientArea(&area);
    return area;
}

CCutBase* MakeMajorIndexTrendCut(const StockCodeInfo* stock, CKxView* view)
{
    return new CCutMajorIndexTrend(ViewArea(view), stock, view);
}

// A new region for every visit: the page type picks its pane.
CCutBase* MakeIndexADLBBICut(const StockCodeInfo* stock, CKxView* view)
{
    const PageItem* item = view ? view->GetPageItem() : nullptr;
    return new CCutMajorIndexADLBBI(ViewArea(view), view, stock, item ? item->value0 : 0);
}

CCutBase* MakeMulIndexCut(const StockCodeInfo* stock, CKxView* view)
{
    return new CCutMulIndex(ViewArea(view), stock, view);
}

CCutBase* MakeSHSZIndexCut(const StockCodeInfo* stock, CKxView* view)
{
    return new CCutSHSZIndex(ViewArea(view), stock, view);
}

}  // namespace indexcuts

void RegisterIndexCuts()
{
    SetCutFactory(kCutMajorIndexTrend, &indexcuts::MakeMajorIndexTrendCut);
    SetCutFactory(kCutIndexADLBBI, &indexcuts::MakeIndexADLBBICut);
    SetCutFactory(kCutMulIndexFirst, &indexcuts::MakeMulIndexCut);
    SetCutFactory(kCutMulIndexSecond, &indexcuts::MakeMulIndexCut);
    SetCutFactory(kCutSHSZIndex, &indexcuts::MakeSHSZIndexCut);
}
