// A whole figure painted as a trader sees it, written to painter-axes.png
// in the test program's folder: frame, grid, price and percentage scales, a
// price line with a gap, volume sticks, every mark kind and the bar styles.
#include "FigureTestSupport.h"

#include <DayRecord.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Paints one trend figure on a 600 by 300 canvas, saves it as a picture and then counts pixels in
// it. The test gives the painter its ranges and units first; between BeginDraw and EndDraw the
// helpers then draw through that same painter and place their shapes by its m_plot. The counts
// prove only that enough ink landed in the plot and the scale strips, so the saved picture is what
// shows whether the shapes look right.
constexpr uint32_t kTrendFigure = kPainterLeftScale | kPainterRightScale | kPainterTimeScale | kPainterFirstLabel |
                                  kPainterLastLabel | kPainterTrend | kPainterFrame | kPainterLeftStrip |
                                  kPainterTopStrip | kPainterRightStrip | kPainterBottomStrip;

// Needs at least two slots, because the step divides by slots - 1. With 241 slots there are 240
// steps, so the last position falls on the plot's full width.
void DrawPriceAndVolume(CCurvePainter& painter, int slots)
{
    std::vector<BarPosition> positions;
    std::vector<MinuteRecord> prices;
    std::vector<int32_t> volumes;
    const float step = float(painter.m_plot.width) / float(slots - 1);
    for (int i = 0; i < slots; ++i) {
        positions.push_back(BarPosition{step * float(i), i});
        // Slots 70 to 79 get INT32_MAX in place of a price, which makes the gap in the line. The
        // other prices stay between 940 and 1078, inside the 900 to 1100 range.
        const bool gap = i >= 70 && i < 80;
        prices.push_back(MinuteRecord{gap ? INT32_MAX : int32_t(1000 + 60 * std::sin(i / 15.0) + (i % 7) * 3), 0, 0});
        volumes.push_back(200 + (i * 37) % 900);
    }
    // 1100 and 900 repeat the bounds the test passes to SetValueRange, so the two places have to
    // change together.
    TrendLineArgs line{0, positions.data(), prices.data(), slots, 1100, 900, GetChartColorItem(30), true};
    painter.DrawTrendLine(line);

    // The trend line takes x from the plot's left edge, while the sticks take canvas x, so they
    // get a shifted copy.
    std::vector<BarPosition> device = positions;
    for (BarPosition& position : device)
        position.x += float(painter.m_plot.left);
    UpDownStickArgs sticks{device.data(), prices.data(), nullptr, volumes.data(), slots, 4500, 0,
                           GetChartColorItem(9), GetChartColorItem(10)};
    painter.DrawUpDownSticks(sticks);
}

void DrawEveryMark(CCurvePainter& painter, CDC& dc)
{
    CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
    CBrush brush(RGB(255, 128, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.SetTextColor(RGB(255, 255, 0));
    int x = painter.m_plot.left + 20;
    // Mark kinds are single bits, so doubling walks from kMarkCross to kMarkText; a new kind above
    // kMarkText would be left out.
    for (int kind = kMarkCross; kind <= kMarkText; kind <<= 1, x += 22)
        painter.DrawPointMark(x, painter.m_plot.top + 30, kind, 6, "测");
    // The old pen and brush go back before the local ones are destroyed, since a GDI object must
    // not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void DrawBarStyles(CCurvePainter& painter)
{
    CPen risePen(PS_SOLID, 1, GetChartColorItem(41)->m_color);
    CPen fallPen(PS_SOLID, 1, GetChartColorItem(42)->m_color);
    CBrush riseBrush(GetChartColorItem(43)->m_color);
    CBrush fallBrush(GetChartColorItem(44)->m_color);
    const BarTools tools{&risePen, &fallPen, &riseBrush, &fallBrush};
    const int left = painter.m_plot.left + 290;
    // The x passed is the middle of the 11 pixel wide body, and 60 to 120 reaches past the body's
    // 75 to 105, which leaves room for a wick at both ends.
    painter.DrawCandleFilled(true, left + 5, 60, 120, CRect(left, 75, left + 11, 105), tools);
    painter.DrawCandleFilled(false, left + 25, 70, 130, CRect(left + 20, 80, left + 31, 115), tools);
    painter.DrawOhlcBar(true, left + 50, 60, 120, CRect(left + 45, 75, left + 56, 105), tools);
    painter.DrawOhlcBar(false, left + 70, 70, 130, CRect(left + 65, 80, left + 76, 115), tools);
    // One state is handed to all four steps, so the blocks have to be drawn in order from left to
    // right.
    BarPassState tower;
    const CRect blocks[] = {CRect(left + 90, 80, left + 100, 110), CRect(left + 100, 90, left + 110, 125),
                            CRect(left + 110, 65, left + 120, 100), CRect(left + 120, 55, left + 130, 85)};
    const bool rising[] = {true, false, true, true};
    for (size_t i = 0; i < std::size(blocks); ++i)
        painter.DrawTowerStep(tower, rising[i], blocks[i], tools);
    painter.DrawPointFigure(true, left + 150, 60, 100, CRect(left + 145, 60, left + 155, 100), tools);
    painter.DrawPointFigure(false, left + 165, 70, 100, CRect(left + 160, 70, left + 170, 100), tools);
}

TEST(PainterPicture, AFigureWithGridScalesLinesSticksMarksAndBars)
{
    const CRect rect(0, 0, 600, 300);
    auto figure = kxfigtest::MakeFigure(rect, kTrendFigure);
    CCurvePainter& painter = kxfigtest::Curve(*figure);
    painter.SetValueRange(900, 1100, -1.0, 1000, 100, 2, -1);
    painter.SetValueRange2(0, 240, -1.0, -1.0, 1, 0, -1);
    painter.SetXUnit(8);
    painter.SetYUnit(4);
    // The options are shared by the whole process; they are put back before the first ASSERT,
    // which would leave the function early.
    const uint32_t options = GetPublicData()->m_dwOptions;
    GetPublicData()->m_dwOptions = 0x8 | 0x2;

    // The page fills its background; the figure draws its frame over it.
    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(600, 300, background);
    painter.BeginDraw(&canvas.dc);
    painter.DrawGrid();
    painter.DrawAxes();
    canvas.dc.SetTextColor(GetChartColorItem(24)->m_color);
    painter.DrawStripText("价格", false);
    painter.DrawStripText("成交量", true);
    DrawPriceAndVolume(painter, 241);
    DrawEveryMark(painter, canvas.dc);
    DrawBarStyles(painter);
    painter.EndDraw();
    GetPublicData()->m_dwOptions = options;

    const std::string path = kx::GetProgramFolder() + "painter-axes.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // The price line and the texts of both scales are there.
    const CRect plot(painter.GetPlotRect());
    EXPECT_GT(canvas.Count(plot, GetChartColorItem(30)->m_color), 300);
    // Ink is the strip's area less the pixels still in the background colour, so the canvas must
    // start filled with exactly that colour.
    const auto drawn = [&](const CRect& strip) { return strip.Width() * strip.Height() - canvas.Count(strip, background); };
    EXPECT_GT(drawn(CRect(0, plot.top, plot.left - 4, plot.bottom)), 200);
    EXPECT_GT(drawn(CRect(plot.right + 4, plot.top, 600, plot.bottom)), 200);
    EXPECT_GT(drawn(CRect(plot.left, plot.bottom + 5, plot.right, 300)), 100);
}

}  // namespace
