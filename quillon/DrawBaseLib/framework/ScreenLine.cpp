/*
 * Holds a line as an anchor, a slope and a vertical flag, and answers geometry questions about it
 * in whole pixels, cutting fractions off. Control runs through a chain: SignedDistance drops a
 * perpendicular and intersects it, IsNear tests that distance, and both the segment's hit test and
 * PointAlong rely on IsNear. A vertical line carries a marker slope that is unfit for arithmetic,
 * so the methods branch on the flag before they use the slope.
 */
#include "ScreenLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kxscreenline {

// The second constructor recognises this value by exact equality, so Perpendicular can pass it on
// to obtain a vertical line.
constexpr double kVerticalSlope = std::numeric_limits<double>::max();

// Accepts the bounds in either order, both inclusive, so a segment drawn from right to left works
// too.
bool Between(int32_t value, int32_t a, int32_t b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

}  // namespace kxscreenline

CScreenLine::CScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : m_anchorX(x1), m_anchorY(y1)
{
    // Equal x would divide by zero below; two coinciding points therefore also count as a vertical
    // line.
    if (x1 == x2) {
        m_vertical = 1;
        m_slope = kxscreenline::kVerticalSlope;
    } else {
        m_slope = double(y2 - y1) / double(x2 - x1);
    }
}

CScreenLine::CScreenLine(POINT anchor, double value, int slopeMode)
    : m_anchorX(anchor.x), m_anchorY(anchor.y), m_slope(slopeMode ? value : std::tan(value))
{
    m_vertical = m_slope == kxscreenline::kVerticalSlope ? 1 : 0;
}

std::optional<int32_t> CScreenLine::XAtY(int32_t y) const
{
    if (m_vertical)
        return m_anchorX;
    // A horizontal line either never meets y or meets it everywhere, so there is no single x and
    // no division by zero.
    if (m_slope == 0)
        return std::nullopt;
    return int32_t((y - m_anchorY) / m_slope + m_anchorX);
}

std::optional<POINT> CScreenLine::Intersect(const CScreenLine& other) const
{
    // Coinciding verticals also yield nothing; equal slopes get the same answer below.
    if (m_vertical && other.m_vertical)
        return std::nullopt;
    if (m_vertical || other.m_vertical) {
        const CScreenLine& upright = m_vertical ? *this : other;
        const CScreenLine& sloped = m_vertical ? other : *this;
        const int32_t x = upright.m_anchorX;
        return POINT{x, int32_t(sloped.m_slope * (x - sloped.m_anchorX) + sloped.m_anchorY)};
    }
    if (m_slope == other.m_slope)
        return std::nullopt;
    // Equates both point-slope forms and solves for x. Slope 1 through (0,0) and slope -1 through
    // (10,0) give (0 + 10 + 0) / 2 = 5, and then y = 5.
    const double x = (m_slope * m_anchorX - other.m_slope * other.m_anchorX + (other.m_anchorY - m_anchorY)) /
                     (m_slope - other.m_slope);
    const double y = m_slope * (x - m_anchorX) + m_anchorY;
    return POINT{int32_t(x), int32_t(y)};
}

CScreenLine CScreenLine::Perpendicular(std::optional<POINT> through) const
{
    const POINT anchor = through.value_or(Anchor());
    if (m_vertical)
        return CScreenLine(anchor, 0.0, 1);
    // The quotient below would be infinite here and would not equal the marker, so the vertical
    // case is passed explicitly.
    if (m_slope == 0)
        return CScreenLine(anchor, kxscreenline::kVerticalSlope, 1);
    return CScreenLine(anchor, -1.0 / m_slope, 1);
}

int32_t CScreenLine::SignedDistance(POINT point) const
{
    if (m_vertical)
        return point.x - m_anchorX;
    // A horizontal line has no left side; the sign then tells above (negative) from below.
    if (m_slope == 0)
        return point.y - m_anchorY;
    const std::optional<POINT> foot = Intersect(Perpendicular(point));
    if (!foot)
        return 0;
    // Widened to 64 bits before squaring, where 32-bit products could overflow.
    const int64_t dx = int64_t(point.x) - foot->x;
    const int64_t dy = int64_t(point.y) - foot->y;
    const int32_t distance = int32_t(std::sqrt(double(dx * dx + dy * dy)));
    return point.x < foot->x ? -distance : distance;
}

bool CScreenLine::IsNear(POINT point) const
{
    // The distance is already truncated, so 2.9 pixels counts as 2 and is near, while 3 is not.
    return std::abs(SignedDistance(point)) < kLineHitTolerance;
}

POINT CScreenLine::PointAlong(double distance, std::optional<POINT> from) const
{
    // A start point away from the line is ignored in favour of the anchor.
    const POINT start = from && IsNear(*from) ? *from : Anchor();
    if (m_vertical)
        return POINT{start.x, start.y + int32_t(distance)};
    // From d² = dx²(1 + m²): distance 10 on slope 0.75 gives dx = 8 and dy = 6. Squaring loses the
    // sign, so copysign restores it; positive distances run to the right.
    const double along = std::copysign(std::sqrt(distance * distance / (m_slope * m_slope + 1)), distance);
    return POINT{start.x + int32_t(along + 0.5), start.y + int32_t(m_slope * along + 0.5)};
}

int CScreenLine::ClipToRect(const RECT& rect, CScreenSegment* segment) const
{
    using kxscreenline::Between;
    if (m_slope == 0 && !m_vertical) {
        if (!Between(m_anchorY, rect.top, rect.bottom))
            return 0;
        *segment = CScreenSegment(rect.left, m_anchorY, rect.right, m_anchorY);
        return 2;
    }
    if (m_vertical) {
        if (!Between(m_anchorX, rect.left, rect.right))
            return 0;
        *segment = CScreenSegment(m_anchorX, rect.top, m_anchorX, rect.bottom);
        return 2;
    }
    POINT found[2]{};
    int count = 0;
    // Keeps the first two crossings and drops later ones, so the order of the edge tests decides
    // which survive.
    const auto add = [&](int32_t x, int32_t y) {
        if (count < 2)
            found[count++] = POINT{x, y};
    };
    const int32_t leftY = int32_t((rect.left - m_anchorX) * m_slope + m_anchorY);
    if (Between(leftY, rect.top, rect.bottom))
        add(rect.left, leftY);
    if (const auto x = XAtY(rect.top); x && Between(*x, rect.left, rect.right))
        add(*x, rect.top);
    const int32_t rightY = int32_t(m_anchorY + (rect.right - m_anchorX) * m_slope);
    if (Between(rightY, rect.top, rect.bottom))
        add(rect.right, rightY);
    // A bottom crossing at the very left x was already found on the left edge.
    if (const auto x = XAtY(rect.bottom);
        x && *x > std::min(rect.left, rect.right) && *x <= std::max(rect.left, rect.right))
        add(*x, rect.bottom);
    if (count == 1)
        found[1] = found[0];
    // Without a crossing the caller's segment stays untouched.
    if (count > 0)
        *segment = CScreenSegment(found[0].x, found[0].y, found[1].x, found[1].y);
    return count;
}

CScreenSegment::CScreenSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : CScreenLine(x1, y1, x2, y2), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2)
{
}

bool CScreenSegment::HitTest(POINT point) const
{
    // One matching range is enough: a horizontal segment's y range is a single pixel, yet a point
    // two pixels above it must still hit through its x range.
    if (!kxscreenline::Between(point.x, m_x1, m_x2) && !kxscreenline::Between(point.y, m_y1, m_y2))
        return false;
    return IsNear(point);
}
