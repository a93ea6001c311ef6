// What the multi-index regions share: the title line of an index figure
// (name, last value and change, coloured by rise, flat or fall) and the
// cursor keys of figures that move their cursors together.
#pragma once

#include "IndexMinuteSeries.h"

#include <MarketRecords.h>

#include <vector>

class CChartDC;
class CCutBase;
class CDrawTechKLine;
class CFigurePainter;
class CKxView;

// The colour item of the title's value: the name's colour without data.
int IndexTitleColourItem(const IndexMinuteSeries& series, int32_t prevClose);
void DrawIndexTitleLine(CFigurePainter& painter, CChartDC* dc, const StockCodeInfo& index,
                        const IndexMinuteSeries& series);

// Where a cursor key moves the cursor minute of the figures (-1 hides it);
// false when it does not move. handled: whether the view is told the key
// was taken (Esc moves but is left to the view too).
struct IndexCursorFrame {
    int32_t cursor;
    int32_t firstVisible;
    int32_t visibleCount;
    int32_t filled;
};
bool IndexPanelCursorKey(unsigned key, bool control, const IndexCursorFrame& frame, int32_t& target, bool& handled);

// A region's cursor keys: the first figure gives the visible slots, the
// region's DrawCrossCursor moves every figure. The OnKeyDown result.
int IndexPanelKeyDown(CCutBase& region, unsigned key, const CDrawTechKLine& first, int32_t cursor, int32_t filled,
                      CKxView* view);
// Moves each figure's cursor to the slot on a client DC of the view.
void MoveIndexCursors(const std::vector<CDrawTechKLine*>& figures, int slot, CKxView* view);
