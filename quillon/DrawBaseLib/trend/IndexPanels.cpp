/*
 * Carries the work that regions with several index figures have in common, as free functions over
 * slots and figures owned by the region. A request goes out per slot, and its answer returns
 * through ApplyIndexAnswer, which matches it to a slot, lets that slot's series decode it and then
 * tells the caller. The title line reads the last filled record of the same series. A cursor key
 * is first turned into a target minute without touching a window, and then applied through the
 * region's cross cursor.
 */
#include "IndexPanels.h"

#include <ChartDC.h>
#include <CutBase.h>
#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <RequestBatch.h>
#include <SharedRecords.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Input.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace indextitle {

enum IndexTitleColour : int {
    kIndexNameText = 6,
    kIndexRiseText = 9,
    kIndexFallText = 10,
    kIndexFlatText = 11,
};

constexpr int32_t kIndexPanelMaximumZoom = 7;
constexpr double kIndexPriceUnit = 1000.0;

enum IndexPanelKey : unsigned {
    kPanelEscapeKey = 27,
    kPanelEndKey = 35,
    kPanelHomeKey = 36,
    kPanelLeftKey = 37,
    kPanelRightKey = 39,
    kPanelZoomInKey = 38,
    kPanelZoomOutKey = 40,
};

}  // namespace indextitle

using namespace indextitle;

void AppendIndexTrendRequests(const std::vector<IndexPanelSlot>& slots, int serial, PacketArray& packets,
                              LengthArray& lengths)
{
    for (const IndexPanelSlot& slot : slots) {
        // Slots without a market send nothing, so there can be fewer packets than slots; packets
        // and lengths still grow in step and share their indices.
        if (slot.index->code.marketType == 0)
            continue;
        const std::vector<uint8_t> bytes =
            BuildIndexRequest(kIndexTrendRequest, uint8_t(serial), slot.requester, slot.index->code);
        PacketBuffer packet(new uint8_t[bytes.size()]);
        std::memcpy(packet.get(), bytes.data(), bytes.size());
        packets.push_back(std::move(packet));
        lengths.push_back(int16_t(bytes.size()));
    }
}

bool ApplyIndexAnswer(CKxBase& region, const uint8_t* packet, int length, const std::vector<IndexPanelSlot>& slots,
                      const IndexChangeApplied& applied)
{
    // The length is tested first because the header is read from these bytes just after.
    if (length < int(sizeof(PacketHeader)) || !IsCurrentReply(packet, length))
        return false;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    const bool trend = header.type == kIndexTrendRequest;
    bool changed = false;
    // The loop does not stop at the first match: one push can hold entries for several indices,
    // and each slot looks for its own.
    for (size_t i = 0; i < slots.size(); ++i) {
        const StockCodeInfo& index = *slots[i].index;
        IndexMinuteChange change;
        if (index.code.marketType == 0)
            continue;
        if (header.type == kIndexQuotePush) {
            const uint8_t* entry = nullptr;
            // The size handed on is what remains from the entry to the end of the packet: an entry
            // 300 bytes into a packet of 1000 leaves 700.
            if (region.FindStockEntryVar(packet, length, &entry, &index, nullptr, 0) >= 0 && entry)
                change = slots[i].series->ApplyPush(entry, size_t(packet + length - entry), index.prevClose);
        } else if (trend && header.requester == slots[i].requester &&
                   std::memcmp(&header.code, &index.code, sizeof(StockCode)) == 0) {
            // Requester and code must both match, so a late answer for an index the slot has since
            // given up is dropped.
            change = slots[i].series->ApplyTrendAnswer(packet, size_t(length), index.prevClose);
        }
        if (change.applied) {
            applied(i, change, trend);
            changed = true;
        }
    }
    return changed;
}

bool IndexPanelZoomKey(unsigned key, int32_t& level, const std::vector<CDrawTechKLine*>& figures, CKxView* view)
{
    if (key != kPanelZoomInKey && key != kPanelZoomOutKey)
        return false;
    // Level -1 counts as not yet set, and either zoom key then starts at 0. Otherwise up takes 3
    // to 4 and down takes it to 2; a step outside 0 to 7 is refused and leaves the level
    // untouched.
    const int32_t next = level == -1 ? 0 : level + (key == kPanelZoomInKey ? 1 : -1);
    if (next < 0 || next > kIndexPanelMaximumZoom || next == level)
        return false;
    level = next;
    for (CDrawTechKLine* figure : figures)
        figure->SetZoomLevel(level, view, nullptr, -1);
    return true;
}

int IndexTitleColourItem(const IndexMinuteSeries& series, int32_t prevClose)
{
    if (series.Filled() < 1)
        return kIndexNameText;
    const int32_t last = series.Records()[series.Filled() - 1].price;
    return last < prevClose ? kIndexFallText : last == prevClose ? kIndexFlatText : kIndexRiseText;
}

// A last value of 3012340 against a close of 3025000 gives the texts' values 3012.34 and 12.66,
// the latter with the fall flag. The subtraction is done in double, so it cannot overflow.
IndexTitleValues MakeIndexTitleValues(int32_t last, int32_t prevClose, COLORREF colour)
{
    // Divided rather than scaled by 0.001, so that the texts round as the
    // status line's do; the arrow tells a fall, the change has no sign.
    IndexTitleValues values;
    values.value.label = "";
    values.value.value = last / kIndexPriceUnit;
    values.value.colour = colour;
    values.value.decimals = 2;
    values.change = values.value;
    values.change.value = std::abs(double(last) - prevClose) / kIndexPriceUnit;
    values.change.flags = uint8_t(kSegmentArrow | (last < prevClose ? kSegmentFall : 0));
    return values;
}

void DrawIndexTitleLine(CFigurePainter& painter, CChartDC* dc, const StockCodeInfo& index,
                        const IndexMinuteSeries& series)
{
    // The segment holds just a pointer to the text, so this string has to live until the title has
    // been drawn.
    const std::string name = index.GetName();
    TitleSegment nameSegment;
    nameSegment.label = name.c_str();
    nameSegment.colour = GetChartColorItem(kIndexNameText)->GetColor();
    painter.BeginDraw(dc);
    if (series.Filled() < 1) {
        painter.DrawFigureTitleText({&nameSegment});
    } else {
        const COLORREF colour = GetChartColorItem(IndexTitleColourItem(series, index.prevClose))->GetColor();
        const IndexTitleValues values =
            MakeIndexTitleValues(series.Records()[series.Filled() - 1].price, index.prevClose, colour);
        painter.DrawFigureTitleText({&nameSegment, &values.value, &values.change});
    }
    painter.EndDraw();
}

// Works from the frame alone. With 240 visible minutes a quarter is 60, so from minute 100 Ctrl
// and left gives 40, and Ctrl and right gives 160 or the last filled minute, whichever is smaller.
bool IndexPanelCursorKey(unsigned key, bool control, const IndexCursorFrame& frame, int32_t& target, bool& handled)
{
    const int32_t quarter = frame.visibleCount / 4;
    handled = key != kPanelEscapeKey;
    switch (key) {
    case kPanelEscapeKey:
        target = -1;
        return true;
    case kPanelEndKey:
        // With 240 slots visible from 0 and 130 filled, End goes to 129, not to the empty right
        // edge. Ctrl ignores the visible part.
        target = control ? frame.filled - 1 : std::min(frame.firstVisible + frame.visibleCount - 1, frame.filled - 1);
        return true;
    case kPanelHomeKey:
        target = control ? 0 : frame.firstVisible;
        return true;
    case kPanelLeftKey:
        target = frame.cursor - (control ? quarter : 1);
        if (target < 0) {
            // With no hidden slots to the left the key neither moves nor counts as handled; the
            // assignment in the return sets both to false. Otherwise the cursor goes to slot 0.
            if (frame.firstVisible == 0)
                return handled = false;
            target = 0;
        }
        return true;
    case kPanelRightKey:
        target = std::min(frame.cursor + (control ? quarter : 1), frame.filled - 1);
        return true;
    default:
        return handled = false;
    }
}

int IndexPanelKeyDown(CCutBase& region, unsigned key, const CDrawTechKLine& first, int32_t cursor, int32_t filled,
                      CKxView* view)
{
    // Moving the cursor can scroll the figure, so the first visible slot is remembered to tell
    // afterwards whether the whole region needs a redraw.
    const int32_t firstVisible = first.GetFirstVisible();
    const IndexCursorFrame frame{cursor, firstVisible, first.GetVisibleCount(), filled};
    int32_t target = cursor;
    bool handled = false;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (IndexPanelCursorKey(key, control, frame, target, handled)) {
        region.DrawCrossCursor(target, -1, view);
        if (first.GetFirstVisible() != firstVisible && view)
            view->RedrawObject(&region);
    }
    return handled ? 1 : 0;
}

void MoveIndexCursors(const std::vector<CDrawTechKLine*>& figures, int slot, CKxView* view)
{
    CWnd* window = view ? view->GetWnd() : nullptr;
    // The chart DC uses the client DC and is declared after it, so it is destroyed first. Without
    // a view or a window both stay null, and the figures are given a null DC.
    std::unique_ptr<CClientDC> client(window ? new CClientDC(window) : nullptr);
    std::unique_ptr<CChartDC> dc(client ? new CChartDC(client.get()) : nullptr);
    for (CDrawTechKLine* figure : figures)
        figure->SetCursorIndex(slot, view, dc.get());
}
