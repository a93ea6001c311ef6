// What a K-line pane reports about a range of its bars: the statistics
// record other parts of the page read, and the texts of the data tip.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct RangeStatistics {
    // In: yyyymmdd dates, both -1 for the current bar selection. Out: a
    // value below 20100101 is replaced by the date of the range's end record.
    int32_t startDate = -1;
    int32_t endDate = -1;
    uint8_t notWritten[8]{};
    StockCode stock{};
    int32_t count = 0;
    int32_t open = 0;
    int32_t openTime = 0;
    int32_t high = 0;
    int32_t highTime = 0;
    int32_t low = 0;
    int32_t lowTime = 0;
    int32_t close = 0;
    int32_t closeTime = 0;
    int32_t base = 0;  // the price the range's change is measured from
    double amountSum = 0;
    double volumeSum = 0;
    double closeSum = 0;
    double capital = 0;
    uint8_t zero[4]{};
};
#pragma pack(pop)
static_assert(sizeof(RangeStatistics) == 100);

// Title, body and footer of a pane's data tip.
struct PaneTipTexts {
    std::string title;
    std::string body;
    std::string footer;
};

// An amount sum (in thousands) with the unit that keeps it short: "千亿",
// "亿" or "万"; decimals as the stock shows its prices.
std::string FormatRangeAmount(double amountSum, int decimals, int wanDecimals);

// One control of the range statistics dialog: a text, or for the two date
// pickers a yyyymmdd date.
struct RangeStatsControl {
    std::string text;
    int32_t date = 0;
};

// The signal a trading-system line's tip names.
const char* TradingSignalText(const std::string& lineName);
