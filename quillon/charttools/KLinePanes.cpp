#include "KLinePanes.h"

#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <KxView.h>

#include <algorithm>

std::vector<CDrawTechKLine*> CollectKLinePanes(CKxView& page)
{
    // A region's panes are in the page's list as well as the region's own:
    // each pane counts once, or a tool would step it twice.
    std::vector<CDrawTechKLine*> panes;
    const auto add = [&panes](CKxBase* object) {
        auto* pane = dynamic_cast<CDrawTechKLine*>(object);
        if (pane && std::find(panes.begin(), panes.end(), pane) == panes.end())
            panes.push_back(pane);
    };
    for (CKxBase* object : page.GetObjectList()) {
        add(object);
        if (auto* analysis = dynamic_cast<CCutTechAnalysis*>(object))
            for (CKxBase* figure : analysis->Figures())
                add(figure);
    }
    return panes;
}
