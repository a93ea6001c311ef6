// Formula output lines in their styles and records, and the K-line bar pass
// with the decorations of the pane's indicator objects.
#include "TitleTestSupport.h"

#include <CutBase.h>
#include <DayRecord.h>
#include <ObjectGroup.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kxtitletest;

// Draws formula lines and candles on a 400 x 300 canvas and checks chosen pixels. OutputFixture
// hands a list of values to DrawFormulaOutput under raw style bits, with a scale of one pixel per
// unit so that expected rows can be computed. CandleFixture joins two TechPane objects in a group,
// and DrawCandles then takes extreme labels from the pane itself and signals or day colours from
// the other member. The tests set flags, lines and extreme indexes on the panes before they call
// Draw. Nothing wipes the canvas between two calls, so some tests do it themselves.
constexpr COLORREF kPaperBlack = RGB(0, 0, 0);
constexpr COLORREF kOutputLineColor = RGB(255, 255, 255);
constexpr COLORREF kRise = RGB(255, 0, 0);
constexpr COLORREF kFall = RGB(0, 255, 0);
constexpr COLORREF kRiseFill = RGB(128, 0, 0);
constexpr COLORREF kFallFill = RGB(0, 128, 0);
constexpr double kGap = kInvalidValue;

// A 400 x 300 figure whose plot maps value v to v pixels above its bottom,
// with bars every 20 pixels from the plot's left.
struct OutputFixture {
    OutputFixture() : figure(MakeFigure(CRect(0, 0, 400, 300))), canvas(400, 300)
    {
        CFigurePainter& painter = Painter();
        // The range runs from 0 to the plot's height, which makes one unit one pixel. Bar 0 stands
        // 20 pixels right of the plot's left edge and bar 9 stands 200.
        painter.SetValueRange(0, painter.m_plot.height, -1.0, -1.0, -1, -1, -1);
        for (int i = 0; i < 10; ++i)
            bars.push_back(BarPosition{float(painter.m_plot.left + 20 + 20 * i), i});
        line.m_color = kOutputLineColor;
        line.m_value1 = PS_SOLID;
        line.m_value2 = 1;
        rise = ColorItem(kRise, PS_SOLID, 1);
        fall = ColorItem(kFall, PS_SOLID, 1);
        riseFill = ColorItem(kRiseFill, PS_SOLID, 1);
        fallFill = ColorItem(kFallFill, PS_SOLID, 1);
    }
    CCurvePainter& Painter() { return kxfigtest::Curve(*figure); }
    // Device x of bar i and y of value v.
    int X(int i) { return int(bars[size_t(i)].x); }
    // Holds for the fixture's own range. A test that shifts the range has to shift v as well.
    int Y(double v) { return Painter().m_plot.bottom - int(v); }

    // Runs one whole drawing pass over the values, with sticks 8 pixels wide. The split and the
    // formula line are optional and are passed on as null when left out.
    void Draw(uint32_t style, std::vector<SeriesValue>& values, int lineIndex = 0, const uint16_t* split = nullptr,
              FormulaLine* formulaLine = nullptr)
    {
        FormulaOutputArgs args;
        args.style = style;
        args.bars = bars.data();
        args.barCount = int32_t(bars.size());
        args.values = values.data();
        args.count = int32_t(values.size());
        args.width = 8;
        args.lineColor = &line;
        args.riseLine = &rise;
        args.fallLine = &fall;
        args.riseFill = &riseFill;
        args.fallFill = &fallFill;
        args.lineIndex = lineIndex;
        args.stickSplit = split;
        args.line = formulaLine;
        Painter().BeginDraw(&canvas.dc);
        Painter().DrawFormulaOutput(args);
        Painter().EndDraw();
    }
    int Count(COLORREF colour) { return canvas.Count(CRect(0, 0, 400, 300), colour); }

    std::unique_ptr<CKxMinuteFigure> figure;
    Canvas canvas;
    std::vector<BarPosition> bars;
    ColorItem line, rise, fall, riseFill, fallFill;
};

std::vector<SeriesValue> Values(std::initializer_list<double> numbers)
{
    return std::vector<SeriesValue>(numbers.begin(), numbers.end());
}

TEST(OutputLines, NotDrawnLineDrawsNothingWhateverElseIsSet)
{
    OutputFixture f;
    auto values = Values({10, 50, 30});
    // The bit 0x10000 wins over the stick and line bits set with it, so the 120000 pixels of the
    // canvas stay black.
    f.Draw(0x10000 | 0x1 | 0x2 | 0x1000, values);
    EXPECT_EQ(f.Count(kPaperBlack), 400 * 300);
}

TEST(OutputLines, ColourSticksTakeTheRiseColoursFromZeroUp)
{
    OutputFixture f;
    auto values = Values({0, 40, -10});
    // The range now starts at -100, which leaves room below zero. Zero itself lies 100 pixels
    // above the plot's bottom, hence Y(100).
    f.Painter().SetValueRange(-100, f.Painter().m_plot.height - 100, -1.0, -1.0, -1, -1, -1);
    f.Draw(0x2, values);
    const int zero = f.Y(100);
    // The stick for 40 reaches from zero to 40 rows above it, so 20 rows up is inside. The one for
    // -10 is hit 5 rows below zero.
    EXPECT_EQ(f.canvas.At(f.X(1), zero - 20), kRise);
    EXPECT_EQ(f.canvas.At(f.X(2), zero + 5), kFall);
    // Boxes show the zero value's colour: a line of the box pen.
    f.line.m_value1 = kPenStyleBoxes;
    // The first pass is wiped, because its coloured sticks stand in the same places.
    f.canvas.dc.FillSolidRect(0, 0, 400, 300, kPaperBlack);
    f.Draw(0x2, values);
    // A box of value 0 has no height and shrinks to a line on the zero row. Its rise colour shows
    // that zero counts as rising. The box for -10 has an inside, and that takes the fall fill.
    EXPECT_GT(f.canvas.Count(CRect(f.X(0) - 5, zero - 2, f.X(0) + 6, zero + 2), kRise), 0);
    EXPECT_EQ(f.canvas.Count(CRect(f.X(0) - 5, zero - 2, f.X(0) + 6, zero + 2), kFall), 0);
    EXPECT_EQ(f.canvas.At(f.X(2), zero + 5), kFallFill);
}

TEST(OutputLines, SplitSticksOfTheSecondLineStandOneStickWidthRight)
{
    const uint16_t split[2] = {2, 3};
    std::vector<int> columns[2];
    for (int lineIndex = 0; lineIndex < 2; ++lineIndex) {
        // A new fixture for each line index keeps the two sets of columns apart.
        OutputFixture f;
        auto values = Values({50, 60});
        f.Draw(0x1, values, lineIndex, split);
        for (int x = 0; x < 400; ++x)
            if (f.canvas.Count(CRect(x, 0, x + 1, 300), kOutputLineColor))
                columns[lineIndex].push_back(x);
    }
    // Two values give exactly two lit columns, so a split stick is one pixel wide here.
    ASSERT_EQ(columns[0].size(), 2u);
    ASSERT_EQ(columns[1].size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(columns[1][i] - columns[0][i], 3);
}

TEST(OutputLines, CrossDotsMarkEveryValueButTheLast)
{
    OutputFixture f;
    auto values = Values({50, 60, 70, 80, 90});
    f.Draw(0x10, values);
    for (int i = 0; i < 5; ++i) {
        const CRect around(f.X(i) - 5, f.Y(50 + 10 * i) - 5, f.X(i) + 6, f.Y(50 + 10 * i) + 6);
        // The dots have room: bars are 20 pixels apart and the searched square is 11 wide, so a
        // neighbour's dot cannot be counted by mistake. The fifth value, 90, gets none.
        EXPECT_EQ(f.canvas.Count(around, kOutputLineColor) > 0, i < 4) << i;
    }
}

TEST(OutputLines, AnInvalidValueBreaksTheLine)
{
    OutputFixture f;
    // One missing value costs two segments, the one that leads to it and the one that leaves it:
    // 50 to 60 and 80 to 90 are drawn, with nothing between bars 1 and 3.
    auto values = Values({50, 60, kGap, 80, 90});
    f.Draw(0, values);
    // The search starts one column right of a bar, so that an end point drawn on the bar itself
    // does not count as a segment.
    EXPECT_GT(f.canvas.Count(CRect(f.X(0) + 1, 0, f.X(1), 300), kOutputLineColor), 0);
    EXPECT_EQ(f.canvas.Count(CRect(f.X(1) + 1, 0, f.X(3), 300), kOutputLineColor), 0);
    EXPECT_GT(f.canvas.Count(CRect(f.X(3) + 1, 0, f.X(4), 300), kOutputLineColor), 0);
}

TEST(OutputLines, DrawLineRecordsReachingPastTheRangeDrawNothing)
{
    OutputFixture f;
    auto values = Values({50, 60, 70, 80, 90});
    values[3].CreateExt(nullptr, true)->attributes[0] = 2;  // DRAWLINE 3 bars on: past the end
    // Bar 3 plus 3 is index 6, but the last value has index 4. The record is dropped as a whole
    // and not cut off at the end.
    values[3].ext->attributes[1] = 3;
    values[3].ext->number = 20;
    f.Draw(0x100, values);
    EXPECT_EQ(f.Count(kPaperBlack), 400 * 300);

    values[0].CreateExt(nullptr, true)->attributes[0] = 2;
    values[0].ext->attributes[1] = 2;
    values[0].ext->number = 120;
    f.Draw(0x100, values);
    // The line runs from 50 at bar 0 to 120 at bar 2, so halfway, at bar 1, it passes (50 + 120) /
    // 2 = 85. The plain value there is 60, so the pixel comes from the record.
    EXPECT_EQ(f.canvas.At((f.X(0) + f.X(2)) / 2, f.Y(85)), kOutputLineColor);
}

TEST(OutputLines, VerticalLineRecordsTakeTheLineOutOfTheValueRange)
{
    OutputFixture f;
    FormulaLine line;
    auto values = Values({50, 60});
    values[1].CreateExt(nullptr, true)->attributes[0] = 23;
    // The formula line is passed in beside the values just to receive the style bit that the draw
    // sets on it.
    f.Draw(0x100, values, 0, nullptr, &line);
    EXPECT_TRUE(line.HasStyle(0x40000000));
    const CFigurePainter& painter = f.Painter();
    // The lit pixels of bar 1's column equal the plot's height: the line spans the whole plot,
    // whatever the value 60 says.
    EXPECT_EQ(f.canvas.Count(CRect(f.X(1), painter.m_plot.top, f.X(1) + 1, painter.m_plot.bottom), kOutputLineColor),
              painter.m_plot.height);
}

TEST(OutputLines, BandsFillBetweenTheSeriesInTheColourOfTheUpperOne)
{
    OutputFixture f;
    // The first series falls from 100 to 20 while the second rises from 20 to 100: they cross halfway.
    auto values = Values({100, 20});
    SeriesValueExt* band = values[1].CreateExt(nullptr, true);
    band->attributes[0] = 22;
    band->attributes[1] = 1;
    band->number = 100;
    // The text lists two colours and then the second series at the earlier and at the current bar,
    // 20 and 100. The first series comes from the values and the record's number.
    band->SetText("0x0000FF 0x00FF00 20 100");
    f.Draw(0x100, values);
    const int x0 = f.X(0), x1 = f.X(1);
    // Over 20 pixels the series move 80 units, 4 per pixel. Three pixels in, the first is at 88
    // and the second at 32, so 60 lies inside the band. Three pixels before bar 1 the two have
    // changed places.
    EXPECT_EQ(f.canvas.At(x0 + 3, f.Y(60)), RGB(255, 0, 0));  // first above: the first colour (0x0000FF is red)
    EXPECT_EQ(f.canvas.At(x1 - 3, f.Y(60)), RGB(0, 255, 0));
    // With one colour and no numbers the text cannot describe a band, and the record draws
    // nothing.
    band->SetText("0x0000FF only");
    f.canvas.dc.FillSolidRect(0, 0, 400, 300, kPaperBlack);
    f.Draw(0x100, values);
    EXPECT_EQ(f.Count(kPaperBlack), 400 * 300);
}

// A pane of the group whose indicator object is itself, with output lines.
class TechPane : public CKxMinuteFigure, public CTechObjectLink {
public:
    TechPane() : CKxMinuteFigure(CRect(0, 0, 400, 300), CRect()) {}
    // The pane answers as its own indicator object, so a test can set flags, lines and extremes
    // directly on it.
    CTechObjectLink* GetTechObject() override { return this; }
    uint32_t GetTechFlags() const override { return flags; }
    void AddTechFlags(uint32_t mask) override { flags |= mask; }
    int32_t GetOutputLineCount() const override { return int32_t(lines.size()); }
    const FormulaLine* GetOutputLine(int index) const override { return lines[size_t(index)].get(); }
    // Which = 0 asks for the low and other values for the high. The index stays -1 until a test
    // sets it, so no bar has an extreme by default. The values 100 and 200 are fixed and do not
    // follow the days.
    ValuePoint GetExtremePoint(int which) override
    {
        ValuePoint point;
        point.index = which == 0 ? lowIndex : highIndex;
        point.value.value = which == 0 ? 100 : 200;
        return point;
    }
    // The returned reference stays valid when more lines are added, since the vector holds
    // pointers and the lines themselves do not move.
    FormulaLine& AddLine(const std::string& name, COLORREF colour, std::initializer_list<double> values)
    {
        lines.push_back(std::make_unique<FormulaLine>());
        FormulaLine& line = *lines.back();
        line.name = name;
        line.style = 0x200000;
        line.colour = int32_t(colour);
        line.SetSize(int32_t(values.size()));
        int i = 0;
        for (double v : values)
            line.values[i++].value = v;
        return line;
    }
    // Every bar reports as rising, so a bar in the fall colour must have got it from the candle
    // pass.
    bool IsBarRising(int) override { return true; }

    uint32_t flags = 0;
    int lowIndex = -1;
    int highIndex = -1;
    std::vector<std::unique_ptr<FormulaLine>> lines;
};

// A K-line pane and a second pane of its group, drawing three days.
struct CandleFixture {
    CandleFixture() : canvas(400, 300)
    {
        pane.SetState(1, nullptr);
        member.SetState(1, nullptr);
        // The region lists both panes, and the group refers to them by id.
        region.Children() = {&pane, &member};
        group.AddMember(pane.GetId(), false);
        group.AddMember(member.GetId(), false);
        CFigurePainter& painter = *pane.GetPainter();
        painter.m_dwStyle = kPainterDefaultStyle;
        painter.SetMarginsFromFlags(66, 20, 50, 23);
        painter.SetBounds(CRect(0, 0, 400, 300));
        painter.SetXYRange(0, 0, painter.m_plot.width, painter.m_plot.height);
        painter.SetBounds(CRect(0, 0, 400, 300));
        painter.SetValueRange(0, painter.m_plot.height, -1.0, -1.0, 1, 0, -1);
        // This gives the painter the panes and the groups, through which it can find the other
        // member's lines. The painter gets pointers, so both lists must live as long as it draws.
        painter.AttachContext(&region.Children(), &groups);
        for (int i = 0; i < 3; ++i) {
            positions.push_back(BarPosition{float(painter.m_plot.left + 40 + 60 * i), i});
            // The three days are alike: open 100, high 200, low 50 and close 150, so they all
            // rise. They stand 60 pixels apart, wide enough for the marks of one day to stay clear
            // of the next.
            days.push_back(DayRecord{20240102 + i, 100, 200, 50, 150, 0, 1000, 0, 0, 0, 0});
        }
        rise = ColorItem(kRise, PS_SOLID, 1);
        fall = ColorItem(kFall, PS_SOLID, 1);
        riseFill = ColorItem(kRiseFill, PS_SOLID, 1);
        fallFill = ColorItem(kFallFill, PS_SOLID, 1);
    }
    // The panes are members of this fixture, not objects made for the region, so the list is
    // emptied before the region is destroyed.
    ~CandleFixture() { region.Children().clear(); }

    void Draw(uint32_t style, int32_t chartType = kChartCandles)
    {
        // The arguments point to this member, which is refilled for each pass and outlives the
        // call.
        line = CandleLine{style, chartType};
        CandlePassArgs args;
        args.line = &line;
        args.positions = positions.data();
        args.positionCount = int32_t(positions.size());
        args.days = days.data();
        args.count = int32_t(days.size());
        args.barWidth = 10;
        args.risePen = &rise;
        args.fallPen = &fall;
        args.riseFill = &riseFill;
        args.fallFill = &fallFill;
        CCurvePainter& painter = static_cast<CCurvePainter&>(*pane.GetPainter());
        painter.BeginDraw(&canvas.dc);
        painter.DrawCandles(args);
        painter.EndDraw();
    }
    int X(int i) const { return int(positions[size_t(i)].x); }
    // Pixels drawn in the rectangle (texts are smoothed: any colour counts).
    int Drawn(const RECT& area) const
    {
        return (area.right - area.left) * (area.bottom - area.top) - canvas.Count(area, kPaperBlack);
    }
    int Y(int price) const { return pane.GetPainter()->m_plot.bottom - price; }
    // Pixels of the colour in a band around bar i between two prices.
    int At(int i, int fromPrice, int toPrice, COLORREF colour) const
    {
        // The box is 25 pixels wide around the bar. Its upper row is that of toPrice, and the row
        // of fromPrice is left out.
        return canvas.Count(CRect(X(i) - 12, Y(toPrice), X(i) + 13, Y(fromPrice)), colour);
    }

    TechPane pane;
    TechPane member;
    // The order of these members matters: the record takes the address of the region, the group
    // that of the record, and the list that of the group.
    CCutBase region{CRect(0, 0, 400, 300)};
    ObjectGroupRecord record{&region, nullptr, CRect(0, 0, 400, 300)};
    CObjectGroup group{CRect(), nullptr, &record};
    std::vector<CObjectGroup*> groups{&group};
    std::vector<BarPosition> positions;
    std::vector<DayRecord> days;
    CandleLine line;
    ColorItem rise, fall, riseFill, fallFill;
    Canvas canvas;
};

TEST(CandlePass, PlainStyleDrawsBarsWithoutMarksOrLabels)
{
    ScopedSettings settings;
    settings.Colour(4, kPaperBlack);  // the labels are drawn in its inverse, white
    CandleFixture f;
    f.pane.lowIndex = 0;
    f.pane.highIndex = 2;
    // The flag 0x4 makes the member's lines trade signals. The line is 1 on all three days, so
    // each of them is due a mark.
    f.member.flags = 0x4;
    f.member.AddLine("BUY", RGB(0, 0, 255), {1, 1, 1});
    const CRect belowBars(0, f.Y(50) + 1, 400, 300);
    // The plain pass has to come first, because the second draws on the same canvas and would
    // leave labels and marks behind. The bars themselves appear in both.
    f.Draw(kCandlePlain | kCandleNoSignals);
    EXPECT_GT(f.At(0, 50, 200, kRise), 0);
    EXPECT_EQ(f.canvas.Count(CRect(0, 0, 400, 300), RGB(255, 255, 255)), 0);
    EXPECT_EQ(f.Drawn(belowBars), 0);

    f.Draw(kCandleNoSignals);
    EXPECT_GT(f.canvas.Count(CRect(0, 0, 400, 300), RGB(255, 255, 255)), 0);  // the extreme labels
    EXPECT_GT(f.Drawn(belowBars), 0);                                         // the buy marks
}

TEST(CandlePass, FiveColourLinesRecolourTheirDaysAndTheOthersTakeTheFallPen)
{
    CandleFixture f;
    // With flag 0x8 a line colours the days on which it is 1, here day 0. The colour is taken from
    // the line and not from its name: RED draws in blue.
    f.member.flags = 0x8;
    f.member.AddLine("RED", RGB(0, 0, 255), {1, 0, 0});
    f.Draw(kCandleNoSignals);
    EXPECT_GT(f.At(0, 50, 200, RGB(0, 0, 255)), 0);
    EXPECT_EQ(f.At(0, 50, 200, kRise), 0);
    // Once such lines exist, a day without one takes the fall pen, although its close is above its
    // open and the pane calls it rising.
    EXPECT_GT(f.At(1, 50, 200, kFall), 0);  // a rising day without a line
    EXPECT_EQ(f.At(1, 50, 200, kRise), 0);
}

TEST(CandlePass, ExitLongSellsAboveTheBarAndOtherLinesBuyBelow)
{
    CandleFixture f;
    // The line's name decides the side: exitLong marks above the high, ENTER below the low.
    f.member.flags = 0x4;
    f.member.AddLine("exitLong", RGB(0, 0, 255), {1, 0, 0});
    f.member.AddLine("ENTER", RGB(255, 0, 255), {0, 1, 0});
    f.Draw(kCandleNoSignals);
    const CRect above0(f.X(0) - 12, f.Y(200) - 40, f.X(0) + 12, f.Y(200) - 1);
    const CRect below1(f.X(1) - 12, f.Y(50) + 1, f.X(1) + 12, f.Y(50) + 40);
    EXPECT_GT(f.Drawn(above0), 0);
    // The opposite side of the bar is searched up to the canvas edge, so a mark on the wrong side
    // is found at any distance.
    EXPECT_EQ(f.Drawn(CRect(f.X(0) - 12, f.Y(50) + 1, f.X(0) + 12, 300)), 0);
    EXPECT_GT(f.Drawn(below1), 0);
    EXPECT_EQ(f.Drawn(CRect(f.X(1) - 12, 0, f.X(1) + 12, f.Y(200))), 0);
    // Both lines are 0 on day 2, so it gets no mark on either side.
    EXPECT_EQ(f.Drawn(CRect(f.X(2) - 12, 0, f.X(2) + 12, f.Y(200))), 0);
    EXPECT_EQ(f.Drawn(CRect(f.X(2) - 12, f.Y(50) + 1, f.X(2) + 12, 300)), 0);
}

TEST(CandlePass, NewPriceDrawsNoBars)
{
    CandleFixture f;
    // The days are the same as in the other tests, so the empty canvas is due to the chart type.
    f.Draw(kCandlePlain | kCandleNoSignals, kChartNewPrice);
    EXPECT_EQ(f.canvas.Count(CRect(0, 0, 400, 300), kPaperBlack), 400 * 300);
}

TEST(CandlePass, ExtremeLabelNearTheTopStandsHalfATextLower)
{
    ScopedSettings settings;
    settings.Colour(4, kPaperBlack);
    CandleFixture f;
    const int plotTop = f.pane.GetPainter()->m_plot.top;
    const int plotHeight = f.pane.GetPainter()->m_plot.height;
    // The range ends at the plot's height, so this high lies on the plot's top edge, where a text
    // centred on it would stick out above.
    f.days[2].high = plotHeight;  // at the plot's top
    f.pane.highIndex = 2;
    f.Draw(kCandleNoSignals);
    // The label's text starts 5 pixels right of the bar, below the top row.
    const CRect label(f.X(2) + 5, plotTop, f.X(2) + 60, plotTop + 30);
    EXPECT_GT(f.canvas.Count(label, RGB(255, 255, 255)), 0);
    // No white pixel may appear above the plot, which is the part that half a text's shift has to
    // keep free.
    EXPECT_EQ(f.canvas.Count(CRect(f.X(2) + 5, 0, f.X(2) + 60, plotTop), RGB(255, 255, 255)), 0);
}

}  // namespace
