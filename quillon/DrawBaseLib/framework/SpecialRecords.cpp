// Drawing records drawn once for the whole pane: a price-row profile, a ray
// from a bar, a gradient background and the order statistics chart.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "PainterTools.h"

#include <DrawHelpers.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>

namespace kxspecial {

// Compared with the first attribute byte of the value's extension record; the two ray kinds share
// one drawing branch.
enum SpecialKind : uint8_t {
    kProfile = 9,
    kRay = 10,
    kQuiet = 13,
    kGradient = 14,
    kOrderStatistics = 18,
    kRay20 = 20,
};

constexpr int kBackground = 4;
constexpr int kStatisticsFont = 2025;
// COLORREF keeps red in the low byte, so this is yellow.
constexpr COLORREF kStatisticsText = 0xFFFF;
constexpr int kBarWidth = 10;
// Bar width plus a gap of two pixels between the bars of a pair.
constexpr int kPairStep = 12;

constexpr const char* kPairLabels[] = {"小单", "大单", "全部"};
constexpr const char* kLegendFormats[] = {"小 %.f %.f%%", "大 %.f %.f%%", "全 %.f %.f%%"};

}  // namespace kxspecial

// Called for one bar index, but the figures take their data mostly from the last value's
// extension. Returns 0 when the input or record does not suit, and 1 when the record is dealt
// with, even if nothing was drawn.
int CFigurePainter::DrawBigSmallOrders(const OrderMarkArgs& args)
{
    using namespace kxspecial;
    if (!m_pDC || !args.values || !args.lineColor || args.index < 0 || args.index >= args.valueCount)
        return 0;
    const SeriesValue& value = args.values[args.index];
    const SeriesValueExt* last = args.values[args.valueCount - 1].ext;
    // A bar's own record chooses the kind; bars without one inherit the last bar's.
    const SeriesValueExt* kindRecord = value.ext ? value.ext : last;
    if (!kindRecord)
        return 0;
    if (value.value == kInvalidValue)
        return 1;
    // Declared before the selection so that it is destroyed after it.
    CBrush brush(args.lineColor->m_color);
    kxpaint::ScopedBrush selected(m_pDC, &brush);
    const bool atLastBar = args.index == args.valueCount - 1;
    switch (kindRecord->attributes[0]) {
    case kProfile: {
        // The number is the divisor for the row lengths, so zero ends the case here.
        if (!last || !last->values || last->count < 1 || last->number == 0)
            return 1;
        const int length = m_plot.width / 3;
        for (int r = 0; r < last->count && r < m_plot.height; ++r) {
            // Each value fills one pixel row from the top, and its length is a part of a third of
            // the plot width. With width 600, value 50 and number 200 the row is 50 / 200 * 200 =
            // 50 pixels long.
            const double share = last->values[r].value / last->number * length;
            const int y = m_plot.top + r;
            // Attribute 0 lets the rows grow from the left edge; other values let them grow
            // leftwards from the right edge.
            if (last->attributes[1] == 0) {
                m_pDC->MoveTo(int(share + m_plot.left), y);
                m_pDC->LineTo(m_plot.left, y);
            } else {
                m_pDC->MoveTo(int(m_plot.right - share), y);
                m_pDC->LineTo(m_plot.right, y);
            }
        }
        return 1;
    }
    case kRay:
    case kRay20: {
        if (!last || !args.bars)
            return 1;
        const double k = last->number;
        const int height = ValueToOffset(value.value);
        const POINT from = XYToPoint(args.bars[args.index].x - m_plot.left, height);
        const POINT edge = XYToPoint(m_plot.right, height);
        POINT to = edge;
        if (k != 0) {
            // Walks the end back from the right, pixel by pixel, until it is inside the plot.
            // Screen y grows downwards, so a positive slope is tested against the bottom and a
            // negative one against the top. From (100,200) with slope 1, edge x 300 and bottom
            // 350, it starts at y 400 and stops after 50 steps at (250,350).
            for (int n = 0; n <= edge.x - from.x; ++n) {
                to = POINT{edge.x - n, int((edge.x - n - from.x) * k + from.y)};
                if ((k > 0 && to.y <= m_plot.bottom) || (k < 0 && to.y >= m_plot.top))
                    break;
            }
        }
        m_pDC->MoveTo(from);
        m_pDC->LineTo(to);
        return 1;
    }
    case kQuiet: return 1;
    case kGradient: {
        // Drawn once for the pane, so earlier bars report 0. The three values are arguments of
        // DrawGradient; the colour goes through int64_t because converting a negative double
        // straight to an unsigned type is undefined.
        if (!atLastBar || !last || last->count != 3 || !last->values)
            return 0;
        DrawGradient(m_pDC, m_plot.left, m_plot.top, m_plot.right, m_plot.bottom, int(last->values[2].value),
                     float(last->values[0].value), COLORREF(int64_t(last->values[1].value)));
        return 1;
    }
    case kOrderStatistics: {
        // Six values form three pairs, in the order of the label tables.
        if (!atLastBar || !last || last->count != 6 || !last->values)
            return 0;
        const SeriesValue* q = last->values;
        const int left = m_plot.left, top = m_plot.top, right = m_plot.right, bottom = m_plot.bottom;
        m_pDC->FillSolidRect(left + 1, top + 1, right - left - 1, bottom - top - 1,
                             GetChartColorItem(kBackground)->m_color);
        double largest = q[0].value, smallest = q[0].value;
        for (int j = 1; j < 6; ++j) {
            largest = std::max(largest, q[j].value);
            smallest = std::min(smallest, q[j].value);
        }
        // Clearing or setting the lowest bit finds both members of j's pair: 3 gives 2 and 3.
        // Values 30 and 90 have shares of 25% and 75%; a zero sum is replaced by 1 to avoid
        // dividing by zero.
        const auto share = [q](int j) {
            const double sum = q[j & ~1].value + q[j | 1].value;
            return q[j].value / (sum == 0 ? 1 : sum);
        };
        FontItem* fontItem = GetPublicData()->FontMember(kStatisticsFont);
        kxpaint::ScopedFont font(m_pDC, fontItem ? fontItem->m_font.get() : nullptr);
        const COLORREF oldText = m_pDC->SetTextColor(kStatisticsText);
        // Distance between the starts of neighbouring pairs, as the steps 12 and gap - 12 add up
        // to it. Left 10 and right 610 give 96, so pairs start at 106, 202 and 298.
        const int gap = ((right - left) / 2 - left) / 3;
        int x = left + gap;
        for (int j = 0; j < 6; ++j) {
            const SeriesValueExt* own = q[j].ext;
            // The bar's colour is stored in its extension, so a value without one cannot be drawn.
            if (!own)
                continue;
            // Scaled from smallest to largest, so the smallest bar has no height. In a range of 20
            // to 120 and a plot 200 high, 70 gives 100 pixels.
            const int h = largest == smallest ? 0 : int((q[j].value - smallest) * m_plot.height / (largest - smallest));
            m_pDC->FillSolidRect(x, bottom - h + 1, kBarWidth, h, COLORREF(int64_t(own->number)));
            const bool firstOfPair = (j % 2) == 0;
            if (share(j) != 0)
                m_pDC->TextOut(firstOfPair ? x - 23 : x + kBarWidth, bottom - h + 1,
                               kx::Format("%.f%%", share(j) * 100));
            if (firstOfPair) {
                CRect box(x - 30, bottom - 15, x + 10, bottom);
                m_pDC->DrawText(kPairLabels[j / 2], &box, DT_BOTTOM);
            }
            x += firstOfPair ? kPairStep : gap - kPairStep;
        }
        const int x0 = (right - left) / 2 + 90;
        const int y0 = top + 20;
        const int column = ((right - left) / 2 - left + 90) / 2;
        const int row = (bottom - top) / 3;
        for (int j = 0; j < 6; ++j) {
            const SeriesValueExt* own = q[j].ext;
            if (!own)
                continue;
            // Pairs make the rows and their members the columns: j = 3 lands in row 1, column 1.
            const int bx = x0 + column * (j % 2);
            const int by = y0 + row * (j / 2);
            m_pDC->FillSolidRect(bx, by, 10, 10, COLORREF(int64_t(own->number)));
            CRect box(bx + 13, by - 4, bx + 13 + column, by + 46);
            m_pDC->DrawText(kx::Format(kLegendFormats[j / 2], q[j].value, share(j) * 100), &box, DT_BOTTOM);
        }
        // The scoped objects do not cover the text colour, and no return lies between its change
        // and this line.
        m_pDC->SetTextColor(oldText);
        return 1;
    }
    default: return 0;
    }
}
