// The newest bar of a K-line page kept current from quotes: whether a quote
// updates the newest bar or starts a new one, and the arithmetic of its
// prices, volume and amount.
#pragma once

#include "BarTime.h"

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>

struct OverlayStock;

// The quote fields a bar takes, read from a real-time quote body.
struct BarQuote {
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t last = 0;
    uint32_t volume = 0;        // cumulative
    float amount = 0;           // cumulative; futures carry an integer here
    int32_t amountInteger = 0;  // the same four bytes as an integer
    int32_t lotSize = 0;        // 0 when the body has none
    int32_t netValue = 0;
};
// The body's six leading fields, and lot size and net value where the
// securities body (112 bytes) holds them; available: the bytes there.
bool ReadBarQuote(const uint8_t* body, size_t available, uint16_t marketType, BarQuote& out);

// The new-bar latches of one page: minute and 180-minute pages,
// multi-minute pages, multi-second pages. A latch set when the sessions
// said "not yet" lets the next after-close quote start the bar.
struct LiveBarLatches {
    bool minute = false;
    bool multiMinute = false;
    bool multiSecond = false;
};

// What the merge needs of its page.
struct LiveBarPage {
    BarPeriod period;
    int unitsPerBar = 1;  // multi-period pages
    StockCode code{};     // the page's stock: market rules and divisors
    int32_t priceUnit = 1000;
};

// An optional minute-and-second pair of a multi-second page.
struct MinuteSecond {
    int minute = 0;
    int second = 0;
};

enum class LiveBarResult { Updated = 0, NewBar = 1 };

// Merges the quote into bar (the newest bar, or a zeroed record) for the
// quote's minute index of the trading day; stock keeps the cumulative values
// of the previous quote. Updated also when nothing could be done (no market).
LiveBarResult MergeQuoteIntoBar(DayRecord& bar, const BarQuote& quote, int minuteIndex, const MinuteSecond* pair,
                                OverlayStock& stock, const LiveBarPage& page, LiveBarLatches& latches);

// The bar length in minutes of a minute period (1 for the others).
int BarMinutes(int periodCode);
