/*
 * Plain calculations for the chart's layout and texts, without any kept state.
 */
#include "TrendLayout.h"

#include <algorithm>
#include <cstdio>

TrendPaneHeights DefaultTrendPaneHeights(int32_t kind, int32_t height)
{
    TrendPaneHeights heights;
    if (kind == kTrendPriceVolumeOnly) {
        heights.price = height / 3 * 2;
        // The last pane takes the rounding remainder, so the panes add up to the height: 101 gives
        // 50, 25 and 26 with a lower pane.
        heights.volume = height - heights.price;
        return heights;
    }
    heights.price = height / 2;
    heights.volume = height / 4;
    heights.lower = height - heights.price - heights.volume;
    return heights;
}

int32_t NextTrendZoomLevel(int32_t current, int32_t delta, int32_t slotCount, int32_t zoomBlock)
{
    if (zoomBlock <= 0)
        return -1;
    // -1 is the state without zoom; any delta leads from it to level 0.
    int32_t level = current == -1 ? 0 : current + delta;
    // Rounded up, so the last level still shows a minute: 241 slots in blocks of 30 give levels 0
    // to 8, and level 8 shows 241 - 240 = 1.
    const int32_t levels = (slotCount + zoomBlock - 1) / zoomBlock;
    if (level >= levels)
        return -1;
    level = std::max(level, 0);
    return level == current ? -1 : level;
}

int32_t TrendZoomVisibleCount(int32_t slotCount, int32_t zoomBlock, int32_t level)
{
    // The minimum makes level -1 show all slots rather than one block too many.
    return std::min(slotCount, slotCount - zoomBlock * level);
}

std::string TrendChartName(bool multiDay, int32_t earlierDays, bool tickChart)
{
    if (tickChart)
        return "TICK图";
    if (!multiDay)
        return "分时";
    char text[32];
    std::snprintf(text, sizeof text, "最近%d日分时", earlierDays + 1);
    return text;
}

const char* TrendIndicatorName(int32_t kind)
{
    switch (kind) {
    case kTrendBuySellForce:
        return "买卖力道";
    case kTrendVolumeRatio:
        return "量比指标";
    case kTrendOpenInterest:
        return "总持指标";
    default:
        return "";
    }
}
