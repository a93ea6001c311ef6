// The ratio tools: lines by ratio position, bar spans kept apart, the
// parallel's distance, hidden labels and the arcs that answer hits.
#include "ToolTestSupport.h"

#include <RatioTools.h>

#include <cmath>

namespace {

using namespace kxtooltest;
using kxfigtest::Canvas;

// Canvases are filled with this colour, and a pixel that differs from it counts as drawn.
constexpr COLORREF kBackground = RGB(0, 0, 0);

// Segment numbers start at 1 and run up to and including the handle count. An empty segment is a
// line that is not shown.
int VisibleSegments(CDrawLineTool& tool)
{
    int visible = 0;
    for (int index = 1; index <= tool.GetHandleCount(); ++index)
        visible += !tool.GetSegment(index).IsEmpty();
    return visible;
}

using RatioTools = ToolFixture;

TEST_F(RatioTools, AGapAmongTheRatiosLeavesTheLastLinesMissing)
{
    auto& golden = Add<CDrawGoldenLine>(30297, CRect(50, 50, 150, 250));
    // The array has a fixed size and the slots not named are 0, which means unused. Two ratios are
    // set, so slots 0 and 1 are read: 0.5 gives a line, the gap in slot 1 gives none, and slot 2
    // is not reached.
    CDrawRatioTool::Ratios ratios{0.5, 0, 0.25};
    golden.SetRatios(ratios);
    EXPECT_EQ(golden.RatioCount(), 2);
    // Both values and the first ratio; 0.25 stands past the counted lines.
    EXPECT_EQ(VisibleSegments(golden), 3);
    // Assigning the braces replaces the whole array, so the old 0.25 in slot 2 becomes 0. Now both
    // values and both ratios give a line.
    ratios = {0.5, 0.25};
    golden.SetRatios(ratios);
    EXPECT_EQ(VisibleSegments(golden), 4);
}

TEST_F(RatioTools, LevelsAndFibonacciKeepOneBarBetweenThePoints)
{
    auto& golden = Add<CDrawGoldenLine>(30297, CRect(50, 50, 50, 250));
    EXPECT_EQ(golden.X2(), golden.X1());
    // Called for its side effect: asking for a segment moves the second point one bar on when both
    // share a bar.
    golden.GetSegment(1);
    EXPECT_EQ(golden.X2(), golden.X1() + 1);

    auto& fibonacci = Add<CDrawFibonacciLine>(30304, CRect(100, 50, 100, 250));
    Canvas canvas(600, 400, kBackground);
    // Drawing separates the points as well. At ten pixels a bar the right edge goes from 100 to
    // 110, and the line is looked for in that single pixel column.
    fibonacci.Draw(&canvas.dc, nullptr);
    EXPECT_EQ(fibonacci.X2(), fibonacci.X1() + 1);
    EXPECT_EQ(fibonacci.Rect().right, 110);
    EXPECT_GT(canvas.Count(CRect(110, 20, 111, 280), ToolColour()), 200);
}

TEST_F(RatioTools, DefaultFibonacciLinesStandAtTheFibonacciBarCounts)
{
    // Narrow bars keep the farthest line on the canvas: bar count 144 lands at 10 + 2 * 144 = 298.
    figure.barWidth = 2;
    auto& fibonacci = Add<CDrawFibonacciLine>(30304, CRect(10, 50, 40, 250));
    Canvas canvas(600, 400, kBackground);
    fibonacci.Draw(&canvas.dc, nullptr);
    const int bars[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144};
    ASSERT_EQ(fibonacci.GetHandleCount(), 12);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(fibonacci.GetSegment(i).End1().x, 10 + 2 * bars[i - 1]) << i;
}

TEST_F(RatioTools, TheParallelStandsTwentyPixelsFromItsBaseLine)
{
    auto& parallel = Add<CDrawParallelLine>(30296, CRect(100, 100, 200, 150));
    EXPECT_EQ(parallel.GetDistance(), 20);
    EXPECT_EQ(parallel.GetHandleCount(), 3);
    const CScreenSegment base = parallel.GetSegment(1);
    const CScreenSegment offset = parallel.GetSegment(3);
    ASSERT_FALSE(base.IsEmpty());
    ASSERT_FALSE(offset.IsEmpty());
    // The endless line through the tool's two points. Both ends of the offset segment must be
    // equally far from it, which makes the two parallel; one pixel is allowed for rounding to
    // whole pixels, and either side will do.
    const CScreenLine corners(100, 100, 200, 150);
    const int distance = corners.SignedDistance(offset.End1());
    EXPECT_NEAR(std::abs(distance), 20, 1);
    EXPECT_NEAR(std::abs(corners.SignedDistance(offset.End2())), 20, 1);
}

TEST_F(RatioTools, TheViewFlagHidesTheLevelLabelsOnly)
{
    auto& golden = Add<CDrawGoldenLine>(30297, CRect(50, 80, 150, 250));
    Canvas labelled(600, 400, kBackground);
    golden.Draw(&labelled.dc, nullptr);
    // Set between the two drawings, so the pictures differ by this flag alone, and cleared again
    // afterwards.
    page.SetViewFlags(0x200000, false);
    Canvas bare(600, 400, kBackground);
    golden.Draw(&bare.dc, nullptr);
    page.ClearViewFlags(0x200000, false);
    const CRect all(0, 0, 600, 400);
    const int lines = bare.Count(all, ToolColour());
    EXPECT_GT(lines, 380 * 5);  // the levels cross the chart
    // The labels, in the chart text font, are what the two pictures differ in.
    int labelPixels = 0;
    // Comparing pixel by pixel finds the labels without knowing their colour.
    for (int y = all.top; y < all.bottom; ++y)
        for (int x = all.left; x < all.right; ++x)
            labelPixels += labelled.At(x, y) != bare.At(x, y);
    EXPECT_GT(labelPixels, 100);
}

TEST_F(RatioTools, HalfArcsPastTheFifthAreDrawnButNeverHit)
{
    auto& arc = Add<CDrawHalfArc>(30307, CRect(200, 100, 200, 200));  // length 100, downwards
    CDrawRatioTool::Ratios ratios{};
    // Radius is ratio times the length of 100. Slot 0 gives 90 and slot 7 gives 0.9 - 0.49 = 0.41,
    // radius 41. Neighbouring arcs are 7 pixels apart, so a ring two pixels to either side catches
    // one arc only.
    for (size_t k = 0; k < ratios.size(); ++k)
        ratios[k] = 0.9 - 0.07 * double(k);
    arc.SetRatios(ratios);
    Canvas canvas(600, 400, kBackground);
    arc.Draw(&canvas.dc, nullptr);
    // Arc 1 (radius 90) and arc 8 (radius 41) are drawn below point 1.
    // Drawn pixels within two pixels of a circle around point 1, right of
    // the line, above or below point 1.
    const auto ring = [&](int radius, bool below) {
        int drawn = 0;
        for (int y = below ? 102 : 0; y < (below ? 400 : 98); ++y)
            for (int x = 205; x < 600; ++x) {
                const double d = std::hypot(x - 200, y - 100);
                drawn += std::abs(d - radius) <= 2 && canvas.At(x, y) != kBackground;
            }
        return drawn;
    };
    EXPECT_GT(ring(90, true), 60);
    EXPECT_GT(ring(41, true), 25);  // arc 8
    EXPECT_EQ(ring(41, false), 0);  // never above point 1
    // Both points lie level with point 1, at the end of an arc. The first arc answers -1, a hit;
    // the eighth, though drawn, answers 0.
    EXPECT_EQ(arc.HitTest(200 + 90, 100, &page, TRUE, 0), -1);
    EXPECT_EQ(arc.HitTest(200 + 41, 100, &page, TRUE, 0), 0);
}

}  // namespace

namespace {

using RatioToolCopies = kxtooltest::ToolFixture;

TEST_F(RatioToolCopies, ADuplicateKeepsTheRatiosAndDistance)
{
    auto& parallel = Add<CDrawParallelLine>(30296, CRect(100, 100, 200, 150));
    CDrawRatioTool::Ratios ratios{2.5};
    parallel.SetRatios(ratios);
    // Dragging handle 3 moves the offset line away from its default distance. Otherwise a copy
    // that merely started at 20 would pass as well; the last check makes sure of that.
    parallel.MoveHandleTo(3, 100, 130, &page);
    // The duplicate command works on the selected tool, so the selection has to come first.
    Select(parallel);
    ASSERT_EQ(figure.DoToolCommand(&page, 1, FALSE), 1);
    ASSERT_EQ(figure.Tools().size(), 2u);
    // The copy is added behind the original. The cast checks that it has the same type, not just
    // the common base.
    auto* copy = dynamic_cast<CDrawParallelLine*>(figure.Tools()[1]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRatios(), ratios);
    EXPECT_EQ(copy->GetDistance(), parallel.GetDistance());
    EXPECT_NE(parallel.GetDistance(), 20);
}

}  // namespace
