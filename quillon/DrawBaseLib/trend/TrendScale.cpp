#include "TrendScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kScaleTenPercentRatio = 0.1;
// The floor of the half range lets one price step span at most this many
// pixels: a flat day is not magnified without limit, yet an ordinary day of
// a percent or two still fills the pane (one step per pixel squashed it).
constexpr int32_t kMostPixelsPerPriceStep = 16;

// Saved across regions: the held ratio mode 2 replaced.
double g_savedTrendRatio = 0.0;
bool g_trendRatioSaved = false;

int32_t DistanceFromBase(int32_t value, int32_t base)
{
    return int32_t(std::llabs(int64_t(value) - base));
}

}  // namespace

int32_t TrendHalfRange(const TrendPriceData& data, int32_t halfHeight, float priceUnit, int32_t decimals)
{
    int32_t half = std::max(DistanceFromBase(data.high, data.base), DistanceFromBase(data.low, data.base));
    for (int32_t slot = 0; slot < data.count; ++slot) {
        if (data.prices)
            half = std::max(half, DistanceFromBase(data.prices[slot].price, data.base));
        if (data.averages)
            half = std::max(half, DistanceFromBase(data.averages[slot], data.base));
    }
    if (decimals > 0) {
        const double smallestStep = priceUnit / std::pow(10.0, decimals);
        const double floorSteps = std::max(1.0, double(halfHeight) / kMostPixelsPerPriceStep);
        half = std::max(half, int32_t(std::lround(smallestStep * floorSteps)));
    }
    return half;
}

int32_t ApplyHeldRatio(int32_t halfRange, int32_t base, double& ratio)
{
    if (base <= 0)
        return halfRange;
    ratio = std::max(ratio, double(halfRange) / base);
    return std::max(halfRange, int32_t(std::lround(ratio * base)));
}

double TrendRatioStep(int32_t base, double ratio, int32_t halfHeight)
{
    if (halfHeight <= 0)
        return 0;
    return (base * (ratio + 1) - (base - base * ratio)) / (halfHeight * 2.0);
}

TrendValueRange SymmetricTrendRange(int32_t base, int32_t halfHeight, double step)
{
    return {int32_t(std::lround(base + halfHeight * step)), int32_t(std::lround(base - halfHeight * step))};
}

void ToggleTrendScaleMode(double* ratio, uint8_t* mode, uint8_t wantedMode)
{
    if (!ratio || !mode)
        return;
    if (wantedMode == kTrendScaleTenPercent && *mode == kTrendScaleHeldRatio) {
        g_savedTrendRatio = *ratio;
        g_trendRatioSaved = true;
        *mode = kTrendScaleTenPercent;
        *ratio = kScaleTenPercentRatio;
    } else if (wantedMode == kTrendScaleTenPercent && g_trendRatioSaved) {
        *mode = kTrendScaleHeldRatio;
        *ratio = g_savedTrendRatio;
        g_trendRatioSaved = false;
        g_savedTrendRatio = 0.0;
    } else if (*mode == kTrendScaleTenPercent) {
        *mode = kTrendScaleFromData;
        *ratio = 0.0;
    } else {
        *mode = wantedMode;
        *ratio = wantedMode == kTrendScaleTenPercent ? kScaleTenPercentRatio : 0.0;
    }
}
