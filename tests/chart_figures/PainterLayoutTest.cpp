// The painter's layout, value and XY mapping, margins, number texts, label
// shrinking, font sizes and text placement.
#include "FigureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kxfigtest::MakeFigure;

TEST(PainterLayout, DefaultStripsFramePlotAndFractionsCutTheOuterRect)
{
    CCurvePainter painter(nullptr);
    painter.SetBounds(CRect(0, 0, 400, 300));
    // The default strips are 66 on the left and 50 on the right, none above or below: 400 - 50 =
    // 350.
    EXPECT_EQ(CRect(painter.GetPlotRect()), CRect(66, 0, 350, 300));
    EXPECT_EQ(painter.m_plot.width, 284);
    EXPECT_EQ(painter.m_plot.height, 300);
    // The smaller of 284 and 300; PrepareFont derives font heights from it.
    EXPECT_EQ(painter.m_nMinSide, 284);

    painter.SetFractions(0.5, 0, 1, 1);
    painter.SetBounds(CRect(0, 0, 400, 300));
    // The left fraction 0.5 moves the outer edge to 200, and the strips are then cut from what
    // remains: 200 + 66 = 266.
    EXPECT_EQ(CRect(painter.m_rcOuter), CRect(200, 0, 400, 300));
    EXPECT_EQ(CRect(painter.GetPlotRect()), CRect(266, 0, 350, 300));
    // The four axes have indexes 0 to 3; an index beyond them yields null, so callers have to
    // check.
    EXPECT_EQ(painter.GetAxisMetrics(4), nullptr);
}

TEST(PainterLayout, ValueToOffsetIsLinearLogarithmicAndSafeOnEmptyOrInvalidRanges)
{
    struct Case {
        const char* name;
        int mode;
        double min, max;
        int height;
        double value;
        // Offsets count pixels up from the bottom of the plot, the opposite of canvas rows.
        int32_t offset;
    };
    const double e = std::exp(1.0);
    // Linear: (15 - 10) / 10 * 300 = 150. Logarithmic: 10 is half way from 1 to 100, giving 100 of
    // 200. An empty range acts as a span of 1, so 6 over 5 gives 300; an empty range of invalid
    // limits acts as 0 to 1. The quotient of the huge value overflows a double and ends at the
    // top.
    const Case cases[] = {
        {"linear", 0, 10, 20, 300, 15, 150},
        {"log10", kScaleLog10, 1, 100, 200, 10, 100},
        {"natural log", kScaleLn, 1, e * e, 100, e, 50},
        {"empty range rounds", 0, 5, 5, 300, 6, 300},
        {"empty invalid range", 0, 2147483647.0, 2147483647.0, 100, 0.5, 50},
        {"golden maps linearly", kScaleGolden, 0, 100, 200, 25, 50},
        {"log of zero lands on the bottom", kScaleLog10, 1, 100, 200, 0, 0},
        {"log of a negative lands on the bottom", kScaleLn, 1, 100, 200, -5, 0},
        {"huge value lands on the top", 0, 0, 1e-300, 200, 1e300, 200},
        {"outside the range is not clamped", 0, 10, 20, 100, 30, 200},
    };
    for (const Case& c : cases) {
        // A fresh painter for each case, because SetValueRange keeps earlier settings when passed
        // its markers.
        CCurvePainter painter(nullptr);
        painter.SetBounds(CRect(0, 0, 400, c.height));
        painter.SetScaleMode(c.mode);
        painter.SetValueRange(c.min, c.max, -1.0, -1.0, -1, -1, -1);
        EXPECT_EQ(painter.ValueToOffset(c.value), c.offset) << c.name;
    }
}

TEST(PainterLayout, SetValueRangeKeepsWhatItsMarkersAskToKeep)
{
    CCurvePainter painter(nullptr);
    painter.SetValueRange(1, 2, 100.0, 9.5, 10, 3, 4);
    // -1 keeps the unit, divisor and format, and 2147483647 keeps the base just as -1 does; the
    // two limits are always taken.
    painter.SetValueRange(5, 6, -1.0, 2147483647.0, -1, -1, -1);
    EXPECT_EQ(painter.m_dMin, 5);
    EXPECT_EQ(painter.m_dMax, 6);
    EXPECT_EQ(painter.m_dValueUnit, 100.0);
    EXPECT_EQ(painter.m_dBaseValue, 9.5);
    EXPECT_EQ(painter.m_nLabelDivisor, 10);
    EXPECT_EQ(painter.m_nLabelFormat, 3);
    // A divisor of 0 is stored and does not mean keep; -1 is the marker for that.
    painter.SetValueRange(5, 6, 2.0, -1.0, 0, -1, -1);
    EXPECT_EQ(painter.m_dValueUnit, 2.0);
    EXPECT_EQ(painter.m_dBaseValue, 9.5);
    EXPECT_EQ(painter.m_nLabelDivisor, 0);

    // The horizontal counterpart hands back its last argument, and -1 leaves unit and divisor at
    // 1.
    EXPECT_EQ(painter.SetValueRange2(0, 240, -1.0, 930, -1, 2, 7), 7);
    EXPECT_EQ(painter.m_dXUnit, 1.0);
    EXPECT_EQ(painter.m_dXBase, 930);
    EXPECT_EQ(painter.m_nXDivisor, 1);
    EXPECT_EQ(painter.m_nXFormat, 2);
}

TEST(PainterLayout, XYPointsStayInsideThePlotAndMapBack)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CCurvePainter& painter = kxfigtest::Curve(*figure);  // plot (66, 0, 350, 300), one unit per pixel
    // X counts from the plot's left edge, 66 + 10 = 76, and Y up from its bottom, 300 - 100 = 200.
    EXPECT_EQ(CPoint(painter.XYToPoint(10, 100)), CPoint(76, 200));
    // Values beyond the range are held one pixel inside the plot, at row 1 or 299, so a far point
    // never leaves it.
    EXPECT_EQ(painter.XYToPoint(10, 5000).y, 1);    // above the range
    EXPECT_EQ(painter.XYToPoint(10, -5000).y, 299);  // below it
    float x = 0, y = 0;
    painter.PointToXY(CPoint(76, 200), x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 100);

    CCurvePainter flat(nullptr);  // no XY range: both scales are 0
    flat.SetBounds(CRect(0, 0, 400, 300));
    EXPECT_EQ(CPoint(flat.XYToPoint(10, 10)), CPoint(0, 1));
}

TEST(PainterLayout, MarginsFollowTheStripBitsAndATopStripKeepsItsMargin)
{
    CCurvePainter painter(nullptr);
    painter.m_dwStyle = kPainterLeftStrip | kPainterRightStrip | kPainterBottomStrip | kPainterFirstLabel;
    SIZE size{};
    // The RECT returned is four margin widths and not a rectangle: left 66, top 20, right 50,
    // bottom 24.
    EXPECT_EQ(CRect(painter.CalcMargins(&size, 0, nullptr)), CRect(66, 20, 50, 24));
    EXPECT_EQ(size.cy, 48);
    EXPECT_EQ(CRect(painter.CalcMargins(&size, 1, nullptr)), CRect(66, 27, 50, 26));
    EXPECT_EQ(size.cy, 50);

    // Index 1 is the top margin. With the top strip on, the 7 set here is returned in place of the
    // calculated 20.
    painter.m_margins[1] = 7;
    painter.m_dwStyle |= kPainterTopStrip;
    EXPECT_EQ(painter.CalcMargins(nullptr, 0, nullptr).top, 7);

    // Measured: the left strip holds the widest sample label with 4 to spare.
    kxfigtest::Canvas canvas(10, 10);
    // The sample is measured in the font the painter uses for the value axis, otherwise the widths
    // could not be compared.
    CFont* font = painter.GetFont(kFontValueAxis);
    ASSERT_NE(font, nullptr);
    CFont* old = canvas.dc.SelectObject(font);
    const int sampleWidth = canvas.dc.GetTextExtent("999999.99").cx;
    // The DC gets its old font back before it is handed to the painter for measuring.
    canvas.dc.SelectObject(old);
    const RECT measured = painter.CalcMargins(nullptr, 0, &canvas.dc);
    EXPECT_GE(measured.left, sampleWidth + 4);
    // Measuring also stores the width in the axis metrics, so the call changes the painter and
    // does not just answer.
    EXPECT_EQ(measured.left, painter.m_axisMetrics[0].size);
    EXPECT_GT(painter.m_axisMetrics[3].size, 4);
}

TEST(PainterText, NumbersLoseATrailingPointAndDivisorsNameTheirUnit)
{
    EXPECT_EQ(CFigurePainter::FormatNumber(2, 3.14159), "3.14");
    EXPECT_EQ(CFigurePainter::FormatNumber(0, 2.4), "2");
    EXPECT_EQ(CFigurePainter::FormatNumber(3, -0.5), "-0.500");

    // Powers of ten from 10 to 1000000000 have a label; 12345 and 1 share the out-of-range text.
    const std::pair<int64_t, const char*> units[] = {
        {10, "x10"}, {100, "x百"}, {1000, "x千"}, {10000, "x万"}, {100000, "x10万"}, {1000000, "x百万"},
        {10000000, "x仟万"}, {100000000, "x亿"}, {1000000000, "x10亿"}, {12345, "越界"}, {1, "越界"},
    };
    for (const auto& [divisor, label] : units)
        EXPECT_EQ(CFigurePainter::GetUnitLabel(divisor), label) << divisor;
}

TEST(PainterText, PercentLabelsCarryTheSignOfTheChange)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 300));
    CFigurePainter& painter = kxfigtest::Curve(*figure);
    painter.m_dwStyle &= ~kPainterPlainLabels;
    painter.m_dBaseValue = 10;
    // Against the base 10, 10.259 is a change of 2.59 percent. 9.99999 rounds to zero and must
    // then lose its minus sign.
    const std::pair<double, const char*> cases[] = {
        {10.259, "2.59%"}, {9.811, "-1.89%"}, {10, "0.00%"}, {9.99999, "0.00%"}, {5, "-50.00%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(painter.PercentText(value), text) << value;
    // A base of 0 allows no division, so the text falls back to zero percent whatever the value.
    painter.m_dBaseValue = 0;
    EXPECT_EQ(painter.PercentText(-3), "0.00%");
}

TEST(PainterText, LabelsTooWideForTheirStripAreDividedByAPowerOfTen)
{
    // Packs the character count into the high 16 bits and the pixel width into the low 16, the
    // form LabelDivisor takes apart.
    const auto length = [](int characters, int width) { return characters << 16 | width; };
    // 30 pixels too many at 90 / 9 = 10 a character means three digits must go, hence 1000.
    EXPECT_EQ(CFigurePainter::LabelDivisor(60, length(9, 90)), 1000);  // 30 too wide at 10 a character
    EXPECT_EQ(CFigurePainter::GetUnitLabel(CFigurePainter::LabelDivisor(60, length(9, 90))), "x千");
    EXPECT_EQ(CFigurePainter::LabelDivisor(60, length(9, 61)), 10);    // rounded up
    EXPECT_EQ(CFigurePainter::LabelDivisor(60, length(5, 50)), 1);     // fits
    // Zero characters would make the width per character a division by zero, so the label counts
    // as fitting.
    EXPECT_EQ(CFigurePainter::LabelDivisor(60, 8), 1);                 // an empty label
    // Thirty digits would have to go, but 10 to the 18th is the largest power of ten an int64_t
    // holds.
    EXPECT_EQ(CFigurePainter::LabelDivisor(0, length(30, 0xFFFF)), 1000000000000000000LL);  // capped
}

TEST(PainterText, FontHeightsFollowTheSmallerSideAndTheStrips)
{
    CCurvePainter painter(nullptr);
    struct Case {
        int kind;
        int minSide;
        int height;
    };
    // Heights are negative because GDI then takes them as character height without the internal
    // leading. Kind 0 gives 600 / 15 = 40, but for 120 it stops at 15, where the division would
    // give 8.
    const Case cases[] = {{0, 120, -15}, {0, 600, -40}, {1, 600, -30}, {3, 100, -15}, {5, 999, -15}, {10, 1, -12}};
    for (const Case& c : cases) {
        painter.m_nMinSide = c.minSide;
        EXPECT_EQ(painter.PrepareFont(c.kind), c.height) << c.kind << " " << c.minSide;
    }
    // A large side leaves the strip as the limit: 14 - 5 = 9 for the bottom, 20 - 5 = 15 for the
    // top.
    painter.m_nMinSide = 1000;
    painter.m_margins[3] = 14;  // a bottom strip of 14 holds a 9-pixel font
    EXPECT_EQ(painter.PrepareFont(4), -9);
    painter.m_margins[1] = 20;
    EXPECT_EQ(painter.PrepareFont(12), -15);
    EXPECT_EQ(CFigurePainter::SharedLogFont().lfWeight, FW_BOLD);
}

TEST(PainterText, TextOriginFollowsAlignmentAndAngle)
{
    const SIZE text{40, 12};
    // The two last numbers align like DT_RIGHT and DT_VCENTER: x is 100 - 40 = 60, y is 50 - 12 /
    // 2 = 44.
    EXPECT_EQ(CPoint(CFigurePainter::TextOrigin(100, 50, 0, text, 2, 4)), CPoint(60, 44));
    EXPECT_EQ(CPoint(CFigurePainter::TextOrigin(100, 50, 0, text, 1, 0)), CPoint(80, 50));
    EXPECT_EQ(CPoint(CFigurePainter::TextOrigin(100, 50, 0, text, 0, 8)), CPoint(100, 38));
    EXPECT_EQ(CPoint(CFigurePainter::TextOrigin(100, 50, 0, text, 7, 3)), CPoint(100, 38));  // treated as (0, 8)
    // Turned a quarter: the middle-left pair keeps its upright height.
    EXPECT_EQ(CPoint(CFigurePainter::TextOrigin(100, 50, 90, text, 0, 4)), CPoint(94, 44));
    EXPECT_EQ(CFigurePainter::TextOrigin(100, 50, 90, text, 1, 0).y, 50);
    // Turned text runs upward, so right alignment starts it one text width lower: 50 + 40 = 90.
    EXPECT_EQ(CFigurePainter::TextOrigin(100, 50, 90, text, 2, 0).y, 90);
}

TEST(PainterShapes, SegmentsAndEndsAreNearWithinTheirReach)
{
    const POINT a{10, 10}, b{50, 50};
    // An end is hit one pixel away in both directions, but not two pixels away in one.
    EXPECT_TRUE(CFigurePainter::IsNearEnd(a, b, POINT{11, 9}));
    EXPECT_FALSE(CFigurePainter::IsNearEnd(a, b, POINT{12, 10}));
    // The point is 7 pixels below the diagonal, 4.95 at right angles to it; at 8 below, the
    // distance is 5.66 and too far.
    EXPECT_TRUE(CFigurePainter::IsNearSegment(a, b, POINT{30, 37}));
    EXPECT_FALSE(CFigurePainter::IsNearSegment(a, b, POINT{30, 38}));
    // On the line's extension but beyond its end, which does not count.
    EXPECT_FALSE(CFigurePainter::IsNearSegment(a, b, POINT{60, 60}));
    EXPECT_TRUE(CFigurePainter::IsNearSegment(POINT{5, 40}, POINT{5, 10}, POINT{5, 20}));  // vertical, either way

    // A float cannot hold 0x7FFFFFFF and rounds it to 2147483648, so the check has to recognise
    // the rounded value.
    const float invalid = float(0x7FFFFFFF), missing = float(INT32_MIN), placed = 12.5f;
    EXPECT_FALSE(CFigurePainter::IsValidFloatValue(&invalid));
    EXPECT_FALSE(CFigurePainter::IsValidFloatValue(&missing));
    EXPECT_TRUE(CFigurePainter::IsValidFloatValue(&placed));
    const int32_t a1 = 5, a2 = INT32_MIN;
    EXPECT_TRUE(CFigurePainter::AllValuesValid({&a1}));
    EXPECT_FALSE(CFigurePainter::AllValuesValid({&a1, &a2}));
    EXPECT_DOUBLE_EQ(CFigurePainter::IntPower(2.0f, 10), 1024.0);
    EXPECT_DOUBLE_EQ(CFigurePainter::IntPower(2.0f, -2), 0.25);

    CCurvePainter painter(nullptr);
    // This style answers 2 for a point far outside the area, so the area plays no part in it.
    EXPECT_EQ(painter.HitTestShape(0x10, POINT{1000, 1000}, CRect(0, 0, 1, 1), 0), 2);
    EXPECT_EQ(painter.HitTestShape(0x200, POINT{5, 5}, CRect(10, 10, 0, 0), 0), 1);  // normalised area
    // A line rising to the right is tested as drawn, not as its mirror.
    EXPECT_EQ(painter.HitTestShape(0, POINT{30, 30}, CRect(10, 50, 50, 10), 0), 1);
    // (20, 20) would lie on the diagonal from (10, 10) to (50, 50), so a hit here would mean the
    // corners had been normalised for a line too.
    EXPECT_EQ(painter.HitTestShape(0, POINT{20, 20}, CRect(10, 50, 50, 10), 0), 0);
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{5, 5}, CRect(0, 0, 10, 10), 0), 0);  // no indicator object
}

TEST(PainterText, CursorValueTextReadsTheValueUnderAPoint)
{
    auto figure = MakeFigure(CRect(0, 0, 400, 200));
    CFigurePainter& painter = *figure->GetPainter();
    figure->m_byZoomFlags = 1;  // a fixed bar count never shrinks its labels
    painter.SetValueRange(10, 20, -1.0, -1.0, 1, 2, -1);
    std::string text;
    // Row 50 is 150 of 200 pixels above the bottom: 10 + 0.75 * 10 = 17.5, shown with the two
    // decimals of format 2.
    EXPECT_TRUE(painter.GetCursorValueText(text, 0, POINT{100, 50}));
    EXPECT_EQ(text, "17.50");
    // One row below the plot fails, and the text is emptied so that no earlier value stays in it.
    EXPECT_FALSE(painter.GetCursorValueText(text, 0, POINT{100, 201}));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(painter.GetCursorValueText(text, 0, POINT{100, -20}));  // above the top: out of range
    painter.SetScaleMode(kScaleLog10);
    painter.SetValueRange(1, 100, -1.0, -1.0, 1, 1, -1);
    // Half the height on a logarithmic scale from 1 to 100 is 10 to the power 1, not the linear
    // middle 50.5.
    EXPECT_TRUE(painter.GetCursorValueText(text, 0, POINT{100, 100}));
    EXPECT_EQ(text, "10.0");
}

}  // namespace
