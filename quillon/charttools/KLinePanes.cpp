#include "KLinePanes.h"

#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <KxView.h>

std::vector<CDrawTechKLine*> CollectKLinePanes(CKxView& page)
{
    std::vector<CDrawTechKLine*> panes;
    for (CKxBase* object : page.GetObjectList()) {
        if (auto* pane = dynamic_cast<CDrawTechKLine*>(object))
            panes.push_back(pane);
        else if (auto* analysis = dynamic_cast<CCutTechAnalysis*>(object))
            for (CKxBase* figure : analysis->Figures())
                if (auto* child = dynamic_cast<CDrawTechKLine*>(figure))
                    panes.push_back(child);
    }
    return panes;
}
