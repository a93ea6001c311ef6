// The drawing-tool classes by type id, installed as the figures' factory.
#pragma once

#include <cstdint>

#include <kxplat/Geometry.h>

class CDrawLineTool;
class CKxMinuteFigure;

// The tool class of a type id on a rectangle, or null for any other id.
CDrawLineTool* MakeDrawingTool(int32_t typeId, const RECT& rect, CKxMinuteFigure* owner);
// Makes MakeDrawingTool the factory of CKxMinuteFigure::CreateTool.
void InstallDrawingTools();
