/*
 * Maps each drawing-tool type id to a newly allocated tool object and registers that mapping as
 * the factory for chart figures. The caller takes ownership of the raw pointer and has to expect
 * null for an id outside the list.
 */
#include "ToolRegistry.h"

#include "RatioTools.h"
#include "RegressionTools.h"
#include "StraightTools.h"
#include "TextTool.h"

#include <KxMinuteFigure.h>

CDrawLineTool* MakeDrawingTool(int32_t typeId, const RECT& rect, CKxMinuteFigure* owner)
{
    switch (typeId) {
    case 30292: return new CDrawSpeedLine(rect, owner);
    case 30293: return new CDrawGannFan(rect, owner);
    case 30294: return new CDrawTrendLine(rect, owner);
    case 30295: return new CDrawLongLine(rect, owner);
    case 30296: return new CDrawParallelLine(rect, owner);
    case 30297: return new CDrawGoldenLine(rect, owner);
    case 30298: return new CDrawBandLine(rect, owner);
    case 30299: return new CDrawPercentLine(rect, owner);
    case 30300: return new CDrawRegressionLine(rect, owner);
    case 30301: return new CDrawRegressionBand(rect, owner);
    case 30302: return new CDrawRegressionChannel(rect, owner);
    case 30303: return new CDrawCycleLine(rect, owner);
    case 30304: return new CDrawFibonacciLine(rect, owner);
    case 30305: return new CDrawRectTool(rect, owner);
    case 30306: return new CDrawArcLine(rect, owner);
    case 30307: return new CDrawHalfArc(rect, owner);
    case 30308: return new CDrawTextTool(rect, owner);
    // Two ids share one class, so the id is passed on for the arrow to tell them apart.
    case 30309:
    case 30310: return new CDrawArrow(rect, owner, typeId);
    default: return nullptr;
    }
}

void InstallDrawingTools()
{
    // Only the function pointer is handed over; no tool is created until the factory is called.
    SetDrawingToolFactory(MakeDrawingTool);
}
