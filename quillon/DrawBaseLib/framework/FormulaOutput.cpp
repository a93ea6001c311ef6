// One output line of an evaluated formula becomes pixels: the values in the
// line's style, or the geometry of the drawing records its values carry.
#include "CurvePainter.h"

#include "PainterTools.h"

#include <kxplat/Dc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace kxoutput {

// The sweep blends over kGradientBands - 1 steps, so the first band gets the exact start colour
// and the last the exact end colour. A value of 1 would make Blend divide by zero.
constexpr int kGradientBands = 25;

// Read from attributes[0] of a value's record. DrawFormulaPrimitives switches on the same byte, so
// 1, 2, 3, 5, 21, 23 and 24 have to agree with its PrimitiveKind. A kind not listed here falls to
// the default case and is passed on with from set and to left at zero.
enum RecordKind : uint8_t {
    kRecordIcon = 1,
    kRecordLine = 2,
    kRecordText = 3,
    kRecordStick = 5,
    kRecordSpan = 8,
    kRecordProfile = 9,
    kRecordRay = 10,
    kRecordOrders13 = 13,
    kRecordBackground = 14,
    kRecordRegion = 16,
    kRecordOrderStatistics = 18,
    kRecordPartLine = 21,
    kRecordBand = 22,
    kRecordVertical = 23,
    kRecordHorizontal = 24,
};

// Values without a record and the whole-pane kinds go to the order-mark drawer.
bool IsOrderMark(uint8_t kind)
{
    return kind == 0 || kind == kRecordProfile || kind == kRecordRay || kind == kRecordOrders13 ||
           kind == kRecordOrderStatistics;
}

bool IsPlaced(const BarPosition& bar)
{
    // Tests x alone. The bar loop asks this before it rounds x to a pixel, and again for a
    // neighbouring bar that serves as the other end of a shape.
    return CFigurePainter::IsValidFloatValue(&bar.x);
}

// The polygon, cut to the plot, filled in one colour.
void FillInPlot(CDC* dc, const RECT& plot, const POINT* points, int count, COLORREF colour)
{
    // Cutting is done by intersecting two regions, so the clip region of the DC stays as it was.
    // Points and plot must both be in device coordinates. If either region can't be created,
    // nothing is drawn.
    CRgn polygon, area;
    if (!polygon.CreatePolygonRgn(points, count, ALTERNATE) || !area.CreateRectRgnIndirect(&plot))
        return;
    polygon.CombineRgn(&polygon, &area, RGN_AND);
    CBrush brush(colour);
    dc->FillRgn(&polygon, &brush);
}

// DRAWBAND's text: two colours and the second series at the previous and
// this bar.
struct BandText {
    COLORREF above = 0;
    COLORREF below = 0;
    double secondBefore = 0;
    double secondNow = 0;
};

// All four fields must parse, else the band is dropped. "FF FF00 10.5 10.8" gives above = 0xFF
// (red, as COLORREF keeps red in the low byte), below = 0xFF00 (green), 10.5 for the previous bar
// and 10.8 for this one.
std::optional<BandText> ParseBand(const std::string* text)
{
    if (!text)
        return std::nullopt;
    unsigned above = 0, below = 0;
    BandText band;
    if (std::sscanf(text->c_str(), "%x %x %lf %lf", &above, &below, &band.secondBefore, &band.secondNow) != 4)
        return std::nullopt;
    // The mask clears the top byte, which GDI would otherwise read as a palette flag rather than
    // as part of the colour.
    band.above = above & 0xFFFFFF;
    band.below = below & 0xFFFFFF;
    return band;
}

// The band from the previous bar (x0) to this one (x1) between series a and
// b (device y): split where they cross, each part in the colour of the
// series on top.
void FillBand(CDC* dc, const RECT& plot, int x0, int x1, int a0, int a1, int b0, int b1, const BandText& colours)
{
    // Device y grows downwards, so a negative difference means series a is on top. Equal heights
    // count as a on top.
    const int dy1 = a0 - b0;
    const int dy2 = a1 - b1;
    const auto colourOf = [&colours](int dy) { return dy <= 0 ? colours.above : colours.below; };
    // With the same series on top at both bars one quad is enough. Past this test the two signs
    // differ, so the sum of distances that the split divides by is at least 1.
    if ((dy1 <= 0) == (dy2 <= 0) || std::abs(dy1) + std::abs(dy2) == 0) {
        const POINT quad[4] = {{x0, a0}, {x1, a1}, {x1, b1}, {x0, b0}};
        FillInPlot(dc, plot, quad, 4, colourOf(dy1 != 0 ? dy1 : dy2));
        return;
    }
    // The crossing divides the width in proportion to the two distances. With x 100 to 110, a from
    // 50 to 70 and b from 60 to 40, the distances are 10 and 30: xc = 100 + 10 * 10 / 40 = 102 and
    // yc = 50 + 20 * 2 / 10 = 54. The left triangle takes the above colour, the right one the
    // below colour.
    const int xc = x0 + std::abs(dy1) * (x1 - x0) / (std::abs(dy1) + std::abs(dy2));
    // Two bars on one pixel column have no slope to divide by, so the crossing takes a's first
    // height.
    const int yc = x1 == x0 ? a0 : a0 + (a1 - a0) * (xc - x0) / (x1 - x0);
    const POINT before[3] = {{x0, a0}, {xc, yc}, {x0, b0}};
    const POINT after[3] = {{xc, yc}, {x1, a1}, {x1, b1}};
    FillInPlot(dc, plot, before, 3, colourOf(dy1));
    FillInPlot(dc, plot, after, 3, colourOf(dy2));
}

// Step 0 returns from and step == steps returns to; steps must not be 0. Going from 0 to 255, step
// 12 of 24 gives 255 * 12 / 24 = 127. The sum is done in int because b - a may be negative.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    const auto channel = [&](int shift) {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        return uint32_t(a + (b - a) * step / steps) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The pens and brushes of one call, and which pair the DC holds.
class OutputTools {
public:
    OutputTools(CDC* dc, const FormulaOutputArgs& args)
        : m_dc(dc),
          m_line(kxpaint::ItemPenStyle(*args.lineColor), args.lineColor->m_value2, args.lineColor->m_color),
          m_rise(kxpaint::ItemPenStyle(*args.riseLine), args.riseLine->m_value2, args.riseLine->m_color),
          m_fall(kxpaint::ItemPenStyle(*args.fallLine), args.fallLine->m_value2, args.fallLine->m_color),
          m_riseBrush(args.riseFill->m_color),
          m_fallBrush(args.fallFill->m_color)
    {
        // Stick styles start with the rise pair, so a pen and a brush are in place before the
        // first value picks its own. Other styles select the line pen and leave the DC's brush
        // alone.
        if (args.style & (kStyleColorStick | kStyleVolStick))
            SelectRiseFall(true);
        else
            m_pen.emplace(dc, &m_line);
    }
    void SelectRiseFall(bool rise)
    {
        // m_rising starts as true although nothing is selected yet, so the pen and brush are
        // tested too; otherwise the constructor's own call would return without selecting. The
        // early return spares reselecting along a run of bars with the same direction.
        if (m_pen && m_rising == rise && m_brush)
            return;
        m_pen.reset();
        m_brush.reset();
        m_pen.emplace(m_dc, rise ? &m_rise : &m_fall);
        m_brush.emplace(m_dc, rise ? &m_riseBrush : &m_fallBrush);
        m_rising = rise;
    }

private:
    CDC* m_dc;
    CPen m_line, m_rise, m_fall;
    CBrush m_riseBrush, m_fallBrush;
    // The selections are declared after the pens and brushes and are therefore destroyed before
    // them. GDI does not delete an object properly while a DC still holds it, so keep this order.
    std::optional<kxpaint::ScopedBrush> m_brush;
    std::optional<kxpaint::ScopedPen> m_pen;
    bool m_rising = true;
};

}  // namespace kxoutput

// Walks the bars from start and turns each value into a rectangle between its height and the zero
// height, then draws it by style: record, box, stick, dot or connecting line. What was drawn last
// is carried from bar to bar, because lines and dots use the previous point.
void CCurvePainter::DrawFormulaOutput(const FormulaOutputArgs& args)
{
    using namespace kxoutput;
    if ((args.style & kStyleNotDrawn) || args.count < 1 || args.barCount < 1 || args.start < 0 || !m_pDC ||
        !args.bars || !args.values || !args.lineColor || !args.riseLine || !args.fallLine || !args.riseFill ||
        !args.fallFill)
        return;
    OutputTools tools(m_pDC, args);
    const uint32_t style = args.style;
    const ColorItem& lineColor = *args.lineColor;
    const RECT plot{m_plot.left, m_plot.top, m_plot.right, m_plot.bottom};
    // Heights are kept one pixel inside the plot's top and bottom.
    const auto pointAt = [this](float x, int height) {
        // x is counted from the plot's left edge. In a plot 100 high, heights of -20 and 130
        // become 1 and 99. The inner max keeps the upper limit from falling below 1 in a very low
        // plot, where std::clamp would be undefined.
        return FloatToPoint(x, float(std::clamp(height, 1, std::max(1, m_plot.height - 1))));
    };
    // Exclusive end, capped by the number of bars, so that args.bars can be indexed up to it.
    const int end = std::min(args.start + args.count, args.barCount);
    // The line's last value, when the line holds the values drawn.
    const int valueCount = args.line && args.line->values == args.values ? std::min(args.line->count, end) : end;
    const int y0 = ValueToOffset(0.0);
    const auto centreOf = [&](int i) { return args.bars[i].x - float(m_plot.left); };
    const auto valuePoint = [&](int i, double value) { return pointAt(centreOf(i), ValueToOffset(value)); };

    // -1 means there is no point to connect to, at the start or after an invalid value.
    int previousY = -1;
    POINT previousPoint{};
    int previousLeft = -1;
    CRect previousRect;
    int lastMarkX = 0;
    for (int i = args.start; i < std::min(end, valueCount); ++i) {
        const SeriesValue& value = args.values[i];
        // An invalid value breaks the line: the next value starts afresh instead of being joined
        // across the gap. A bar without a place, tested next, is merely passed over and the line
        // runs on across it.
        if (value.value == kInvalidValue) {
            previousY = -1;
            continue;
        }
        if (!IsPlaced(args.bars[i]))
            continue;
        const float cx = centreOf(i);
        int left = int(std::lround(cx - args.width * 0.5f));
        // When bars are narrower than a pixel, several round to the same left edge. The first of
        // them is drawn and the following ones are skipped, records included. The comparison uses
        // the edge before the shift for split sticks.
        if (previousLeft != -1 && previousLeft == left)
            continue;
        previousLeft = left;
        // Measured from the rounded left edge, not from the centre, so a width of 5.4 gives a box
        // 5 pixels wide wherever the centre falls.
        int right = int(std::lround(left + args.width));
        if (args.stickSplit && args.lineIndex != 0) {
            left += args.stickSplit[1] * args.lineIndex;
            right += args.stickSplit[1] * args.lineIndex;
        }
        const int y = ValueToOffset(value.value);
        // This rectangle is in plot-relative x and in heights, not device y. The added 1 keeps it
        // from being empty when the value lies at zero.
        CRect rect(std::min(left, right), std::min(y, y0), std::max(left, right), std::max(y, y0) + 1);
        const POINT here = pointAt(float(rect.CenterPoint().x), y);
        const POINT zero = pointAt(float(rect.CenterPoint().x), y0);

        if (style & kStyleDrawings) {
            const SeriesValueExt* ext = value.ext;
            const uint8_t kind = ext ? ext->attributes[0] : 0;
            FormulaPrimitive primitive{style, &lineColor, valuePoint(i, value.value), {}, ext, i, args.width};
            // The drawer gets the whole range as well as the current index. When it returns true
            // the bar loop ends, but the zero line below is still drawn.
            if (IsOrderMark(kind)) {
                if (DrawBigSmallOrders(OrderMarkArgs{style, args.bars, args.start, args.count, &lineColor, args.values,
                                                     valueCount, i, args.lineIndex}))
                    break;
            } else {
                // Cleared by the kinds that paint here themselves and by those whose other end is
                // unusable.
                bool draw = true;
                switch (kind) {
                case kRecordIcon:
                case kRecordText:
                    primitive.to = primitive.from;
                    // The record's number is a pixel shift upwards, not a value: with from.y at
                    // 150 and a number of 20 the icon or text goes to 130, held inside the plot.
                    primitive.to.y = std::clamp(primitive.from.y - int(std::lround(ext->number)), m_plot.top,
                                                m_plot.bottom);
                    break;
                case kRecordLine:
                case kRecordHorizontal:
                case kRecordSpan: {
                    // attributes[1] counts bars ahead to the far end. That bar needs a place but
                    // no value of its own, because the end height comes from the record, or from
                    // this value for a span.
                    const int other = i + ext->attributes[1];
                    if (other >= end || !IsPlaced(args.bars[other])) {
                        draw = false;
                        break;
                    }
                    primitive.to = valuePoint(other, kind == kRecordSpan ? value.value : ext->number);
                    break;
                }
                case kRecordStick: {
                    const POINT a = primitive.from;
                    const POINT b = valuePoint(i, ext->number);
                    // The upper point goes first, so the rectangle DrawFormulaPrimitives builds
                    // from the pair has its top above its bottom.
                    primitive.from = a.y <= b.y ? a : b;
                    primitive.to = a.y <= b.y ? b : a;
                    break;
                }
                case kRecordPartLine:
                    primitive.to = primitive.from;
                    // For attribute 1 the record carries the previous bar's value, so the segment
                    // can be drawn without reading that bar's entry in the series.
                    if (ext->attributes[1] == 1 && i > 0 && IsPlaced(args.bars[i - 1]))
                        primitive.from = valuePoint(i - 1, ext->number);
                    break;
                case kRecordVertical:
                    if (args.line)
                        args.line->AddStyle(int32_t(kStyleNotMaxMin));
                    primitive.to = primitive.from;
                    break;
                case kRecordBackground:
                    for (int band = 0; band < kGradientBands; ++band) {
                        // Bands run from the bottom up. Multiplying before dividing makes
                        // neighbours share an edge without gaps: a height of 110 gives edges at 0,
                        // 4, 8 and so on up to 105 and 110.
                        const int bottom = m_plot.bottom - m_plot.height * band / kGradientBands;
                        const int top = std::max(m_plot.bottom - m_plot.height * (band + 1) / kGradientBands, m_plot.top);
                        const COLORREF from = RGB(ext->attributes[1], ext->attributes[2], ext->attributes[3]);
                        // For this record the value itself is the top colour. Going through
                        // int64_t avoids an out-of-range conversion for numbers above the int
                        // limit.
                        const COLORREF to = COLORREF(uint32_t(int64_t(value.value)) & 0xFFFFFF);
                        m_pDC->FillSolidRect(m_plot.left, top, m_plot.width, bottom - top,
                                             Blend(from, to, band, kGradientBands - 1));
                    }
                    draw = false;
                    break;
                case kRecordRegion: {
                    draw = false;
                    // The area needs a left side, so the first bar drawn has none.
                    if (i == args.start)
                        break;
                    const SeriesValue& before = args.values[i - 1];
                    if (!before.ext || before.value == kInvalidValue || !IsPlaced(args.bars[i - 1]))
                        break;
                    const double a0 = before.value, b0 = before.ext->number, a1 = value.value, b1 = ext->number;
                    if ((a0 - b0) * (a1 - b1) < 0)
                        break;  // the series cross between the bars
                    // Forward along one series and back along the other; any other order would
                    // make the outline cross itself.
                    const POINT quad[4] = {valuePoint(i - 1, a0), valuePoint(i, a1), valuePoint(i, b1),
                                           valuePoint(i - 1, b0)};
                    FillInPlot(m_pDC, plot, quad, 4, lineColor.m_color);
                    break;
                }
                case kRecordBand: {
                    draw = false;
                    // The record holds the first series' previous value and the text holds the
                    // second series at both bars, so the entry at i - 1 is not read; only that
                    // bar's place is needed.
                    const std::optional<BandText> band = ParseBand(ext->text);
                    if (ext->attributes[1] != 1 || i == args.start || !band || !IsPlaced(args.bars[i - 1]))
                        break;
                    const POINT a0 = valuePoint(i - 1, ext->number), a1 = primitive.from;
                    const POINT b0 = valuePoint(i - 1, band->secondBefore), b1 = valuePoint(i, band->secondNow);
                    FillBand(m_pDC, plot, a0.x, a1.x, a0.y, a1.y, b0.y, b1.y, *band);
                    break;
                }
                default: break;
                }
                if (draw)
                    DrawFormulaPrimitives(primitive);
            }
        } else if (rect == previousRect) {
            previousY = y;
        } else {
            const bool boxes = (style & kStyleVolStick) || lineColor.m_value1 == kPenStyleBoxes;
            // Turns heights into device y, which swaps top and bottom, hence the normalising.
            // pointAt also cuts boxes that reach beyond the plot.
            CRect box(pointAt(float(rect.left), rect.bottom), pointAt(float(rect.right), rect.top));
            box.NormalizeRect();
            // A box without width is its outline (DRAW3D doubles it 2 pixels
            // up and left); a flat one a line a pixel higher.
            const auto drawBox = [&](bool filled) {
                if (box.Width() == 0) {
                    DrawRectOutline(box.left, box.top, box.right, box.bottom);
                    if (!filled)
                        DrawRectOutline(box.left - 2, box.top - 2, box.right - 2, box.bottom - 2);
                } else if (box.Height() == 0) {
                    m_pDC->MoveTo(box.left, box.top - 1);
                    m_pDC->LineTo(box.right, box.top - 1);
                } else if (!filled || (style & kStyleDraw3D)) {
                    DrawStyledLine(box.TopLeft(), box.BottomRight(), lineColor, style);
                } else {
                    m_pDC->Rectangle(&box);
                }
            };
            if (style & (kStyleVolStick | kStyleColorStick) || boxes) {
                // The sign of the value decides first, with 0 counted as rising; the volume style
                // asks for the direction of the owner's bar instead. firstBar turns the index
                // among the drawn bars into the owner's index.
                if (style & kStyleColorStick)
                    tools.SelectRiseFall(value.value >= 0);
                else if (style & kStyleVolStick)
                    tools.SelectRiseFall(IsOwnerBarRising(args.firstBar + i));
                if (boxes) {
                    drawBox(true);
                } else if (style & kStyleDraw3D) {
                    drawBox(false);
                } else {
                    m_pDC->MoveTo(here);
                    m_pDC->LineTo(zero);
                }
            } else if (style & kStyleDraw3D) {
                drawBox(false);
            } else if (style & kStyleLineStick) {
                m_pDC->MoveTo(here.x, box.top);
                m_pDC->LineTo(here.x, box.bottom);
                if (previousY != -1 && i > 0) {
                    m_pDC->MoveTo(previousPoint);
                    m_pDC->LineTo(here);
                }
            } else if (style & kStyleStick) {
                m_pDC->MoveTo(here);
                m_pDC->LineTo(zero);
            } else if (previousY != -1 && i > 0) {
                // The dot styles mark the previous point, so a value gets its mark when its
                // successor is drawn.
                if (style & kStyleCrossDot)
                    DrawPointMark(previousPoint.x, previousPoint.y, kMarkCross, 4, std::string());
                else if (style & kStyleCircleDot)
                    DrawPointMark(previousPoint.x, previousPoint.y, kMarkSmallCircle, int(std::lround(args.width)),
                                  std::string());
                else if (style & kStylePointDot)
                    DrawPointMark(previousPoint.x, previousPoint.y, kMarkFilledCircle, 1, std::string());
                else if ((style & kStyleLineDraw3D) && previousPoint.y != here.y)
                    DrawStyledLine(previousPoint, here, lineColor, style);
                else {
                    const int lift = (style & kStyleLineDraw3D) ? 1 : 0;
                    m_pDC->MoveTo(previousPoint.x, previousPoint.y - lift);
                    m_pDC->LineTo(here.x, here.y - lift);
                }
            }
            previousY = y;
        }
        // Updated for records and repeated rectangles too, so a later line starts from the last
        // bar handled.
        previousPoint = here;
        previousRect = rect;
        if (m_nHitKind == args.lineIndex)
            DrawMarkIfApart(rect.left, y, lastMarkX, m_plot.width / 10);
    }
    if (style & kStyleZeroLine) {
        // Drawn after the bars and thus over them, with its own pen in place of the one tools
        // selected. If zero is outside the value range, pointAt puts the line at the nearer plot
        // edge.
        kxpaint::ScopedNewPen pen(m_pDC, lineColor);
        m_pDC->MoveTo(pointAt(0, y0));
        m_pDC->LineTo(pointAt(float(m_plot.width), y0));
    }
}
