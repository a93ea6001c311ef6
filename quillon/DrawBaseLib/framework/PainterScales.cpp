// Scale labels: the number text, the unit label of shrunk labels, the strip
// sizes measured from sample texts, the five scales and the cursor's value.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "PainterTools.h"
#include "PixelMath.h"

#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>

namespace kxscales {

constexpr int kRiseColour = 9;
constexpr int kFallColour = 10;
constexpr int kFlatColour = 11;
constexpr int kBackgroundColour = 4;
// Ten to the 18th still fits a signed 64-bit divisor; one more power would overflow.
constexpr int kMaxShrinkPower = 18;

struct UnitLabel {
    int64_t divisor;
    const char* text;
};
// Entries match by exact value. GetUnitLabel answers its out-of-range text for a divisor not
// listed here, such as ten to the 10th.
constexpr UnitLabel kUnitLabels[] = {
    {10, "x10"}, {100, "x百"}, {1000, "x千"}, {10000, "x万"}, {100000, "x10万"}, {1000000, "x百万"},
    {10000000, "x仟万"}, {100000000, "x亿"}, {1000000000, "x10亿"},
};

// One step of a scale's divisions: its place, whether it is a major step,
// and whether its label is drawn.
struct Division {
    int i;
    int position;
    bool major;
    bool labelled;
    bool last;  // the last major step
};

// Steps 0 to count along a length; ticks belong to the inner steps only.
template <typename Visit>
void ForEachDivision(int count, int step, int origin, int length, bool firstLabel, bool lastLabel, Visit visit)
{
    // Without a positive count and step there are no visits, so the callers' lambdas may divide by
    // the count.
    if (count <= 0 || step <= 0)
        return;
    for (int i = 0; i <= count; ++i) {
        const bool major = i % step == 0;
        // The last major step need not be the last step: with a count of 10 and a step of 4 the
        // majors are 0, 4 and 8, and 8 is the last.
        const bool last = major && i / step == count / step;
        const bool labelled = major && (i != 0 || firstLabel) && (!last || lastLabel);
        // Multiplying before dividing keeps rounding errors from adding up: a length of 500 in 7
        // steps puts step 3 at 214 and step 7 at exactly 500. The 64-bit product cannot overflow.
        visit(Division{i, origin + int(int64_t(length) * i / count), major, labelled, last});
    }
}

COLORREF ItemColour(int id)
{
    return GetChartColorItem(id)->m_color;
}

}  // namespace kxscales

std::string CFigurePainter::FormatNumber(int decimals, double value)
{
    // The number of decimals is held between 0 and 15, whatever the caller's format field
    // contains.
    std::string text = kx::Format("%.*f", std::clamp(decimals, 0, 15), value);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string CFigurePainter::GetUnitLabel(int64_t divisor)
{
    for (const kxscales::UnitLabel& label : kxscales::kUnitLabels)
        if (label.divisor == divisor)
            return label.text;
    return "越界";
}

// Measures the label of the scale's maximum. The answer is either its width plus the left gap, or
// the text length in the high 16 bits and the width in the low ones: 7 characters at 42 pixels
// give 458794. It is -1 when nothing can be measured.
int CFigurePainter::MeasureValueLabel(CDC* dc, bool wantLength)
{
    if (!dc || m_dMax == 0 || !m_pOwner)
        return -1;
    kxpaint::ScopedFont font(dc, GetFont(kFontPriceAxis));
    const double top = m_nLabelDivisor != 0 ? m_dMax / m_nLabelDivisor : m_dMax;
    const std::string text = FormatNumber(m_nLabelFormat, top);
    const int width = dc->GetTextExtent(text).cx;
    if (!wantLength)
        return width + m_byGapLeft;
    return text.empty() ? 8 : int(text.size()) << 16 | (width & 0xFFFF);
}

int64_t CFigurePainter::LabelDivisor(int strip, int labelLength)
{
    // Besides short-circuiting, this catches the values -1 and 8 from MeasureValueLabel, which
    // carry no length. Past it the character count is at least 1, so the division below is
    // defined.
    if (labelLength <= 0xFFFF)
        return 1;
    const int characters = labelLength >> 16;
    const int width = labelLength & 0xFFFF;
    const int excess = width - strip;
    const int perCharacter = width / characters;
    if (excess <= 0 || perCharacter <= 0)
        return 1;
    // Drops one digit per character that does not fit, rounded up. Ten characters 60 pixels wide
    // in a strip of 40 are 20 too wide at 6 each, so four digits go and the divisor is 10000.
    const int power = std::min((excess + perCharacter - 1) / perCharacter, kxscales::kMaxShrinkPower);
    int64_t divisor = 1;
    for (int n = 0; n < power; ++n)
        divisor *= 10;
    return divisor;
}

// Divides only the caller's copies of the limits. The members keep the real range, so a caller
// that needs a pixel row must multiply by the returned divisor again.
int64_t CFigurePainter::ShrinkLabels(int strip, double& min, double& max)
{
    if (!m_pOwner || KeepsFixedBarCount())
        return 1;
    const int64_t divisor = LabelDivisor(strip, MeasureValueLabel(m_pDC, true));
    min /= double(divisor);
    max /= double(divisor);
    return divisor;
}

// Sizes the strips from sample texts in the fonts the scales use, so it has to run again when
// those fonts change.
void CFigurePainter::MeasureStrips(CDC* dc)
{
    if (!dc)
        return;
    const auto extent = [dc, this](int fontKind, const char* text) {
        kxpaint::ScopedFont font(dc, GetFont(fontKind));
        return dc->GetTextExtent(text);
    };
    const CSize price = extent(kFontValueAxis, "999999.99");
    const CSize date = extent(kFontPriceAxis, "+19990909 ");
    // Two fonts may write into the left strip, so the wider sample decides, with 4 pixels to
    // spare.
    m_axisMetrics[0].size = std::max(price.cx, date.cx) + 4;
    m_axisMetrics[0].second = price.cy + price.cy / 3;
    m_axisMetrics[2].size = extent(kFontValueAxis, "999.99%").cx;
    m_axisMetrics[1].size = extent(kFontStripTitle, "测").cy + 4;
    m_axisMetrics[3].size = extent(kFontTimeAxis, "测").cy + 4;
    // Passing no DC keeps CalcMargins from measuring again, which would recurse without end.
    CalcMargins(nullptr, 0, nullptr);
}

// Margins are stored and returned as left, top, right, bottom. With a DC the strips are measured
// first; that nested call computes margins with flags 0, and the lines below then apply the
// caller's flags. Only the height of size is written.
RECT CFigurePainter::CalcMargins(SIZE* size, uint32_t flags, CDC* dc)
{
    if (dc)
        MeasureStrips(dc);
    const bool compact = (flags & 0x1) != 0;
    m_margins[0] = (m_dwStyle & kPainterLeftStrip) ? m_axisMetrics[0].size : 0;
    if (size)
        size->cy = compact ? 50 : m_axisMetrics[0].second + 3;
    // With a top strip set, the top margin is left at its present value. Otherwise it makes room
    // for the first label, or is zero.
    if (!(m_dwStyle & kPainterTopStrip))
        m_margins[1] = (m_dwStyle & kPainterFirstLabel)
                           ? (compact ? m_axisMetrics[0].second / 2 + 5 : m_axisMetrics[1].size)
                           : 0;
    m_margins[2] = (m_dwStyle & kPainterRightStrip) ? (compact ? m_axisMetrics[2].size : 50) : 0;
    m_margins[3] = (m_dwStyle & kPainterBottomStrip) ? m_axisMetrics[3].size + (compact ? 3 : 1) : 0;
    return RECT{m_margins[0], m_margins[1], m_margins[2], m_margins[3]};
}

void CFigurePainter::RecalcMargins(CDC* dc)
{
    MeasureStrips(dc);
}

COLORREF CFigurePainter::LabelColor(double value, double reference) const
{
    using namespace kxscales;
    return ItemColour(value > reference ? kRiseColour : value < reference ? kFallColour : kFlatColour);
}

// Rows count from the top, so a row number below the middle lies above it on screen and takes the
// rise colour.
COLORREF CFigurePainter::RowColor(int row, int middle) const
{
    using namespace kxscales;
    return ItemColour(row < middle ? kRiseColour : row > middle ? kFallColour : kFlatColour);
}

// Puts the previous text colour back, which matters to callers that pass the DC's current colour
// for plain labels. The DC must exist; the scale methods check it beforehand.
void CFigurePainter::DrawLabel(int x, int y, const std::string& text, COLORREF colour, int flags)
{
    const COLORREF old = m_pDC->SetTextColor(colour);
    DrawTextAt(x, y, 0, text, 0x8030, flags, 0);
    m_pDC->SetTextColor(old);
}

void CFigurePainter::DrawTimeScale()
{
    if (!m_pDC || m_plot.xMinor <= 0)
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontTimeAxis));
    const PlotArea& p = m_plot;
    bool anyLabel = false;
    int previousX = 0;
    kxscales::ForEachDivision(
        p.xMinor, m_nXMajorStep, p.left, p.width, !(m_dwStyle & kPainterSkipFirstTime),
        !(m_dwStyle & kPainterSkipLastTime), [&](const kxscales::Division& d) {
            if (d.i > 0 && d.i < p.xMinor) {
                m_pDC->MoveTo(d.position, p.bottom);
                m_pDC->LineTo(d.position, p.bottom + (d.major ? m_byGapBottom : 2));
            }
            if (!d.labelled)
                return;
            std::string text;
            // Time labels are looked up by index: with a major step of 4, a divisor of 30 and a
            // base of 0, step 8 asks for index 60. The numeric form needs a divisor other than
            // zero, or there is no label.
            if (m_dwStyle & kPainterTimeLabels)
                GetTimeLabelText(d.i / m_nXMajorStep * m_nXDivisor + int(m_dXBase), text, d.i == p.xMinor);
            else if (m_nXDivisor != 0)
                text = FormatNumber(m_nXFormat, (m_dXMin + d.i * (m_dXMax - m_dXMin) / p.xMinor) / m_nXDivisor);
            if (text.empty())
                return;
            const int width = m_pDC->GetTextExtent(text).cx;
            // A label too close to the last one drawn is dropped, though its tick stays. At 130
            // after one at 100, a text 36 wide needs 37 pixels and is skipped. previousX moves
            // only when a label is drawn.
            if (anyLabel && d.position - previousX < width + 1)
                return;
            DrawTextAt(d.position, p.bottom + m_byGapBottom, 0, text, 0x8030, 0, 0);
            anyLabel = true;
            previousX = d.position;
        });
}

void CFigurePainter::DrawPriceScale()
{
    // Both limits at zero mean that the figure has no range yet.
    if (!m_pDC || (m_dMin == 0 && m_dMax == 0))
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontPriceAxis));
    const PlotArea& p = m_plot;
    const int count = p.yMinor;
    // The middle is rounded down to a major step, so that a labelled row can take the flat colour:
    // a count of 10 with a step of 2 gives 4, not 5.
    const int middle = m_nYMajorStep > 0 ? count / m_nYMajorStep / 2 * m_nYMajorStep : count / 2;
    kxscales::ForEachDivision(count, m_nYMajorStep, p.top, p.height, (m_dwStyle & kPainterFirstLabel) != 0,
                              (m_dwStyle & kPainterLastLabel) != 0, [&](const kxscales::Division& d) {
        if (d.i > 0 && d.i < count) {
            m_pDC->MoveTo(d.major ? p.left - m_byGapLeft : p.left - 1, d.position);
            m_pDC->LineTo(p.left, d.position);
        }
        if (!d.labelled)
            return;
        // Step 0 is the top row and so the maximum; the last step gives the minimum.
        const double value = m_dMax - d.i * (m_dMax - m_dMin) / count;
        DrawLabel(p.left - m_byGapLeft, d.position, FormatNumber(m_nLabelFormat, LabelValue(value)),
                  RowColor(d.i, middle));
    });
}

void CFigurePainter::DrawPercentScale()
{
    if (!m_pDC || (m_dMin == 0 && m_dMax == 0))
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontPercentAxis));
    // Labels start at the right edge of the plot and run outwards, so they are aligned to their
    // left side.
    SetTextAlign(kAlignLeft, kAlignMiddle);
    const PlotArea& p = m_plot;
    const int count = p.yMinor;
    const int middle = m_nYMajorStep > 0 ? count / m_nYMajorStep / 2 * m_nYMajorStep : count / 2;
    kxscales::ForEachDivision(count, m_nYMajorStep, p.top, p.height, (m_dwStyle & kPainterFirstLabel) != 0,
                              (m_dwStyle & kPainterLastLabel) != 0, [&](const kxscales::Division& d) {
        if (d.i > 0 && d.i < count) {
            m_pDC->MoveTo(p.right, d.position);
            m_pDC->LineTo(p.right + (d.major ? m_byGapRight : 2), d.position);
        }
        if (!d.labelled)
            return;
        const double value = m_dMax - d.i * (m_dMax - m_dMin) / count;
        DrawLabel(p.right + m_byGapRight, d.position, PercentText(value), RowColor(d.i, middle));
    });
}

double CFigurePainter::LabelValue(double value) const
{
    // A divisor of zero means that values are shown undivided.
    return m_nLabelDivisor != 0 ? value / m_nLabelDivisor : value;
}

std::string CFigurePainter::PercentText(double value) const
{
    if (m_dwStyle & kPainterPlainLabels)
        return FormatNumber(m_nLabelFormat, LabelValue(value));
    // The size of the change is taken without its sign, which is added afterwards: a base of 10
    // and a value of 9.5 give 5.00 and then "-5.00%". A base of zero counts as no change.
    const double percent = m_dBaseValue == 0 ? 0 : std::fabs((value - m_dBaseValue) / m_dBaseValue) * 100;
    const std::string text = kx::Format("%.2f%%", percent);
    // Below the base the label says so in text as well as in colour; a
    // change that rounds to nothing carries no sign.
    return value < m_dBaseValue && text != "0.00%" ? "-" + text : text;
}

// Shared by the left and right scales, which check the DC and select the font first. Labels use
// the shrunk limits, while rows come from the plot or the real range.
void CFigurePainter::DrawValueScale(bool left)
{
    const PlotArea& p = m_plot;
    double min = m_dMin;
    double max = m_dMax;
    const int64_t divisor = ShrinkLabels(left ? m_axisMetrics[0].size : m_margins[2], min, max);
    const bool plain = (m_dwStyle & kPainterPlainLabels) || !IsCurrentFigureGrouped();
    const auto label = [&](int y, double value) {
        const int x = left ? p.left - m_byGapLeft : m_rcOuter.right - 2;
        if (plain)
            DrawLabel(x, y, FormatNumber(m_nLabelFormat, LabelValue(value)), m_pDC->GetTextColor());
        else if (left)
            DrawLabel(x, y, (value < m_dBaseValue ? "-" : "") + FormatNumber(2, std::fabs(value - m_dBaseValue)),
                      LabelColor(value, m_dBaseValue));
        else
            DrawLabel(x, y, PercentText(value), LabelColor(value, m_dBaseValue));
    };
    const auto tick = [&](int y, bool major) {
        if (left)
            m_pDC->MoveTo(major ? p.left - m_byGapLeft : p.left - 1, y);
        else
            m_pDC->MoveTo(major ? p.right + m_byGapRight : p.right + 1, y);
        m_pDC->LineTo(left ? p.left : p.right, y);
    };

    // These modes ignore the divisions and mark fixed fractions measured down from the maximum: in
    // a plot 200 high, 0.382 lies 76 rows below the top.
    if (m_nScaleMode == kScaleGolden || m_nScaleMode == kScaleQuarters) {
        static constexpr double kGolden[] = {0.191, 0.382, 0.5, 0.618, 0.809};
        static constexpr double kQuarters[] = {0.25, 0.5, 0.75};
        const bool golden = m_nScaleMode == kScaleGolden;
        const double* fractions = golden ? kGolden : kQuarters;
        for (size_t n = 0; n < (golden ? std::size(kGolden) : std::size(kQuarters)); ++n) {
            const int y = p.top + kxpixel::Truncate((p.bottom - p.top) * fractions[n], 0, p.height);
            tick(y, true);
            label(y, max - (max - min) * fractions[n]);
        }
        return;
    }

    const bool logarithmic = m_nScaleMode == kScaleLog10 || m_nScaleMode == kScaleLn;
    // On a logarithmic scale neighbouring major steps differ by a constant ratio: limits of 1 and
    // 16 with four major steps give a factor of 2.
    const double factor = p.yMajor != 0 ? std::pow(max / min, 1.0 / p.yMajor) : 1.0;
    const int count = p.yMinor;
    kxscales::ForEachDivision(count, m_nYMajorStep, p.top, p.height, (m_dwStyle & kPainterFirstLabel) != 0, true,
                              [&](const kxscales::Division& d) {
        double value = max - (max - min) * d.i / count;
        int y = d.position;
        if (logarithmic) {
            if (!d.major)
                return;
            value = max / IntPower(float(factor), p.yMajor - d.i / m_nYMajorStep - 1);
            // ValueToOffset works on the real range, so the shrunk value is multiplied back. The
            // row follows from the value here, not from the even division.
            y = p.bottom - ValueToOffset(value * double(divisor));
        }
        if (d.i > 0 && d.i < count)
            tick(y, d.major);
        // Once labels have been shrunk, the last major step shows the unit in place of its value,
        // since without it the other numbers could not be read. It is drawn even when the last
        // label is switched off.
        if (d.last) {
            if (divisor > 1) {
                kxpaint::ScopedFont unitFont(m_pDC, GetFont(kFontUnitLabel));
                DrawLabel(left ? p.left - m_byGapLeft : m_rcOuter.right,
                          left ? y - 2 * m_byGapBottom : y - m_byGapBottom - 1, GetUnitLabel(divisor),
                          GetChartColorItem(kxscales::kBackgroundColour)->GetInverseColor(), kTextFramed);
            } else if (m_dwStyle & kPainterLastLabel) {
                label(y, value);
            }
            return;
        }
        if (d.labelled)
            label(y, value);
    });
}

void CFigurePainter::DrawLeftScale()
{
    if (!m_pDC || (m_dMin == 0 && m_dMax == 0))
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontValueAxis));
    DrawValueScale(true);
}

void CFigurePainter::DrawRightScale()
{
    if (!m_pDC)
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kFontValueAxis));
    SetTextAlign(kAlignRight, kAlignMiddle);
    // A list of explicit values replaces the computed divisions, and it is drawn even when both
    // limits are zero.
    if (m_scaleValues.empty()) {
        if (m_dMin != 0 || m_dMax != 0)
            DrawValueScale(false);
        return;
    }
    const PlotArea& p = m_plot;
    for (double value : m_scaleValues) {
        // The minimum gets no tick, label or grid line.
        if (value == m_dMin)
            continue;
        const int y = p.bottom - ValueToOffset(value);
        m_pDC->MoveTo(p.right + m_byGapRight, y);
        m_pDC->LineTo(p.right, y);
        DrawLabel(m_rcOuter.right, y, FormatNumber(m_nLabelFormat, value), m_pDC->GetTextColor());
        // The grid line stops one pixel inside both edges, so it does not touch the plot's border.
        DrawLine(p.left + 1, y, p.right - 1, y, 3, *m_ppHorzGridColor);
    }
}

// The inverse of the scale: turns a row into a value. The text is cleared first, so it is empty
// whenever the answer is false.
bool CFigurePainter::GetCursorValueText(std::string& text, int, POINT point)
{
    text.clear();
    const PlotArea& p = m_plot;
    if (p.height == 0 || m_nLabelDivisor == 0 || point.y > p.bottom)
        return false;
    double min = m_dMin;
    double max = m_dMax;
    // Shrinks by the strip the scale is drawn in, so that the cursor's number has the same unit as
    // the labels beside it.
    ShrinkLabels((m_dwStyle & kPainterLeftScale) ? m_margins[0] : m_margins[2], min, max);
    const double fraction = double(point.y - p.top) / p.height;
    // With limits of 10 and 20, a quarter of the way down reads 17.5. On the log10 scale, halfway
    // between 100 and 1 reads 10.
    const double value = m_nScaleMode == kScaleLog10 ? max / std::pow(max / min, fraction)
                                                     : max - fraction * (max - min);
    // Written as a negated range test so that a value that is not a number fails too. A point
    // above the plot gives more than the maximum and is refused here.
    if (!(value >= min && value <= max))
        return false;
    text = FormatNumber(m_nLabelFormat, value / m_nLabelDivisor);
    return true;
}
