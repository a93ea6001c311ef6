// What the painter draws, read back from the pixels of a memory DC: grid
// lines, marks, bar styles, sticks, curves and price lines.
#include "FigureTestSupport.h"

#include <DayRecord.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using kxfigtest::Canvas;
using kxfigtest::MakeFigure;

// The colours differ from one another so that counting one colour tells which pen left a pixel;
// black doubles as the untouched background of a canvas.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRise = RGB(255, 0, 0);
constexpr COLORREF kFall = RGB(0, 255, 0);
constexpr COLORREF kGridColour = RGB(0, 0, 200);
constexpr COLORREF kMiddleColour = RGB(200, 200, 0);

// Settings changed for one test and put back after it.
class ScopedSettings {
public:
    // Options are saved at once because any test may replace them, while a colour item is saved
    // when Colour first touches it.
    ScopedSettings() : m_options(GetPublicData()->m_dwOptions) {}
    ~ScopedSettings()
    {
        // The settings live in global data, so without this write-back a later test in the same
        // process would draw with this test's options and colours.
        GetPublicData()->m_dwOptions = m_options;
        for (auto& [item, saved] : m_items)
            item->Assign(saved);
    }
    // Items are put back in the order they were saved, so a test sets a given id once per
    // instance.
    void Colour(int id, COLORREF colour)
    {
        ColorItem* item = GetChartColorItem(id);
        // The copy has to be taken before the three writes below, or the destructor would restore
        // the test's own values.
        m_items.emplace_back(item, *item);
        item->m_color = colour;
        // A solid pen one pixel wide keeps the pixel counts in the tests exact: a straight line
        // covers one row or one column.
        item->m_value1 = PS_SOLID;
        item->m_value2 = 1;
    }
    // Replaces the whole option word and adds nothing to the bits already there, so the result
    // does not depend on earlier options.
    void Options(uint32_t options) { GetPublicData()->m_dwOptions = options; }

private:
    uint32_t m_options;
    // The pointer reaches the live item and the second member is a full copy by value, which stays
    // intact when that item changes.
    std::vector<std::pair<ColorItem*, ColorItem>> m_items;
};

TEST(PainterGrid, TenDivisionsDrawNineVerticalLinesTheEighthSolid)
{
    ScopedSettings settings;
    settings.Options(0x8);
    settings.Colour(20, kGridColour);
    settings.Colour(31, kMiddleColour);
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(400, 300);
    painter.BeginDraw(&canvas.dc);
    painter.DrawGrid();
    painter.EndDraw();

    std::vector<int> columns;
    // A column counts when it holds at least one pixel of either colour, so dotted and solid lines
    // are found alike and the order of discovery runs left to right.
    for (int x = 0; x < 400; ++x)
        if (canvas.Count(CRect(x, 0, x + 1, 300), kGridColour) + canvas.Count(CRect(x, 0, x + 1, 300), kMiddleColour))
            columns.push_back(x);
    // This has to be an ASSERT: the loop below indexes columns up to 8 and would read past the end
    // if fewer were found.
    ASSERT_EQ(columns.size(), 9u);
    for (int i = 1; i <= 9; ++i) {
        const int x = 66 + 284 * i / 10;
        EXPECT_EQ(columns[size_t(i - 1)], x);
        if (i == 8) {
            // The solid line fills rows 1 to 298, which is 298 pixels; the rows at both ends are
            // left out of the count.
            EXPECT_EQ(canvas.Count(CRect(x, 1, x + 1, 299), kMiddleColour), 298);  // solid, item 31
        } else {
            EXPECT_EQ(canvas.Count(CRect(x, 0, x + 1, 300), kGridColour), 100) << i;  // a pixel every third row
        }
    }
}

TEST(PainterGrid, GoldenSectionLinesAndTheZeroLine)
{
    ScopedSettings settings;
    settings.Options(0x2);
    settings.Colour(19, kGridColour);
    settings.Colour(31, kMiddleColour);
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CFigurePainter& painter = *figure->GetPainter();
    painter.SetScaleMode(kScaleGolden);
    // The -1 arguments leave unit, base, divisor and format as they were, so the call changes just
    // the range.
    painter.SetValueRange(0, 100, -1.0, -1.0, -1, -1, -1);
    Canvas canvas(400, 300);
    painter.BeginDraw(&canvas.dc);
    painter.DrawGrid();
    std::vector<int> rows;
    for (int y = 0; y < 300; ++y)
        if (canvas.Count(CRect(0, y, 400, y + 1), kGridColour))
            rows.push_back(y);
    // These rows are 0.191, 0.382, 0.5, 0.618 and 0.809 of the height 300 with the fraction cut:
    // 300 * 0.382 = 114.6 gives 114.
    EXPECT_EQ(rows, (std::vector<int>{57, 114, 150, 185, 242}));
    // Golden lines sit at fixed shares of the height and not at round values, and no scale values
    // are recorded for them.
    EXPECT_TRUE(painter.m_scaleValues.empty());

    // A range holding 0 gets the zero line; one that does not, none.
    painter.SetScaleMode(0);
    painter.m_dwStyle |= kPainterZeroLine;
    // With the grid options cleared, the zero line is drawn on the strength of the style bit
    // alone.
    settings.Options(0);
    painter.SetValueRange(-50, 150, -1.0, -1.0, -1, -1, -1);
    painter.DrawGrid();
    // Zero lies 50 of 200 units above the minimum, a quarter of 300 or 75 pixels, hence row 300 -
    // 75 = 225. Columns 67 to 348 make 282 pixels, inside the plot edges 66 and 350.
    EXPECT_EQ(canvas.Count(CRect(67, 225, 349, 226), kMiddleColour), 282);
    painter.SetValueRange(10, 150, -1.0, -1.0, -1, -1, -1);
    // A second canvas is needed because the first still shows the zero line; the painter must end
    // its drawing there before it begins on the new DC.
    Canvas empty(400, 300);
    painter.EndDraw();
    painter.BeginDraw(&empty.dc);
    painter.DrawGrid();
    painter.EndDraw();
    EXPECT_EQ(empty.Count(CRect(0, 0, 400, 300), kMiddleColour), 0);
}

TEST(PainterMarks, SquareMarkOutlinesItsSizeAndPrintingScalesIt)
{
    CCurvePainter painter(nullptr);
    Canvas canvas(60, 60);
    CPen white(PS_SOLID, 1, kWhite);
    // The mark is drawn with whatever pen the DC holds, so the test selects one before the painter
    // starts.
    canvas.dc.SelectObject(&white);
    painter.BeginDraw(&canvas.dc);
    // Size 3 is the reach from the centre and not the full width: around (10, 10) the outline runs
    // from 7 to 13 both ways.
    painter.DrawPointMark(10, 10, kMarkSquare, 3, "");
    for (const CPoint corner : {CPoint(7, 7), CPoint(13, 7), CPoint(7, 13), CPoint(10, 7), CPoint(7, 10),
                                CPoint(10, 13), CPoint(13, 10)})
        EXPECT_EQ(canvas.At(corner.x, corner.y), kWhite) << corner.x << "," << corner.y;
    // The centre stays black because the mark is an outline, and (6, 10) lies one pixel outside
    // it.
    EXPECT_EQ(canvas.At(10, 10), kBlack);
    EXPECT_EQ(canvas.At(6, 10), kBlack);
    painter.DrawPointMark(40, 40, 3, 3, "");  // no such kind
    EXPECT_EQ(canvas.Count(CRect(30, 30, 50, 50), kWhite), 0);

    // Printing multiplies the reach by 8: 3 * 8 = 24, and 10 + 24 = 34. The left and top edges
    // fall off the canvas, so the right and bottom ones are probed.
    painter.m_bPrinting = 1;
    painter.DrawPointMark(10, 10, kMarkSquare, 3, "");
    EXPECT_EQ(canvas.At(34, 20), kWhite);  // (-14, -14) to (34, 34)
    EXPECT_EQ(canvas.At(20, 34), kWhite);
    EXPECT_EQ(canvas.At(33, 20), kBlack);
    painter.EndDraw();
    // EndDraw clears the printing flag, so a caller has to set it again for the next pass.
    EXPECT_EQ(painter.m_bPrinting, 0);
}

// The caller owns both pens and must keep them alive as long as the returned tools, which hold
// plain pointers. The pens must come in without a GDI handle, since CreatePen attaches a new one.
BarTools RiseFallPens(CPen& rise, CPen& fall)
{
    rise.CreatePen(PS_SOLID, 1, kRise);
    fall.CreatePen(PS_SOLID, 1, kFall);
    return BarTools{&rise, &fall, nullptr, nullptr};
}

TEST(PainterBars, PointAndFigureStacksOneMarkPerBox)
{
    CCurvePainter painter(nullptr);
    Canvas canvas(100, 200);
    CPen rise, fall;
    const BarTools tools = RiseFallPens(rise, fall);
    painter.BeginDraw(&canvas.dc);
    // The bar is 10 wide, which gives boxes 10 tall; from 100 to 130 that places marks at 100,
    // 110, 120 and 130.
    painter.DrawPointFigure(true, 50, 100, 130, CRect(45, 100, 55, 130), tools);
    EXPECT_EQ(canvas.Count(CRect(50, 90, 51, 150), kRise), 4);  // each cross crosses the column once
    for (int y : {100, 110, 120, 130})
        EXPECT_EQ(canvas.At(50, y), kRise) << y;

    painter.DrawPointFigure(false, 20, 10, 40, CRect(19, 10, 20, 40), tools);  // too narrow: a line
    // The line covers rows 10 to 39, which is 30 pixels; the end row 40 is not drawn. The false
    // argument picks the fall pen.
    EXPECT_EQ(canvas.Count(CRect(20, 0, 21, 60), kFall), 30);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 20, 60), kFall), 0);
    painter.EndDraw();
}

TEST(PainterBars, TowerBlockTurnsOnlyWhenTheBarPassesTheBlock)
{
    CPen rise, fall;
    const BarTools tools = RiseFallPens(rise, fall);
    {
        CCurvePainter painter(nullptr);
        Canvas canvas(100, 200);
        painter.BeginDraw(&canvas.dc);
        BarPassState state;
        // Direction 0 is a falling block, as the fall pen used for it below shows. Rows grow
        // downward, so a smaller top means a higher price.
        state.towerDirection = 0;
        state.towerTop = 100;
        state.towerBottom = 140;
        // The bar's top 90 is above the block's top 100, so the block turns: the old one is drawn
        // in its own colour and the rise is added on top of it.
        painter.DrawTowerStep(state, true, CRect(40, 90, 60, 120), tools);
        painter.EndDraw();
        EXPECT_EQ(canvas.At(40, 120), kFall);  // the old block 100-140
        EXPECT_EQ(canvas.At(50, 140), kFall);
        EXPECT_EQ(canvas.At(40, 95), kRise);   // rows 99 up to 90
        EXPECT_EQ(canvas.At(50, 90), kRise);
        EXPECT_EQ(canvas.At(50, 85), kBlack);
        EXPECT_EQ(state.towerDirection, 1);
        // The state carries over to the next bar: the top moves up to 90 while the bottom of the
        // old block stays.
        EXPECT_EQ(state.towerTop, 90);
        EXPECT_EQ(state.towerBottom, 140);
    }
    {
        CCurvePainter painter(nullptr);
        Canvas canvas(100, 200);
        painter.BeginDraw(&canvas.dc);
        BarPassState state;
        state.towerDirection = 0;
        state.towerTop = 100;
        state.towerBottom = 140;
        // The bar's top equals the block's top. Touching is not passing, so nothing is drawn and
        // the state keeps its direction and limits.
        painter.DrawTowerStep(state, true, CRect(40, 100, 60, 120), tools);
        painter.EndDraw();
        EXPECT_EQ(canvas.Count(CRect(0, 0, 100, 200), kBlack), 100 * 200);
        EXPECT_EQ(state.towerDirection, 0);
        EXPECT_EQ(state.towerTop, 100);
    }
}

TEST(PainterBars, CloseLineJoinsBarsAndReturnsToItsFirstPointWithoutDrawing)
{
    CCurvePainter painter(nullptr);
    Canvas canvas(100, 100);
    CPen rise, fall;
    const BarTools tools = RiseFallPens(rise, fall);
    painter.BeginDraw(&canvas.dc);
    BarPassState state;
    // The first call has no earlier point to join, so it just stores its own as the start: x 10 at
    // the bar's top, 50, because a rising bar closes at its top.
    painter.DrawCloseLineStep(state, true, 10, CRect(5, 50, 15, 60), tools);
    painter.DrawCloseLineStep(state, false, 30, CRect(25, 40, 35, 50), tools);
    // The falling bar closes at its bottom, also 50, so the joining line is level and passes
    // through (20, 50) in the second bar's colour.
    EXPECT_EQ(canvas.At(20, 50), kFall);
    const int drawn = canvas.Count(CRect(0, 0, 100, 100), kFall);
    // Its x equals that of the first point, which is taken as a new pass over the same bars: the
    // pen moves back without a line.
    painter.DrawCloseLineStep(state, true, 10, CRect(5, 20, 15, 30), tools);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 100, 100), kFall), drawn);
    // The position is the stored point (10, 50) and not (10, 20), which this bar's own top would
    // have given.
    EXPECT_EQ(CPoint(canvas.dc.GetCurrentPosition()), CPoint(10, 50));
    painter.EndDraw();
}

TEST(PainterBars, EquivolumeBoxWidthIsTheBarsShareOfTheVolume)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 300));  // a plot 284 wide
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(400, 300);
    CPen rise, fall;
    const BarTools tools = RiseFallPens(rise, fall);
    BarPassState state;
    // The plot's 284 pixels are shared out over the total volume, so a bar of 100 shares gets 284
    // * 100 / 2840 = 10 pixels, centred on x 200.
    state.totalVolume = 2840;  // 0.1 pixel a share
    DayRecord day{20240102, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0};  // 100 shares at byte 24
    painter.BeginDraw(&canvas.dc);
    painter.DrawVolumeBox(state, day, true, 200, 50, 150, CRect(190, 80, 210, 120), tools);
    painter.EndDraw();
    EXPECT_EQ(canvas.At(195, 100), kRise);  // the box runs from 195 to 205
    EXPECT_EQ(canvas.At(205, 100), kRise);
    // The rectangle passed in starts at 190, but its width is not used; black here shows that the
    // volume set the sides.
    EXPECT_EQ(canvas.At(190, 100), kBlack);
    EXPECT_EQ(canvas.At(200, 60), kRise);   // the shadows
    EXPECT_EQ(canvas.At(200, 140), kRise);
    // The body of a rising bar is hollow, and the shadows stop at its edges, rows 80 and 120.
    EXPECT_EQ(canvas.At(200, 100), kBlack);
}

TEST(CurvePainterSticks, FallingMinutesSwitchToTheFallPenAndMinimumSticksDrawNothing)
{
    ScopedSettings settings;
    settings.Colour(9, kRise);
    settings.Colour(10, kFall);
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    Canvas canvas(400, 300);
    CCurvePainter& painter = kxfigtest::Curve(*figure);
    const std::vector<BarPosition> positions = {{100, 0}, {110, 1}, {120, 2}, {130, 3}, {140, 4}};
    // Prices decide the colour and volumes the height. The fourth price repeats the third, which
    // does not count as falling, so that stick takes the rise pen.
    const std::vector<MinuteRecord> minutes = {{10, 0, 0}, {9, 0, 0}, {8, 0, 0}, {8, 0, 0}, {7, 0, 0}};
    const std::vector<int32_t> volumes = {0, 50, 50, 50, 50};
    UpDownStickArgs args;
    // The arguments hold raw pointers into the vectors, which must stay alive and keep their size
    // until the drawing is done.
    args.positions = positions.data();
    args.minutes = minutes.data();
    args.values = volumes.data();
    args.count = 5;
    args.max = 100;
    args.min = 0;
    args.rise = GetChartColorItem(9);
    args.fall = GetChartColorItem(10);
    painter.BeginDraw(&canvas.dc);
    painter.DrawUpDownSticks(args);
    // The first stick is missing because its volume 0 equals the minimum and so has no height.
    const COLORREF expected[] = {kBlack, kFall, kFall, kRise, kFall};
    for (size_t i = 0; i < positions.size(); ++i) {
        // Stick positions are canvas columns and are used as they stand; the plot's left edge is
        // not added.
        EXPECT_EQ(canvas.At(int(positions[i].x), 250), expected[i]) << i;
        EXPECT_EQ(canvas.At(int(positions[i].x), 140), kBlack) << i;  // 150 pixels tall stops below 150
    }

    // A maximum of 0 ends the centred sticks before anything is drawn.
    Canvas centred(400, 300);
    painter.EndDraw();
    painter.BeginDraw(&centred.dc);
    CentredStickArgs sticks{positions.data(), volumes.data(), 5, 0, GetChartColorItem(9), GetChartColorItem(10)};
    painter.DrawCentredSticks(sticks);
    EXPECT_EQ(centred.Count(CRect(0, 0, 400, 300), kBlack), 400 * 300);
    // The same canvas serves again, since the call with maximum 0 left it black.
    sticks.max = 100;
    // The middle is row 150 and half the height is 150 pixels, so 20 of 100 reaches 30 pixels: up
    // to row 120, or down to row 180 for -20.
    const std::vector<int32_t> forces = {20, -20, 0, 2147483647, 20};
    sticks.values = forces.data();
    painter.DrawCentredSticks(sticks);
    EXPECT_EQ(centred.At(100, 140), kRise);  // up from the middle
    EXPECT_EQ(centred.At(110, 160), kFall);  // down from it
    EXPECT_EQ(centred.Count(CRect(120, 0, 121, 300), kRise) + centred.Count(CRect(130, 0, 131, 300), kFall), 0);
    painter.EndDraw();
}

TEST(CurvePainterLines, AGapStaysAGapAndFlatRangesDrawNothing)
{
    ScopedSettings settings;
    settings.Colour(30, kWhite);
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CCurvePainter& painter = kxfigtest::Curve(*figure);  // plot left 66, 300 high
    std::vector<BarPosition> positions;
    // DrawTrendLine adds the plot's left edge of 66 to these positions, unlike DrawCurve, which
    // takes canvas columns.
    for (int i = 0; i < 7; ++i)
        positions.push_back(BarPosition{float(34 + 10 * i), i});  // x 100 to 160 on the canvas
    // The value 2147483647 marks a missing point. It splits the line in two: 50 of 100 lies on row
    // 150, 80 on row 60.
    const std::vector<MinuteRecord> values = {{50, 0, 0}, {50, 0, 0}, {50, 0, 0}, {2147483647, 0, 0},
                                              {80, 0, 0}, {80, 0, 0}, {80, 0, 0}};
    TrendLineArgs line;
    line.positions = positions.data();
    line.values = values.data();
    line.count = 7;
    line.top = 100;
    line.bottom = 0;
    line.colour = GetChartColorItem(30);

    Canvas canvas(400, 300);
    painter.BeginDraw(&canvas.dc);
    painter.DrawTrendLine(line);
    painter.EndDraw();
    EXPECT_EQ(canvas.At(110, 150), kWhite);
    EXPECT_EQ(canvas.At(150, 60), kWhite);
    // Columns 121 to 139 lie strictly between the last point of the first run, 120, and the first
    // point of the second, 140.
    EXPECT_EQ(canvas.Count(CRect(121, 0, 140, 300), kWhite), 0);  // nothing joins the runs

    // With top equal to bottom there is no span to scale by, so the line is skipped altogether.
    line.top = line.bottom = 50;
    Canvas flat(400, 300);
    painter.BeginDraw(&flat.dc);
    painter.DrawTrendLine(line);
    painter.EndDraw();
    EXPECT_EQ(flat.Count(CRect(0, 0, 400, 300), kWhite), 0);

    // The same gap in a 32-bit curve, and the run on to the right edge.
    std::vector<int32_t> series = {50, 50, 50, 2147483647, 80, 80, 80};
    std::vector<BarPosition> devicePositions;
    for (int i = 0; i < 7; ++i)
        devicePositions.push_back(BarPosition{float(100 + 10 * i), i});
    CurveArgs curve{kLineToRightEdge, devicePositions.data(), series.data(), 7, 100, 0, GetChartColorItem(30)};
    Canvas curved(400, 300);
    painter.BeginDraw(&curved.dc);
    painter.DrawCurve(curve);
    EXPECT_EQ(curved.At(110, 150), kWhite);
    EXPECT_EQ(curved.Count(CRect(121, 0, 140, 300), kWhite), 0);
    // The last point is at column 160; white at 300 on the same row shows the extension.
    EXPECT_EQ(curved.At(300, 60), kWhite);
    curve.max = curve.min;
    Canvas none(400, 300);
    painter.EndDraw();
    painter.BeginDraw(&none.dc);
    painter.DrawCurve(curve);
    painter.EndDraw();
    EXPECT_EQ(none.Count(CRect(0, 0, 400, 300), kWhite), 0);
}

TEST(CurvePainterLines, ASelectedLineMarksAPointOncePerGap)
{
    ScopedSettings settings;
    settings.Colour(30, kRise);
    // The strips take 66 and 50 of the width: 616 - 116 = 500.
    auto figure = MakeFigure(CRect(0, 0, 616, 300));  // a plot 500 wide: a gap of 50
    CCurvePainter& painter = kxfigtest::Curve(*figure);
    ASSERT_EQ(painter.m_plot.width, 500);
    std::vector<BarPosition> positions;
    std::vector<MinuteRecord> values;
    for (int i = 0; i < 20; ++i) {
        positions.push_back(BarPosition{float(10 * i), i});
        values.push_back(MinuteRecord{50, 0, 0});
    }
    TrendLineArgs line{0, positions.data(), values.data(), 20, 100, 0, GetChartColorItem(30), true};
    Canvas canvas(616, 300);
    painter.BeginDraw(&canvas.dc);
    painter.DrawTrendLine(line);
    painter.EndDraw();
    std::vector<int> marked;
    // The mark is white and reaches 2 pixels from its point, so its upper left corner is probed,
    // clear of the red line on row 150.
    for (int i = 0; i < 20; ++i)
        if (canvas.At(66 + 10 * i - 2, 148) == kWhite)
            marked.push_back(10 * i);
    // A mark needs more than 50 pixels since the last one: from 0, the point at 50 is not far
    // enough and 60 is. Then 110 is passed over and 120 marked.
    EXPECT_EQ(marked, (std::vector<int>{60, 120, 180}));
}

TEST(CurvePainterHits, APointInACandleBodyAnswersItsBar)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CCurvePainter& painter = kxfigtest::Curve(*figure);
    // Over 300 rows a unit is 3 pixels, so row 150 stands for 50, inside the body from 40 to 60.
    painter.SetValueRange(0, 100, -1.0, -1.0, -1, -1, -1);
    std::vector<DayRecord> days(3, DayRecord{20240102, 40, 70, 30, 60, 0, 0, 0, 0, 0, 0});
    days[2].open = 10;
    days[2].close = 20;
    const std::vector<BarPosition> positions = {{100, 0}, {120, 1}, {140, 2}};
    CandleHitArgs args{0, POINT{120, 150}, positions.data(), days.data(), 0, 3, 10};
    EXPECT_EQ(painter.HitTestCandles(args), 1);
    EXPECT_EQ(painter.m_nHitKind, 241);

    painter.m_nHitKind = -1;
    // The third bar's high 70 and low 30 still span the value 50, so a miss here shows that
    // shadows do not count as a hit.
    args.point = POINT{140, 150};  // above the third body
    EXPECT_EQ(painter.HitTestCandles(args), -1);
    args.point = POINT{120, 150};
    // With this style bit the bar is still found, but the hit kind is not written; that is why it
    // was reset to -1 above.
    args.style = 0x4000;
    EXPECT_EQ(painter.HitTestCandles(args), 1);
    EXPECT_EQ(painter.m_nHitKind, -1);
    // A bar without width cannot be hit, even by a point exactly on its position.
    args.barWidth = 0;
    EXPECT_EQ(painter.HitTestCandles(args), -1);

    // A stick line: the segment from the value down to 0.
    const std::vector<SeriesValue> line = {SeriesValue(50), SeriesValue(80), SeriesValue(20)};
    CurveHitArgs curve{kLineStick, POINT{120, 100}, positions.data(), line.data(), 0, 3, nullptr, 10, 3, 0};
    // The second value, 80, puts the top of its stick on row 60, and the stick runs down to row
    // 300, so row 100 lies on it.
    EXPECT_EQ(painter.HitTestCurve(curve), 1);
    EXPECT_EQ(painter.m_nHitKind, 3);
    // A curve that is not drawn cannot be hit either; this bit wins over the stick style.
    curve.style |= kLineNotDrawn;
    EXPECT_EQ(painter.HitTestCurve(curve), -1);
}

}  // namespace
