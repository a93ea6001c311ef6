// The value scale of a minute chart's price pane: symmetric around the
// previous close, never coarser than one price step per 16 pixels,
// optionally held at a ratio of the previous close.
#pragma once

#include <MinuteRecord.h>

#include <cstdint>

// Scale modes kept by the region: from the data alone, held at the largest
// ratio seen (overlays), fixed at plus and minus 10 percent.
enum TrendScaleMode : uint8_t {
    kTrendScaleFromData = 0,
    kTrendScaleHeldRatio = 1,
    kTrendScaleTenPercent = 2,
};

struct TrendPriceData {
    const MinuteRecord* prices = nullptr;
    const int32_t* averages = nullptr;  // null: no average line
    int32_t count = 0;
    int32_t base = 0;  // the previous close
    int32_t high = 0;
    int32_t low = 0;
};

// The largest distance from the base of the prices, the average line and
// the day's high and low; with decimals at least one smallest price step
// per 16 pixels of the half height (and at least one step).
int32_t TrendHalfRange(const TrendPriceData& data, int32_t halfHeight, float priceUnit, int32_t decimals);

// Mode 1 raises ratio to the half range's share of the base and keeps the
// half range at least ratio x base; returns the half range to use.
int32_t ApplyHeldRatio(int32_t halfRange, int32_t base, double& ratio);

// The value step per pixel of modes 1 and 2.
double TrendRatioStep(int32_t base, double ratio, int32_t halfHeight);

struct TrendValueRange {
    int32_t top = 0;
    int32_t bottom = 0;
};
TrendValueRange SymmetricTrendRange(int32_t base, int32_t halfHeight, double step);

// The scale-mode toggle; the ratio saved when mode 1 gives way to mode 2 is
// process-wide so that leaving mode 2 returns to it.
void ToggleTrendScaleMode(double* ratio, uint8_t* mode, uint8_t wantedMode);
