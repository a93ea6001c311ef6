// What the multi-index regions share: the requests and answers of their
// index trends, the title line of an index figure (name, last value and
// change, coloured by rise, flat or fall), zoom keys and the cursor keys of
// figures that move their cursors together.
#pragma once

#include "IndexMinuteSeries.h"

#include <FigurePainter.h>
#include <KxBase.h>
#include <MarketRecords.h>

#include <cstddef>
#include <functional>
#include <vector>

class CChartDC;
class CCutBase;
class CDrawTechKLine;
class CKxView;

// One index of a region: its stock, its minute series and the requester key
// its trend answers carry. An index without a market takes no part.
struct IndexPanelSlot {
    const StockCodeInfo* index;
    IndexMinuteSeries* series;
    uint32_t requester;
};

// One trend request per index.
void AppendIndexTrendRequests(const std::vector<IndexPanelSlot>& slots, int serial, PacketArray& packets,
                              LengthArray& lengths);
// Applies a quote push or a trend answer (entries found as the region finds
// them) to the indices it concerns, telling
// `applied` of each change (trend: the change came from a trend answer).
// False when nothing changed.
using IndexChangeApplied = std::function<void(size_t slot, const IndexMinuteChange& change, bool trend)>;
bool ApplyIndexAnswer(CKxBase& region, const uint8_t* packet, int length, const std::vector<IndexPanelSlot>& slots,
                      const IndexChangeApplied& applied);

// The up and down keys step every figure's zoom level together; false when
// the key is no zoom key or the level stays.
bool IndexPanelZoomKey(unsigned key, int32_t& level, const std::vector<CDrawTechKLine*>& figures, CKxView* view);

// The last value and the change from the previous close, in the colour
// given, as the index's title line shows them.
struct IndexTitleValues {
    TitleSegment value;
    TitleSegment change;
};
IndexTitleValues MakeIndexTitleValues(int32_t last, int32_t prevClose, COLORREF colour);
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
