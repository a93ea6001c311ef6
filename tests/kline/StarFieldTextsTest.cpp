/*
 * Checks the texts around the star field and the keyboard steps of its cursor. A tip is made from
 * a StarFieldScale, which needs its plot rectangle and ranges first: the point is turned into axis
 * values, and the stars near it are listed with those decimals.
 */
#include "StarFieldTexts.h"

#include <MarketRecords.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Inset plot 8..208 by 8..108; X over [0, 100], Y over [0, 50].
const CRect kTextPlot(0, 0, 216, 116);

TEST(StarFieldTextsTest, AxisDecimalsCaptionsAndCount)
{
    // The first four fields show whole numbers whatever is asked for; the others keep the 3 passed
    // in.
    const struct { uint16_t field; int32_t decimals; } cases[] = {
        {10051, 0}, {10052, 0}, {10072, 0}, {11151, 0}, {10049, 3}, {11157, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StarAxisDecimals(c.field, 3), c.decimals) << c.field;
    // The two capital fields replace the given name by a common caption, other fields keep theirs.
    EXPECT_EQ(StarXCaption(11155, "流通B股"), "流通盘(万股)");
    EXPECT_EQ(StarXCaption(11157, "流通A股"), "流通盘(万股)");
    EXPECT_EQ(StarXCaption(10057, "涨幅%"), "涨幅%");
    EXPECT_EQ(StarCountText(0), "星星数： 0 个");
}

TEST(StarFieldTextsTest, TipListsTheStarsNearThePoint)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, "600001", 6);
    std::strcpy(stock.name, "示例股份");
    StarRecord stars[] = {{0, 0, 0, 0, nullptr}, {40, 20, 0, 0, &stock}, {100, 50, 0, 0, nullptr}};
    StarFieldScale scale;
    scale.SetPlotRect(kTextPlot);
    scale.CalcRanges(stars, 3, -1, -1);

    // X 40 lies at 8 + 80 = 88 and Y 20 at 108 - 40 = 68, whole pixels, so the way back gives
    // exactly 40 and 20.
    const StarTip atStar = MakeStarTip(scale, stars, 3, scale.ValuesToPoint(40, 20), 2);
    EXPECT_EQ(atStar.xText, "40.00");
    EXPECT_EQ(atStar.yText, "20.00");
    EXPECT_EQ(atStar.text, "代码:600001\r\n名称:示例股份\r\n X    :40.00\r\n Y    :20.00\r\n");

    const StarTip empty = MakeStarTip(scale, stars, 3, scale.ValuesToPoint(70, 40), 1);
    EXPECT_EQ(empty.xText, "70.0");
    EXPECT_TRUE(empty.text.empty());
    // Outside the plot: the clamped values, no stars.
    const StarTip outside = MakeStarTip(scale, stars, 3, CPoint(-5, 200), 0);
    // -5 is clamped to 8 and 200 to 108, the corner where both axes are 0.
    EXPECT_EQ(outside.xText, "0");
    EXPECT_EQ(outside.yText, "0");
    EXPECT_TRUE(outside.text.empty());
}

TEST(StarFieldTextsTest, CursorKeysStayInsideTheInsetPlot)
{
    StarFieldScale scale;
    scale.SetPlotRect(kTextPlot);
    // The keys are virtual key codes: 35 to 40 are End, Home, Left, Up, Right and Down. A step is
    // 1 pixel, or 80 with Shift, and is then clamped: 200 + 80 stops at 208. End and Home change X
    // alone, and Enter (13) leaves the cursor where it is.
    const struct { CPoint from; uint32_t key; bool shift; CPoint to; } cases[] = {
        {{100, 50}, 39, true, {180, 50}}, {{200, 50}, 39, true, {208, 50}},  // Shift+Right stops 8 inside
        {{100, 50}, 37, false, {99, 50}}, {{100, 10}, 38, true, {100, 8}},
        {{100, 50}, 40, true, {100, 108}}, {{100, 50}, 35, false, {208, 50}},
        {{100, 50}, 36, false, {8, 50}}, {{-1, -1}, 39, false, {8, 8}},  // no cursor yet
        {{100, 50}, 13, false, {100, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scale.StepCursor(c.from, c.key, c.shift), c.to) << c.key << " from " << c.from.x;
}

} // namespace
