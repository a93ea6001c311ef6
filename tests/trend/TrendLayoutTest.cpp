/*
 * Checks with literal arguments and results how a trend chart's height is split, how its zoom
 * level steps and what it is called, so no page or market has to be set up.
 */
#include <TrendLayout.h>

#include <gtest/gtest.h>

namespace {

TEST(TrendLayout, PaneHeightsByIndicatorKind)
{
    struct Case {
        int32_t kind;
        int32_t height;
        TrendPaneHeights expected;
    };
    // The last pane takes what the division leaves: 301 gives 200 and 101, or 150, 75 and 76 with
    // a lower pane, so the heights add up to the whole.
    const Case cases[] = {
        {kTrendPriceVolumeOnly, 300, {200, 100, 0}},
        {kTrendPriceVolumeOnly, 301, {200, 101, 0}},
        {kTrendVolumeRatio, 301, {150, 75, 76}},
        {kTrendFundView, 400, {200, 100, 100}},
    };
    for (const Case& c : cases) {
        const TrendPaneHeights heights = DefaultTrendPaneHeights(c.kind, c.height);
        EXPECT_EQ(heights.price, c.expected.price) << c.kind << " " << c.height;
        EXPECT_EQ(heights.volume, c.expected.volume) << c.kind << " " << c.height;
        EXPECT_EQ(heights.lower, c.expected.lower) << c.kind << " " << c.height;
    }
}

TEST(TrendLayout, ZoomStepsByWholeBlocks)
{
    EXPECT_EQ(NextTrendZoomLevel(-1, 1, 241, 30), 0);  // a reset starts at 0
    EXPECT_EQ(NextTrendZoomLevel(0, 1, 241, 30), 1);
    // One block of 30 comes off per level: 241 - 30 = 211.
    EXPECT_EQ(TrendZoomVisibleCount(241, 30, 1), 211);
    EXPECT_EQ(NextTrendZoomLevel(8, 1, 241, 30), -1);  // ceil(241 / 30) levels: 0..8
    EXPECT_EQ(NextTrendZoomLevel(7, 1, 241, 30), 8);
    EXPECT_EQ(NextTrendZoomLevel(0, -1, 241, 30), -1);
    // A step of -3 still goes back one level.
    EXPECT_EQ(NextTrendZoomLevel(1, -3, 241, 30), 0);
}

TEST(TrendLayout, ChartAndIndicatorNames)
{
    EXPECT_EQ(TrendChartName(false, 2, false), "分时");
    // The name counts one day more than the argument.
    EXPECT_EQ(TrendChartName(true, 4, false), "最近5日分时");
    EXPECT_EQ(TrendChartName(false, 0, true), "TICK图");
    EXPECT_STREQ(TrendIndicatorName(kTrendVolumeRatio), "量比指标");
    EXPECT_STREQ(TrendIndicatorName(kTrendPriceVolumeOnly), "");
}

}  // namespace
