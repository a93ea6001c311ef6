// The cost distribution beside the K-line bars: one bar per pixel row from
// the work table, the outline of the age layers and the text box with the
// date, the profit and trapped shares, the tradable shares and the layers.
#include "FigurePainter.h"
#include "MoveCost.h"
#include "PainterTools.h"

#include <FormulaTypes.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace costpaint {

constexpr int kBackgroundItem = 4;
constexpr int kTextFont = 2025;  // "成本分布云文本"
constexpr int kOutlinePen = 11;
constexpr int kLastLayerPen = 10;
constexpr int kPenCount = 12;
constexpr int kPlainRowsDown = 9;    // bars from the left start this far below the plot top
constexpr int kSparseRowStep = 3;    // the whole layer is drawn on every third row only
constexpr int kTextBoxWidthInA = 16;
constexpr int kTextBoxMargin = 5;
// 100 shares / 100,000,000; the next factor is 100 / 10,000.
constexpr double kHundredMillion = 0.000001;  // the count is in hundreds of shares
constexpr double kTenThousand = 0.01;

// The 12 pens of one drawing and the one selected last, so that runs of
// rows in one layer select it once.
class CostPens {
public:
    CostPens(CDC* dc, const MoveCostPalette& palette, COLORREF outline) : m_dc(dc)
    {
        const int style = kxpaint::ItemPenStyle(palette.entry);
        // Pens 0 to 9 take the palette item's width, while pens 10 and 11 are one pixel wide.
        for (int k = 0; k < kLastLayerPen; ++k)
            m_pens[size_t(k)] = std::make_unique<CPen>(style, palette.entry.m_value2, palette.levels[size_t(k)].colour);
        m_pens[kLastLayerPen] = std::make_unique<CPen>(style, 1, palette.levels[kLastLayerPen].colour);
        m_pens[kOutlinePen] = std::make_unique<CPen>(PS_SOLID, 1, outline);
        // This first selection is the one that remembers the context's earlier pen. Use selects
        // the later pens without keeping anything, and m_keep restores the earlier one at the end.
        m_keep.emplace(dc, m_pens[kOutlinePen].get());
        m_current = kOutlinePen;
    }

    // Relies on m_current matching the context, so no other code may select a pen there while this
    // object is in use.
    void Use(int pen)
    {
        if (pen == m_current)
            return;
        auto* chart = dynamic_cast<CChartDC*>(m_dc);
        if (chart)
            chart->SelectPen(m_pens[size_t(pen)].get());
        else
            m_dc->SelectObject(m_pens[size_t(pen)].get());
        m_current = pen;
    }

private:
    CDC* m_dc;
    std::array<std::unique_ptr<CPen>, kPenCount> m_pens;
    // Declared after the pens: the old pen is selected back before they go.
    std::optional<kxpaint::ScopedPen> m_keep;
    int m_current = -1;
};

// Where the bars stand: a value v of row i runs from BarEnd(v) to the base
// at row y0 + i.
struct CostGeometry {
    int16_t base = 0;
    int length = 0;  // signed: negative grows rightwards
    int y0 = 0;
    int rows = 0;
    double largest = 1.0;

    // The largest value fills the whole length: with base 900, length 300 and largest 2, a value
    // of 1 ends at 750. With base 50 and length -600 it ends at 350, to the right of the base.
    int BarEnd(double value) const { return int(base - value / largest * length); }
};

CostGeometry GeometryOf(const PlotArea& plot, uint32_t options, double largest)
{
    CostGeometry geometry;
    const auto width = int16_t(plot.width);
    if (options & kCostInMainPane) {
        geometry.base = int16_t(plot.right);
        geometry.length = width / 3;
        geometry.y0 = plot.top;
    } else {
        geometry.base = int16_t(plot.left);
        geometry.length = -width;
        geometry.y0 = plot.top + kPlainRowsDown;
    }
    // The work table holds 1000 rows, so a taller plot is cut off there to keep the row index
    // within it.
    geometry.rows = std::clamp(plot.height, 0, kMoveCostRows);
    geometry.largest = largest;
    return geometry;
}

void DrawBar(CDC* dc, const CostGeometry& geometry, double value, int row)
{
    const int y = geometry.y0 + row;
    dc->MoveTo(geometry.BarEnd(value), y);
    dc->LineTo(geometry.base, y);
}

void DrawBars(CDC* dc, CostPens& pens, const CostGeometry& geometry, uint32_t options, float closeRow)
{
    const MoveCostTable& table = GetMoveCostTable();
    // The bars of a row share one base, so a later layer paints over an earlier one. Layer 0, the
    // whole, therefore goes first, and the other layers follow in rising order.
    if (options & (kCostAgeGroups | kCostDaysBefore)) {
        for (int i = 0; i < geometry.rows; ++i) {
            for (int j = 0; j < kMoveCostLayers; ++j) {
                if (j == 0 && i % kSparseRowStep != 0)
                    continue;
                // Rows above the close, where chips were bought at higher prices, take pen 10 and
                // the rest the outline pen: with closeRow 120, row 117 takes pen 10 and row 120
                // pen 11. As the whole uses pen 10 here, layer 10 takes pen 0.
                if (j == 0)
                    pens.Use(i < closeRow ? kLastLayerPen : kOutlinePen);
                else
                    pens.Use(j == kLastLayerPen ? 0 : j);
                DrawBar(dc, geometry, table[size_t(j)][size_t(i)], i);
            }
        }
    }
    if (options & kCostDaysWithin) {
        for (int i = 0; i < geometry.rows; ++i) {
            // In this layering the whole is layer 10, so the order is reversed to draw it first,
            // and each layer keeps the pen of its own number.
            for (int j = kLastLayerPen; j >= 0; --j) {
                if (j == kLastLayerPen && i % kSparseRowStep != 0)
                    continue;
                pens.Use(j);
                DrawBar(dc, geometry, table[size_t(j)][size_t(i)], i);
            }
        }
    }
}

// A layer's outline breaks wherever a bar end falls on x = 0.
void DrawOutline(CDC* dc, CostPens& pens, const CostGeometry& geometry, uint32_t options)
{
    if (!(options & (kCostDaysBefore | kCostDaysWithin)))
        return;
    const MoveCostTable& table = GetMoveCostTable();
    // Leaves the whole without an outline: it is layer 0 for the day counts before, so layers 10
    // to 1 are traced, and layer 10 for those within, so 9 to 0 are. If both options are set, the
    // second holds.
    const int shift = (options & kCostDaysWithin) ? 0 : 1;
    pens.Use(kOutlinePen);
    std::vector<POINT> points;
    const auto flush = [&] {
        if (!points.empty())
            dc->Polyline(points.data(), int(points.size()));
        points.clear();
    };
    for (int k = kLastLayerPen - 1; k >= 0; --k) {
        for (int i = 0; i < geometry.rows; ++i) {
            const int x = geometry.BarEnd(table[size_t(k + shift)][size_t(i)]);
            if (x == 0)
                flush();
            else
                points.push_back(POINT{x, geometry.y0 + i});
        }
        // Ends the line at each layer, so that the next one is not joined to it.
        flush();
    }
}

struct TextBox {
    int left = 0;
    int right = 0;
    int lineHeight = 0;
};

void DrawLayerLines(CDC* dc, const TextBox& box, const RECT& textRect, uint32_t options, COLORREF frame)
{
    const MoveCostPalette& palette = GetMoveCostPalette();
    for (const CostLayerLine& layer : MoveCostLayerLines(options)) {
        // Leaves four lines for the summary and a gap of 3, then stacks upwards: with a bottom of
        // 400 and lines of 16, slot 2 ends at 301.
        const int bottom = textRect.bottom - 4 * box.lineHeight - 3 - layer.slot * box.lineHeight;
        CRect line(box.left, bottom - box.lineHeight, box.right, bottom);
        dc->FillSolidRect(&line, palette.levels[size_t(layer.level)].colour);
        dc->Draw3dRect(&line, frame, frame);
        line.left += 2;
        dc->DrawText(layer.text, &line, 0);
    }
}

void DrawSummary(CDC* dc, const TextBox& box, const RECT& textRect, uint32_t options, COLORREF colour)
{
    const bool layered = (options & (kCostDaysBefore | kCostDaysWithin)) != 0;
    // With layers the summary takes the four lines left free below them; without layers it starts
    // at the top.
    CRect line(textRect.left, layered ? textRect.bottom - 4 * box.lineHeight : textRect.top, box.right,
               textRect.bottom);
    dc->SetTextColor(colour);
    const double tradable = GetPublicData()->m_dataSource.GetStockInfoPercent().value;
    for (const std::string& text : MoveCostSummaryLines(GetMoveCostResult(), tradable)) {
        dc->DrawText(text, &line, 0);
        line.OffsetRect(0, box.lineHeight);
    }
}

void DrawTextBox(CDC* dc, const RECT& textRect, uint32_t options, COLORREF inverse)
{
    const FontItem* font = GetPublicData()->FontMember(kTextFont);
    kxpaint::ScopedFont selected(dc, font ? font->m_font.get() : nullptr);
    const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
    // Measured after the font is selected, since the line height and the box width both follow
    // from this letter.
    const CSize letter = dc->GetTextExtent("A");
    TextBox box;
    box.lineHeight = letter.cy + 2;
    box.right = textRect.right - kTextBoxMargin;
    box.left = std::max<int>(box.right - kTextBoxWidthInA * letter.cx, 0);
    // The layer lines use the black text colour set above, so they go before the summary, which
    // changes it.
    DrawLayerLines(dc, box, textRect, options, inverse);
    DrawSummary(dc, box, textRect, options, inverse);
    dc->SetTextColor(oldColour);
}

}  // namespace costpaint

std::vector<CostLayerLine> MoveCostLayerLines(uint32_t options)
{
    const MoveCostSettings& settings = GetMoveCostSettings();
    const MoveCostResult& result = GetMoveCostResult();
    std::vector<CostLayerLine> lines;
    if (options & kCostDaysBefore) {
        // The percentages are shifted by one against the day counts because entry 0 is the whole:
        // entry 1 belongs to before[0], has level 1 and takes slot 0. With at most 10 counts the
        // index stays within the 11 entries.
        for (int k = 1; k <= settings.beforeCount && result.beforePercent[size_t(k)] != 0.0f; ++k)
            lines.push_back({k, k - 1, kx::Format("%d天前%.2f%%", settings.before[k - 1], result.beforePercent[size_t(k)])});
    }
    if (options & kCostDaysWithin) {
        // No shift here: entry, day count, level and slot share one index.
        for (int r = 0; r < settings.withinCount && result.withinPercent[size_t(r)] != 0.0f; ++r)
            lines.push_back({r, r, kx::Format("%d天内%.2f%%", settings.within[r], result.withinPercent[size_t(r)])});
    }
    return lines;
}

std::vector<std::string> MoveCostSummaryLines(const MoveCostResult& result, double tradableCount)
{
    using namespace costpaint;
    std::string tradable = "流通盘：-";
    // The dash stays when the count is missing. Otherwise 12,000,000 prints as 12.00亿 and 8,000 as
    // 80.00万; exactly 10,000 still takes the smaller unit.
    if (tradableCount != kMissingData)
        tradable = tradableCount > 10000 ? kx::Format("流通盘：%.2f亿", tradableCount * kHundredMillion)
                                         : kx::Format("流通盘：%.2f万", tradableCount * kTenThousand);
    return {kx::Format("成本分布日期：%d", result.date), kx::Format("获利盘：%.2f%%", result.profitRatio * 100.0),
            kx::Format("套牢盘：%.2f%%", (1.0 - result.profitRatio) * 100.0), tradable};
}

// Answers 0 when nothing could be drawn and 1 otherwise. The figure only has to be present; the
// bars come from the process-wide table and result, which must be computed for this plot height
// beforehand.
int CFigurePainter::DrawCostDistribution(const MoveCostState& state, const RECT& textRect, const CKxBase* figure)
{
    using namespace costpaint;
    if (!state.valid || !figure || !m_pDC)
        return 0;
    const uint32_t options = GetPublicData()->m_dwOptions;
    const COLORREF inverse = GetChartColorItem(kBackgroundItem)->GetInverseColor();
    // The lower limit of 1 keeps BarEnd from dividing by 0, and a result whose largest value is
    // below 1 does not fill the length.
    const CostGeometry geometry = GeometryOf(m_plot, options, std::max(state.largest, 1.0));
    CostPens pens(m_pDC, GetMoveCostPalette(), inverse);
    DrawBars(m_pDC, pens, geometry, options, GetMoveCostResult().closeRow);
    // The age groups get bars only, without outline or text box.
    if (options & kCostAgeGroups)
        return 1;
    DrawOutline(m_pDC, pens, geometry, options);
    // A result whose date is still 0 has no text to show.
    if (GetMoveCostResult().date != 0)
        DrawTextBox(m_pDC, textRect, options, inverse);
    return 1;
}
