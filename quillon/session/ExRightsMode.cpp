#include "ExRightsMode.h"

#include <ExRights.h>
#include <KxView.h>
#include <MarketRecords.h>

#include <kxplat/Window.h>

void ApplyExRightsMode(CWnd* page, StockCodeInfo* stock, int adjusted)
{
    auto* view = dynamic_cast<CKxView*>(page);
    if (!view)
        return;
    if (adjusted && stock && !GetExRightList(&stock->code))
        LoadExRightFile(std::string());
    view->RequestAll();
}
