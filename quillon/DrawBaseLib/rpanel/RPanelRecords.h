// The wire records the right-hand tables read from quote answers and
// pushes: the 24-byte trade record in front of every quote body, the quote
// bodies of stocks, indices and precious metals, and the tick record.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct TradeStateRecord {
    uint16_t minuteIndex;  // within the trading day
    uint8_t second;
    uint8_t unused;
    uint32_t currentVolume;
    uint32_t outerVolume;  // traded at the ask
    uint32_t innerVolume;  // traded at the bid
    uint32_t tradeCount;   // funds: accumulated net value x 10000
    char status[4];        // status code of the security, "." for no information
};
static_assert(sizeof(TradeStateRecord) == 24);

struct PriceVolume {
    int32_t price;
    uint32_t volume;
};
static_assert(sizeof(PriceVolume) == 8);

// Real-time quote of a Shanghai/Shenzhen security.
struct StockQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    uint32_t volume;  // shares
    float amount;
    PriceVolume bids[5];
    PriceVolume asks[5];
    uint16_t lotField;
    uint16_t unused;
    int32_t interest;  // bonds: interest; funds: net value x 10000
};
static_assert(sizeof(StockQuoteBody) == 112);

// Real-time quote of an index.
struct IndexQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    int32_t volume;
    float amount;
    int16_t risingCount;
    int16_t fallingCount;
    int16_t totalCount;
    uint16_t unused1;
    uint32_t buyAmount;
    uint32_t sellAmount;
    uint8_t unused2[18];
    int16_t totalCountOverride;  // replaces totalCount when not 0
    uint8_t unused3[20];
};
static_assert(sizeof(IndexQuoteBody) == 80);

struct MetalsLevel {
    int32_t price;
    uint16_t volume;
};
static_assert(sizeof(MetalsLevel) == 6);

// Real-time quote of the precious-metals market 0x5900.
struct MetalsQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    uint32_t volume;
    int32_t unused1;
    int32_t bidPrice;
    uint32_t bidVolume;
    int32_t askPrice;
    uint32_t askVolume;
    int32_t referencePrice;  // previous settlement
    MetalsLevel bids[4];     // levels 2-5
    MetalsLevel asks[4];     // levels 2-5
    uint8_t unused2[4];
    uint16_t lotField;
    uint8_t unused3[6];
};
static_assert(sizeof(MetalsQuoteBody) == 104);

struct TickRecord {
    uint16_t minuteIndex;
    uint8_t direction;  // futures
    uint8_t second;
    int32_t price;
    uint32_t volume;  // cumulative
    int32_t bid;
    int32_t ask;
    uint32_t extra;  // trade count, open interest, or a trade letter in the low byte
};
static_assert(sizeof(TickRecord) == 24);
#pragma pack(pop)
