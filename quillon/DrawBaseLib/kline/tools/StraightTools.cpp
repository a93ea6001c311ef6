/*
 * Implements the two-point line, rectangle, arc and arrow tools on top of CDrawLineTool. A drag
 * passes through MoveHandleTo, which edits a copy of m_rect and hands it to MoveTo. Lines,
 * rectangle and arc are drawn from the value points, which GetSegment turns into screen segments,
 * with m_flags deciding open ends. The arrow instead paints a fixed-size glyph at the top-left of
 * m_rect. Handle numbers start at 1, and a negative number stands for the whole tool.
 */
#include "StraightTools.h"

#include <ChartDC.h>
#include <KxMinuteFigure.h>
#include <KxView.h>

#include <kxplat/CurrentMessage.h>
#include <kxplat/Dc.h>
#include <kxplat/Picture.h>

#include <cstdlib>

namespace kxstraighttools {

constexpr int32_t kUpArrowCommand = 30309;
constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 18;
// The arc's hit band on the products of squared pixel distances.
constexpr int64_t kArcHitBand = 10000000;

// Both glyphs must keep seven points, the count that CDrawArrow::Draw copies and fills.
constexpr POINT kUpGlyph[] = {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}};
constexpr POINT kDownGlyph[] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};

HCURSOR Cursor(UINT id)
{
    return KxLoadStandardCursor(id);
}

void DrawSegment(CDC* dc, const CScreenSegment& segment)
{
    if (segment.IsEmpty())
        return;
    dc->MoveTo(segment.End1());
    dc->LineTo(segment.End2());
}

}  // namespace kxstraighttools

// ---------------------------------------------------------------- 线段 and 直线

CDrawTrendLine::CDrawTrendLine(const RECT& rect, CKxMinuteFigure* owner, const char* key)
    : CDrawLineTool(rect, owner), m_key(key)
{
    // m_key holds the pointer and not a copy, so the key must outlive the tool, as a string
    // literal does.
    LoadDefaults(key);
}

// Point 1 is left/top and point 2 right/bottom, whichever lies higher or further left. Other
// handles give (0, 0).
POINT* CDrawTrendLine::GetHandle(POINT* out, int handle)
{
    *out = handle == 1 ? POINT{m_rect.left, m_rect.top} : handle == 2 ? POINT{m_rect.right, m_rect.bottom} : POINT{};
    return out;
}

HCURSOR CDrawTrendLine::GetHandleCursor(int handle)
{
    if (handle < 0)
        return kxstraighttools::Cursor(IDC_SIZEALL);
    if (handle == 1 || handle == 2)
        return kxstraighttools::Cursor(IDC_SIZENWSE);
    return HCURSOR();
}

bool CDrawTrendLine::MovedTwoPointRect(int handle, int x, int y, RECT& rect)
{
    // The rectangle may end up inverted when one point is dragged past the other. Normalizing it
    // here would swap the two points.
    rect = m_rect;
    if (handle == 1) {
        rect.left = x;
        rect.top = y;
        return true;
    }
    if (handle == 2) {
        rect.right = x;
        rect.bottom = y;
        return true;
    }
    // Handle 0 and handles above 2 fail before DragBy is reached; rect then still equals m_rect.
    return handle < 0 && DragBy(x, y, rect);
}

void CDrawTrendLine::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect;
    if (MovedTwoPointRect(handle, x, y, rect))
        MoveTo(&rect, view);
}

void CDrawTrendLine::OnOpen(BOOL, CKxView* view)
{
    ShowSheet(m_key, view, true);
}

CScreenSegment CDrawTrendLine::GetSegment(int)
{
    // Passing m_flags lets this one method serve both the bounded segment and the line with open
    // ends.
    return GetScreenSegment(m_x1, m_y1, m_x2, m_y2, m_flags);
}

void CDrawTrendLine::DrawShape(CDC* dc)
{
    kxstraighttools::DrawSegment(dc, GetSegment(0));
}

CDrawLongLine::CDrawLongLine(const RECT& rect, CKxMinuteFigure* owner) : CDrawTrendLine(rect, owner, "LongLine")
{
    // Both ends open unless the kind's defaults say otherwise.
    AddFlags(kToolOpenStart | kToolOpenEnd);
    // The base constructor loaded these defaults before the flags were added, so they are loaded
    // again to have the last word.
    LoadDefaults(m_key);
}

// ---------------------------------------------------------------- 矩形

CScreenSegment RectEdgeSegment(CDrawLineTool& tool, int index)
{
    const double x1 = tool.X1(), y1 = tool.Y1(), x2 = tool.X2(), y2 = tool.Y2();
    const uint32_t flags = tool.GetFlags();
    // The edges form a closed path, each starting where the one before ends. Their odd numbers
    // match the corner handles they start from when point 1 is the top-left; even numbers give an
    // empty segment.
    switch (index) {
    case 1: return tool.GetScreenSegment(x1, y1, x2, y1, flags);
    case 3: return tool.GetScreenSegment(x2, y1, x2, y2, flags);
    case 5: return tool.GetScreenSegment(x2, y2, x1, y2, flags);
    case 7: return tool.GetScreenSegment(x1, y2, x1, y1, flags);
    default: return {};
    }
}

CDrawRectTool::CDrawRectTool(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner)
{
    LoadDefaults("dwrect");
}

HCURSOR CDrawRectTool::GetHandleCursor(int handle)
{
    static constexpr UINT kCursors[] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
    if (handle < 0)
        return kxstraighttools::Cursor(IDC_SIZEALL);
    // Opposite handles lie four apart and share a cursor: 3 and 7 both give index 2, the
    // north-east to south-west arrow.
    if (handle >= 1 && handle <= 8)
        return kxstraighttools::Cursor(kCursors[(handle - 1) % 4]);
    return HCURSOR();
}

void CDrawRectTool::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect = m_rect;
    if (handle < 0) {
        if (!DragBy(x, y, rect))
            return;
    } else if (handle >= 1 && handle <= 8) {
        // Which edges each handle carries, clockwise from the top-left.
        static constexpr bool kLeft[] = {1, 0, 0, 0, 0, 0, 1, 1};
        static constexpr bool kTop[] = {1, 1, 1, 0, 0, 0, 0, 0};
        static constexpr bool kRight[] = {0, 0, 1, 1, 1, 0, 0, 0};
        static constexpr bool kBottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
        // Handle 3, the top-right corner, has index 2 and sets top and right; handle 4 sets right
        // alone. Edges that are not carried keep their place.
        const int i = handle - 1;
        if (kLeft[i])
            rect.left = x;
        if (kTop[i])
            rect.top = y;
        if (kRight[i])
            rect.right = x;
        if (kBottom[i])
            rect.bottom = y;
    } else {
        return;
    }
    MoveTo(&rect, view);
}

void CDrawRectTool::OnOpen(BOOL, CKxView* view)
{
    ShowSheet("dwrect", view, false);
}

void CDrawRectTool::DrawShape(CDC* dc)
{
    for (int edge : {1, 3, 5, 7})
        kxstraighttools::DrawSegment(dc, GetSegment(edge));
}

// ---------------------------------------------------------------- 圆弧

CDrawArcLine::CDrawArcLine(const RECT& rect, CKxMinuteFigure* owner) : CDrawTrendLine(rect, owner, "ArcLine1") {}

void CDrawArcLine::DrawShape(CDC* dc)
{
    const CScreenSegment segment = GetSegment(0);
    if (segment.IsEmpty())
        return;
    const POINT p1 = segment.End1();
    const POINT p2 = segment.End2();
    // The ellipse is centred on (p2.x, p1.y), so point 2 is its top or bottom and the arc ends at
    // point 1's mirror image. Points (10, 50) and (40, 20) give the mirror (70, 50) and a box from
    // (10, 20) to (70, 80) once normalized.
    const POINT mirrored{2 * p2.x - p1.x, p1.y};
    const CRect box(p1.x, 2 * p1.y - p2.y, 2 * p2.x - p1.x, p2.y);
    // Counter-clockwise: the upper half runs from the right end to the left.
    const bool upper = p2.y < p1.y;
    const bool leftToRight = p1.x <= mirrored.x;
    // For an upper arc the start must be the right end and for a lower one the left end; swapped
    // ends would draw the other half.
    const POINT start = upper == leftToRight ? mirrored : p1;
    const POINT end = upper == leftToRight ? p1 : mirrored;
    CRect normal = box;
    normal.NormalizeRect();
    dc->Arc(&normal, start, end);
}

int CDrawArcLine::HitTest(int x, int y, CKxView* view, BOOL, LPARAM)
{
    // Handles are tried before the curve, so they win where both are hit. The comparison includes
    // the right and bottom edges.
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const CRect rect = GetHandleRect(handle, view);
        if (!rect.IsRectEmpty() && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            return handle;
    }
    m_lastMouse = POINT{x, y};
    const CScreenSegment segment = GetSegment(0);
    if (segment.IsEmpty())
        return 0;
    // Products of four pixel distances outgrow 32 bits: 300 to the fourth power is 8.1 billion.
    const int64_t dx = segment.End2().x - segment.End1().x;
    const int64_t dy = segment.End2().y - segment.End1().y;
    const int64_t ex = x - segment.End2().x;
    const int64_t ey = y - segment.End1().y;
    const int64_t e = dx * dx * dy * dy;
    // This is the ellipse equation multiplied by dx² · dy², which avoids division and copes with a
    // zero axis. With dx 100 and dy 50, e is 25,000,000 and a must lie between 15 and 35 million;
    // level with the centre that means 78 to 118 pixels from it. The band gets narrower in pixels
    // as the arc grows.
    const int64_t a = ex * ex * dy * dy + ey * ey * dx * dx;
    return a > e - kxstraighttools::kArcHitBand && a < e + kxstraighttools::kArcHitBand ? -1 : 0;
}

// ---------------------------------------------------------------- arrows

CDrawArrow::CDrawArrow(const RECT& rect, CKxMinuteFigure* owner, int32_t command) : CDrawLineTool(rect, owner)
{
    // The type must be set before LoadDefaults, because IsUp reads it to choose the key.
    m_nTypeId = command;
    LoadDefaults(IsUp() ? "UpArrow" : "DownArrow");
}

bool CDrawArrow::IsUp() const
{
    // Any other command makes a down arrow.
    return m_nTypeId == kxstraighttools::kUpArrowCommand;
}

HCURSOR CDrawArrow::GetHandleCursor(int handle)
{
    return handle < 0 || (handle >= 1 && handle <= 8) ? kxstraighttools::Cursor(IDC_SIZEALL) : HCURSOR();
}

void CDrawArrow::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect = m_rect;
    // Handles 1 to 8 move the whole arrow just as a negative one does, since its size is fixed.
    if (handle == 0 || handle > 8 || !DragBy(x, y, rect))
        return;
    MoveTo(&rect, view);
}

void CDrawArrow::OnOpen(BOOL, CKxView* view)
{
    ShowSheet(IsUp() ? "UpArrow" : "DownArrow", view, false);
}

int CDrawArrow::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra)
{
    // The arrow follows no value points: at the release it is drawn where
    // the drag left it.
    if (KxGetCurrentMessage()->message == WM_LBUTTONUP && m_pOwnerFigure)
        m_pOwnerFigure->RedrawTool(this, view);
    CRect rect(m_rect);
    rect.NormalizeRect();
    // The body is tested before the handles, unlike in the arc, so a press inside the rectangle
    // drags the arrow.
    if (rect.PtInRect(POINT{x, y})) {
        m_lastMouse = POINT{x, y};
        return -1;
    }
    return CDrawLineTool::HitTest(x, y, view, selected, extra);
}

void CDrawArrow::Draw(CChartDC* dc, const RECT* clip)
{
    if (!m_pOwnerFigure || !dc || !Intersects(clip))
        return;
    // Left and top alone place the arrow; each draw that gets this far resets the size. The
    // Intersects test above still sees the earlier rectangle.
    m_rect.right = m_rect.left + kxstraighttools::kArrowWidth;
    m_rect.bottom = m_rect.top + kxstraighttools::kArrowHeight;
    const POINT* glyph = IsUp() ? kxstraighttools::kUpGlyph : kxstraighttools::kDownGlyph;
    // The offset sets the glyph lower within the 18-pixel height: with the corner at (100, 200),
    // the up arrow's tip {6, 0} lands at (106, 204).
    const POINT offset{m_rect.left, m_rect.top + (IsUp() ? 4 : 2)};
    POINT points[7];
    for (int i = 0; i < 7; ++i)
        points[i] = POINT{glyph[i].x + offset.x, glyph[i].y + offset.y};
    CBrush brush(COLORREF(m_pen.colour));
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Without a pen the polygon gets no outline and shows just the brush colour.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    const int oldFill = dc->SetPolyFillMode(ALTERNATE);
    dc->Polygon(points, 7);
    dc->SetPolyFillMode(oldFill);
    dc->SelectObject(oldPen);
    // The old brush must be back in the DC before the local one is destroyed at the end of the
    // method, as GDI does not delete a selected brush.
    dc->SelectObject(oldBrush);
    if (m_pOwnerFigure->IsSelectedTool(this))
        DrawTracker(dc, kTrackerSelected, clip);
}
