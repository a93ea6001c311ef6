// Straight lines and segments in chart pixels: how every drawing tool turns
// its two points into a line, clips it to the chart and tests the mouse
// against it.
#pragma once

#include <kxplat/Geometry.h>

#include <cstdint>
#include <optional>

// Distance in pixels within which a point is on a drawn line.
inline constexpr int32_t kLineHitTolerance = 3;

class CScreenSegment;

// An infinite line through an anchor, as a slope or vertical.
class CScreenLine {
public:
    CScreenLine() = default;
    CScreenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // slopeMode 1: the value is the slope; 0: an angle in radians.
    CScreenLine(POINT anchor, double value, int slopeMode);

    bool IsVertical() const { return m_vertical != 0; }
    double Slope() const { return m_slope; }
    POINT Anchor() const { return POINT{m_anchorX, m_anchorY}; }

    std::optional<int32_t> XAtY(int32_t y) const;
    std::optional<POINT> Intersect(const CScreenLine& other) const;
    CScreenLine Perpendicular(std::optional<POINT> through = std::nullopt) const;
    // Negative for points left of the line.
    int32_t SignedDistance(POINT point) const;
    bool IsNear(POINT point) const;
    POINT PointAlong(double distance, std::optional<POINT> from = std::nullopt) const;
    // The crossings with the rectangle's edges (left, top, right, bottom):
    // 0, 1 (both ends the same) or 2, with the segment between them.
    int ClipToRect(const RECT& rect, CScreenSegment* segment) const;

private:
    int32_t m_anchorX = 0;
    int32_t m_anchorY = 0;
    double m_slope = 0;
    int32_t m_vertical = 0;
};

// A line through two ends that keep their order; all-zero ends are the
// empty segment.
class CScreenSegment : public CScreenLine {
public:
    CScreenSegment() = default;
    CScreenSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    bool IsEmpty() const { return m_x1 == 0 && m_y1 == 0 && m_x2 == 0 && m_y2 == 0; }
    POINT End1() const { return POINT{m_x1, m_y1}; }
    POINT End2() const { return POINT{m_x2, m_y2}; }
    RECT Ends() const { return RECT{m_x1, m_y1, m_x2, m_y2}; }
    // Within the tolerance of the line, for points inside the x or y range.
    bool HitTest(POINT point) const;

private:
    int32_t m_x1 = 0;
    int32_t m_y1 = 0;
    int32_t m_x2 = 0;
    int32_t m_y2 = 0;
};
