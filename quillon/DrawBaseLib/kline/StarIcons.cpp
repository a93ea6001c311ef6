/*
 * Draws the stars and the cross cursor straight onto a device context. DrawStars places each star
 * by the painter's value ranges and passes its icon number and corner to DrawStarIcon, which uses
 * the shared image list if that holds the icon and otherwise draws a polygon. The cursor is
 * independent of both.
 */
#include "StarIcons.h"

#include <DrawHelpers.h>
#include <FigurePainter.h>
#include <PainterTools.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/ImageList.h>

#include <array>
#include <cmath>

namespace staricons {

constexpr int32_t kFirstStarIcon = 91;
constexpr int32_t kFirstSelectedIcon = 94;
constexpr int32_t kIconSize = 16;
// Indexed by a star's colour class: 0 is red, 1 green for a price below the previous close, and 2
// light grey for an unchanged one.
constexpr COLORREF kStarColours[] = {RGB(255, 60, 60), RGB(0, 210, 0), RGB(235, 235, 235)};
constexpr COLORREF kSelectedFrame = RGB(255, 255, 0);
constexpr int kCursorLineItem = 55;  // 移动光标线

CImageList* ChartIconsHolding(int32_t icon)
{
    CImageList* images = GetPublicData()->m_pImageList.get();
    // Image indexes start at 0, so icon 96 needs a list of at least 97 images.
    if (images && images->GetSafeHandle() && images->GetImageCount() > icon)
        return images;
    return nullptr;
}

// A five-pointed star filling the icon, its outer points on a radius of 7.
std::array<POINT, 10> StarOutline(int32_t x, int32_t y)
{
    constexpr double kPi = 3.14159265358979323846;
    std::array<POINT, 10> points{};
    const double cx = x + 7.5;
    const double cy = y + 8.0;
    // The ten points lie 36 degrees apart, on radius 7 and 3 in turn. The first angle points
    // straight up because y grows downwards: for y = 0 the tip is at 8 - 7 = 1.
    for (size_t i = 0; i < points.size(); ++i) {
        const double radius = (i % 2 == 0) ? 7.0 : 3.0;
        const double angle = -kPi / 2 + static_cast<double>(i) * kPi / 5;
        points[i] = POINT{static_cast<LONG>(std::lround(cx + radius * std::cos(angle))),
                          static_cast<LONG>(std::lround(cy + radius * std::sin(angle)))};
    }
    return points;
}

void DrawCleanStar(CDC* dc, int32_t icon, int32_t x, int32_t y)
{
    const bool selected = icon >= kFirstSelectedIcon;
    // Icon 95 is selected and gives 95 - 94 = 1, green; icon 92 is plain and gives the same class.
    // Numbers outside 91 to 96 fall out of the range and draw nothing.
    const int32_t colourClass = icon - (selected ? kFirstSelectedIcon : kFirstStarIcon);
    if (colourClass < 0 || colourClass > 2)
        return;
    const COLORREF colour = kStarColours[colourClass];
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    // The guards are declared after the pen and the brush, so they end first, while both objects
    // still exist.
    kxpaint::ScopedPen usePen(dc, &pen);
    kxpaint::ScopedBrush useBrush(dc, &brush);
    const auto outline = StarOutline(x, y);
    dc->Polygon(outline.data(), static_cast<int>(outline.size()));
    if (selected)
        dc->Draw3dRect(x, y, kIconSize, kIconSize, kSelectedFrame, kSelectedFrame);
}

} // namespace staricons

void DrawStarIcon(CDC* dc, int32_t icon, int32_t x, int32_t y)
{
    if (!dc)
        return;
    // The choice is made for each icon: a list of 94 images supplies the plain stars, while
    // selected ones are drawn as polygons.
    if (CImageList* images = staricons::ChartIconsHolding(icon))
        DrawImageWithFocus(images, dc, icon, x, y, 1u, RECT{});
    else
        staricons::DrawCleanStar(dc, icon, x, y);
}

void DrawStars(CFigurePainter& painter, const StarRecord* stars, int count)
{
    if (!painter.m_pDC || !stars || count <= 0)
        return;
    const CRect plot = painter.GetPlotRect();
    for (int i = 0; i < count; ++i) {
        CPoint origin;
        // Stars without a drawable value on both axes are skipped. Later stars paint over earlier
        // ones.
        if (StarIconOrigin(stars[i], plot, painter.m_dXMin, painter.m_dXMax, painter.m_dMin, painter.m_dMax, &origin))
            DrawStarIcon(painter.m_pDC, stars[i].GetIconIndex(), origin.x, origin.y);
    }
}

void DrawStarCursor(CDC* dc, const CRect& plot, CPoint point)
{
    if (!dc || !plot.PtInRect(point))
        return;
    const ColorItem* item = GetChartColorItem(staricons::kCursorLineItem);
    const ColorItem fallback(RGB(128, 128, 128), PS_SOLID, 1);
    kxpaint::ScopedNewPen pen(dc, item ? *item : fallback);
    const int oldMode = dc->SetROP2(R2_XORPEN);
    // The lines start one pixel inside the plot and LineTo leaves out its end point, so the plot's
    // border is not inverted.
    dc->MoveTo(point.x, plot.top + 1);
    dc->LineTo(point.x, plot.bottom - 1);
    dc->MoveTo(plot.left + 1, point.y);
    dc->LineTo(plot.right - 1, point.y);
    // Without this, later drawing on the same context would also be combined by XOR.
    dc->SetROP2(oldMode);
}
