/*
 * Draws and edits chart tools that are built from two points and a list of ratios: rays, grids,
 * parallels, levels, vertical lines and arcs. The points are held as chart values in m_x1 to m_y2,
 * with m_rect as their pixel counterpart. GetSegment turns an index into a screen line and
 * DrawShape walks the indexes, skipping empty segments; GetHandle and MoveHandleTo do the same for
 * drag points, whose numbers need not equal the segment indexes. Handles 1 and 2 are the two
 * points, and a negative handle stands for the tool as a whole.
 */
#include "RatioTools.h"

#include <ToolRecordIo.h>

#include <ChartDC.h>
#include <KxMinuteFigure.h>
#include <KxView.h>

#include <kxplat/Dc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kxratiotools {

// Answer of GetHandle for a handle without a place on the chart. CDrawParallelLine::GetSegment
// compares against it and then drops the line.
constexpr POINT kNoPosition{-1, -1};
// The view flag that hides the level labels.
constexpr uint32_t kHideLevelLabels = 0x200000;
constexpr int kLabelWidth = 60;
constexpr int kLabelHeight = 20;
// The half arcs that answer the hit test, and their band on squared pixels.
constexpr int kHitArcs = 5;
constexpr double kArcHitBand = 200;

// The right and bottom edges count as outside, so in a rectangle from 0 to 100 the last point
// inside is 99.
bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void DrawLine(CDC* dc, const CScreenSegment& segment)
{
    dc->MoveTo(segment.End1());
    dc->LineTo(segment.End2());
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatInt(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

}  // namespace kxratiotools

// ---------------------------------------------------------------- common part

CDrawRatioTool::CDrawRatioTool(const RECT& rect, CKxMinuteFigure* owner, const char* key, uint32_t flags,
                               std::initializer_list<double> defaults)
    : CDrawTrendLine(rect, owner, key)
{
    AddFlags(flags);
    // The built-in ratios go in first, so they are in place when LoadRatios is handed the array.
    // Slots beyond the list are not written here.
    std::copy(defaults.begin(), defaults.end(), m_ratios.begin());
    LoadDefaults(key);
    LoadRatios(key, m_ratios.data(), kToolRatioCount);
}

// A ratio of zero or less marks an unused slot. The drawing loops take this count as the number of
// leading slots, so used ratios have to stand together at the front: with 0.5, 0, 0.75 the count
// is 2 and the third slot is not reached.
int CDrawRatioTool::RatioCount() const
{
    return int(std::count_if(m_ratios.begin(), m_ratios.end(), [](double r) { return r > 0; }));
}

// The ratios follow the base data as raw doubles, unused slots included, so kToolRatioCount and
// this order are part of the stored record. Derived tools append their own field after this call.
void CDrawRatioTool::Serialize(CArchive& ar)
{
    CDrawLineTool::Serialize(ar);
    ExchangeToolBytes(ar, m_ratios.data(), sizeof(double) * kToolRatioCount);
}

void CDrawRatioTool::CopyToolState(const CDrawLineTool& source)
{
    CDrawTrendLine::CopyToolState(source);
    // A source of another kind has no ratios to give, so this tool then keeps its own.
    if (const auto* ratioTool = dynamic_cast<const CDrawRatioTool*>(&source))
        m_ratios = ratioTool->m_ratios;
}

POINT* CDrawRatioTool::GetHandle(POINT* out, int handle)
{
    if (handle == 1 || handle == 2)
        return CDrawTrendLine::GetHandle(out, handle);
    *out = kxratiotools::kNoPosition;
    return out;
}

// The two points and the whole tool use the base cursors. For other handles the derived tool names
// one through RatioHandleCursor, where 0 means no cursor.
HCURSOR CDrawRatioTool::GetHandleCursor(int handle)
{
    if (handle < 0 || handle == 1 || handle == 2)
        return CDrawTrendLine::GetHandleCursor(handle);
    const UINT cursor = RatioHandleCursor(handle);
    return cursor ? KxLoadStandardCursor(cursor) : HCURSOR();
}

void CDrawRatioTool::OnOpen(BOOL, CKxView* view)
{
    ShowSheet(m_key, view, false);
}

void CDrawRatioTool::DrawLabel(CDC* dc, const RECT& rect, const char* text)
{
    const COLORREF old = dc->SetTextColor(COLORREF(m_pen.colour));
    RECT area = rect;
    dc->DrawText(text, -1, &area, 0);
    dc->SetTextColor(old);
}

// ---------------------------------------------------------------- 阻速线

CDrawSpeedLine::CDrawSpeedLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawRatioTool(rect, owner, "JupSpeedLine", kToolOpenEnd, {0.5, 0.75})
{
}

// Uses the same numbering as CDrawGannFan::GetSegment, of which only the rays and the main line
// exist here. With 2 ratios, indexes 9 and 10 are the rays and 13 is the line through both points.
// For y1 = 10 and y2 = 20, ratio 0.5 sends its ray through 15 at x2.
CScreenSegment CDrawSpeedLine::GetSegment(int index)
{
    const int n = RatioCount();
    if (index >= 2 * n + 5 && index <= 3 * n + 4) {
        const double r = m_ratios[size_t(index - 2 * n - 5)];
        return r > 0 ? Segment(m_x1, m_y1, m_x2, m_y1 + r * (m_y2 - m_y1), m_flags) : CScreenSegment();
    }
    if (index == 4 * n + 5)
        return Segment(m_x1, m_y1, m_x2, m_y2, m_flags);
    return {};
}

void CDrawSpeedLine::DrawShape(CDC* dc)
{
    // The gaps in the numbering come back as empty segments and are passed over.
    for (int index = 0; index <= 4 * RatioCount() + 5; ++index)
        if (const CScreenSegment segment = GetSegment(index); !segment.IsEmpty())
            kxratiotools::DrawLine(dc, segment);
}

// ---------------------------------------------------------------- 上下甘线

CDrawGannFan::CDrawGannFan(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawRatioTool(rect, owner, "spline", kToolOpenEnd, {0.125, 0.25, 0.333, 0.5})
{
}

void CDrawGannFan::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    // A drag that leaves the layout area is ignored, so the handle stays at its last place inside.
    if (!kxratiotools::Inside(LayoutRect(), POINT{x, y}))
        return;
    CDrawTrendLine::MoveHandleTo(handle, x, y, view);
}

// The index ranges depend on the number n of used ratios. With 4 ratios, 1 to 4 are the frame, 5
// to 8 the horizontals, 9 to 12 the verticals, 13 to 16 the rays to the side at x2, 17 to 20 the
// rays to the side at y2, and 21 the diagonal. Adding a ratio shifts all ranges after the frame,
// so an index must not be kept across such a change.
CScreenSegment CDrawGannFan::GetSegment(int index)
{
    const int n = RatioCount();
    const double dx = m_x2 - m_x1, dy = m_y2 - m_y1;
    const auto ratio = [&](int k) { return m_ratios[size_t(k)]; };
    switch (index) {
    case 1: return Segment(m_x1, m_y1, m_x2, m_y1, 0);
    case 2: return Segment(m_x2, m_y1, m_x2, m_y2, 0);
    case 3: return Segment(m_x2, m_y2, m_x1, m_y2, 0);
    case 4: return Segment(m_x1, m_y2, m_x1, m_y1, 0);
    default: break;
    }
    if (index >= 5 && index <= n + 4 && ratio(index - 5) > 0) {
        const double level = m_y1 + ratio(index - 5) * dy;
        return Segment(m_x1, level, m_x2, level, 0);
    }
    if (index >= n + 5 && index <= 2 * n + 4 && ratio(index - n - 5) > 0) {
        const double at = m_x1 + ratio(index - n - 5) * dx;
        return Segment(at, m_y1, at, m_y2, 0);
    }
    // The rays are the only lines given m_flags; frame, grid and diagonal pass 0.
    if (index >= 2 * n + 5 && index <= 3 * n + 4 && ratio(index - 2 * n - 5) > 0)
        return Segment(m_x1, m_y1, m_x2, m_y1 + ratio(index - 2 * n - 5) * dy, m_flags);
    if (index >= 3 * n + 5 && index <= 4 * n + 4 && ratio(index - 3 * n - 5) > 0)
        return Segment(m_x1, m_y1, m_x1 + ratio(index - 3 * n - 5) * dx, m_y2, m_flags);
    if (index == 4 * n + 5)
        return Segment(m_x1, m_y1, m_x2, m_y2, 0);
    return {};
}

void CDrawGannFan::DrawShape(CDC* dc)
{
    for (int index = 1; index <= 4 * RatioCount() + 5; ++index)
        if (const CScreenSegment segment = GetSegment(index); !segment.IsEmpty())
            kxratiotools::DrawLine(dc, segment);
}

// ---------------------------------------------------------------- 平行线

CDrawParallelLine::CDrawParallelLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawRatioTool(rect, owner, "prline", kToolOpenStart | kToolOpenEnd, {})
{
}

void CDrawParallelLine::Serialize(CArchive& ar)
{
    CDrawRatioTool::Serialize(ar);
    ExchangeToolBytes(ar, &m_distance, sizeof m_distance);
}

void CDrawParallelLine::CopyToolState(const CDrawLineTool& source)
{
    CDrawRatioTool::CopyToolState(source);
    if (const auto* parallel = dynamic_cast<const CDrawParallelLine*>(&source))
        m_distance = parallel->m_distance;
}

// Built from the pixel rectangle, with left and top as point 1 and right and bottom as point 2.
// The corners need not be in ascending order.
CScreenLine CDrawParallelLine::CornerLine() const
{
    return CScreenLine(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
}

// Returns 0 without storing or redrawing when the rectangle is unchanged or an argument is null.
int CDrawParallelLine::MoveTo(const RECT* rect, CKxView* view)
{
    if (!rect || !view || EqualRect(rect, &m_rect))
        return 0;
    view->RedrawObject(nullptr);
    StoreRect(*rect, true);
    // Both corners snap to the bar positions of their values.
    if (m_pOwnerFigure)
        m_rect = m_pOwnerFigure->ValuesToRect(FigureValueRect{{m_x1, m_y1}, {m_x2, m_y2}});
    view->RedrawObject(nullptr);
    return 1;
}

// Handle 3 belongs to the main parallel, handles 4 to 15 to ratios 0 to 11 as fractions of its
// distance. With m_distance 40, a ratio of 0.5 puts its handle 20 pixels from the base line.
POINT* CDrawParallelLine::GetHandle(POINT* out, int handle)
{
    double distance = 0;
    if (handle == 3)
        distance = m_distance;
    else if (handle >= 4 && handle <= 15 && m_ratios[size_t(handle - 4)] > 0)
        distance = int32_t(m_distance * m_ratios[size_t(handle - 4)]);
    else
        return CDrawRatioTool::GetHandle(out, handle);
    const POINT corner{m_rect.left, m_rect.top};
    // Handles sit on the perpendicular through point 1. One that falls outside the layout area has
    // no position, and GetSegment then yields no line for it either.
    const POINT point = CornerLine().Perpendicular(corner).PointAlong(distance, corner);
    *out = kxratiotools::Inside(LayoutRect(), point) ? point : kxratiotools::kNoPosition;
    return out;
}

void CDrawParallelLine::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if (!kxratiotools::Inside(LayoutRect(), POINT{x, y}))
        return;
    if (handle == 1 || handle == 2 || handle < 0) {
        CDrawTrendLine::MoveHandleTo(handle, x, y, view);
        return;
    }
    if (!m_pOwnerFigure || !view)
        return;
    // The sign tells on which side of the base line the mouse is, so dragging handle 3 across the
    // line flips the main parallel over.
    const int32_t distance = CornerLine().SignedDistance(POINT{x, y});
    if (handle == 3) {
        m_distance = distance;
    } else if (handle >= 4 && handle <= 15 && m_ratios[size_t(handle - 4)] > 0 && m_distance != 0) {
        // The ratio is measured against the main parallel: at m_distance 40, a drag to 60 stores
        // 1.5. The test for a zero m_distance above guards this division. Moving handle 3 later
        // carries the ratio lines along in proportion.
        m_ratios[size_t(handle - 4)] = double(distance) / m_distance;
    } else {
        return;
    }
    view->RedrawObject(m_pOwnerFigure);
}

// From 3 on, the index doubles as the handle number, and the line is laid through that handle's
// point. Indexes 1 and 2 both give the base line.
CScreenSegment CDrawParallelLine::GetSegment(int index)
{
    if (index == 1 || index == 2)
        return Segment(m_x1, m_y1, m_x2, m_y2, m_flags);
    if (index < 3 || !m_pOwnerFigure)
        return {};
    POINT through;
    GetHandle(&through, index);
    if (through.x == kxratiotools::kNoPosition.x && through.y == kxratiotools::kNoPosition.y)
        return {};
    const CScreenLine corners = CornerLine();
    // A vertical line has no usable slope, so a second point one pixel further down fixes its
    // direction instead.
    const CScreenLine parallel = corners.IsVertical() ? CScreenLine(through.x, through.y, through.x, through.y + 1)
                                                       : CScreenLine(through, corners.Slope(), 1);
    CScreenSegment clipped;
    // Only a line that meets the chart rectangle in two points leaves something to draw.
    return parallel.ClipToRect(m_pOwnerFigure->GetChartRect(), &clipped) == 2 ? clipped : CScreenSegment();
}

void CDrawParallelLine::DrawShape(CDC* dc)
{
    for (int index = 1; index <= RatioCount() + 3; ++index)
        if (const CScreenSegment segment = GetSegment(index); !segment.IsEmpty())
            kxratiotools::DrawLine(dc, segment);
}

// ---------------------------------------------------------------- levels

CDrawLevelTool::CDrawLevelTool(const RECT& rect, CKxMinuteFigure* owner, const char* key,
                               std::initializer_list<double> defaults, int ratioHandleBase)
    : CDrawRatioTool(rect, owner, key, kToolOpenStart | kToolOpenEnd, defaults), m_ratioHandleBase(ratioHandleBase)
{
}

// Indexes 1 and 2 are the levels of the two points, and index 3 + k is ratio k. From y1 = 10 to y2
// = 20, ratio 0.382 lies at 13.82, and 1.618 at 26.18, beyond point 2. This is not a pure getter:
// when both points share a bar, the widened m_x2 is stored in the tool.
CScreenSegment CDrawLevelTool::GetSegment(int index)
{
    // Levels need a span of at least one bar.
    if (m_x1 == m_x2)
        m_x2 = m_x1 + 1;
    if (index == 1)
        return Segment(m_x1, m_y1, m_x2, m_y1, m_flags);
    if (index == 2)
        return Segment(m_x1, m_y2, m_x2, m_y2, m_flags);
    if (index >= 3 && index <= 14 && m_ratios[size_t(index - 3)] > 0) {
        const double level = m_y1 + m_ratios[size_t(index - 3)] * (m_y2 - m_y1);
        return Segment(m_x1, level, m_x2, level, m_flags);
    }
    return {};
}

// Places a ratio handle where its level crosses the line between the two points. Ratio k has
// handle m_ratioHandleBase + k, which need not match its segment index 3 + k.
POINT* CDrawLevelTool::GetHandle(POINT* out, int handle)
{
    const int k = handle - m_ratioHandleBase;
    if (k < 0 || k >= kToolRatioCount || m_ratios[size_t(k)] <= 0)
        return CDrawRatioTool::GetHandle(out, handle);
    *out = kxratiotools::kNoPosition;
    const double level = m_y1 + m_ratios[size_t(k)] * (m_y2 - m_y1);
    const CScreenSegment line = Segment(m_x1, level, m_x2, level, 0);
    const CScreenSegment diagonal = Segment(m_x1, m_y1, m_x2, m_y2, 0);
    if (line.IsEmpty() || diagonal.IsEmpty())
        return out;
    // The crossing must also lie on the diagonal itself; otherwise the handle keeps kNoPosition.
    if (const auto crossing = line.Intersect(diagonal); crossing && diagonal.HitTest(*crossing))
        *out = *crossing;
    return out;
}

void CDrawLevelTool::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    const int k = handle - m_ratioHandleBase;
    if (handle == 1 || handle == 2 || handle < 0 || k < 0 || k >= kToolRatioCount) {
        CDrawTrendLine::MoveHandleTo(handle, x, y, view);
        return;
    }
    const int top = m_rect.top, bottom = m_rect.bottom;
    // Strictly between the two levels, the new ratio stays above 0 and below 1, so a drag cannot
    // turn the slot into an unused one. The test also rules out a division by zero when both
    // levels coincide.
    if (m_ratios[size_t(k)] > 0 && top != bottom && y > std::min(top, bottom) && y < std::max(top, bottom) &&
        m_pOwnerFigure && view) {
        // Works for either order of the points: with top 100 and bottom 300, y = 150 gives -50 /
        // -200 = 0.25, and with top 300 and bottom 100, y = 250 gives 50 / 200 = 0.25.
        m_ratios[size_t(k)] = double(top - y) / double(top - bottom);
        view->RedrawObject(nullptr);
    }
    const RECT unchanged = m_rect;
    MoveTo(&unchanged, view);
}

// Handle 3 is answered before the ratios, so it shows the arrow even in a tool whose ratio handles
// start at 3.
UINT CDrawLevelTool::RatioHandleCursor(int handle)
{
    if (handle == 3)
        return IDC_ARROW;
    const int k = handle - m_ratioHandleBase;
    return k >= 0 && k < kToolRatioCount && m_ratios[size_t(k)] > 0 ? IDC_SIZENS : 0;
}

// Ratio 0.125 reads 12.50%.
std::string CDrawLevelTool::LevelLabel(double ratio) const
{
    return kxratiotools::Format("%.2f%%", 100 * ratio);
}

void CDrawLevelTool::DrawShape(CDC* dc)
{
    const bool labels = !(m_pView && m_pView->TestViewFlags(kxratiotools::kHideLevelLabels));
    for (int index = 1; index <= GetHandleCount(); ++index) {
        const CScreenSegment segment = GetSegment(index);
        if (segment.IsEmpty())
            continue;
        kxratiotools::DrawLine(dc, segment);
        // The levels of the two points themselves carry no label.
        if (!labels || index < 3)
            continue;
        const int left = std::min(segment.End1().x, segment.End2().x);
        const RECT area{left, segment.End1().y - kxratiotools::kLabelHeight, left + kxratiotools::kLabelWidth,
                        segment.End1().y};
        // A segment that is not empty at index 3 or above proves that slot index - 3 exists and is
        // in use. The label box rests on the line at its left end.
        DrawLabel(dc, area, LevelLabel(m_ratios[size_t(index - 3)]).c_str());
    }
}

CDrawGoldenLine::CDrawGoldenLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLevelTool(rect, owner, "GoldenLine", {0.236, 0.382, 0.5, 0.618, 1.618, 2.618}, 3)
{
}

// Overrides the whole choice, because the ratio handles of this tool do not change a ratio but
// move the tool.
HCURSOR CDrawGoldenLine::GetHandleCursor(int handle)
{
    if (handle == 1 || handle == 2)
        return KxLoadStandardCursor(IDC_SIZENWSE);
    return KxLoadStandardCursor(handle == 3 ? IDC_ARROW : IDC_SIZEALL);
}

void CDrawGoldenLine::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    // Every handle but the two points moves the whole tool.
    CDrawTrendLine::MoveHandleTo(handle == 1 || handle == 2 ? handle : -1, x, y, view);
}

std::string CDrawGoldenLine::LevelLabel(double ratio) const
{
    return kxratiotools::Format("%.3f", ratio);
}

// Ratio handles start at 4 while ratio segments start at 3, so handle 4 and segment 3 both belong
// to 0.125.
CDrawPercentLine::CDrawPercentLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLevelTool(rect, owner, "PercentLine", {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875}, 4)
{
}

CDrawBandLine::CDrawBandLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLevelTool(rect, owner, "bdline", {0.25, 0.33, 0.5}, 4)
{
}

// ---------------------------------------------------------------- 周期线 and 费波拉契线

CDrawCycleLine::CDrawCycleLine(const RECT& rect, CKxMinuteFigure* owner, const char* key,
                               std::initializer_list<double> defaults)
    : CDrawRatioTool(rect, owner, key, kToolOpenStart | kToolOpenEnd, defaults)
{
}

// Index 1 stands at point 1, index 2 at point 2, and a later index i uses ratio i - 2 as a
// multiple of the span. Ratio 0 is therefore not read: with the Fibonacci list it is 1 and would
// fall on point 2. For points at bars 10 and 14, a ratio of 2 puts the line at bar 18.
CScreenSegment CDrawCycleLine::GetSegment(int index)
{
    if (index == 1)
        return Segment(m_x1, m_y1, m_x1, m_y2, m_flags);
    if (index == 2)
        return Segment(m_x2, m_y1, m_x2, m_y2, m_flags);
    if (index >= 3 && index - 2 < kToolRatioCount) {
        const double at = m_x1 + (m_x2 - m_x1) * m_ratios[size_t(index - 2)];
        return Segment(at, m_y1, at, m_y2, m_flags);
    }
    return {};
}

void CDrawCycleLine::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    // Labels are written over the chart, so their background stays transparent; the old mode is
    // put back for whoever draws next.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CDrawRatioTool::Draw(dc, clip);
    dc->SetBkMode(oldMode);
}

// The line at point 2 shows the span in bars. The absolute value covers a second point left of the
// first: 40 and 28 give 12.
std::string CDrawCycleLine::LineLabel(int index) const
{
    return index == 2 ? kxratiotools::FormatInt(std::abs(int(m_x2 - m_x1))) : std::string();
}

void CDrawCycleLine::DrawShape(CDC* dc)
{
    for (int index = 1; index <= RatioCount(); ++index) {
        const CScreenSegment segment = GetSegment(index);
        if (segment.IsEmpty())
            continue;
        // One x serves both ends, which keeps the line exactly vertical.
        const int x = segment.End1().x;
        dc->MoveTo(x, segment.End1().y);
        dc->LineTo(x, segment.End2().y);
        if (const std::string label = LineLabel(index); !label.empty()) {
            // Screen y grows downwards, so the larger value is the lower end, and the label stands
            // just above it.
            const int bottom = std::max(segment.End1().y, segment.End2().y);
            DrawLabel(dc, RECT{x, bottom - kxratiotools::kLabelHeight, x + kxratiotools::kLabelWidth, bottom},
                      label.c_str());
        }
    }
}

CDrawFibonacciLine::CDrawFibonacciLine(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawCycleLine(rect, owner, "FeiBoNaQi", {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233})
{
}

// Indexes 3 to 11 read ratios 1 to 9, which are 2 to 89 in the built-in list. The other lines get
// no number.
std::string CDrawFibonacciLine::LineLabel(int index) const
{
    return index >= 3 && index <= 11 ? kxratiotools::FormatInt(int(m_ratios[size_t(index - 2)])) : std::string();
}

// With a span of one bar each ratio is a plain count of bars: 13 lands 13 bars after point 1.
// Returns true when m_x2 had to be changed, so that the caller can bring m_rect back in line.
bool CDrawFibonacciLine::KeepOneBarApart()
{
    if (m_x2 == m_x1 + 1)
        return false;
    m_x2 = m_x1 + 1;
    return true;
}

void CDrawFibonacciLine::Draw(CChartDC* dc, const RECT* clip)
{
    // The bar check stands first in the condition, so the values are corrected even without an
    // owner figure; only the pixel rectangle needs the figure.
    if (KeepOneBarApart() && m_pOwnerFigure)
        m_rect = m_pOwnerFigure->ValuesToRect(FigureValueRect{{m_x1, m_y1}, {m_x2, m_y2}});
    CDrawCycleLine::Draw(dc, clip);
}

void CDrawFibonacciLine::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if ((handle != 1 && handle != 2) || !m_pOwnerFigure) {
        CDrawTrendLine::MoveHandleTo(handle, x, y, view);
        return;
    }
    // The points keep their bars; the mouse sets only the values.
    const double x2 = m_x1 == m_x2 ? m_x1 + 1 : m_x2;
    // The coordinate across comes from the stored bar and not from the mouse, and the other corner
    // is kept as it was.
    RECT rect = m_rect;
    if (handle == 1) {
        rect.left = m_pOwnerFigure->ValueToPoint(m_x1, m_y1).x;
        rect.top = y;
    } else {
        rect.right = m_pOwnerFigure->ValueToPoint(x2, m_y2).x;
        rect.bottom = y;
    }
    MoveTo(&rect, view);
}

// ---------------------------------------------------------------- 半圆弧

CDrawHalfArc::CDrawHalfArc(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawRatioTool(rect, owner, "ArcLine2", 0, {0.666666, 0.611111, 0.5, 0.388888, 0.333333})
{
}

void CDrawHalfArc::Serialize(CArchive& ar)
{
    CDrawRatioTool::Serialize(ar);
    ExchangeToolBytes(ar, &m_length, sizeof m_length);
}

void CDrawHalfArc::CopyToolState(const CDrawLineTool& source)
{
    CDrawRatioTool::CopyToolState(source);
    if (const auto* arc = dynamic_cast<const CDrawHalfArc*>(&source))
        m_length = arc->m_length;
}

void CDrawHalfArc::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect;
    if (!MovedTwoPointRect(handle, x, y, rect))
        return;
    // Pixel distance between the two new corners, so 30 across and 40 down give 50. It is set
    // before MoveTo and not at all when MovedTwoPointRect refuses the move.
    m_length = std::hypot(double(rect.right - rect.left), double(rect.bottom - rect.top));
    MoveTo(&rect, view);
}

CScreenSegment CDrawHalfArc::GetSegment(int index)
{
    return index == 1 || index == 2 ? Segment(m_x1, m_y1, m_x2, m_y2, m_flags) : CScreenSegment();
}

void CDrawHalfArc::DrawShape(CDC* dc)
{
    const CScreenSegment segment = GetSegment(1);
    if (segment.IsEmpty())
        return;
    const POINT p1 = segment.End1(), p2 = segment.End2();
    kxratiotools::DrawLine(dc, segment);
    const double length = std::sqrt(double(p1.x - p2.x) * (p1.x - p2.x) + double(p2.y - p1.y) * (p2.y - p1.y));
    const int arcs = std::min(RatioCount() + 3, kToolRatioCount);
    for (int k = 0; k < arcs; ++k) {
        // Truncated twice, first the length and then the product: a length of 100.9 with ratio 0.5
        // gives radius 50.
        const int r = int(int(length) * m_ratios[size_t(k)]);
        const RECT box{p1.x - r, p1.y - r, p1.x + r, p1.y + r};
        // Arc runs counterclockwise by default, so left to right draws the lower half and right to
        // left the upper half.
        const POINT left{p1.x - r, p1.y}, right{p1.x + r, p1.y};
        // On point 2's side of the horizontal through point 1.
        if (p2.y >= p1.y)
            dc->Arc(&box, left, right);
        else
            dc->Arc(&box, right, left);
    }
}

// Returns 1 or 2 for a point's handle, -1 for the line or an arc, and 0 for a miss. The handles
// are asked first, because the line ends in them and would otherwise take the hit.
int CDrawHalfArc::HitTest(int x, int y, CKxView* view, BOOL, LPARAM)
{
    for (int handle = 1; handle <= 2; ++handle) {
        const CRect rect = GetHandleRect(handle, view);
        if (!rect.IsRectEmpty() && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            return handle;
    }
    // Stored only once the handles have been ruled out, so a hit on a handle leaves the earlier
    // position.
    m_lastMouse = POINT{x, y};
    const CScreenSegment segment = GetSegment(1);
    if (segment.IsEmpty())
        return 0;
    if (segment.HitTest(POINT{x, y}))
        return -1;
    const POINT p1 = segment.End1(), p2 = segment.End2();
    const double lengthSquared = double(p2.y - p1.y) * (p2.y - p1.y) + double(p2.x - p1.x) * (p2.x - p1.x);
    const double distanceSquared = double(x - p1.x) * (x - p1.x) + double(y - p1.y) * (y - p1.y);
    for (int k = 0; k < kxratiotools::kHitArcs; ++k) {
        // Squared distances spare the square root, but the fixed band then narrows as the arc
        // grows. At radius 100 it accepts 9800 to 10200, about one pixel to each side; at radius
        // 10 it reaches out to about 17.
        const double ring = lengthSquared * m_ratios[size_t(k)] * m_ratios[size_t(k)];
        if (distanceSquared > ring - kxratiotools::kArcHitBand && distanceSquared < ring + kxratiotools::kArcHitBand)
            return -1;
    }
    return 0;
}
