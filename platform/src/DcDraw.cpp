// Device contexts: lines, shapes, fills, frames and gradients.
#include "DcState.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

#include "kxplat/SystemMetrics.h"

namespace kxdraw {
namespace {

// Draws lines, figures, fills, frames and gradients on a device context with Qt's painter. The
// selected pen and brush are translated to Qt's at each drawing call, so a change of attributes
// takes effect with the next one. Outlined figures become painter paths in logical units, filled
// first and stroked afterwards, while plain rectangles are converted to device pixels and filled
// there. Edges and frame controls are built from those fills, from the outside inwards. The calls
// share the DC's attributes: LineTo starts where the last MoveTo or LineTo ended, and
// FillSolidRect changes the background colour that later opaque hatches and dashed lines use.
bool IsUnitScale(const QTransform& t) { return t.m11() == 1.0 && t.m22() == 1.0 && t.m12() == 0.0 && t.m21() == 0.0; }

// Dash lengths of the styled pens, in pen widths.
QVector<qreal> DashPattern(UINT style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    // An empty pattern means a solid line; PS_SOLID and PS_INSIDEFRAME end up here.
    default: return {};
    }
}

// A default stroke has no pen and draws nothing. MakeStroke returns it as it is for a missing or
// null pen.
struct PenStroke {
    QPen pen = QPen(Qt::NoPen);
    QPen gaps = QPen(Qt::NoPen);  // the background under a styled pen's gaps (opaque mode)
    qreal insideInset = 0;        // PS_INSIDEFRAME: how far a shape's outline moves inwards
};

PenStroke MakeStroke(const DcObject& dc)
{
    PenStroke stroke;
    const PenObject* object = dc.attr.pen.object.get();
    // The mask removes the bits of lopnStyle that are not part of the line style. A DC without a
    // pen object counts as having a null pen.
    const UINT style = object ? object->log.lopnStyle & PS_STYLE_MASK : PS_NULL;
    if (style == PS_NULL)
        return stroke;
    const int width = object->log.lopnWidth.x;
    // A pen of width 0, and of 1 without scaling, is one pixel wide whatever
    // the mapping; wider pens are in logical units with round ends.
    const bool cosmetic = width == 0 || (width == 1 && IsUnitScale(dc.mapping()));
    QPen pen(ToQColor(object->log.lopnColor));
    // Qt treats width 0 as cosmetic: one pixel under any transform.
    pen.setWidthF(cosmetic ? 0 : width);
    pen.setCapStyle(cosmetic ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(cosmetic ? Qt::MiterJoin : Qt::RoundJoin);
    const QVector<qreal> dashes = DashPattern(style);
    // Dashes are kept for pens up to width 1. A wider pen with a dashed style is drawn solid.
    if (!dashes.isEmpty() && width <= 1) {
        pen.setDashPattern(dashes);
        if (dc.attr.bkMode == OPAQUE) {
            // Copied from the finished pen so that both lines have the same width and caps; just
            // the style and colour differ.
            stroke.gaps = pen;
            stroke.gaps.setStyle(Qt::SolidLine);
            stroke.gaps.setColor(ToQColor(dc.attr.bkColor));
        }
    }
    // A stroke is centred on its path, so moving the path in by half the width keeps the outer
    // edge on the box. A pen of width 4 moves it by 2.
    if (style == PS_INSIDEFRAME && width > 1)
        stroke.insideInset = width / 2.0;
    stroke.pen = pen;
    return stroke;
}

// Built once on first use and shared from then on. Each of the four pixels is set because a new
// QImage starts with undefined contents.
const QImage& CheckerImage()
{
    static const QImage checker = [] {
        QImage image(2, 2, QImage::Format_RGB32);
        image.setPixel(0, 0, 0xFFFFFFFF);
        image.setPixel(1, 1, 0xFFFFFFFF);
        image.setPixel(1, 0, 0xFF000000);
        image.setPixel(0, 1, 0xFF000000);
        return image;
    }();
    return checker;
}

Qt::BrushStyle HatchStyle(uintptr_t hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    // Values without a case of their own, HS_DIAGCROSS among them, give the diagonal cross.
    default: return Qt::DiagCrossPattern;
    }
}

// Uses the brush selected in the DC. With no brush or a null one the inside stays as it was.
void FillPath(DcObject& dc, QPainter& painter, const QPainterPath& path)
{
    const BrushObject* brush = dc.attr.brush.object.get();
    if (!brush || brush->log.lbStyle == BS_NULL)
        return;
    // Qt leaves the gaps between hatch lines untouched, so opaque mode lays the background colour
    // down first. In transparent mode the old pixels show through.
    if (brush->log.lbStyle == BS_HATCHED && dc.attr.bkMode == OPAQUE)
        painter.fillPath(path, ToQColor(dc.attr.bkColor));
    painter.fillPath(path, MakeQBrush(dc, brush));
}

void StrokePath(const PenStroke& stroke, QPainter& painter, const QPainterPath& path)
{
    if (stroke.pen.style() == Qt::NoPen)
        return;
    // drawPath also fills with the painter's current brush, which would cover what FillPath has
    // just drawn.
    painter.setBrush(Qt::NoBrush);
    // The solid background line goes under the dashed one; in the other order it would hide the
    // dashes.
    if (stroke.gaps.style() != Qt::NoPen) {
        painter.setPen(stroke.gaps);
        painter.drawPath(path);
    }
    painter.setPen(stroke.pen);
    painter.drawPath(path);
}

// A closed figure in the bounding box l, t, r, b (right and bottom excluded):
// the brush fills the inside, the pen draws the outline.
BOOL DrawFigure(HDC handle, int l, int t, int r, int b, const std::function<void(QPainterPath&, const QRectF&)>& figure)
{
    const auto dc = FindDc(handle);
    if (!dc)
        return FALSE;
    const PenStroke stroke = MakeStroke(*dc);
    // The corners may come in any order. With l = 10 and r = 20 the path runs from 10 to 19, so a
    // one-pixel outline falls on the last column inside the excluded edge.
    QRectF box = QRectF(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r) - 1, std::max(t, b) - 1));
    box.adjust(stroke.insideInset, stroke.insideInset, -stroke.insideInset, -stroke.insideInset);
    QPainterPath path;
    figure(path, box);
    // The outline is drawn last so that the fill does not cover its inner half.
    dc->paint([&](QPainter& painter) {
        FillPath(*dc, painter, path);
        StrokePath(stroke, painter, path);
    });
    return TRUE;
}

// Strokes without filling. The inset of a PS_INSIDEFRAME pen is not applied, since an open path
// has no inside.
BOOL DrawOpenPath(HDC handle, const QPainterPath& path)
{
    const auto dc = FindDc(handle);
    if (!dc)
        return FALSE;
    const PenStroke stroke = MakeStroke(*dc);
    dc->paint([&](QPainter& painter) { StrokePath(stroke, painter, path); });
    return TRUE;
}

// The angle, in degrees, of a point on the ellipse's own circle.
qreal EllipseAngle(const QRectF& box, int x, int y)
{
    const QPointF c = box.center();
    // The lower limit keeps a box without width or height from causing a division by zero.
    const qreal rx = std::max<qreal>(box.width() / 2, 0.5), ry = std::max<qreal>(box.height() / 2, 0.5);
    // Dividing by the radii turns the ellipse into a circle, and y is negated because it grows
    // downwards while Qt's angles run counter-clockwise. In a box 100 wide and 50 high at the
    // origin, the point (50, 0) gives 90 degrees.
    return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx) * 180.0 / M_PI;
}

// The result is above 0 and, for angles from EllipseAngle, at most 360. From 90 to 0 is 270, and
// two equal angles give the full ellipse.
qreal CounterClockwiseSpan(qreal from, qreal to)
{
    qreal span = to - from;
    while (span <= 0)
        span += 360;
    return span;
}

QPolygon ToPolygon(const POINT* points, int count)
{
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return polygon;
}

// QRect's corner constructor counts the second corner as inside, hence the -1: left 10 and right
// 20 become columns 10 to 19, width 10. Reversed corners are put in order first.
QRect LogicalRect(const RECT& r)
{
    return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                 QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1));
}

// Fills a logical rectangle with a colour, whatever the drawing mode.
void FillLogical(DcObject& dc, const RECT& rect, COLORREF color)
{
    const QRect device = dc.toDeviceRect(rect);
    FillDevice(dc, device, QBrush(ToQColor(color)), QPainter::CompositionMode_Source);
}

}  // namespace

// Returns no brush for null, for BS_NULL and for styles without a case here. Hatch gaps stay
// transparent, so a caller that wants them opaque fills the background itself.
QBrush MakeQBrush(const DcObject& dc, const BrushObject* brush)
{
    if (!brush)
        return Qt::NoBrush;
    switch (brush->log.lbStyle) {
    case BS_SOLID: return QBrush(ToQColor(brush->log.lbColor));
    case BS_HATCHED: return QBrush(ToQColor(brush->log.lbColor), HatchStyle(brush->log.lbHatch));
    case BS_PATTERN: {
        QBrush pattern(brush->pattern);
        // Anchors the tiles at the DC's brush origin, so that neighbouring fills with the same
        // origin join without a seam.
        pattern.setTransform(QTransform::fromTranslate(dc.attr.brushOrg.x(), dc.attr.brushOrg.y()));
        return pattern;
    }
    default: return Qt::NoBrush;
    }
}

// The rectangle must already be in device pixels. An empty one returns before a painter is set up.
void FillDevice(DcObject& dc, const QRect& deviceRect, const QBrush& brush, QPainter::CompositionMode mode)
{
    if (deviceRect.isEmpty())
        return;
    dc.paint(
        [&](QPainter& painter) {
            painter.setCompositionMode(mode);
            painter.fillRect(deviceRect, brush);
        },
        false, &deviceRect);
}

}  // namespace kxdraw

using namespace kxdraw;

// Draws nothing. The returned point is the position before the move, which lets a caller restore
// it later.
CPoint CDC::MoveTo(int x, int y)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return CPoint();
    const QPoint previous = dc->attr.currentPosition;
    dc->attr.currentPosition = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}

BOOL CDC::LineTo(int x, int y)
{
    const auto dc = FindDc(m_hDC);
    if (!dc)
        return FALSE;
    // The path has to take the old position before the next statements overwrite it.
    QPainterPath path(dc->attr.currentPosition);
    path.lineTo(x, y);
    dc->attr.currentPosition = QPoint(x, y);
    return DrawOpenPath(m_hDC, path);
}

CPoint CDC::GetCurrentPosition() const
{
    const auto dc = FindDc(m_hDC);
    return dc ? CPoint(dc->attr.currentPosition.x(), dc->attr.currentPosition.y()) : CPoint();
}

// Neither starts from the current position nor moves it, unlike LineTo.
BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPainterPath path;
    path.addPolygon(ToPolygon(points, count));
    return DrawOpenPath(m_hDC, path);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !points || count < 2)
        return FALSE;
    QPainterPath path;
    path.addPolygon(ToPolygon(points, count));
    // Joins the last point to the first, so the outline has no open side even if the caller did
    // not repeat the first point.
    path.closeSubpath();
    // The rule decides whether areas enclosed more than once, such as the middle of a five-pointed
    // star, are filled: winding fills that middle, odd-even leaves it empty.
    path.setFillRule(dc->attr.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const PenStroke stroke = MakeStroke(*dc);
    dc->paint([&](QPainter& painter) {
        FillPath(*dc, painter, path);
        StrokePath(stroke, painter, path);
    });
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    return DrawFigure(m_hDC, l, t, r, b, [](QPainterPath& path, const QRectF& box) { path.addRect(box); });
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight)
{
    return DrawFigure(m_hDC, l, t, r, b, [&](QPainterPath& path, const QRectF& box) {
        // The caller gives the full size of the corner ellipse while Qt wants radii: 8 becomes 4.
        path.addRoundedRect(box, ellipseWidth / 2.0, ellipseHeight / 2.0);
    });
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    return DrawFigure(m_hDC, l, t, r, b, [](QPainterPath& path, const QRectF& box) { path.addEllipse(box); });
}

BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    // Same corner order and excluded edges as DrawFigure, which is not used here because an arc
    // has no inside to fill.
    const QRectF box(QPointF(std::min(l, r), std::min(t, b)), QPointF(std::max(l, r) - 1, std::max(t, b) - 1));
    const qreal start = EllipseAngle(box, xs, ys);
    QPainterPath path;
    // Without this move arcTo would first draw a line from the path's origin to the start of the
    // arc.
    path.arcMoveTo(box, start);
    path.arcTo(box, start, CounterClockwiseSpan(start, EllipseAngle(box, xe, ye)));
    return DrawOpenPath(m_hDC, path);
}

BOOL CDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return DrawFigure(m_hDC, l, t, r, b, [&](QPainterPath& path, const QRectF& box) {
        const qreal start = EllipseAngle(box, xs, ys);
        // Starting at the centre makes arcTo draw the first radius, and closing the path draws the
        // second.
        path.moveTo(box.center());
        path.arcTo(box, start, CounterClockwiseSpan(start, EllipseAngle(box, xe, ye)));
        path.closeSubpath();
    });
}

// ---- fills and frames ----

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect || !brush)
        return;
    const auto object = FindAs<BrushObject>(*brush);
    if (!object || object->log.lbStyle == BS_NULL)
        return;
    const QRect device = dc->toDeviceRect(*rect);
    // Two passes for an opaque hatch: the background colour replaces the old pixels, then the
    // hatch lines go over it.
    if (object->log.lbStyle == BS_HATCHED && dc->attr.bkMode == OPAQUE)
        FillDevice(*dc, device, QBrush(ToQColor(dc->attr.bkColor)), QPainter::CompositionMode_Source);
    FillDevice(*dc, device, MakeQBrush(*dc, object.get()), QPainter::CompositionMode_SourceOver);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect)
        return;
    // The new background colour stays in the DC after the fill.
    dc->attr.bkColor = color;
    FillLogical(*dc, *rect, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    // IsRectEmpty also holds for reversed corners, so such a rectangle gets no frame.
    if (!rect || IsRectEmpty(rect))
        return;
    // The sides lie inside the rectangle and are one logical unit thick, which can be several
    // pixels in a scaled mapping.
    const RECT edges[] = {
        {rect->left, rect->top, rect->right, rect->top + 1},
        {rect->left, rect->bottom - 1, rect->right, rect->bottom},
        {rect->left, rect->top, rect->left + 1, rect->bottom},
        {rect->right - 1, rect->top, rect->right, rect->bottom},
    };
    for (const RECT& edge : edges)
        FillRect(&edge, brush);
}

// The mode ignores the brush colour, but a brush is still needed for the fill to touch the pixels.
// Inverting the same rectangle again restores it.
void CDC::InvertRect(const RECT* rect)
{
    const auto dc = FindDc(m_hDC);
    if (dc && rect)
        FillDevice(*dc, dc->toDeviceRect(*rect), QBrush(Qt::white), QPainter::RasterOp_NotDestination);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one unit short, which leaves the top-right and bottom-left
    // corners to bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // The width of -1 reaches back into the rectangle: for x = 10 and cx = 20 the sides are 30 and
    // 29. The strip therefore relies on toDeviceRect accepting reversed corners, as does the
    // bottom one.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

namespace {

struct EdgeColors {
    int topLeft;
    int bottomRight;
};

// One ring of an edge: raised or sunken, outer or inner.
EdgeColors RingColors(UINT edge, bool outer, UINT flags)
{
    // BF_MONO is tested before BF_FLAT, so it wins if both are set. Either one makes the two
    // colours of a ring equal, and raised then looks like sunken.
    if (flags & BF_MONO)
        return {outer ? COLOR_WINDOWFRAME : COLOR_WINDOW, outer ? COLOR_WINDOWFRAME : COLOR_WINDOW};
    if (flags & BF_FLAT)
        return {outer ? COLOR_BTNSHADOW : COLOR_BTNFACE, outer ? COLOR_BTNSHADOW : COLOR_BTNFACE};
    // A ring without its raised bit counts as sunken. EDGE_ETCHED combines a sunken outer ring
    // with a raised inner one, so its outer top-left is the shadow colour and its inner top-left
    // the highlight.
    const bool raised = outer ? (edge & BDR_RAISEDOUTER) : (edge & BDR_RAISEDINNER);
    if (outer)
        return raised ? EdgeColors{COLOR_3DLIGHT, COLOR_3DDKSHADOW} : EdgeColors{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    return raised ? EdgeColors{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW} : EdgeColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws the sides named in flags and then shrinks rect past them, so the caller can pass the same
// rect on to the next ring.
void DrawRing(DcObject& dc, RECT& rect, EdgeColors colors, UINT flags)
{
    const COLORREF tl = GetSysColor(colors.topLeft), br = GetSysColor(colors.bottomRight);
    if (flags & BF_TOP)
        FillLogical(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, tl);
    if (flags & BF_LEFT)
        FillLogical(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, tl);
    // Drawn after the top and left sides, so the corners they share take the bottom-right colour.
    if (flags & BF_BOTTOM)
        FillLogical(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, br);
    if (flags & BF_RIGHT)
        FillLogical(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, br);
    // Must follow the fills, which use the outer bounds. A side that was not drawn keeps its
    // place.
    rect.left += (flags & BF_LEFT) ? 1 : 0;
    rect.top += (flags & BF_TOP) ? 1 : 0;
    rect.right -= (flags & BF_RIGHT) ? 1 : 0;
    rect.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

}  // namespace

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect)
        return FALSE;
    // The rings shrink a copy, so the caller's rectangle changes just when BF_ADJUST asks for it.
    RECT inside = *rect;
    // The outer ring has to come first because the inner one is drawn in what it leaves. With
    // EDGE_RAISED and BF_RECT, a rectangle from 0 to 20 leaves 2 to 18 inside.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        DrawRing(*dc, inside, RingColors(edge, true, flags), flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        DrawRing(*dc, inside, RingColors(edge, false, flags), flags);
    if (flags & BF_MIDDLE)
        FillLogical(*dc, inside, GetSysColor(int((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)));
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}

// Because the edges are combined by exclusive or, a second call with the same rectangle removes
// the first one's mark.
void CDC::DrawFocusRect(const RECT* rect)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect || IsRectEmpty(rect))
        return;
    // Working in device pixels keeps the line one pixel thick in any mapping.
    const QRect box = dc->toDeviceRect(*rect);
    // The vertical edges leave out the first and last rows. Otherwise the corners would be flipped
    // twice and come out unchanged.
    const QRect edges[] = {
        QRect(box.left(), box.top(), box.width(), 1),
        QRect(box.left(), box.bottom(), box.width(), 1),
        QRect(box.left(), box.top() + 1, 1, box.height() - 2),
        QRect(box.right(), box.top() + 1, 1, box.height() - 2),
    };
    // White checker pixels flip the pixels under them, black ones keep them.
    const QBrush checker(CheckerImage());
    for (const QRect& edge : edges)
        FillDevice(*dc, edge, checker, QPainter::RasterOp_SourceXorDestination);
}

namespace {

// Takes the glyph in logical units. A filled glyph has no outline, so it keeps its exact size; an
// open one is a line two units wide.
void DrawGlyph(DcObject& dc, const QPolygonF& glyph, COLORREF color, bool filled)
{
    dc.paint([&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToQColor(color));
            painter.drawPolygon(glyph);
        } else {
            QPen pen(ToQColor(color));
            pen.setWidthF(2);
            painter.setPen(pen);
            painter.drawPolyline(glyph);
        }
    });
}

// The triangle of a scroll arrow, pointing the way the arrow scrolls.
QPolygonF ArrowGlyph(const QRectF& box, UINT direction)
{
    const QPointF c = box.center();
    // A quarter of the smaller side, but at least 2. A box of 16 by 16 gives 4, so the arrow is 8
    // across and 4 deep.
    const qreal h = std::max<qreal>(2, std::min(box.width(), box.height()) / 4);
    switch (direction) {
    case DFCS_SCROLLUP: return QPolygonF({QPointF(c.x() - h, c.y() + h / 2), QPointF(c.x() + h, c.y() + h / 2), QPointF(c.x(), c.y() - h / 2)});
    case DFCS_SCROLLLEFT: return QPolygonF({QPointF(c.x() + h / 2, c.y() - h), QPointF(c.x() + h / 2, c.y() + h), QPointF(c.x() - h / 2, c.y())});
    case DFCS_SCROLLRIGHT: return QPolygonF({QPointF(c.x() - h / 2, c.y() - h), QPointF(c.x() - h / 2, c.y() + h), QPointF(c.x() + h / 2, c.y())});
    // Down is the default, so other values also give the down arrow.
    default: return QPolygonF({QPointF(c.x() - h, c.y() - h / 2), QPointF(c.x() + h, c.y() - h / 2), QPointF(c.x(), c.y() + h / 2)});
    }
}

}  // namespace

// Handles buttons and scroll arrows and returns FALSE for other types. Push buttons and arrows
// finish in the first branch, radio buttons in the second, and the remaining button kinds are
// drawn as check boxes.
BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !rect || (type != DFC_BUTTON && type != DFC_SCROLL))
        return FALSE;
    // A checked push button looks the same as one held down.
    const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    // DFCS_FLAT wins over DFCS_MONO when both are set.
    const UINT flat = (state & DFCS_FLAT) ? UINT(BF_FLAT) : (state & DFCS_MONO) ? UINT(BF_MONO) : 0u;
    const COLORREF markColor = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    RECT box = *rect;
    // The low byte of state holds the kind of button or arrow, the higher bits its condition.
    const UINT kind = state & 0xFF;
    if (type == DFC_SCROLL || kind == DFCS_BUTTONPUSH) {
        // BF_ADJUST shrinks box to the area inside the edge, where the arrow is then centred.
        DrawEdge(&box, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | flat);
        if (type == DFC_SCROLL) {
            // A pushed arrow moves one device pixel right and down along with the sunken face.
            const QRectF inside = QRectF(dc->toDeviceRect(box)).translated(pushed ? 1 : 0, pushed ? 1 : 0);
            // The arrow is laid out in device pixels, but DrawGlyph paints in logical units, so
            // the inverse mapping takes it back. The combo box button uses the down arrow.
            DrawGlyph(*dc, dc->mapping().inverted().map(ArrowGlyph(inside, kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind)), markColor, true);
        }
        return TRUE;
    }
    // Check boxes and radio buttons: a square box of the rectangle's smaller side.
    const int side = std::min(box.right - box.left, box.bottom - box.top);
    // The square stays at the top-left corner: a rectangle of 50 by 13 gives a box of 13 by 13 at
    // its left end.
    box.right = box.left + side;
    box.bottom = box.top + side;
    const COLORREF fill = GetSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (kind == DFCS_BUTTONRADIO) {
        // One unit smaller than the box, because the outline is drawn along the far edge as well.
        const QRectF disc(box.left, box.top, side - 1, side - 1);
        dc->paint([&](QPainter& painter) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
            painter.setBrush(ToQColor(fill));
            painter.drawEllipse(disc);
            if (state & DFCS_CHECKED) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(ToQColor(markColor));
                // Insetting by a third of the side on each edge leaves a small dot: with side 13
                // the disc is 12 wide and the dot about 3.3.
                painter.drawEllipse(disc.adjusted(side / 3.0, side / 3.0, -side / 3.0, -side / 3.0));
            }
        });
        return TRUE;
    }
    // BF_MIDDLE is left out because the inside gets its own colour next, in the box that BF_ADJUST
    // has shrunk.
    DrawEdge(&box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | flat);
    FillLogical(*dc, box, fill);
    if (state & DFCS_CHECKED) {
        const QRectF inside(box.left, box.top, box.right - box.left, box.bottom - box.top);
        // The points are fractions of the inside, so the tick grows with the box. In one of 10 by
        // 10 it runs from (2, 5) through (4, 7.5) to (8, 2.5).
        const QPolygonF tick({QPointF(inside.left() + inside.width() * 0.2, inside.top() + inside.height() * 0.5),
                              QPointF(inside.left() + inside.width() * 0.4, inside.top() + inside.height() * 0.75),
                              QPointF(inside.left() + inside.width() * 0.8, inside.top() + inside.height() * 0.25)});
        DrawGlyph(*dc, tick, markColor, false);
    }
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    const auto dc = FindDc(m_hDC);
    const auto area = region ? FindAs<RegionObject>(*region) : nullptr;
    const auto fill = brush ? FindAs<BrushObject>(*brush) : nullptr;
    if (!dc || !area || !fill)
        return FALSE;
    // One path for the whole region lets a single fill cover it, however many rectangles it
    // consists of.
    QPainterPath path;
    path.addRegion(area->region);
    const QBrush qbrush = MakeQBrush(*dc, fill.get());
    dc->paint([&](QPainter& painter) { painter.fillPath(path, qbrush); }, false);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    const auto dc = FindDc(m_hDC);
    const auto area = region ? FindAs<RegionObject>(*region) : nullptr;
    const auto fill = brush ? FindAs<BrushObject>(*brush) : nullptr;
    if (!dc || !area || !fill)
        return FALSE;
    // The frame is the region less the region shrunk by the frame's width.
    QRegion shrunk = area->region;
    // A pixel stays in shrunk if the pixels at the given distance left, right, above and below it
    // also belong to the region. With width 2, columns 0 to 19 shrink to 2 to 17, which leaves two
    // columns of frame at each side.
    for (int dx : {-width, width})
        shrunk &= area->region.translated(dx, 0);
    for (int dy : {-height, height})
        shrunk &= area->region.translated(0, dy);
    QPainterPath path;
    path.addRegion(area->region.subtracted(shrunk));
    const QBrush qbrush = MakeQBrush(*dc, fill.get());
    dc->paint([&](QPainter& painter) { painter.fillPath(path, qbrush); }, false);
    return TRUE;
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return FALSE;
    // The cast holds because the triangle mode, whose mesh has another layout, was refused above.
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // The indices are checked before painting starts, so a bad mesh returns FALSE without leaving
    // half a picture.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return FALSE;
    }
    // TRIVERTEX channels have 16 bits and QColor takes 8, so 0xFF00 becomes 255. The alpha channel
    // is ignored.
    auto color = [](const TRIVERTEX& v) { return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8); };
    dc->paint([&](QPainter& painter) {
        // The gradient replaces the old pixels instead of blending with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (ULONG i = 0; i < meshCount; ++i) {
            const TRIVERTEX& a = vertices[rects[i].UpperLeft];
            const TRIVERTEX& b = vertices[rects[i].LowerRight];
            const QRect box = LogicalRect(RECT{a.x, a.y, b.x, b.y});
            const bool horizontal = mode == GRADIENT_FILL_RECT_H;
            // Colour stops at the first and last pixel centres of the run.
            QLinearGradient gradient(horizontal ? QPointF(a.x + 0.5, 0) : QPointF(0, a.y + 0.5),
                                     horizontal ? QPointF(b.x - 0.5, 0) : QPointF(0, b.y - 0.5));
            // Qt continues the end colours beyond the two stops, so the outer half pixels at both
            // ends are covered too.
            gradient.setColorAt(0, color(a));
            gradient.setColorAt(1, color(b));
            painter.fillRect(box, gradient);
        }
    });
    return TRUE;
}
