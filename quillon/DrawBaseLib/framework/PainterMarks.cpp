// Point marks, shapes, the bars of the alternative K-line styles, signal
// icons and shape hit tests of the painter.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "PainterTools.h"
#include "PixelMath.h"

#include <DayRecord.h>
#include <DrawHelpers.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kxpaintermarks {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kSqrt2 = 1.4142135623730950;
constexpr int kInfoIcon = 56;
// Half of a 16-pixel icon cell. DrawMarkIcons works with icon centres and subtracts this to get
// the corner. It also shrinks the plot by 16, twice this value, so the two must change together.
constexpr int kMarkIconHalf = 8;

// Signal icons.
constexpr int kSignalBuyIcon = 22;
constexpr int kSignalSellIcon = 42;
constexpr int kSignalTradeIcon = 11;
constexpr int kSignalRightIcon = 97;
constexpr int kSignalLeftIcon = 98;
// These are bits of the public options word. DrawSignalIcons tests the right bit first, so right
// wins when both are set.
constexpr uint32_t kOptionSignalRight = 0x80000;
constexpr uint32_t kOptionSignalLeft = 0x40000;

// Hit-test flags.
constexpr uint32_t kHitStop = 0x70;
constexpr uint32_t kHitTechObject = 0x40000;
// Either bit, 0x80 or 0x04, is enough to choose the rectangle test in HitTestShape.
constexpr uint32_t kHitAreaFlags = 0x84;
constexpr uint32_t kHitArea = 0x200;
constexpr uint32_t kHitKeepFlags = 0x4000;
constexpr int kTechStrip = 16;

// The volume of a day record, an unsigned 32-bit field at byte 24.
uint32_t DayVolume(const DayRecord& day)
{
    uint32_t volume = 0;
    // Copying the bytes avoids assuming that the record is aligned for, or may be read through, an
    // integer pointer. The offset is tied to the layout of DayRecord.
    std::memcpy(&volume, reinterpret_cast<const uint8_t*>(&day) + 24, sizeof(volume));
    return volume;
}

void DrawIcon(CDC* dc, int icon, int x, int y)
{
    // A missing image list, or one without a handle, counts as zero icons. Numbers start at zero,
    // and one at or past the count draws nothing.
    CImageList* images = GetPublicData()->m_pImageList.get();
    const int count = images && images->GetSafeHandle() ? images->GetImageCount() : 0;
    if (icon < count)
        images->Draw(dc, icon, POINT{x, y}, ILD_TRANSPARENT);
}

}  // namespace kxpaintermarks

// Uses whatever pen, brush and text settings are already selected in the DC. The kinds built from
// lines leave their inside untouched, while Ellipse, Polygon and Rectangle also fill with the
// current brush.
void CFigurePainter::DrawPointMark(int x, int y, int kind, int size, const std::string& text)
{
    using namespace kxpaintermarks;
    if (!m_pDC)
        return;
    CDC* dc = m_pDC;
    const int s = m_bPrinting ? size * m_nPrintScale : size;
    const auto line = [dc](int x1, int y1, int x2, int y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    // Half the triangle's height, cut to whole pixels: a size of 6 gives 6.93, so 6, and the
    // triangle is 12 wide and 12 high. The point (x, y) is the middle of its bounding box.
    const int h = int(2 * s * kSqrt3 / 3);
    const POINT triangleUp[] = {{x - s, y + h}, {x + s, y + h}, {x, y - h}};
    const POINT triangleDown[] = {{x - s, y - h}, {x + s, y - h}, {x, y + h}};
    const POINT diamond[] = {{x - s, y}, {x, y + s}, {x + s, y}, {x, y - s}};
    const auto outline = [dc](const POINT* points, int count) {
        // Starting at the last point lets the loop close the shape without a separate final line.
        dc->MoveTo(points[count - 1]);
        for (int i = 0; i < count; ++i)
            dc->LineTo(points[i]);
    };
    switch (kind) {
    case kMarkCross:
        line(x - s, y, x + s, y);
        line(x, y - s, x, y + s);
        break;
    case kMarkDiagonalCross: {
        // Scaled by half the root of two so that each arm is about as long as in the upright
        // cross: a size of 10 gives offsets of 7.
        const int c = int(s * kSqrt2 / 2);
        line(x + c, y - c, x - c, y + c);
        line(x - c, y - c, x + c, y + c);
        break;
    }
    case kMarkStar: {
        // Three strokes 60 degrees apart. With a size of 10 the slanted ones reach 5 across and 8
        // down, so their length stays close to that of the level one.
        const int dx = s / 2;
        const int dy = int(s * kSqrt3 / 2);
        line(x - s, y, x + s, y);
        line(x - dx, y + dy, x + dx, y - dy);
        line(x - dx, y - dy, x + dx, y + dy);
        break;
    }
    // The radius is fixed at 2, so neither the size nor the print scale changes this mark.
    case kMarkSmallCircle: DrawCircle(x, y, 2); break;
    case kMarkTriangle: outline(triangleUp, 3); break;
    case kMarkDiamond: outline(diamond, 4); break;
    case kMarkSquare: DrawRectOutline(x - s, y - s, x + s, y + s); break;
    case kMarkFilledCircle: dc->Ellipse(x - s, y - s, x + s, y + s); break;
    case kMarkFilledTriangle: dc->Polygon(triangleUp, 3); break;
    case kMarkFilledDiamond: dc->Polygon(diamond, 4); break;
    case kMarkFilledSquare: dc->Rectangle(x - s, y - s, x + s, y + s); break;
    // Inverts a block s pixels wide, half the side of the other squares. It needs no pen or brush,
    // and drawing it a second time at the same place restores the pixels.
    case kMarkInvertedSquare: dc->PatBlt(x - s / 2, y - s / 2, s, s, DSTINVERT); break;
    case kMarkFilledTriangleDown: dc->Polygon(triangleDown, 3); break;
    // Pinned to the top of the plot; y is ignored.
    case kMarkInfoIcon: DrawIcon(dc, kInfoIcon, x - 12, m_plot.top); break;
    case kMarkText: dc->TextOut(x - s / 2, y - s / 2, text); break;
    default: break;
    }
}

// An arc whose start and end points coincide is drawn as a full ellipse. Unlike Ellipse it does
// not fill, so what lies inside the circle stays visible.
void CFigurePainter::DrawCircle(int x, int y, int radius)
{
    if (m_pDC)
        m_pDC->Arc(x - radius, y - radius, x + radius, y + radius, x, y + radius, x, y + radius);
}

void CFigurePainter::DrawDiagonalCross(POINT centre, int half)
{
    if (!m_pDC)
        return;
    m_pDC->MoveTo(centre.x - half, centre.y - half);
    m_pDC->LineTo(centre.x + half, centre.y + half);
    m_pDC->MoveTo(centre.x + half, centre.y - half);
    m_pDC->LineTo(centre.x - half, centre.y + half);
}

// The right column and bottom row belong to the outline, unlike with Rectangle, which stops one
// pixel short. The path ends on its first corner, so the frame is closed although LineTo leaves
// out its end pixel.
void CFigurePainter::DrawRectOutline(int left, int top, int right, int bottom)
{
    if (!m_pDC)
        return;
    m_pDC->MoveTo(left, top);
    m_pDC->LineTo(left, bottom);
    m_pDC->LineTo(right, bottom);
    m_pDC->LineTo(right, top);
    m_pDC->LineTo(left, top);
}

void CFigurePainter::DrawShadedBar(int left, int top, int right, int bottom, const ColorItem& entry, uint32_t style)
{
    // The colour travels as a float, which holds a 24-bit colour value exactly.
    if (m_pDC)
        DrawShadedBox(m_pDC, left, top, right, bottom, (style & 0x8) ? 2 : 1, float(entry.m_color), 0);
}

void CFigurePainter::DrawCandleFilled(bool rising, int x, int highRow, int lowRow, const RECT& body,
                                      const BarTools& tools)
{
    if (!m_pDC)
        return;
    kxpaint::ScopedPen pen(m_pDC, rising ? tools.risePen : tools.fallPen);
    // The wick runs through the whole bar, so it must come before the fill, which then covers the
    // part inside the body. Without a brush that part stays visible.
    m_pDC->MoveTo(x, highRow);
    m_pDC->LineTo(x, lowRow);
    // FillRect leaves out the right and bottom edges, so this covers just the pixels between the
    // outline: for sides at 10 and 16 it fills columns 11 to 15.
    const CRect inside(body.left + 1, body.top + 1, body.right, body.bottom);
    if (CBrush* brush = rising ? tools.riseBrush : tools.fallBrush)
        m_pDC->FillRect(&inside, brush);
    DrawRectOutline(body.left, body.top, body.right, body.bottom);
}

// Carries the tower from bar to bar in the state, so bars must come in order. The first bar only
// seeds the state. A bar in the tower's direction draws its own body and replaces the extent; one
// against it either shortens the tower or, once it passes the far end, turns it.
void CFigurePainter::DrawTowerStep(BarPassState& state, bool rising, const RECT& body, const BarTools& tools)
{
    if (!m_pDC)
        return;
    const auto block = [&](CPen* pen, int top, int bottom) {
        kxpaint::ScopedPen selected(m_pDC, pen);
        DrawRectOutline(body.left, top, body.right, bottom);
    };
    const int direction = rising ? 1 : 0;
    if (state.towerDirection == -1 || state.towerDirection == direction) {
        if (state.towerDirection != -1)
            block(rising ? tools.risePen : tools.fallPen, body.top, body.bottom);
        state.towerDirection = direction;
        state.towerTop = body.top;
        state.towerBottom = body.bottom;
        return;
    }
    if (rising) {
        const int top = body.top;
        if (top == state.towerTop)
            return;
        // Rows grow downwards, so a larger top means the rise has not passed the falling tower's
        // top and the direction stays. With a tower at rows 40 to 60, a top of 50 draws 50 to 60
        // in the fall pen. A top of 30 draws 40 to 60 falling, then 39 to 30 rising, and turns the
        // tower.
        if (top > state.towerTop) {
            block(tools.fallPen, top, state.towerBottom);
        } else {
            block(tools.fallPen, state.towerTop, state.towerBottom);
            block(tools.risePen, state.towerTop - 1, top);
            state.towerDirection = 1;
        }
        // Keeps towerTop at or above towerBottom on screen. A top of 70 against a bottom of 60 is
        // stored as 60 to 70.
        if (top < state.towerBottom) {
            state.towerTop = top;
        } else {
            state.towerTop = state.towerBottom;
            state.towerBottom = top;
        }
        return;
    }
    const int bottom = body.bottom;
    if (bottom == state.towerBottom)
        return;
    // The mirror case, judged by the bottom row. For a rising tower at 40 to 60, a bottom of 70
    // draws 40 to 60 rising and 61 to 70 falling, then turns the direction.
    if (bottom < state.towerBottom) {
        block(tools.risePen, state.towerTop, bottom);
    } else {
        block(tools.risePen, state.towerTop, state.towerBottom);
        block(tools.fallPen, state.towerBottom + 1, bottom);
        state.towerDirection = 0;
    }
    state.towerBottom = bottom;
    if (state.towerTop >= bottom)
        state.towerTop = bottom;
}

void CFigurePainter::DrawOhlcBar(bool rising, int x, int highRow, int lowRow, const RECT& body, const BarTools& tools)
{
    if (!m_pDC)
        return;
    kxpaint::ScopedPen pen(m_pDC, rising ? tools.risePen : tools.fallPen);
    const auto line = [this](int x1, int y1, int x2, int y2) {
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
    };
    line(x, highRow, x, lowRow);
    // The left tick is the open and the right tick the close. A rising bar opens at the lower edge
    // of the body, which is the larger row, and closes at the upper one.
    if (rising) {
        line(x, body.top, body.right, body.top);
        line(body.left, body.bottom, x, body.bottom);
    } else {
        line(body.left, body.top, x, body.top);
        line(x, body.bottom, body.right, body.bottom);
    }
}

void CFigurePainter::DrawVolumeBox(const BarPassState& state, const DayRecord& day, bool rising, int x, int highRow,
                                   int lowRow, RECT body, const BarTools& tools)
{
    if (!m_pDC)
        return;
    // The width is the volume times plot width over total volume. With a plot 800 wide and a total
    // of 400, a volume of 20 gets 40 pixels, 20 on each side of x. Without a total the body keeps
    // the sides it was passed with.
    if (state.totalVolume > 0) {
        const double half = kxpaintermarks::DayVolume(day) * (m_plot.width / state.totalVolume) * 0.5;
        body.left = kxpixel::TruncateOr(x - half, x);
        body.right = kxpixel::TruncateOr(half + x, x);
    }
    kxpaint::ScopedPen pen(m_pDC, rising ? tools.risePen : tools.fallPen);
    // The wick is drawn in two pieces because the box is only outlined; a single line would show
    // through it.
    m_pDC->MoveTo(x, highRow);
    m_pDC->LineTo(x, body.top);
    m_pDC->MoveTo(x, body.bottom);
    m_pDC->LineTo(x, lowRow);
    DrawRectOutline(body.left, body.top, body.right, body.bottom);
}

// The line continues from the DC's current position, so between two steps nothing else may move
// that position. Each segment takes the pen of the bar it leads to.
void CFigurePainter::DrawCloseLineStep(BarPassState& state, bool rising, int x, const RECT& body,
                                       const BarTools& tools)
{
    if (!m_pDC)
        return;
    const POINT point{x, rising ? body.top : body.bottom};
    // The point (-1, -1) means that no bar has been seen yet. The first bar only sets the starting
    // position.
    if (state.closeFirst.x == -1 && state.closeFirst.y == -1) {
        state.closeFirst = point;
        m_pDC->MoveTo(point);
        return;
    }
    // A further bar in the first column adds no segment; the line starts again from the first
    // point.
    if (x == state.closeFirst.x) {
        m_pDC->MoveTo(state.closeFirst);
        return;
    }
    kxpaint::ScopedPen pen(m_pDC, rising ? tools.risePen : tools.fallPen);
    m_pDC->LineTo(point);
}

void CFigurePainter::DrawPointFigure(bool rising, int x, int fromRow, int toRow, const RECT& body,
                                     const BarTools& tools)
{
    if (!m_pDC)
        return;
    kxpaint::ScopedPen pen(m_pDC, rising ? tools.risePen : tools.fallPen);
    const int w = body.right - body.left;
    // Cells narrower than two pixels would give marks of radius zero, and a width of zero would
    // divide by zero below, so a plain line stands in.
    if (w < 2) {
        m_pDC->MoveTo(x, fromRow);
        m_pDC->LineTo(x, toRow);
        return;
    }
    // One mark per cell width, both ends included: rows 100 to 130 with a width of 10 give four
    // marks, at 100, 110, 120 and 130.
    const int count = std::abs(toRow - fromRow) / w + 1;
    for (int i = 0; i < count; ++i) {
        const int y = fromRow + i * w;
        if (rising)
            DrawDiagonalCross(POINT{x, y}, w / 2);
        else
            DrawCircle(x, y, w / 2);
    }
}

void CFigurePainter::DrawSignalIcons(int x, int y, uint8_t recordBits, uint32_t signalFlags)
{
    using namespace kxpaintermarks;
    if (!m_pDC)
        return;
    if (recordBits & 0x1)
        DrawIcon(m_pDC, kInfoIcon, x - 8, m_plot.top + 1);
    if (signalFlags & 0x1)
        DrawIcon(m_pDC, kSignalBuyIcon, x - 4, y - 17);
    // Sits 16 rows above the buy icon, so both can show on one bar.
    if (signalFlags & 0x4)
        DrawIcon(m_pDC, kSignalSellIcon, x - 8, y - 33);
    // The trade icon is drawn whatever the options say; they only decide whether a side icon joins
    // it.
    if (recordBits & 0x80) {
        const uint32_t options = GetPublicData()->m_dwOptions;
        if (options & kOptionSignalRight)
            DrawIcon(m_pDC, kSignalRightIcon, x + 3, y - 16);
        else if (options & kOptionSignalLeft)
            DrawIcon(m_pDC, kSignalLeftIcon, x - 18, y - 16);
        DrawIcon(m_pDC, kSignalTradeIcon, x - 8, y - 17);
    }
}

void CFigurePainter::DrawMarkIcons(const IconPoint* points, int count, int index, const ColorItem* pen)
{
    using namespace kxpaintermarks;
    if (!m_pDC || !points || count < 1 || index < 0)
        return;
    std::unique_ptr<kxpaint::ScopedNewPen> selected;
    if (pen)
        selected = std::make_unique<kxpaint::ScopedNewPen>(m_pDC, *pen);
    // A range of practically zero becomes 1, so the divisions below stay defined when all values
    // are equal.
    const auto span = [](double range) { return range > -0.000005 && range < 0.00005 ? 1.0 : range; };
    const double xr = span(m_dXMax - m_dXMin);
    const double yr = span(m_dMax - m_dMin);
    const PlotArea& p = m_plot;
    for (int i = 0; i < count; ++i) {
        const IconPoint& point = points[i];
        if (!IsValidDoubleValue(&point.y) || !IsValidDoubleValue(&point.x))
            continue;
        // Gives the icon's centre. With the bottom at 300 and a height of 216, the lowest value is
        // centred at 292 and the highest at 92, so a 16-pixel icon just fits between rows 84 and
        // 300.
        const int y = std::max(p.bottom - kxpixel::Truncate((point.y - m_dMin) / yr * (p.height - 16), 0, p.height) -
                                   kMarkIconHalf,
                               p.top);
        const int x = std::max(kxpixel::Truncate((point.x - m_dXMin) / xr * (p.width - 16), 0, p.width) + p.left +
                                   kMarkIconHalf,
                               p.left);
        DrawIcon(m_pDC, point.icon, std::min(x, p.right) - kMarkIconHalf, std::min(y, p.bottom) - kMarkIconHalf);
    }
}

// Answers 2 when a stop flag ends the test, 1 for a hit and 0 for a miss. For technical objects a
// hit also changes state, because it adds a flag to the object unless kHitKeepFlags is set.
int CFigurePainter::HitTestShape(uint32_t flags, POINT point, RECT rect, int index)
{
    using namespace kxpaintermarks;
    if (flags & kHitStop)
        return 2;
    // The corners are saved before the rectangle is normalised, since normalising loses the
    // direction of the line.
    const POINT from{rect.left, rect.top};
    const POINT to{rect.right, rect.bottom};
    CRect area(rect);
    area.NormalizeRect();
    if (flags & kHitTechObject) {
        CTechObjectLink* tech = m_pOwner ? m_pOwner->GetTechObject() : nullptr;
        if (!tech)
            return 0;
        const uint32_t techFlags = tech->GetTechFlags();
        uint32_t code = 0;
        const auto below = [&area] { area = CRect(area.left, area.bottom, area.right, area.bottom + kTechStrip); };
        if (techFlags & 0x2) {
            below();
            code = 0x20000000;
        } else if (techFlags & 0x4) {
            // The last output line is hit in the strip above its rectangle and the one before it
            // in the strip below. Other lines keep the rectangle itself.
            const int32_t lines = tech->GetOutputLineCount();
            if (lines == index + 1)
                area = CRect(area.left, area.top - kTechStrip, area.right, area.top);
            else if (lines == index + 2)
                below();
            code = 0x80000000;
        } else if (techFlags & 0x8) {
            below();
            code = 0x40000000;
        } else {
            return 0;
        }
        // All four edges count as inside here, whereas PtInRect further down leaves out the right
        // and bottom ones.
        if (point.x < area.left || point.x > area.right || point.y < area.top || point.y > area.bottom)
            return 0;
        if (!(flags & kHitKeepFlags))
            tech->AddTechFlags(code);
        return 1;
    }
    if ((flags & kHitAreaFlags) || (flags & kHitArea))
        return area.PtInRect(point) ? 1 : 0;
    // The segment as it was drawn: ordering its corners would test the
    // mirrored diagonal of a rising line.
    return IsNearSegment(from.x <= to.x ? from : to, from.x <= to.x ? to : from, point) ? 1 : 0;
}
