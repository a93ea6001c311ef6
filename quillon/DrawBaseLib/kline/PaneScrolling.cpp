// Scrolling, the cursor, range selection, the value window and the
// conversions between points, indexes and values of a K-line pane.
#include "DrawTechKLine.h"

#include "KLineCut.h"
#include "OverlayStock.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <ObjectGroup.h>
#include <PublicData.h>

#include <kxplat/Window.h>

#include <algorithm>
#include <cmath>

namespace kxklinescroll {

// Bits tested in DisplayOptions(). With this one set, DragZoom lays the bars back from the right
// plot edge and SelectRange refuses backward steps at bar 0 instead of at the end of the data.
constexpr uint32_t kOptionNewestAtRight = 0x20;
// Chooses which edge of the value window stays fixed: the top when set, the bottom when clear. The
// anchor value is computed from that edge.
constexpr uint32_t kOptionAnchorTop = 0x40;
// A mask of three bits; an indicator with at least one of them set takes its value range from the
// main figure.
constexpr uint32_t kIndicatorSpecialKinds = 0x0E;
constexpr int32_t kMainFigureId = 0x20000;
constexpr uint32_t kPainterNormalCoordinates = 0x2000000;  // clear: percentage coordinates
constexpr int kLastBarsRedrawn = 10;

// A null change reads as code 0, so callers can switch on the result without a null test of their
// own.
uint8_t CodeOf(const uint8_t* change) { return change ? change[0] : 0; }

// Relies on the numeric order of the change codes: a code placed between these two bounds counts
// as a window code and loses the redraw at the end of ApplyViewChange.
bool IsWindowCode(uint8_t code) { return code >= kChangeWindowReset && code <= kChangeWindowEdge; }

// Every K-line pane of the painter's figure list (the figure alone without one).
template <typename Fn>
void ForEachPane(CDrawTechKLine* self, CFigurePainter* painter, Fn fn)
{
    if (!painter || !painter->m_pContext) {
        fn(self);
        return;
    }
    for (CKxBase* object : *painter->m_pContext)
        if (auto* pane = dynamic_cast<CDrawTechKLine*>(object))
            fn(pane);
}

// Every K-line pane of the groups that hold the figure.
template <typename Fn>
bool ForEachGroupMember(CDrawTechKLine* self, CFigurePainter* painter, bool firstOnly, Fn fn)
{
    // The result tells whether a group holds the figure, not whether fn ran. OnDragScroll uses
    // false to fall back to its handling for ungrouped figures.
    if (!painter || !painter->m_pGroups)
        return false;
    bool any = false;
    for (CObjectGroup* group : *painter->m_pGroups) {
        if (!group || !group->Contains(self->GetId()))
            continue;
        // Members are looked up by id, and an id that does not resolve to a K-line pane is skipped
        // by the null result of the cast.
        for (int32_t id : group->Members())
            if (auto* pane = dynamic_cast<CDrawTechKLine*>(painter->FindContextObject(id)))
                fn(pane);
        any = true;
        if (firstOnly)
            break;
    }
    return any;
}

}  // namespace kxklinescroll

// One past the last visible bar, cut off at the end of the data. With 1000 slots, first visible
// 950 and 100 bars per page the result is 1000, not 1050.
int32_t CDrawTechKLine::VisibleEnd() const
{
    return std::min(m_nSlotCount, m_nFirstVisible + m_nBarCount);
}

void CDrawTechKLine::RangeOverVisible()
{
    const int end = VisibleEnd();
    // In pan mode the window is scaled to the visible bars. Low and high are copied before the
    // second CalcValueRange call, which runs over all slots, because SetValueWindow reads the
    // indicator's own low and high again to work out the extent.
    if (PageInPanMode() && m_pIndicator) {
        m_pIndicator->CalcValueRange(m_nFirstVisible, end, 0);
        const double low = m_pIndicator->GetLow().value;
        const double high = m_pIndicator->GetHigh().value;
        m_pIndicator->CalcValueRange(0, m_nSlotCount, 1);
        SetValueWindow(low, high, nullptr);
        return;
    }
    if (IsMinuteAxis() || !m_pIndicator)
        return;
    m_pIndicator->CalcValueRange(m_nFirstVisible, end, 0);
    ReadIndicatorRange();
    NormaliseRange();
}

// Moves the page so that index becomes the first visible bar. The order matters: the range is
// taken over m_nFirstVisible and VisibleEnd(), so the new position has to be stored first. In pan
// mode nothing is redrawn here.
void CDrawTechKLine::ScrollTo(CKxView* view, int index)
{
    if (!m_pView)
        return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; with no
    // data the page starts at 0.
    m_nFirstVisible = std::clamp(index, 0, std::max(m_nSlotCount - 1, 0));
    SetPainterXOrigin();
    RangeOverVisible();
    if (!PageInPanMode())
        RedrawSelf(view);
}

// Applies one change to this pane alone; OnDragScroll spreads it over the other panes. The meaning
// of value depends on the code: a pixel distance for window moves and steps, a bar index for
// scrolling, and unused for the codes that only recompute a range.
void CDrawTechKLine::ApplyViewChange(CKxView* view, int value, const uint8_t* change)
{
    using namespace kxklinescroll;
    const uint8_t code = CodeOf(change);
    const uint32_t options = DisplayOptions();
    switch (code) {
    case kChangeWindowReset:
        if (m_pIndicator)
            SetValueWindow(m_pIndicator->GetLow().value, m_pIndicator->GetHigh().value, nullptr);
        break;
    case kChangeRecalcRange:
        RangeOverVisible();
        break;
    case kChangeWindowFromVisible:
        if (m_pIndicator) {
            m_pIndicator->CalcValueRange(m_nFirstVisible, VisibleEnd(), 0);
            const double low = m_pIndicator->GetLow().value;
            const double high = m_pIndicator->GetHigh().value;
            m_pIndicator->CalcValueRange(0, m_nSlotCount, 1);
            SetValueWindow(low, high, nullptr);
        }
        break;
    case kChangeWindowMove:
        // An extent of 0 means SetValueWindow has not produced a usable window, so there is
        // nothing to move.
        if (m_window.extent != 0) {
            m_window.top -= float(value);
            m_window.bottom -= float(value);
            // The anchor is the value at the fixed edge, so it must follow the move. With a row
            // step of 0.25 and a bottom of 240, a move by 8 gives bottom 232 and anchor 58.
            m_window.anchor = float(m_dRowStep * std::trunc((options & kOptionAnchorTop) ? m_window.top
                                                                                         : m_window.bottom));
        }
        break;
    case kChangeWindowEdge:
        if (m_window.extent != 0) {
            // Only the edge opposite the anchor moves, which resizes the window while the anchor
            // value stays valid.
            if (options & kOptionAnchorTop)
                m_window.bottom -= float(value);
            else
                m_window.top -= float(value);
        }
        break;
    case kChangeStep:
    case kChangeStepByView:
    case kChangeStepAll:
        // For step codes SelectRange takes start.x as a distance, not a position, so value travels
        // in the x of the point.
        SelectRange(POINT{value, 0}, POINT{value, 0}, change);
        // SendMessage inside SelectRange returns only after the window has handled the step, so
        // the panes' ranges are recomputed from the state it left.
        if (code == kChangeStepAll)
            ForEachPane(this, m_pPainter.get(), [](CDrawTechKLine* pane) { pane->RangeOverVisible(); });
        break;
    case kChangeFirstVisible:
        m_nFirstVisible = std::clamp(value, 0, std::max(m_nSlotCount - 1, 0));
        RangeOverVisible();
        break;
    default:
        m_nFirstVisible = std::clamp(value, 0, std::max(m_nSlotCount - 1, 0));
        if (m_bFreeScale && m_pIndicator) {
            m_pIndicator->CalcValueRange(m_nFirstVisible, VisibleEnd(), 0);
            SetValueWindow(m_pIndicator->GetLow().value, m_pIndicator->GetHigh().value, nullptr);
        }
        break;
    }
    // Runs for every code, so the indicator's visible range follows m_nFirstVisible whichever case
    // changed it.
    if (m_pIndicator)
        m_pIndicator->SetVisibleRange(m_nFirstVisible, VisibleEnd());
    // Window codes are left to the caller: OnDragScroll redraws the whole view once after all
    // panes have changed, rather than once per pane. A null change also skips the redraw.
    if (change && !IsWindowCode(code))
        RedrawSelf(view);
}

// Turns a drag into changes for the panes: whole-range codes first, then the vertical part as a
// window move, then the horizontal part as a step or scroll. The vertical part does not end the
// call, so a diagonal drag does both. The result is true when a range code or the horizontal part
// was applied; a purely vertical drag can return false although it moved windows.
bool CDrawTechKLine::OnDragScroll(POINT start, POINT end, const uint8_t* change)
{
    using namespace kxklinescroll;
    const uint8_t code = CodeOf(change);
    CKxView* view = m_pView;
    const auto redrawAll = [view] {
        if (view)
            view->RedrawObject(nullptr);
    };
    if (code == kChangeWindowReset || code == kChangeRecalcRange) {
        // Each pane is passed its own first visible bar, so panes at different positions keep
        // them.
        ForEachPane(this, m_pPainter.get(),
                    [&](CDrawTechKLine* pane) { pane->ApplyViewChange(view, pane->m_nFirstVisible, change); });
        redrawAll();
        return true;
    }
    if (code == kChangeWindowFromVisible &&
        ForEachGroupMember(this, m_pPainter.get(), true,
                           [&](CDrawTechKLine* pane) { pane->ApplyViewChange(view, m_nFirstVisible, change); })) {
        redrawAll();
        return true;
    }
    // The vertical part reaches panes only through their groups; a figure in no group keeps its
    // window. For kChangeStep the drag resizes the window by one edge, otherwise it shifts both
    // edges.
    if (code != kChangeFirstVisible && code != kChangeStepAll && start.y != end.y) {
        const uint8_t move[1] = {uint8_t(code == kChangeStep ? kChangeWindowEdge : kChangeWindowMove)};
        ForEachGroupMember(this, m_pPainter.get(), false,
                           [&](CDrawTechKLine* pane) { pane->ApplyViewChange(view, start.y - end.y, move); });
        redrawAll();
    }
    if (m_pBarPos.empty())
        return false;
    const int32_t from = XToIndex(m_pBarPos.data(), m_fBarWidth, start.x);
    const int32_t to = XToIndex(m_pBarPos.data(), m_fBarWidth, end.x);
    // Step codes pass on the raw pixel distance, so they also work for drags shorter than one bar.
    if (code == kChangeStep || code == kChangeStepByView || code == kChangeStepAll) {
        ApplyViewChange(view, start.x - end.x, change);
        return true;
    }
    // Both ends lie on the same bar, so there is no whole bar to scroll by.
    if (from == to)
        return false;
    // Dragging right brings back earlier bars: from slot 10 to slot 13 with first visible 100
    // gives 97. Accepted targets run from 1 to VisibleEnd() - 3; anything else leaves the page
    // where it is.
    const int first = m_nFirstVisible + from - to;
    if (first < 1 || first >= VisibleEnd() - 2)
        return false;
    // All panes receive the same first bar, which keeps their time axes aligned.
    ForEachPane(this, m_pPainter.get(), [&](CDrawTechKLine* pane) { pane->ApplyViewChange(view, first, change); });
    redrawAll();
    return true;
}

// Stores the cursor and scrolls just far enough to show it. A negative index is stored too but
// causes no scrolling.
void CDrawTechKLine::SetCursorIndex(int index, CKxView* view, CChartDC* dc)
{
    m_nCursorIndex = index;
    if (index >= 0 && index < m_nFirstVisible)
        ScrollTo(view, index);
    else if (index >= m_nFirstVisible + m_nBarCount)
        ScrollTo(view, index - m_nBarCount + 1);
    else if (IsMinuteAxis() && dc)
        RedrawSelf(view);
    if (dc && m_nSlotCount > 0)
        DrawCursorValues(dc, m_nTitleOffset);
    if (m_pIndicator) {
        // The flag goes in as 1 and is read back after the calculation; -1 is the indicator's
        // answer that the pane must be redrawn.
        int flag = 1;
        m_pIndicator->Calculate(0, m_nSlotCount, &flag);
        if (flag == -1)
            RedrawSelf(view);
    }
}

// Serves two jobs. Step codes read start.x as a pixel distance and send a step message; other
// codes treat both points as positions and select the bars between them. The outcome is kept in
// m_selection and m_selectionWidth, which are members so that the pointers handed on outlive the
// call.
bool CDrawTechKLine::SelectRange(POINT start, POINT end, const uint8_t* change)
{
    using namespace kxklinescroll;
    const uint8_t code = CodeOf(change);
    HWND window = m_pView ? m_pView->GetSafeHwnd() : HWND();
    if (!m_selectionWidth)
        m_selectionWidth = std::make_unique<BarWidthRecord>();
    if (code == kChangeStep || code == kChangeStepByView || code == kChangeStepAll) {
        const int step = start.x;
        const bool newestAtRight = (DisplayOptions() & kOptionNewestAtRight) != 0;
        // A negative step is refused once the page has reached its limit, which is bar 0 when the
        // newest bar sits at the right and the end of the data otherwise.
        const bool refused = newestAtRight ? (m_nFirstVisible == 0 && step < 0)
                                           : (VisibleEnd() >= m_nSlotCount && step < 0);
        if (refused)
            return false;
        if (code == kChangeStepByView) {
            // The request may live on the stack because SendMessage does not return before the
            // receiver is done with it.
            BarWidthRecord request;
            request.type = 5;
            SendMessage(window, kViewStepMessage, 0, reinterpret_cast<LPARAM>(&request));
            return false;
        }
        if (m_fBarWidth == 0 || step == 0)
            return false;
        m_selection.code = 3;
        m_selection.first = float(step);
        m_selection.second = float(VisibleEnd());
        *m_selectionWidth = BarWidthRecord{4, m_fBarWidth, float(VisibleEnd()), 0};
        m_selection.width = m_selectionWidth.get();
        SendMessage(window, kViewStepMessage, 0, reinterpret_cast<LPARAM>(&m_selection));
        return true;
    }
    // At this bar width and above no range is selected; the pane is only redrawn.
    if (m_fBarWidth >= LevelSixteenWidth()) {
        RedrawSelf(m_pView);
        return false;
    }
    const BarPosition* positions = m_pBarPos.empty() ? nullptr : m_pBarPos.data();
    int32_t first = XToIndex(positions, m_fBarWidth, start.x);
    int32_t last = XToIndex(positions, m_fBarWidth, end.x);
    if (first >= 0)
        first += m_nFirstVisible - 1;
    // An end point that hits no slot selects through the last visible bar.
    last = last >= 0 ? last + m_nFirstVisible - 1 : VisibleEnd() - 1;
    // Lets the drag run in either direction; from here first is the smaller index.
    if (first > last)
        std::swap(first, last);
    const int count = last - first + 1;
    // A single bar is not a range, so a click or a tiny drag ends here with a plain redraw.
    if (count <= 1) {
        RedrawSelf(m_pView);
        return false;
    }
    m_selection.code = 1;
    // The selection is stored as length and last bar: bars 120 to 139 give 20 and 139.
    m_selection.first = float(count);
    m_selection.second = float(last);
    *m_selectionWidth = BarWidthRecord{2, m_fBarWidth, float(m_nCursorIndex), 0};
    m_selection.width = m_selectionWidth.get();
    if (code == kChangeRangeMenu || code == kChangeRangeRect) {
        // Released where the drag ended, so the pane under it shows the menu.
        POINT at = end;
        // Mouse messages carry device coordinates, while the drag points are logical ones, so the
        // point is converted before it is packed.
        if (m_pView)
            m_pView->LPtoDP(&at);
        SendMessage(window, WM_RBUTTONUP, kRangeMenuRelease, MAKELPARAM(at.x, at.y));
    }
    else if (!change)
        SendMessage(window, kViewRangeMessage, 0, reinterpret_cast<LPARAM>(&m_selection));
    return true;
}

int CDrawTechKLine::OnTrackRect(int x1, int y1, int x2, int y2, int kind)
{
    if (kind != kTrackRange && kind != kTrackRectangle)
        return 0;
    // The tracking kind is handed on unchanged as the change code, so its numeric value decides
    // which branch of SelectRange runs.
    const uint8_t change = uint8_t(kind);
    return SelectRange(POINT{x1, y1}, POINT{x2, y2}, &change) ? 1 : 0;
}

// Changes the bar width by the drag distance and rebuilds the bar positions, page size and rows to
// match. It returns 1 when the new layout is in place and does not redraw.
int CDrawTechKLine::DragZoom(const BarWidthRecord* record)
{
    using namespace kxklinescroll;
    if (!record || record->value == 0)
        return 0;
    const int n = std::abs(m_nFirstVisible - VisibleEnd());
    if (n == 0)
        return 0;
    // The distance is shared among the visible bars, so the page as a whole grows by about the
    // dragged amount: 50 pixels over 100 bars of width 8 give 8.5.
    const float width = record->value / float(n) + m_fBarWidth;
    if (width == 0 || width > LevelSixteenWidth() || width == m_fBarWidth)
        return 0;
    m_pTickX.clear();
    m_pBarPos.clear();
    ApplyWidthMode(width);
    const RECT plot = m_pPainter ? m_pPainter->GetPlotRect() : m_rcPlot;
    // Computed from m_fBarWidth after ApplyWidthMode, not from the requested width. A plot 852
    // wide with bars of 8.5 holds 100 bars.
    m_nBarCount = int32_t(float(plot.right - plot.left - 2) / m_fBarWidth);
    if (m_nBarCount <= 0)
        return 0;
    // One entry more than there are bars, so the position just past the last bar can be looked up
    // as well.
    m_pBarPos.resize(size_t(m_nBarCount) + 1);
    const bool rightAligned = (DisplayOptions() & kOptionNewestAtRight) != 0;
    for (int i = 0; i <= m_nBarCount; ++i) {
        // Right-aligned positions count back from the edge, so entry m_nBarCount falls exactly on
        // plot.right and the rounding remainder is left at the left side.
        const float x = rightAligned ? float(plot.right) - float(m_nBarCount - i) * m_fBarWidth
                                     : m_fBodyWidth / 2 + float(plot.left) + 2 + float(i) * m_fBarWidth;
        m_pBarPos[size_t(i)] = BarPosition{x, i};
    }
    LayoutRows(plot.bottom - plot.top, plot.bottom, plot.top);
    m_nCursorIndex = int32_t(record->cursor);
    // Keeps the cursor bar at the right end of the resized page: cursor 250 with 100 bars starts
    // the page at 150.
    if (rightAligned)
        m_nFirstVisible = std::clamp(m_nCursorIndex - m_nBarCount, 0, std::max(m_nSlotCount - 1, 0));
    SetPainterXOrigin();
    HandPainterLayout(m_rcPlot);
    return 1;
}

// Builds the value window in units of pixel rows. For low 10, high 60 and height 200 the row step
// is 0.25, top is 40 and bottom 240; the anchor is 60 at the bottom or 10 at the top. False means
// no usable window was built.
bool CDrawTechKLine::SetValueWindow(double low, double high, const uint8_t* change)
{
    using namespace kxklinescroll;
    const int height = m_rcChart.bottom - m_rcChart.top;
    if (!m_pIndicator || height == 0)
        return false;
    // An edge drag has already set its own window, so it is not rebuilt.
    if (CodeOf(change) == kChangeWindowEdge)
        return true;
    m_window = ValueWindow{};
    m_dRowStep = (high - low) / height;
    // An empty value range has no row step, and the divisions below would have a zero divisor.
    if (m_dRowStep == 0)
        return false;
    // The extent counts the rows of the indicator's own range, which can be larger than the low to
    // high passed in. An indicator range of 0 to 100 at a step of 0.25 gives 400 rows for a chart
    // of 200.
    m_window.extent = int32_t((m_pIndicator->GetHigh().value - m_pIndicator->GetLow().value) / m_dRowStep);
    if (m_window.extent == 0)
        return false;
    m_window.top = float(low / m_dRowStep);
    m_window.bottom = m_window.top + float(height);
    const bool anchorTop = (DisplayOptions() & kOptionAnchorTop) != 0;
    m_window.anchor = float(m_dRowStep * std::trunc(anchorTop ? m_window.top : m_window.bottom));
    return true;
}

// The figures of the main pane in percentage coordinates share one percent
// range, which their data owner keeps; each maps it onto its own base.
CKxBase* CDrawTechKLine::SharedPercentAxisOwner() const
{
    using namespace kxklinescroll;
    if (!m_pPainter || (m_pPainter->m_dwStyle & kPainterNormalCoordinates) || !m_pPainter->IsCurrentFigureGrouped())
        return nullptr;
    // A null m_pData gives null as well, and the callers then use the indicator's own range.
    return static_cast<CKxBase*>(m_pData);
}

// Picks the lower bound in a fixed order: the main figure's for special indicators, then the
// shared percent axis, then the indicator's own. Without an indicator it is 0. GetIndicatorHigh
// must follow the same order, or the two bounds would come from different scales.
SeriesValue CDrawTechKLine::GetIndicatorLow()
{
    using namespace kxklinescroll;
    if (!m_pIndicator)
        return SeriesValue{0.0};
    if ((m_pIndicator->GetTechFlags() & kIndicatorSpecialKinds) && m_pDataList) {
        IKLineCut* cut = GetCut();
        auto* main = cut ? dynamic_cast<CDrawTechKLine*>(cut->GetMainFigure()) : nullptr;
        // The test against this stops the main figure from calling itself without end.
        if (main && main != this)
            return main->GetIndicatorLow();
    }
    if (CKxBase* owner = SharedPercentAxisOwner())
        return m_pIndicator->GetLowAtPercent(this, owner->GetLowerBound());
    return m_pIndicator->GetLow();
}

SeriesValue CDrawTechKLine::GetIndicatorHigh()
{
    using namespace kxklinescroll;
    if (!m_pIndicator)
        return SeriesValue{0.0};
    if ((m_pIndicator->GetTechFlags() & kIndicatorSpecialKinds) && m_pDataList) {
        IKLineCut* cut = GetCut();
        auto* main = cut ? dynamic_cast<CDrawTechKLine*>(cut->GetMainFigure()) : nullptr;
        // As for the lower bound, the main figure must not delegate to itself.
        if (main && main != this)
            return main->GetIndicatorHigh();
    }
    if (CKxBase* owner = SharedPercentAxisOwner())
        return m_pIndicator->GetHighAtPercent(this, owner->GetUpperBound());
    return m_pIndicator->GetHigh();
}

// Finds the bar under x; y has no effect. With exact set a miss gives -1, otherwise the index is
// extrapolated past both ends of the page and callers have to check it.
int32_t CDrawTechKLine::PointToIndex(int x, int y, bool exact)
{
    if (m_pBarPos.empty())
        return -1;
    if (exact && IsMinuteAxis()) {
        for (int i = 0; i < m_nBarCount; ++i) {
            // Slot i runs from its own position up to, but not including, the next one, so a
            // border belongs to one slot only. The first slot begins half a bar early and the last
            // ends at the plot edge.
            const float left = i == 0 ? m_pBarPos[0].x - m_fBarWidth / 2 : m_pBarPos[size_t(i)].x;
            const float right = i + 1 < m_nBarCount ? m_pBarPos[size_t(i) + 1].x : float(m_rcPlot.right);
            if (float(x) >= left && float(x) < right)
                return m_nFirstVisible + i;
        }
        return -1;
    }
    (void)y;
    if (exact) {
        const int32_t slot = XToIndex(m_pBarPos.data(), m_fBarWidth, x);
        if (slot < 0)
            return -1;
        // Empty slots to the right of the data resolve to the last bar.
        return std::min(m_nFirstVisible + slot, m_nSlotCount - 1);
    }
    if (m_fBarWidth <= 0)
        return -1;
    // Half a bar is added so that positions act as bar centres. With the first position at 100 and
    // width 8, x = 113 gives c = 17 and the third visible bar.
    const int c = int(float(x) - m_pBarPos[0].x + m_fBarWidth / 2);
    const int index = m_nFirstVisible + int(float(c) / m_fBarWidth);
    // The conversion to int truncates toward zero, so x just left of the first bar would still
    // give the first bar; one is taken off to reach the bar before it.
    return c < 0 ? index - 1 : index;
}

POINT CDrawTechKLine::ValueToPoint(double index, double value)
{
    const double high = m_valueMax.value;
    const double low = m_valueMin.value;
    // An empty range would divide by zero below; -1, -1 stands for no point.
    if (high == low)
        return POINT{-1, -1};
    const int height = m_rcChart.bottom - m_rcChart.top;
    POINT point{-1, m_rcChart.bottom};
    if (int64_t(high - low) != 0)
        point.y = m_rcChart.bottom - int32_t((value - low) * height / (high - low));
    // Values grow upwards while y grows downwards. With bottom 300, height 200 and a range of 10
    // to 60, the value 35 lies 100 rows above the bottom, at y = 200.
    if (!m_pBarPos.empty()) {
        const double offset = index - m_nFirstVisible;
        if (offset <= 0 && index > 0)
            point.x = int32_t(offset);
        else
            point.x = int32_t(std::trunc(offset) * m_fBarWidth + m_pBarPos[0].x);
    }
    return point;
}

void CDrawTechKLine::Refresh(int code, CKxView* view)
{
    // A captured tool takes the refresh for itself, with the whole pane rectangle marked for
    // redrawing, and the indicator is not recalculated.
    if (code == kToolCaptured && m_pSelectedTool) {
        m_invalidRect = m_rect;
        m_pSelectedTool->OnOpen(m_nToolHandle, view);
        return;
    }
    if (!m_pIndicator || !m_pRecords)
        return;
    m_pIndicator->Calculate(0, m_nSlotCount, nullptr);
    m_pIndicator->CalcValueRange(m_nFirstVisible, m_nSlotCount, 0);
    ReadIndicatorRange();
    NormaliseRange();
    RedrawSelf(view);
}

void CDrawTechKLine::RecalcIndicator()
{
    if (!m_pIndicator || !m_pRecords || !m_pView)
        return;
    m_pIndicator->Calculate(0, m_nSlotCount, nullptr);
    m_pIndicator->CalcValueRange(m_nFirstVisible, VisibleEnd(), 0);
    ReadIndicatorRange();
    RedrawSelf(m_pView);
}

// Takes in a reply of records. A requested reply recalculates its part and may scroll; a pushed
// one updates the indicator and then redraws as little as the new values allow. An empty reply
// changes nothing.
void CDrawTechKLine::LoadReplyData(const KLineReply& reply, CKxView* view, bool follow)
{
    using namespace kxklinescroll;
    if (reply.count == 0)
        return;
    m_pRecords = reply.records;
    // A cursor beyond the new data would point at no record, so it is reset.
    if (m_nCursorIndex >= reply.count)
        m_nCursorIndex = -1;
    const bool pushed = reply.type == kPushedReply;
    // Saved before SetDataCount, since the old total is still needed to detect a change and to
    // bound the range below.
    const int oldTotal = m_nSlotCount;
    const bool countChanged = reply.count != oldTotal;
    if (!countChanged) {
        if (pushed && m_pIndicator)
            m_pIndicator->Calculate(m_nFirstVisible, m_nSlotCount, nullptr);
    } else {
        SetDataCount(reply.count);
        // When following, only the last five slots are recalculated: with 1000 slots, from 995 on.
        if (pushed && m_pIndicator)
            m_pIndicator->Calculate(follow ? m_nSlotCount - 5 : reply.start, follow ? m_nSlotCount : reply.count,
                                    nullptr);
    }
    if (!pushed) {
        if (m_pIndicator)
            m_pIndicator->Calculate(reply.start, reply.count, nullptr);
        if (reply.start == 0 && countChanged) {
            // Shows the newest page by default: 1000 slots and 100 bars start at 900. A pending
            // position replaces it when it does not lie beyond that page, and is used once. With
            // fewer slots than bars first is negative and ScrollTo brings it back to 0.
            int first = m_nSlotCount - m_nBarCount;
            if (m_nPendingFirst >= 0 && m_nPendingFirst <= first) {
                first = m_nPendingFirst;
                m_nPendingFirst = -1;
            }
            ScrollTo(view, first);
        }
        return;
    }
    if (!m_pIndicator)
        return;
    // ReadIndicatorRange overwrites both members, so the old bounds are kept for the comparison
    // and for putting them back.
    const SeriesValue oldLow = m_valueMin;
    const SeriesValue oldHigh = m_valueMax;
    if (PageInPanMode())
        m_pIndicator->CalcValueRange(0, m_nSlotCount, 1);
    else
        m_pIndicator->CalcValueRange(m_nFirstVisible, oldTotal, 0);
    ReadIndicatorRange();
    if (m_valueMax.value > oldHigh.value || m_valueMin.value < oldLow.value) {
        // A push only ever widens the scale. Old bounds of 10 to 60 and new ones of 20 to 65 give
        // 10 to 65.
        m_valueMax.value = std::max(m_valueMax.value, oldHigh.value);
        m_valueMin.value = std::min(m_valueMin.value, oldLow.value);
        NormaliseRange();
        RedrawSelf(view);
        return;
    }
    // The new values fit the old scale, so it is restored and the bars already drawn keep their
    // heights.
    m_valueMin = oldLow;
    m_valueMax = oldHigh;
    // The number of bars from the first visible one to the end of the data. With 100 bars per
    // page, 110 or more means the page lies well back in the data and stays there; 101 to 109
    // scrolls to the newest page; 100 or fewer redraws just the last bars.
    const int d = reply.count - m_nFirstVisible;
    if (d - kLastBarsRedrawn >= m_nBarCount) {
        if (view)
            view->RedrawObject(nullptr);
    } else if (m_nBarCount < d) {
        ScrollTo(view, m_nSlotCount - m_nBarCount);
    } else {
        // Slots within the page: with d = 100 and 100 bars, slots 90 to 100 are redrawn.
        const int from = std::max(d - kLastBarsRedrawn, 0);
        const int to = std::min(d, m_nBarCount);
        const float left = from < int(m_pBarPos.size()) ? m_pBarPos[size_t(from)].x : float(m_rcPlot.left);
        const float right = to < int(m_pBarPos.size()) ? m_pBarPos[size_t(to)].x : float(m_rcPlot.right);
        // Widened by a body width on both sides, so that bars reaching over the edges of the strip
        // are redrawn whole.
        m_invalidRect = CRect(int(left - m_fBodyWidth), m_rcChart.top, int(right + m_fBodyWidth), m_rcChart.bottom);
        if (view)
            view->RedrawObject(this);
    }
}
