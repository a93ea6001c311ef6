// Painting of a K-line pane: the order of its steps, the title values at the
// cursor, the bars, period lines, buttons, the cost pane, a picture of the
// pane centred on one record, and the replay that reveals the records step
// by step.
#include "DrawTechKLine.h"
#include "MoveCostOptions.h"

#include "KLineCut.h"
#include "OverlayStock.h"

#include <ChartDC.h>
#include <CurvePainter.h>
#include <KxView.h>
#include <MoveCost.h>
#include <PainterTools.h>
#include <PublicData.h>
#include <TradingSessions.h>

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>
#include <kxplat/Messages.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cmath>

namespace kxklinepaint {

constexpr int kBackgroundColour = 4;
constexpr int kGridColour = 18;
constexpr int kRisePenColour = 41;  // then fall pen, rise fill, fall fill
constexpr uint32_t kOptionPeriodGrid = 0x4;
using kxmovecost::kOptionCostInMainPane;
using kxmovecost::kOptionMoveCost;
using kxmovecost::kCostTableOfPage;
constexpr uint32_t kFigureInPicture = 0x8000000;
constexpr uint32_t kFigureSecondStock = 0x40000;
constexpr uint32_t kCandleInPicture = 0x80000000u;
constexpr int32_t kSecondStockObjectId = 0x20004;
constexpr int kPeriodLineGap = 20;
constexpr int kPeriodLineStyle = 3;
constexpr int kZoomLevelOfPicture = 8;
constexpr int kZoomLevelOfReplay = 6;
constexpr COLORREF kPictureMarkerColour = 0x00FFFF;
// Drawn from the right edge leftwards, so the first icon stands outermost.
constexpr int kPaneButtonIcons[4] = {27, 59, 58, 57};
const char kCostOnDayOnly[] = "移动成本分布\r只能在日线图上显示";

// Flips the three colour bytes and leaves the top byte alone: white 0xFFFFFF becomes 0, which
// keeps text readable on its background.
COLORREF Inverse(COLORREF colour) { return colour ^ 0x00FFFFFF; }

// A width record's positive divisor divides the body width.
float KLineRequestWidth(const int16_t* record, float body)
{
    // Both results are cut to whole pixels: a body of 9.0 with divisor 2 gives 4, and a body of
    // 9.7 without a divisor gives 9. The test also keeps a zero divisor out.
    if (record && record[0] > 0)
        return float(int(body / float(record[0])));
    return float(int(body));
}

}  // namespace kxklinepaint

// The main chart passes its first visible open as the base and its volume unit, raised to at least
// 1; other indicators use base 0 and unit 1. Without an indicator the painter gets an empty range.
// Callers of a flipped pane swap low and high beforehand.
void CDrawTechKLine::SetPainterRange(CFigurePainter& painter, double low, double high) const
{
    if (m_pIndicator && m_pIndicator->IsMainChart())
        painter.SetValueRange(low, high, m_dRowStep, GetFirstVisibleOpen(), std::max(m_nVolumeUnit, 1), m_nDecimals,
                              -1);
    else if (m_pIndicator)
        painter.SetValueRange(low, high, m_dRowStep, 0, 1, m_nDecimals, -1);
    else
        painter.SetValueRange(0, 0, 0, 0, 1, m_nDecimals, -1);
}

// Gives the painter the indicator's present range without drawing; a flipped pane hands over its
// ends swapped, as DrawPane does.
void CDrawTechKLine::ApplyIndicatorRange()
{
    if (!m_pPainter)
        return;
    double low = GetIndicatorLow().value;
    double high = GetIndicatorHigh().value;
    if (m_kind & kPaneFlipped)
        std::swap(low, high);
    SetPainterRange(*m_pPainter, low, high);
}

// Chooses between three paints: the cost pane, the replay and the normal bars. The cost pane
// returns early, so the base class's Draw follows the other two only.
void CDrawTechKLine::Draw(CChartDC* dc, const RECT* clip)
{
    using namespace kxklinepaint;
    if (!dc || !m_pPainter)
        return;
    if (m_kind & kPaneCost) {
        const IKLineCut* cut = GetCut();
        // The cost distribution exists for the day period alone; on other periods a notice takes
        // its place.
        if (cut && cut->GetPeriod().code == kPeriodDay) {
            m_pPainter->BeginDraw(dc);
            DrawPaneButtons(dc);
            DrawMoveCost(dc);
            m_pPainter->EndDraw();
            return;
        }
        RECT rect = m_rect;
        // The text takes the inverse of the background. The old colour and mode are put back at
        // the end because the caller goes on using the same device context.
        const COLORREF oldText = dc->SetTextColor(Inverse(GetChartColorItem(kBackgroundColour)->m_color));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        // Two lines centred as a block: measure, then draw in the middle.
        RECT measured = rect;
        // DT_CALCRECT measures without drawing. In a pane 300 high, a text 32 high moves the top
        // down by 134.
        dc->DrawText(kCostOnDayOnly, &measured, DT_CENTER | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        rect.top += (rect.bottom - rect.top - height) / 2;
        dc->DrawText(kCostOnDayOnly, &rect, DT_CENTER);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
        return;
    }
    // During a replay the pane hides the bars after the replay position.
    if (m_replay.active)
        DrawReplay(dc, m_pView);
    else
        DrawPane(dc, m_nFirstVisible, std::min(m_nBarCount, m_nSlotCount - m_nFirstVisible));
    // Comes last, so whatever the base class paints lies over the pane's bars and values.
    CKxMinuteFigure::Draw(dc, clip);
}

// Steps 2 to 7 of a paint, shared with the replay.
void CDrawTechKLine::DrawPane(CChartDC* dc, int first, int count)
{
    using namespace kxklinepaint;
    // The range is set before anything is drawn, since the painter places values by it. The cost
    // distribution comes ahead of the grid and axes, which therefore lie over it, and the
    // indicator follows on top.
    m_pPainter->BeginDraw(dc);
    double low = GetIndicatorLow().value;
    double high = GetIndicatorHigh().value;
    if (m_kind & kPaneFlipped)
        std::swap(low, high);
    // The members take the ends after the swap, so on a flipped pane m_valueMin holds the high.
    m_valueMin.value = low;
    m_valueMax.value = high;
    SetPainterRange(*m_pPainter, low, high);
    if (m_replay.active)
        m_pPainter->SetValueRange2(0, 0, 1.0, 0, 1, -1, -1);
    DrawMainChartCost(dc, low, high);
    // With a free scale the grid, axes, scales and drawn tools are left out; the indicator is
    // still painted.
    if (!m_bFreeScale) {
        if (DisplayOptions() & kOptionPeriodGrid)
            DrawPeriodGrid(dc);
        m_pPainter->DrawGrid();
        m_pPainter->DrawAxes();
        m_pPainter->DrawScales();
        DrawTools(dc, nullptr);
    }
    // Closed before the indicator draws, because DrawCandles and DrawIndicatorBars open and close
    // the same painter themselves.
    m_pPainter->EndDraw();
    // A replay before its first step has count 0: the frame appears and no bars.
    if (m_pIndicator && m_pIndicator->HasData() && count > 0) {
        m_pIndicator->Draw(dc, m_pView, this, first, count);
        DrawCursorValues(dc, 0);
    }
}

// Writes the indicator's values at the cursor into the title line and returns the cursor index, or
// 0 when there is nothing to draw. It runs after each paint of the bars and records where its text
// ended, which the next figure on the line needs.
int CDrawTechKLine::DrawCursorValues(CChartDC* dc, int titleOffset)
{
    using namespace kxklinepaint;
    if (!m_pIndicator || GetState() == 0 || !dc)
        return 0;
    if (m_pPainter) {
        m_pPainter->BeginDraw(dc);
        // Only this figure's values: the titles before it on the line stay.
        const RECT values = GetValueTextRect();
        // The rectangle still ends where the previous text ended, so the wipe has to come before
        // DrawTitleValues moves that end. It is skipped while the cursor stays on the same bar or
        // is at -1.
        if (m_nCursorIndex != m_nDrawnCursorIndex && m_nCursorIndex != -1 && values.right > values.left)
            dc->FillSolidRect(&values, GetChartColorItem(kBackgroundColour)->m_color);
        m_pPainter->EndDraw();
    }
    m_nTitleValueEndX = m_pIndicator->DrawTitleValues(dc, this, m_nCursorIndex, std::max(m_nVolumeUnit, 1),
                                                      m_nDecimals, titleOffset);
    // The next member of the pane starts its title bar where this one ended.
    m_nTitleEndX = m_nTitleValueEndX;
    if (m_pPainter) {
        // The buttons a press on the title strip finds (OnTitleButton).
        m_pPainter->BeginDraw(dc);
        m_pPainter->DrawStripButtons(kPaneTitleButtons);
        m_pPainter->EndDraw();
    }
    // Remembered so that the next call can tell whether the cursor has moved.
    m_nDrawnCursorIndex = m_nCursorIndex;
    return m_nCursorIndex;
}

// Covers the text as last drawn: the right edge is the end that DrawCursorValues stored, so it
// lags behind until the values are drawn again.
RECT CDrawTechKLine::GetValueTextRect() const
{
    if (!m_pPainter)
        return RECT{};
    const RECT line = m_pPainter->GetTitleRect();
    return RECT{GetValueTextStart() + m_nTitleOffset, line.top, m_nTitleValueEndX, line.bottom};
}

int32_t CDrawTechKLine::GetValueTextStart() const
{
    if (!m_pPainter)
        return 0;
    // A figure sharing the strip starts where the one before it ended, so the members have to draw
    // their titles in group order. The first one starts at the strip's left edge.
    if (const auto* before = dynamic_cast<const CDrawTechKLine*>(m_pPainter->PreviousGroupMember(*this)))
        return before->m_nTitleValueEndX;
    return m_pPainter->GetTitleRect().left;
}

// Packs the visible bars and their four colours for the curve painter. Another kind of painter, no
// records or no bar positions means nothing is drawn.
void CDrawTechKLine::DrawCandles(CChartDC* dc, int first, int count, uint32_t flags)
{
    using namespace kxklinepaint;
    auto* painter = dynamic_cast<CCurvePainter*>(m_pPainter.get());
    if (!painter || !m_pRecords || m_pBarPos.empty())
        return;
    painter->BeginDraw(dc);
    // The bit is set or cleared to match the figure's own flag, whatever the caller passed;
    // DrawCentredPicture raises that flag while it draws.
    flags = TestFlags(kFigureInPicture) ? (flags | kCandleInPicture) : (flags & ~kCandleInPicture);
    const ColorItem* colours[4];
    for (int i = 0; i < 4; ++i)
        colours[i] = GetChartColorItem(kRisePenColour + i);
    // A second stock is drawn plain, except for the one object id that keeps the caller's style.
    if (TestFlags(kFigureSecondStock) && GetId() != kSecondStockObjectId)
        flags |= kCandlePlain;
    CandleLine line{flags, m_pIndicator ? m_pIndicator->GetKind() : kMainChartKind};
    CandlePassArgs args;
    args.line = &line;
    args.positions = m_pBarPos.data();
    args.positionCount = m_nBarCount;
    args.days = m_pRecords;
    args.first = first;
    args.count = count;
    args.barWidth = int32_t(m_fBodyWidth);
    args.risePen = colours[0];
    args.fallPen = colours[1];
    args.riseFill = colours[2];
    args.fallFill = colours[3];
    painter->DrawCandles(args);
    painter->EndDraw();
}

// Shared by the shape and bar requests. It does not open the painter itself; DrawIndicatorBars
// does so around the call.
void CDrawTechKLine::DrawOutputLine(const IndicatorLineRequest& request, float width)
{
    using namespace kxklinepaint;
    auto* painter = dynamic_cast<CCurvePainter*>(m_pPainter.get());
    if (!painter || !request.line || !request.line->values || m_pBarPos.empty())
        return;
    FormulaOutputArgs args;
    args.style = request.style;
    args.bars = m_pBarPos.data();
    args.firstBar = m_nFirstVisible;
    args.barCount = m_nBarCount;
    // Moved on so that element 0 belongs to the first bar on screen, matching the positions; start
    // is therefore 0.
    args.values = request.line->values + m_nFirstVisible;
    args.start = 0;
    // Stops at the end of the line's values: 100 bars, first 200 and 230 values leave 30. In a
    // replay with start 0, 25 steps and first 20, it drops further to 5, and never below 0.
    args.count = std::min(m_nBarCount, request.line->count - m_nFirstVisible);
    // During a replay the output lines end at the replay position, as the bars do.
    if (m_replay.active)
        args.count = std::min(args.count, std::max(m_replay.start + m_replay.steps - m_nFirstVisible, 0));
    args.width = width;
    // A request without a colour of its own falls back to the rise pen.
    args.lineColor = request.colour ? request.colour : GetChartColorItem(kRisePenColour);
    args.riseLine = GetChartColorItem(kRisePenColour);
    args.fallLine = GetChartColorItem(kRisePenColour + 1);
    args.riseFill = GetChartColorItem(kRisePenColour + 2);
    args.fallFill = GetChartColorItem(kRisePenColour + 3);
    args.lineIndex = request.lineIndex;
    args.line = request.line;
    painter->DrawFormulaOutput(args);
}


// Answers -1 when no first visible bar is set, and otherwise 0, even if the line had nothing to
// draw.
int CDrawTechKLine::DrawIndicatorShape(const IndicatorLineRequest& request)
{
    if (m_nFirstVisible < 0)
        return -1;
    DrawOutputLine(request, kxklinepaint::KLineRequestWidth(request.width, m_fBodyWidth));
    return 0;
}

void CDrawTechKLine::DrawIndicatorBars(const IndicatorLineRequest& request)
{
    if (!m_pPainter || !request.dc)
        return;
    m_pPainter->BeginDraw(request.dc);
    using kxklinepaint::KLineRequestWidth;
    // A positive divisor splits the body; a record without one gives the width itself in its
    // second entry; no record means the full body. With a body of 9, {2, 3} gives 4, {0, 3} gives
    // 3 and none gives 9.
    const float width = request.width && request.width[0] > 0 ? KLineRequestWidth(request.width, m_fBodyWidth)
                        : request.width                        ? float(request.width[1])
                                                               : m_fBodyWidth;
    DrawOutputLine(request, width);
    m_pPainter->EndDraw();
}

// Returns the painter's answer for the candle under the point, or -1 when there are no candles to
// test.
int32_t CDrawTechKLine::HitTestCandles(int x, int y, int first, uint32_t flags, uint32_t style)
{
    (void)style;
    auto* painter = dynamic_cast<CCurvePainter*>(m_pPainter.get());
    if (!painter || !m_pRecords || first < 0 || m_pBarPos.empty())
        return -1;
    CandleHitArgs args;
    args.style = flags | 0x80;
    args.point = POINT{x, y};
    args.positions = m_pBarPos.data();
    args.days = m_pRecords;  // the painter indexes the records from 0, positions from first
    args.first = first;
    // This is an end index counted from record 0, not a number of bars: first 200 with 100 bars
    // and 250 slots gives 250.
    args.count = std::min(m_nSlotCount, first + m_nBarCount);
    args.barWidth = int32_t(m_fBodyWidth);
    return painter->HitTestCandles(args);
}

// Walks from boundary to boundary through the visible bars and draws a vertical line at each,
// leaving out those that would crowd the one before.
void CDrawTechKLine::DrawPeriodGrid(CChartDC* dc)
{
    using namespace kxklinepaint;
    IKLineCut* cut = GetCut();
    if (!cut || !m_pPainter || m_pBarPos.empty())
        return;
    kxpaint::ScopedNewPen pen(dc, kPeriodLineStyle, 1, GetChartColorItem(kGridColour)->m_color);
    // At least 1, so that the walk moves past a boundary and does not find it again.
    const int step = std::max(int(m_fBarWidth), 1);
    int lastX = 0;
    for (int index = m_nFirstVisible;;) {
        const int boundary = cut->NextPeriodBoundary(index);
        const int slot = boundary - m_nFirstVisible;
        // A negative boundary means there is none left; one beyond the visible bars ends the walk
        // as well, and guards the index into the positions.
        if (boundary < 0 || slot < 0 || slot >= m_nBarCount)
            break;
        const int x = int(m_pBarPos[size_t(slot)].x);
        // Measured from the last line drawn, or from 0 at the start: of x 15, 30, 45 and 52, the
        // lines at 30 and 52 are drawn.
        if (x >= lastX + kPeriodLineGap) {
            dc->MoveTo(x, m_rcPlot.top);
            dc->LineTo(x, m_rcPlot.bottom);
            lastX = x;
        }
        index = boundary + step;
    }
}

void CDrawTechKLine::DrawPaneButtons(CChartDC* dc)
{
    using namespace kxklinepaint;
    CImageList* images = GetPublicData() ? GetPublicData()->m_pImageList.get() : nullptr;
    if (!images || !images->GetSafeHandle())
        return;
    // The icons stand 16 pixels apart: with the plot's right edge at 800 they begin at 784, 768,
    // 752 and 736.
    for (int i = 0; i < 4; ++i)
        images->Draw(dc, kPaneButtonIcons[i], POINT{m_rcPlot.right - 16 * (i + 1), 0}, ILD_TRANSPARENT);
}

// Does not test the painter, so callers have to: Draw does, and DrawPane runs after the same test.
// The text rectangle stays empty when the page has no cost table.
void CDrawTechKLine::DrawMoveCost(CChartDC* dc)
{
    (void)dc;
    RECT textRect{};
    if (m_pView)
        if (const CKxBase* table = m_pView->GetLinkedRightTable(kxklinepaint::kCostTableOfPage))
            textRect = table->Rect();
    m_pPainter->DrawCostDistribution(GetMoveCostState(), textRect, this);
}

// The cost distribution of a day page's main chart: drawn in this pane, or
// drawn by the right-side cost table on this pane's prices and records.
void CDrawTechKLine::DrawMainChartCost(CChartDC* dc, double low, double high)
{
    using namespace kxklinepaint;
    const IKLineCut* cut = GetCut();
    // The distribution belongs to a day chart's main indicator on a page that is not linked, and
    // to no pane when the option is off.
    if (!m_pIndicator || !m_pIndicator->IsMainChart() || !m_pView || m_pView->IsLinked() || !cut ||
        cut->GetPeriod().code != kPeriodDay || !(DisplayOptions() & kOptionMoveCost))
        return;
    if (DisplayOptions() & kOptionCostInMainPane) {
        DrawMoveCost(dc);
        return;
    }
    auto* table = dynamic_cast<CDrawTechKLine*>(m_pView->GetLinkedRightTable(kCostTableOfPage));
    if (!table || !table->m_pPainter)
        return;
    // The table takes over this pane's rectangle and value range, so that its prices line up with
    // the bars, and then the same records. Nothing of the distribution is drawn here.
    table->OnBoundsChanged(m_rect);
    SetPainterRange(*table->m_pPainter, low, high);
    table->SetDataList(m_pDataList);
}

// Draws into another rectangle by borrowing the pane's own layout: it saves the sizes, margins and
// first bar, changes them, paints and puts them back. After the painter test there must be no
// early return, or the pane would keep the picture's layout.
void CDrawTechKLine::DrawCentredPicture(CChartDC* dc, int index, const RECT& rect)
{
    using namespace kxklinepaint;
    if (!m_pPainter)
        return;
    const float body = m_fBodyWidth;
    const float bar = m_fBarWidth;
    const RECT chart = m_rcChart;
    const int first = m_nFirstVisible;
    int insets[4];
    std::copy(std::begin(m_pPainter->m_margins), std::end(m_pPainter->m_margins), insets);

    // Makes DrawCandles add the picture style to the bars.
    AddFlags(kFigureInPicture);
    // Without margins the bars can use the whole rectangle.
    std::fill(std::begin(m_pPainter->m_margins), std::end(m_pPainter->m_margins), 0);
    m_rcChart = rect;
    if (IsMinuteAxis()) {
        m_fBarWidth = m_fBodyWidth = 0;
        m_nZoomLevel = kZoomLevelOfPicture;
        m_nBarCount = -1;
    } else {
        ApplyZoomWidth(WidthOfLevel(kZoomLevelOfPicture));
    }
    m_bPictureMode = 1;
    // Has to come before the centring below, which reads m_nBarCount; the minute branch has just
    // set that to -1.
    RecalAxisScalePos();
    const uint8_t code[1] = {kChangeFirstVisible};
    // Puts half the bars on each side: with 41 bars and index 100 the first becomes 80 and the
    // record stands in slot 20.
    ApplyViewChange(m_pView, index - (m_nBarCount - 1) / 2, code);
    const int count = std::min(m_nBarCount, m_nSlotCount - m_nFirstVisible);

    m_pPainter->BeginDraw(dc);
    double low = GetIndicatorLow().value;
    double high = GetIndicatorHigh().value;
    if (m_kind & kPaneFlipped)
        std::swap(low, high);
    m_valueMin.value = low;
    m_valueMax.value = high;
    SetPainterRange(*m_pPainter, low, high);
    m_pPainter->EndDraw();
    if (m_pIndicator && count > 0)
        m_pIndicator->Draw(dc, m_pView, this, m_nFirstVisible, count);
    // The marker stands on the record's bar inside the rectangle.
    const int slot = index - m_nFirstVisible;
    // The first bar actually in effect is used for the slot, and the test covers a record that
    // ended up outside the picture.
    if (slot >= 0 && slot < int(m_pBarPos.size())) {
        kxpaint::ScopedNewPen pen(dc, PS_DOT, 1, kPictureMarkerColour);
        const int x = int(m_pBarPos[size_t(slot)].x);
        dc->MoveTo(x, rect.top);
        dc->LineTo(x, rect.bottom);
    }

    // Sizes, chart rectangle and margins return first, the axis is worked out from them, and then
    // the old first bar is shown again.
    RemoveFlags(kFigureInPicture);
    m_bPictureMode = 0;
    m_fBodyWidth = body;
    m_fBarWidth = bar;
    m_rcChart = chart;
    std::copy(std::begin(insets), std::end(insets), m_pPainter->m_margins);
    RecalAxisScalePos();
    ApplyViewChange(m_pView, first, code);
}

// ---------------------------------------------------------------- replay

void CDrawTechKLine::BeginReplay()
{
    using namespace kxklinepaint;
    // Starts with no bars revealed, beginning at record 0. Each later step moves the end of the
    // drawn range.
    m_replay.active = 1;
    m_replay.firstShown = 0;
    m_replay.start = 0;
    m_replay.steps = 0;
    // Read before the view moves to 0 and the zoom changes, since it means the last bar on screen
    // at the start: first 300, 100 bars and 500 records give 400.
    m_replay.end = std::min(m_nSlotCount, m_nFirstVisible + m_nBarCount);
    const uint8_t code[1] = {kChangeFirstVisible};
    ApplyViewChange(m_pView, 0, code);
    // Saved before the replay's zoom level overwrites it; RestoreReplayZoom needs the exact value.
    m_replay.savedWidth = m_fBarWidth;
    m_nZoomLevel = kZoomLevelOfReplay;
    if (IsMinuteAxis()) {
        m_fBarWidth = m_fBodyWidth = 0;
        m_nBarCount = -1;
    } else {
        ApplyZoomWidth(WidthOfLevel(kZoomLevelOfReplay));
    }
    RecalAxisScalePos();
    RedrawSelf(m_pView);
}

void CDrawTechKLine::StepReplay(int delta)
{
    // A negative delta hides bars again. The result stays within the replay: with an end of 400,
    // 398 steps plus 5 gives 400.
    const int steps = std::clamp(m_replay.steps + delta, 0, std::max(m_replay.end - m_replay.start, 0));
    if (steps == m_replay.steps)
        return;
    m_replay.steps = steps;
    const int revealed = m_replay.start + steps;
    const uint8_t code[1] = {kChangeFirstVisible};
    // Going back past the first bar shown scrolls there. Going beyond the screen scrolls so that
    // the newest bar is the last one: 100 bars and 105 revealed give a first of 5.
    if (revealed < m_replay.firstShown) {
        m_replay.firstShown = revealed;
        ApplyViewChange(m_pView, revealed, code);
    } else if (revealed - m_replay.firstShown > m_nBarCount) {
        m_replay.firstShown = revealed - m_nBarCount;
        ApplyViewChange(m_pView, m_replay.firstShown, code);
    } else if (m_pIndicator && m_pIndicator->GetKind() == kMainChartKind) {
        // Within the screen the view stays put, but the main chart's range is taken again over the
        // revealed bars, so hidden ones do not affect the scale.
        m_pIndicator->CalcValueRange(m_replay.firstShown, revealed, 0);
        m_pIndicator->SetVisibleRange(m_replay.firstShown, revealed);
    }
    RedrawSelf(m_pView);
}

// The saved bar width comes back exactly: reading it as a zoom level would
// turn every width above 16 pixels into level 16.
void CDrawTechKLine::RestoreReplayZoom()
{
    // The level is rounded and capped, while the width is kept apart: 5.6 gives level 6, and 24
    // gives level 16 but is still applied as 24.
    m_nZoomLevel = std::min(int(m_replay.savedWidth + 0.5f), 16);
    if (IsMinuteAxis()) {
        m_fBarWidth = m_fBodyWidth = 0;
        m_nBarCount = -1;
    } else {
        ApplyZoomWidth(m_replay.savedWidth);
    }
}

void CDrawTechKLine::EndReplay()
{
    const uint8_t code[1] = {kChangeFirstVisible};
    ApplyViewChange(m_pView, m_replay.end - m_nBarCount, code);
    RestoreReplayZoom();
    RecalAxisScalePos();
    // Cleared after the end and the saved width have been used, and before the redraw, so that
    // Draw takes the normal path again.
    m_replay = ReplayBlock{};
    RedrawSelf(m_pView);
}

// The index counts from the replay's start, the same base that FindIndexByTime subtracts. A second
// stock, another kind of indicator or an index outside the records gives false and leaves out
// untouched.
bool CDrawTechKLine::GetRecordTime(int index, SYSTEMTIME* out) const
{
    if (!out || !m_pRecords || TestFlags(kxklinepaint::kFigureSecondStock) || !m_pIndicator ||
        m_pIndicator->GetKind() != kMainChartKind)
        return false;
    const int record = m_replay.start + index;
    if (record < 0 || record >= m_nSlotCount)
        return false;
    DecodeBarTime(m_pRecords[record].date, *out);
    return true;
}

// Finds the record nearest to the time by scanning the replay's range, and returns its index from
// the replay's start. An empty range or missing data gives -1.
int32_t CDrawTechKLine::FindIndexByTime(const SYSTEMTIME& time) const
{
    int best = -1;
    int64_t bestDistance = INT64_MAX;
    const auto consider = [&](int index, int64_t distance) {
        if (distance < bestDistance) {  // the earlier record keeps a tie
            bestDistance = distance;
            best = index;
        }
    };
    if (m_kind & kPaneBarAxis) {
        if (!m_pRecords || TestFlags(kxklinepaint::kFigureSecondStock) || !m_pIndicator ||
            m_pIndicator->GetKind() != kMainChartKind)
            return -1;
        const int64_t key = EncodeBarTime(time);
        // Distances are differences between encoded times, good for ranking candidates but not a
        // count of minutes.
        for (int i = m_replay.start; i < std::min(m_replay.end, m_nSlotCount); ++i)
            consider(i, std::llabs(int64_t(m_pRecords[i].date) - key));
    } else if (IsMinuteAxis()) {
        auto* owner = static_cast<CKxBase*>(m_pData);
        if (!owner)
            return -1;
        // Month, day, hour and minute are packed into one number without the year: 5 March 09:31
        // becomes 3050931. The number has to match the digits that FormatTimeAt writes.
        const int64_t key = time.wMonth * 1000000 + time.wDay * 10000 + time.wHour * 100 + time.wMinute;
        for (int i = m_replay.start; i < m_replay.end; ++i)
            consider(i, std::llabs(std::atoll(owner->FormatTimeAt(i, 0).c_str()) - key));
    } else {
        return -1;
    }
    return best < 0 ? -1 : best - m_replay.start;
}

void CDrawTechKLine::DrawReplay(CChartDC* dc, CKxView* view)
{
    (void)view;
    if (!dc || !m_pPainter)
        return;
    // The count is what has been revealed from the first bar shown: start 0, 105 steps and first 5
    // give 100.
    DrawPane(dc, m_replay.firstShown, m_replay.start + m_replay.steps - m_replay.firstShown);
}

// ---------------------------------------------------------------- broadcasts

void CDrawTechKLine::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    // Both formula broadcasts are known by name, not by neighbouring ids.
    static const UINT compileUpdate = RegisterWindowMessage("Compile Update Data");
    // Windows returns the same id for the same string throughout a session, so one registration,
    // kept in a static, is enough.
    static const UINT compileData = RegisterWindowMessage("Compile Data");
    const bool formulaUpdate = message == compileUpdate || message == compileData;
    const char* name = reinterpret_cast<const char*>(value);
    // Any other message with a value may bring a new layout, so the margins are measured again on
    // the view's own device context.
    if (!formulaUpdate && name && view && m_pPainter) {
        CClientDC client(view->GetWnd());
        view->OnPrepareDC(&client);
        m_pPainter->RecalcMargins(&client);
    }
    if (m_pIndicator && name && m_pDataList) {
        // A formula broadcast recalculates the present formula; other messages carry the new name
        // in their value. If the indicator refuses the name, nothing is recalculated.
        if (!formulaUpdate && !m_pIndicator->SetFormulaName(name))
            return;
        CKxMinuteFigure::SetDataCount(m_pDataList->count);
        m_pIndicator->Calculate(0, m_nSlotCount, nullptr);
        // In pan mode the scale spans all records, so it holds still while the bars move;
        // otherwise it follows the visible ones.
        if (view && view->TestMainObjectFlags(kStatePanMode))
            m_pIndicator->CalcValueRange(0, m_nSlotCount, 1);
        else
            m_pIndicator->CalcValueRange(m_nFirstVisible, VisibleEnd(), formulaUpdate ? 2 : 0);
        ReadIndicatorRange();
        RedrawSelf(view);
    } else if (m_pIndicator && !name && !TestFlags(kxklinepaint::kFigureSecondStock)) {
        // A message without a value renews the title colour against the current background; a
        // second stock keeps its own.
        m_pIndicator->SetTitleColour(kxklinepaint::Inverse(GetChartColorItem(kxklinepaint::kBackgroundColour)->m_color));
    }
}

// ---------------------------------------------------------------- intraday figures

// Raw units: the range to whole units of the price, rows from it.
void CDrawTechKLine::ApplyIntradayRange(double unit, int32_t top, int32_t bottom)
{
    // The indicator's range is in prices, while top and bottom come in raw units, with -1 for no
    // limit, so they are divided before being compared.
    double high = m_pIndicator->GetHigh().value;
    double low = m_pIndicator->GetLow().value;
    if (top != -1)
        high = std::max(high, top / unit);
    if (bottom != -1)
        low = std::max(low, bottom / unit);
    // With unit 100, low 10.25 and high 10.5 the range is 1050 - 1025 = 25, and five rows give a
    // step of 5.
    const double range = std::trunc(unit * high - unit * low);
    m_valueMin.value = unit * low;
    m_dRowStep = m_nRowCount > 0 ? range / m_nRowCount : 0;
    m_valueMax.value = unit * low + range;
}

void CDrawTechKLine::PaintIndicatorLines(CChartDC* dc, CKxView* view, const StockCodeInfo* stock, bool noFrame,
                                         int countLimit, int32_t top, int32_t bottom, int scale)
{
    if (!m_pIndicator || !stock || !m_pPainter)
        return;
    // The smallest of the screen, the remaining records and the caller's limit.
    const int n = std::min({m_nBarCount, m_nSlotCount - m_nFirstVisible, countLimit});
    // At least 1, because the range is divided by it further down.
    const double unit = std::max(GetStockPriceUnit(&stock->code), 1);
    const int decimals = GetStockDecimals(stock);
    // Has to precede ApplyIntradayRange, which reads the high and low found here.
    m_pIndicator->CalcValueRange(0, n, 0);
    ApplyIntradayRange(unit, top, bottom);
    m_pPainter->SetValueRange(m_valueMin.value, m_valueMax.value, m_dRowStep, scale, int32_t(unit), decimals, -1);
    // The frame is drawn on the scale in raw units; the lines below need the same range in prices.
    if (!noFrame) {
        m_pPainter->BeginDraw(dc);
        m_pPainter->DrawGrid();
        m_pPainter->DrawAxes();
        m_pPainter->EndDraw();
    }
    if (!m_pIndicator->HasData())
        return;
    m_pIndicator->CalcValueRange(0, n, 0);
    // Worked out afresh in raw units before the division, so the members are never divided twice.
    ApplyIntradayRange(unit, top, bottom);
    // Back to prices: 1025 with unit 100 becomes 10.25, and a step of 5 becomes 0.05.
    m_valueMin.value /= unit;
    m_valueMax.value /= unit;
    m_dRowStep /= unit;
    m_pPainter->SetValueRange(m_valueMin.value, m_valueMax.value, m_dRowStep, scale, int32_t(unit), decimals, -1);
    m_pIndicator->Draw(dc, view, this, m_nFirstVisible, n);
    DrawCursorValues(dc, m_nTitleOffset);
}

void CDrawTechKLine::LoadIndicatorData(const KLineReply& reply, CKxView* view, int mode)
{
    if (!m_pIndicator)
        return;
    if (reply.count <= 0) {
        // DrawPane then leaves the indicator out, while the frame is still painted. The old
        // records stay in place.
        m_pIndicator->SetHasData(false);
        return;
    }
    m_pIndicator->SetHasData(true);
    // DrawCandles and GetRecordTime read the bars through this, so it is set before the
    // calculation and the redraw.
    m_pRecords = reply.records;
    const bool pushed = reply.type == kPushedReply;
    if (m_pIndicator->GetDataCount() == m_nSlotCount && (m_nSlotCount != reply.count || mode == 2)) {
        m_pIndicator->SetDataCount(m_nSlotCount);
        if (pushed) {
            if (mode == 1)
                m_pIndicator->Calculate(m_nFirstVisible, VisibleEnd(), nullptr);
            else
                m_pIndicator->Calculate(reply.start, reply.count, nullptr);
        }
    }
    // The indicator has to hold one value per slot before the reply's records are calculated.
    if (m_pIndicator->GetDataCount() != m_nSlotCount)
        m_pIndicator->SetDataCount(m_nSlotCount);
    m_pIndicator->Calculate(reply.start, reply.count, nullptr);
    // Only a pushed reply renews the visible range here; for the others this method leaves it as
    // it was.
    if (pushed)
        m_pIndicator->CalcValueRange(m_nFirstVisible, VisibleEnd(), 0);
    RedrawSelf(view);
}

void CDrawTechKLine::SetIndicatorName(const char* name)
{
    // Other indicators leave their title to the base class. The main chart writes its own: the
    // given name, or the stock's name when that is null or empty, or nothing when there is no data
    // either.
    if (!m_pIndicator || !m_pIndicator->IsMainChart()) {
        CKxMinuteFigure::SetIndicatorName(name);
        return;
    }
    const std::string text = name && *name ? std::string(name) : (m_pDataList ? m_pDataList->GetName() : "");
    m_titleSet.nValue = 1280;
    m_titleSet.text1 = text;
}
