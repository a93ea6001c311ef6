#include "FigureTestSupport.h"
#include "StarFieldTexts.h"
#include "StarIcons.h"
#include "StarRecord.h"

#include <FormulaTypes.h>
#include <MarketRecords.h>
#include <QuoteRecord.h>
#include <TradingSessions.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Plot 0..216 wide and 0..116 high: the inset plot is 8..208 by 8..108, so one
// pixel is half a value unit on X over [0, 100] and on Y over [0, 50].
const CRect kPlot(0, 0, 216, 116);

StarRecord MakeStar(double x, double y, uint8_t colourClass = 0, uint8_t flags = 0)
{
    return StarRecord{x, y, colourClass, flags, nullptr};
}

StarFieldScale MakeScale(std::vector<StarRecord>& stars, uint16_t xField = 11157, uint16_t yField = 10049)
{
    StarFieldScale scale;
    scale.SetFields(xField, yField);
    scale.SetDecimals(2);
    scale.SetPlotRect(kPlot);
    SortStarsByX(stars.data(), static_cast<int32_t>(stars.size()));
    scale.CalcRanges(stars.data(), static_cast<int32_t>(stars.size()), -1, -1);
    return scale;
}

TEST(StarFieldScaleTest, IconsFollowColourClassAndSelection)
{
    const struct { uint8_t colourClass; uint8_t flags; int32_t icon; } cases[] = {
        {0, 0, 91}, {1, 0, 92}, {2, 0, 93}, {0, 1, 94}, {1, 1, 95}, {2, 1, 96}, {3, 0, 91}, {7, 1, 91},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeStar(0, 0, c.colourClass, c.flags).GetIconIndex(), c.icon)
            << int(c.colourClass) << "/" << int(c.flags);
}

TEST(StarFieldScaleTest, ComputeStarColoursAgainstThePreviousClose)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, "600001", 6);
    stock.prevClose = 10000;
    QuoteExtra extra{};
    const struct { int32_t last; uint8_t colourClass; } cases[] = {{10500, 0}, {9500, 1}, {10000, 2}};
    for (const auto& c : cases) {
        RealTimeQuote quote{};
        quote.last = c.last;
        quote.handUnitValue = 100;
        StarRecord star{};
        ComputeStar(&star, &quote, &extra, &stock, 10049, 10049);
        EXPECT_EQ(+star.colourClass, c.colourClass) << c.last;
        EXPECT_EQ(static_cast<StockCodeInfo*>(star.stock), &stock);
        EXPECT_DOUBLE_EQ(star.xValue, c.last / static_cast<double>(GetStockPriceUnit(&stock.code)));
    }
    // Before any quote: class 0, the values of two capital fields still come.
    StarRecord star{1, 1, 1, 0, nullptr};
    ComputeStar(&star, nullptr, nullptr, &stock, 11157, 11151);
    EXPECT_EQ(+star.colourClass, 0);
    EXPECT_EQ(static_cast<StockCodeInfo*>(star.stock), &stock);
    ComputeStar(&star, nullptr, nullptr, nullptr, 11157, 11151);  // no stock: untouched
    EXPECT_EQ(static_cast<StockCodeInfo*>(star.stock), &stock);
}

TEST(StarFieldScaleTest, SelectionFollowsTheCode)
{
    StockCodeInfo first;
    StockCodeInfo second;
    first.code.marketType = second.code.marketType = 0x1101;
    std::memcpy(first.code.code, "600001", 6);
    std::memcpy(second.code.code, "600002", 6);
    StarRecord stars[] = {{1, 1, 0, 1, nullptr}, {2, 2, 0, 0, &second}, {3, 3, 0, 0, &first}, {4, 4, 0, 0, &second}};
    StarRecord* found = FindStarByCode(stars, 4, second.code);
    EXPECT_EQ(found, &stars[1]);  // the first in record order
    MarkSelectedStar(stars, 4, found);
    const uint8_t expected[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stars[i].IsSelected(), expected[i] != 0) << i;
    StockCode missing = first.code;
    missing.code[5] = '9';
    EXPECT_EQ(FindStarByCode(stars, 4, missing), nullptr);
    MarkSelectedStar(stars, 4, nullptr);
    EXPECT_FALSE(stars[1].IsSelected());
}

TEST(StarFieldScaleTest, RangesSortAndEqualEnds)
{
    std::vector<StarRecord> stars{MakeStar(30, 5), MakeStar(10, 50), MakeStar(20, 0)};
    StarFieldScale scale = MakeScale(stars);
    EXPECT_DOUBLE_EQ(stars[0].xValue, 10);
    EXPECT_DOUBLE_EQ(stars[2].xValue, 30);
    EXPECT_DOUBLE_EQ(scale.XMin(), 10);
    EXPECT_DOUBLE_EQ(scale.XMax(), 30);
    EXPECT_DOUBLE_EQ(scale.YMin(), 0);
    EXPECT_DOUBLE_EQ(scale.YMax(), 50);

    // All stars on one X: the range becomes [x, x + 1] and they sit on the left edge.
    std::vector<StarRecord> sameX{MakeStar(7, 1), MakeStar(7, 3)};
    StarFieldScale flat = MakeScale(sameX);
    EXPECT_DOUBLE_EQ(flat.XMin(), 7);
    EXPECT_DOUBLE_EQ(flat.XMax(), 8);
    CPoint origin;
    ASSERT_TRUE(flat.StarIconOrigin(sameX[0], &origin));
    EXPECT_EQ(origin.x, kPlot.left);
    EXPECT_EQ(origin.y, kPlot.bottom - 16);  // the lowest Y on the bottom edge

    // Nothing to range: all ends 0.
    StarFieldScale empty;
    empty.CalcRanges(nullptr, 0, -1, -1);
    EXPECT_DOUBLE_EQ(empty.XMax(), 0);
    EXPECT_DOUBLE_EQ(empty.YMax(), 0);
}

TEST(StarFieldScaleTest, InvalidValueCountsInRangesButIsNotDrawn)
{
    std::vector<StarRecord> stars{MakeStar(0, 1), MakeStar(100, kInvalidValue)};
    StarFieldScale scale = MakeScale(stars);
    EXPECT_DOUBLE_EQ(scale.YMax(), kInvalidValue);
    CPoint origin;
    EXPECT_TRUE(scale.StarIconOrigin(stars[0], &origin));
    EXPECT_FALSE(scale.StarIconOrigin(stars[1], &origin));
}

TEST(StarFieldScaleTest, PointsAndValuesMapOverTheInsetPlot)
{
    std::vector<StarRecord> stars{MakeStar(0, 0), MakeStar(100, 50)};
    StarFieldScale scale = MakeScale(stars);
    const struct { int32_t x, y; double xValue, yValue; } cases[] = {
        {8, 108, 0, 0}, {208, 8, 100, 50}, {108, 58, 50, 25},
        {-40, 500, 0, 0},  // clamped into the inset plot
        {400, -3, 100, 50},
    };
    for (const auto& c : cases) {
        double xValue = -1;
        double yValue = -1;
        scale.PointToValues(c.x, c.y, &xValue, &yValue);
        EXPECT_DOUBLE_EQ(xValue, c.xValue) << c.x;
        EXPECT_DOUBLE_EQ(yValue, c.yValue) << c.y;
    }
    EXPECT_EQ(scale.ValuesToPoint(50, 25), CPoint(108, 58));
    EXPECT_EQ(scale.ValuesToPoint(100, 50), CPoint(208, 8));
    EXPECT_EQ(scale.ValuesToPoint(-1, 25), CPoint(0, 0));  // left of the range
    EXPECT_EQ(scale.ValuesToPoint(50, -1), CPoint(108, 0));

    // The icon of the top-right star stays inside the plot.
    CPoint origin;
    ASSERT_TRUE(scale.StarIconOrigin(stars[1], &origin));
    EXPECT_EQ(origin, CPoint(200, 0));
}

TEST(StarFieldScaleTest, ChangePercentIsCappedAndEdgeStarsAreFound)
{
    std::vector<StarRecord> stars{MakeStar(-3, 10), MakeStar(2, 20), MakeStar(15, 30)};
    StarFieldScale scale = MakeScale(stars, StarFieldScale::kChangePercentField, 10049);
    EXPECT_DOUBLE_EQ(scale.XMax(), 11.1);
    EXPECT_DOUBLE_EQ(scale.XMin(), -3);

    CPoint origin;
    ASSERT_TRUE(scale.StarIconOrigin(stars[2], &origin));
    EXPECT_EQ(origin.x, kPlot.right - 8);  // drawn on the right edge

    // Within 8 pixels of that edge and 16 of its Y the tip finds it.
    const CPoint atStar = scale.ValuesToPoint(11.1, 30);
    std::vector<const StarRecord*> found;
    EXPECT_EQ(scale.FindStarsAt(stars.data(), 3, atStar.x - 7, atStar.y + 15, &found), 1);
    EXPECT_EQ(found[0], &stars[2]);
    EXPECT_EQ(scale.FindStarsAt(stars.data(), 3, atStar.x - 30, atStar.y, &found), 0);

    // A star right at the capped end is near by the edge rule and by distance:
    // the tip lists it once.
    std::vector<StarRecord> atCap{MakeStar(-3, 10), MakeStar(11.1, 30)};
    StarFieldScale capped = MakeScale(atCap, StarFieldScale::kChangePercentField, 10049);
    EXPECT_EQ(capped.FindStarsNear(atCap.data(), 2, 11.1, 30, &found), 1);
}

TEST(StarFieldScaleTest, FindsNearStarsOnlyInsideThePlot)
{
    std::vector<StarRecord> stars{MakeStar(0, 0), MakeStar(40, 20), MakeStar(44, 22), MakeStar(100, 50)};
    StarFieldScale scale = MakeScale(stars);
    std::vector<const StarRecord*> found;
    // 8 pixels are 4 units on X and 4 on Y: both middle stars are near 42/21.
    EXPECT_EQ(scale.FindStarsNear(stars.data(), 4, 42, 21, &found), 2);
    EXPECT_EQ(scale.FindStarsNear(stars.data(), 4, 70, 30, &found), 0);  // empty part of the plot
    EXPECT_EQ(scale.FindStarsAt(stars.data(), 4, 300, 50, &found), 0);    // outside the plot

    // A double click between the two picks the nearer; nothing near gives none.
    const CPoint nearSecond = scale.ValuesToPoint(41, 20.5);
    EXPECT_EQ(scale.FindNearestStarAt(stars.data(), 4, nearSecond.x, nearSecond.y), &stars[1]);
    const CPoint nearThird = scale.ValuesToPoint(43.5, 22);
    EXPECT_EQ(scale.FindNearestStarAt(stars.data(), 4, nearThird.x, nearThird.y), &stars[2]);
    EXPECT_EQ(scale.FindNearestStarAt(stars.data(), 4, 150, 40), nullptr);
}

// Thirty securities: stars beyond the capped 涨幅% sit on the plot's edge, the
// selected one is framed, and the cross cursor erases itself.
TEST(StarFieldScaleTest, IconsStayInsideThePlotAndTheCursorErasesItself)
{
    std::vector<StarRecord> stars;
    for (int i = 0; i < 30; ++i) {
        double change = (i % 10 == 0) ? 0.0 : ((i * 53) % 190 - 95) / 10.0;
        if (i == 28 || i == 29)
            change = i == 28 ? -14.0 : 15.0;
        const uint8_t colourClass = change > 0 ? 0 : (change < 0 ? 1 : 2);
        stars.push_back(MakeStar((i * 37) % 100 + 1, change, colourClass));
    }
    stars[7].flags = StarRecord::kSelected;
    const StarRecord chosen = stars[7];
    const CRect plot(40, 30, 560, 370);
    StarFieldScale scale;
    scale.SetFields(11157, 10057);
    scale.SetPlotRect(plot);
    SortStarsByX(stars.data(), 30);
    scale.CalcRanges(stars.data(), 30, -1, -1);

    kxfigtest::Canvas canvas(600, 400);
    for (const StarRecord& star : stars) {
        CPoint origin;
        ASSERT_TRUE(scale.StarIconOrigin(star, &origin));
        EXPECT_GE(origin.x + 8, plot.left);
        EXPECT_LE(origin.x + 8, plot.right);
        EXPECT_GE(origin.y + 8, plot.top);
        EXPECT_LE(origin.y + 8, plot.bottom);
        DrawStarIcon(&canvas.dc, star.GetIconIndex(), origin.x, origin.y);
    }
    CPoint origin;
    ASSERT_TRUE(scale.StarIconOrigin(chosen, &origin));
    EXPECT_EQ(canvas.At(origin.x, origin.y), RGB(255, 255, 0));  // the selected frame
    const COLORREF colours[] = {RGB(255, 60, 60), RGB(0, 210, 0), RGB(235, 235, 235)};
    EXPECT_EQ(canvas.At(origin.x + 7, origin.y + 8), colours[chosen.colourClass]);
    const CPoint cursor(origin.x + 8, origin.y + 8);
    const COLORREF before = canvas.At(cursor.x, plot.bottom - 20);
    DrawStarCursor(&canvas.dc, plot, cursor);
    DrawStarCursor(&canvas.dc, plot, cursor);
    EXPECT_EQ(canvas.At(cursor.x, plot.bottom - 20), before);
    DrawStarCursor(&canvas.dc, plot, cursor);
    EXPECT_NE(canvas.At(cursor.x, plot.bottom - 20), before);
}

} // namespace
