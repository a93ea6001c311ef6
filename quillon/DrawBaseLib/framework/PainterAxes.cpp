// The paint cycle of a figure's painter: frame and background, axis lines,
// grid, lines, fonts and texts.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "PainterTools.h"
#include "PixelMath.h"

#include <PublicData.h>

#include <kxplat/Dc.h>

#include <algorithm>
#include <cmath>

namespace kxpainteraxes {

constexpr int kMiddleLineColour = 31;
constexpr int kTopLineColour = 40;
constexpr int kSolidEveryNthVertical = 8;
constexpr int kDottedStep = 3;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kMinFontHeight = 15;

// Display option bits of the grid.
constexpr uint32_t kOptionHorzGrid = 0x2;
constexpr uint32_t kOptionVertGrid = 0x8;
constexpr uint32_t kOptionFixedHorzGrid = 0x10;

// Font items of the font kinds.
constexpr int kTimeAxisFont = 2010;
constexpr int kValueAxisFont = 2011;
constexpr int kUnitLabelFont = 2012;
constexpr int kStripTitleFont = 2013;
constexpr int kInnerTextFont = 2014;

// Region flags that ask for plain times.
constexpr uint32_t kRegionPlainTimes = 0x400000 | 0x200000;

constexpr double kGoldenLines[] = {0.191, 0.382, 0.5, 0.618, 0.809};

uint32_t DisplayOptions()
{
    return GetPublicData()->m_dwOptions;
}

}  // namespace kxpainteraxes

// With m_bKeepDC set and no printing, the context passed in is ignored and the one already in
// m_pDC is used. The background mode saved here is what EndDraw puts back, so the two calls belong
// together.
void CFigurePainter::BeginDraw(CDC* dc)
{
    if (!m_bKeepDC || m_bPrinting) {
        m_pDC = dc;
        m_nSavedBkMode = dc->SetBkMode(TRANSPARENT);
    }
    if (!m_pDC)
        return;
    m_pGraphics = m_pDC;
    if (m_dwStyle & kPainterFill) {
        CBrush brush((*m_ppBackColor)->m_color);
        kxpaint::ScopedBrush selected(m_pDC, &brush);
        m_pDC->Rectangle(&m_rcFigure);
    }
    if (m_dwStyle & kPainterFrame) {
        kxpaint::ScopedNewPen pen(m_pDC, **m_ppFrameColor);
        DrawRectOutline(m_rcOuter.left, m_rcOuter.top, m_rcOuter.right, m_rcOuter.bottom);
    }
}

// Ends the cycle that BeginDraw opened: the context and the printing mark are dropped, so the
// drawing methods that test m_pDC do nothing until the next BeginDraw. The answer is the saved
// background mode.
int CFigurePainter::EndDraw()
{
    const int old = m_nSavedBkMode;
    m_pGraphics = nullptr;
    if (m_pDC)
        m_pDC->SetBkMode(m_nSavedBkMode);
    m_pDC = nullptr;
    m_bPrinting = 0;
    return old;
}

// The tick pen and the text colour are set after the axis lines and serve both scales. A trend
// painter gets percentages on the right; any other needs an owner whose bar count is not fixed.
void CFigurePainter::DrawAxes()
{
    if (!m_pDC)
        return;
    DrawAxisLines();
    kxpaint::ScopedNewPen pen(m_pDC, **m_ppTickColor);
    m_pDC->SetTextColor((*m_ppScaleTextColor)->m_color);
    DrawScales();
    if (m_bHideRightScale || !(m_dwStyle & kPainterRightScale))
        return;
    if (m_dwStyle & kPainterTrend)
        DrawPercentScale();
    else if (m_pOwner && !KeepsFixedBarCount())
        DrawRightScale();
}

// A fixed bar count gives a closed box for a trend, else both side lines drawn up to the outer
// top. With a right strip the left side stays open and the top is dotted; in the remaining layout
// the right side stays open.
void CFigurePainter::DrawAxisLines()
{
    if (!m_pOwner || !m_pDC)
        return;
    kxpaint::ScopedNewPen pen(m_pDC, **m_ppFrameColor);
    const PlotArea& p = m_plot;
    const int farRight = m_rcOuter.right + 2;
    const auto line = [this](int x1, int y1, int x2, int y2) {
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
    };
    if (KeepsFixedBarCount()) {
        if (m_dwStyle & kPainterTrend) {
            DrawRectOutline(p.left, p.top, p.right, p.bottom);
            return;
        }
        line(p.left, m_rcOuter.top, p.left, p.bottom);
        line(p.left, p.top, p.right, p.top);
        line(p.right, m_rcOuter.top, p.right, p.bottom);
        line(m_rcOuter.left, p.bottom, farRight, p.bottom);
    } else if (m_dwStyle & kPainterRightStrip) {
        DrawLine(p.left, p.top, p.right, p.top, kxpainteraxes::kDottedStep,
                 GetChartColorItem(kxpainteraxes::kTopLineColour));
        line(p.right, m_rcOuter.top, p.right, p.bottom);
        line(p.left, p.bottom, farRight, p.bottom);
    } else {
        DrawLine(p.left, p.top, p.right, p.top, 0, *m_ppVertGridColor);
        line(p.left, m_rcOuter.top, p.left, p.bottom);
        line(m_rcOuter.left, p.bottom, farRight, p.bottom);
    }
}

void CFigurePainter::DrawGridLine(int x1, int y1, int x2, int y2, int width, int penStyle)
{
    if (!m_pDC)
        return;
    kxpaint::ScopedNewPen pen(m_pDC, penStyle, width, GetChartColorItem(kxpainteraxes::kMiddleLineColour)->m_color);
    m_pDC->MoveTo(x1, y1);
    m_pDC->LineTo(x2, y2);
}

// A step of 0 or less draws a solid line, with the item's pen or, without an item, the pen already
// selected. A dotted line needs an item and handles only level and upright lines: when the y
// values differ it runs down x1. The far end is left out, so step 3 from 10 to 20 sets 10, 13, 16
// and 19.
void CFigurePainter::DrawLine(int x1, int y1, int x2, int y2, int dotStep, const ColorItem* entry)
{
    if (!m_pDC)
        return;
    if (dotStep <= 0) {
        if (entry) {
            kxpaint::ScopedNewPen pen(m_pDC, *entry);
            m_pDC->MoveTo(x1, y1);
            m_pDC->LineTo(x2, y2);
        } else {
            m_pDC->MoveTo(x1, y1);
            m_pDC->LineTo(x2, y2);
        }
        return;
    }
    if (!entry)
        return;
    if (y1 == y2) {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); x += dotStep)
            m_pDC->SetPixel(x, y1, entry->m_color);
    } else {
        for (int y = std::min(y1, y2); y < std::max(y1, y2); y += dotStep)
            m_pDC->SetPixel(x1, y, entry->m_color);
    }
}

void CFigurePainter::DrawGrid()
{
    using namespace kxpainteraxes;
    if (!m_pDC)
        return;
    const PlotArea& p = m_plot;
    const ColorItem* middle = GetChartColorItem(kMiddleLineColour);

    if (DisplayOptions() & kOptionVertGrid) {
        kxpaint::ScopedNewPen pen(m_pDC, **m_ppVertGridColor);
        for (int i = 1; i < p.xMajor; ++i) {
            const int x = p.left + kxpixel::Truncate(double(p.width) * i / p.xMajor, 0, p.width);
            if (i % kSolidEveryNthVertical == 0)
                DrawGridLine(x, p.top + 1, x, p.bottom - 1, middle->m_value2, middle->m_value1);
            else
                DrawLine(x, p.top, x, p.bottom, (i % 2 == 0 && (m_dwStyle & kPainterDenseGrid)) ? 1 : kDottedStep,
                         *m_ppVertGridColor);
        }
    }

    // The special modes list their lines as offsets from the minimum.
    const double range = m_dMax - m_dMin;
    int middleIndex = p.yMajor / 2;
    double ratio = 1.0;
    // The offsets are built only while the list is empty and hold for the range and mode of that
    // moment, so the list must be emptied before either changes. The test of yMajor guards the
    // divisions below.
    if (m_scaleValues.empty() && p.yMajor != 0) {
        switch (m_nScaleMode) {
        case kScaleLn:
            for (int i = 1; i < p.yMajor; ++i)
                m_scaleValues.push_back(i * range / p.yMajor);
            // The factor between neighbouring lines, so that yMajor steps lead from the minimum to
            // the maximum; both must be above 0. From 10 to 160 in 4 steps it is 2. The base 10
            // case reaches the same factor.
            ratio = std::exp((std::log(m_dMax) - std::log(m_dMin)) / p.yMajor);
            break;
        case kScaleQuarters:
            for (int i = 1; i <= 3; ++i)
                m_scaleValues.push_back(i * range * 0.25);
            // The list counts from 0, so entry 1 of the three quarters is the half; in the golden
            // list the 0.5 is entry 2.
            middleIndex = 1;
            break;
        case kScaleGolden:
            for (double fraction : kGoldenLines)
                m_scaleValues.push_back(range * fraction);
            middleIndex = 2;
            break;
        case kScaleLog10:
            ratio = std::pow(10.0, (std::log10(m_dMax) - std::log10(m_dMin)) / p.yMajor);
            break;
        default:
            break;
        }
    }

    const bool listed = m_nScaleMode == kScaleLn || m_nScaleMode == kScaleGolden || m_nScaleMode == kScaleQuarters;
    // With yMajor 0 an unlisted mode gets no lines, which also keeps the division by yMajor below
    // from being reached.
    const int lineCount = listed ? int(m_scaleValues.size()) : std::max(p.yMajor - 1, 0);
    const ColorItem* horz = *m_ppHorzGridColor;
    for (int n = 0; n < lineCount; ++n) {
        const int k = listed ? n : n + 1;
        // The offsets count up from the minimum while y counts down from the top. The lists built
        // above are symmetric about the middle, so the set of rows is the same either way.
        int y = listed ? p.top + kxpixel::Truncate(p.height * m_scaleValues[size_t(n)] / range, 0, p.height)
                       : p.top + kxpixel::Truncate(double(p.height) * k / p.yMajor, 0, p.height);
        // The middle line of a trend is drawn whatever the grid options say.
        if ((m_dwStyle & kPainterTrend) && k == middleIndex) {
            DrawGridLine(p.left, y, p.right - 1, y, middle->m_value2, middle->m_value1);
        } else if (m_pOwner && !KeepsFixedBarCount()) {
            const bool logLine = m_nScaleMode == kScaleLog10 || (listed && m_nScaleMode == kScaleLn);
            if (logLine) {
                // Both modes place the lines at max / ratio^power, from the lowest value up. The
                // listed mode counts k from 0 and the other from 1, hence the extra 1: for 10 to
                // 160 in 4 steps both give powers 3, 2, 1 and values 20, 40, 80.
                const int power = m_nScaleMode == kScaleLog10 ? p.yMajor - k : p.yMajor - k - 1;
                y = XYToPoint(0, ValueToOffset(m_dMax / IntPower(float(ratio), power))).y;
            }
            if (DisplayOptions() & kOptionHorzGrid)
                DrawLine(p.left + 1, y, p.right - 1, y, kDottedStep, horz);
        } else if (DisplayOptions() & kOptionFixedHorzGrid) {
            DrawLine(p.left + 1, y, p.right - 1, y, listed ? 0 : kDottedStep, horz);
        }
    }

    // The zero line needs a range that holds 0.
    if ((m_dwStyle & kPainterZeroLine) && range != 0 && m_dMin <= 0 && m_dMax >= 0) {
        // Measured up from the bottom, with 0.5 added to round: for -5 to 15 on a height of 200
        // the line lies 50 pixels above the bottom.
        const int y = p.bottom - kxpixel::Truncate(p.height * (0 - m_dMin) / range + 0.5, 0, p.height);
        DrawGridLine(p.left + 1, y, p.right - 1, y, 1, PS_SOLID);
    }
    AddScaleValue(0, true);
}

// Writes into the one shared LOGFONT, so fields a kind does not set keep what the previous call
// left: kind 10 keeps the weight, and an unlisted kind keeps and returns the old height. A
// negative height asks for character height instead of cell height.
int CFigurePainter::PrepareFont(int kind)
{
    using namespace kxpainteraxes;
    LOGFONT& font = SharedLogFont();
    // A share of the smaller side, but at least 15: a side of 200 with 0.05 gives 10 and so 15, a
    // side of 400 gives 20.
    const auto scaled = [this](double factor) { return std::max(kMinFontHeight, int(m_nMinSide * factor)); };
    switch (kind) {
    case 0:
        font.lfHeight = -std::max(kMinFontHeight, m_nMinSide / 15);
        font.lfWeight = FW_BOLD;
        break;
    case 1:
    case 2:
        font.lfHeight = -scaled(0.05);
        font.lfWeight = FW_BOLD;
        break;
    case 3:
        font.lfHeight = -scaled(0.04);
        font.lfWeight = FW_MEDIUM;
        break;
    case 4:
        // Capped by the room in the margin, which may bring the height below 15: a margin of 14
        // with a gap of 2 leaves 11.
        font.lfHeight = -std::min(scaled(0.04), m_margins[3] - m_byGapBottom - 1);
        font.lfWeight = FW_MEDIUM;
        break;
    case 5:
        font.lfHeight = -kMinFontHeight;
        font.lfWeight = FW_MEDIUM;
        break;
    case 10:
        font.lfHeight = -12;
        break;
    case 11:
    case 12:
        font.lfHeight = -std::min(scaled(0.1), m_margins[1] - m_byGapTop - 2);
        font.lfWeight = kind == 11 ? FW_DONTCARE : FW_BOLD;
        break;
    default:
        break;
    }
    return font.lfHeight;
}

// The font comes from the font items, not from what PrepareFont worked out. Kinds without a case,
// such as 0 to 3 and 12, use the inner text font. The item keeps ownership, and the answer is null
// if the item is not found.
CFont* CFigurePainter::GetFont(int kind) const
{
    using namespace kxpainteraxes;
    int id = kInnerTextFont;
    switch (kind) {
    case 4: id = kTimeAxisFont; break;
    case 5: case 6: case 8: case 9: id = kValueAxisFont; break;
    case 10: id = kUnitLabelFont; break;
    case 11: id = kStripTitleFont; break;
    default: break;
    }
    FontItem* item = GetPublicData()->FontMember(id);
    return item ? item->m_font.get() : nullptr;
}

// Finds where TextOut must start so that the chosen point of the text box falls on x, y. The
// offset is turned by the angle: a centred text 40 wide starts 20 to the left at 0 degrees and 20
// lower at 90. If either alignment is out of range, both are replaced by left and bottom.
POINT CFigurePainter::TextOrigin(int x, int y, int angle, SIZE extent, int alignX, int alignY)
{
    if (alignX < 0 || alignX > 2 || (alignY != kAlignTop && alignY != kAlignMiddle && alignY != kAlignBottom)) {
        alignX = kAlignLeft;
        alignY = kAlignBottom;
    }
    const double ax = alignX * 0.5;
    const double ay = alignY / 8.0;
    const double a = angle * kxpainteraxes::kRadiansPerDegree;
    POINT origin{kxpixel::TruncateOr(x - ax * extent.cx * std::cos(a) - ay * extent.cy * std::sin(a), x),
                 kxpixel::TruncateOr(y + ax * extent.cx * std::sin(a) - ay * extent.cy * std::cos(a), y)};
    // Two pairs keep their upright placement at every angle.
    if (alignX == kAlignLeft && alignY == kAlignMiddle)
        origin.y = int(y - extent.cy / 2.0);
    else if (alignX == kAlignCentre && alignY == kAlignTop)
        origin.y = y;
    return origin;
}

// Measures with the font already selected, so the caller selects it first. The angle only moves
// the starting point; the slant of the letters has to come from that font.
void CFigurePainter::DrawTextAt(int x, int y, int angle, const std::string& text, int, int flags, int)
{
    if (!m_pDC)
        return;
    const CSize extent = m_pDC->GetTextExtent(text);
    const POINT origin = TextOrigin(x, y, angle, extent, m_nTextAlignX, m_nTextAlignY);
    if (flags & kTextFramed) {
        kxpaint::ScopedNewPen pen(m_pDC, **m_ppFrameColor);
        DrawRectOutline(origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy - 3);
    }
    m_pDC->TextOut(origin.x, origin.y, text);
}

void CFigurePainter::DrawStripText(const std::string& text, bool atBottom)
{
    if (!m_pDC || m_plot.yMajor == 0)
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontValueAxis));
    const int row = m_plot.height / m_plot.yMajor;
    // One grid row high, inside the left margin: a plot height of 300 with yMajor 4 gives a box of
    // 75 pixels at the top, or at the bottom when atBottom is set.
    CRect rect(m_plot.left - m_margins[0] + 8, m_plot.top, m_plot.left - 4, m_plot.top + row);
    UINT format = DT_WORDBREAK | DT_NOPREFIX;
    if (atBottom) {
        rect.top = m_plot.bottom - row;
        rect.bottom = m_plot.bottom;
        format |= DT_BOTTOM;
    }
    m_pDC->DrawText(text, &rect, format);
}

void CFigurePainter::GetTimeLabelText(int minuteIndex, std::string& text, int last) const
{
    // A group's data is its ObjectGroupRecord and not a region, so the cast below would be wrong
    // for it. In these cases the text is left as it was.
    if (!m_pOwner || !m_pOwner->GetData() || m_pOwner->TestStyle(kStyleGroup))
        return;
    auto* region = static_cast<CKxBase*>(m_pOwner->GetData());
    // The region's plain time flags take precedence over last.
    const int type = region->TestFlags(kxpainteraxes::kRegionPlainTimes) ? 2 : last ? 4 : 3;
    text = region->FormatTimeAt(minuteIndex, type);
}
