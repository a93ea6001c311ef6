#include "ToolRegistry.h"

#include "RegressionTools.h"
#include "StraightTools.h"

#include <KxMinuteFigure.h>

CDrawLineTool* MakeDrawingTool(int32_t typeId, const RECT& rect, CKxMinuteFigure* owner)
{
    switch (typeId) {
    case 30294: return new CDrawTrendLine(rect, owner);
    case 30295: return new CDrawLongLine(rect, owner);
    case 30300: return new CDrawRegressionLine(rect, owner);
    case 30301: return new CDrawRegressionBand(rect, owner);
    case 30302: return new CDrawRegressionChannel(rect, owner);
    case 30305: return new CDrawRectTool(rect, owner);
    case 30306: return new CDrawArcLine(rect, owner);
    case 30309:
    case 30310: return new CDrawArrow(rect, owner, typeId);
    default: return nullptr;
    }
}

void InstallDrawingTools()
{
    SetDrawingToolFactory(MakeDrawingTool);
}
