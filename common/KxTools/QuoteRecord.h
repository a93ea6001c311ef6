// The current-data record of one security as the local store hands it to
// the formula library: its stock record, six leading quote values and the
// real-time body, closed by the share and earnings bases.
#pragma once

#include <MarketRecords.h>

#include <cstdint>

#pragma pack(push, 1)

// Six values that precede the real-time body in quote answers.
struct QuoteExtra {
    int32_t values[6];
};
static_assert(sizeof(QuoteExtra) == 24);

// The real-time body of a quote: prices in price units, volumes in shares,
// five levels of buy and sell orders and the value the hand unit is looked up
// with. Masked quote answers number these 32-bit fields from bit 0 (open) to
// bit 25 (the level-5 sell volume); bit 26 stands for the hand-unit value.
struct QuoteLevel {
    int32_t price;
    uint32_t volume;
};
struct RealTimeQuote {
    static constexpr int kLevels = 5;

    int32_t open;
    int32_t high;
    int32_t low;
    int32_t last;
    uint32_t volume;
    float amount;
    QuoteLevel buy[kLevels];
    QuoteLevel sell[kLevels];
    uint16_t handUnitValue;
};
static_assert(sizeof(RealTimeQuote) == 106);

struct StockSnapshot {
    StockRecordImage stock;
    QuoteExtra extra;
    uint8_t body[112];
    double sharePercent;
    double financeColumn;
    int32_t minutePoints;
};
static_assert(sizeof(StockSnapshot) == 208);

#pragma pack(pop)

// The 208-byte current-data record of one security.
using QuoteRecord = StockSnapshot;
