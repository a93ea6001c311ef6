// How a minute chart shares its height among its panes, steps its zoom and
// names itself in its title line.
#pragma once

#include <cstdint>
#include <string>

// The lower indicator of a minute chart.
enum TrendIndicatorKind : int32_t {
    kTrendPriceVolumeOnly = 48,
    kTrendBuySellForce = 49,
    kTrendVolumeRatio = 50,
    kTrendOpenInterest = 51,
    kTrendFundView = 52,
};

struct TrendPaneHeights {
    int32_t price = 0;
    int32_t volume = 0;
    int32_t lower = 0;  // 0 for the price-and-volume kind
};

// Default shares of a region `height` high: two thirds and the rest with no
// lower pane, else a half, a quarter and the rest.
TrendPaneHeights DefaultTrendPaneHeights(int32_t kind, int32_t height);

// The zoom level that SetZoom(delta) moves to, or -1 when it stays.
int32_t NextTrendZoomLevel(int32_t current, int32_t delta, int32_t slotCount, int32_t zoomBlock);
// Minutes shown at a zoom level.
int32_t TrendZoomVisibleCount(int32_t slotCount, int32_t zoomBlock, int32_t level);

// "分时", "最近N日分时" or "TICK图".
std::string TrendChartName(bool multiDay, int32_t earlierDays, bool tickChart);
// The lower indicator's title text; empty for kinds without one.
const char* TrendIndicatorName(int32_t kind);
