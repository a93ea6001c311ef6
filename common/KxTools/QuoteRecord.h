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
