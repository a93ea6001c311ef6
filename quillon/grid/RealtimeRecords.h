// The real-time quote record of answers 513 and 515 and of pushed data: a
// security's code, the common part, then a body whose length the market
// class fixes. Byte-packed, little-endian, read in place.
#pragma once

#include <MarketRecords.h>

#include <cstdint>

#pragma pack(push, 1)

// Sits at byte 8 of a record whatever the market class, so it can be read before the body's type
// is known.
struct RealtimeCommon {
    uint16_t minuteIndex;  // 0 = first minute of the trading day
    uint16_t reserved;
    int32_t currentVolume;
    int32_t outerVolume;
    int32_t innerVolume;
    int32_t tradeCount;  // the day's trades so far
    int32_t peRatio100;  // Hong Kong only
};
static_assert(sizeof(RealtimeCommon) == 24);

// sizeof covers only the 32-byte head: 8 for the code, 24 for the common part. A StockRealtime
// body then runs from byte 32 up to byte 144, so stepping to the next record needs the body length
// too.
struct RealtimeRecord {
    StockCode code;
    RealtimeCommon common;
    // The body follows (GetRealTimeDataLength of the code).
};
static_assert(sizeof(RealtimeRecord) == 32);

struct PriceVolume {
    int32_t price;
    int32_t volume;
};
static_assert(sizeof(PriceVolume) == 8);

// Prices and totals take 24 bytes, the two ladders 40 each and the tail 8, which makes 112; bid
// starts at byte 24 and ask at byte 64.
struct StockRealtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    uint32_t volume;
    float amount;
    PriceVolume bid[5];
    PriceVolume ask[5];
    int32_t handSize;  // 0 means 100
    int32_t supplementary;
};
static_assert(sizeof(StockRealtime) == 112);

struct IndexRealtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    uint32_t volume;
    float amount;
    int32_t reserved[2];
    int32_t totalBidVolume;
    int32_t totalAskVolume;
    int32_t reserved2[9];
    int32_t handSize;
};
static_assert(sizeof(IndexRealtime) == 80);

// Agrees with StockRealtime only through volume: byte 20 holds the integer openInterest where a
// stock has the float amount, so the market class has to pick the struct.
struct FuturesRealtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    uint32_t volume;
    int32_t openInterest;
    int32_t bidPrice;
    int32_t bidVolume;
    int32_t askPrice;
    int32_t askVolume;
    int32_t prevSettlement;
    int32_t settlement;
    int32_t reserved;
    int32_t historicalHigh;
    int32_t historicalLow;
    int32_t upperLimit;
    int32_t lowerLimit;
    int32_t reserved2[3];
    int32_t averagePrice;
    int32_t reserved3[3];
    int32_t handSize;  // 0 means 1
    int32_t reserved4;
};
static_assert(sizeof(FuturesRealtime) == 104);

// There is no volume, so byte 16 is already bidPrice, where a stock body keeps its volume.
struct ForexRealtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    int32_t bidPrice;
    int32_t askPrice;
};
static_assert(sizeof(ForexRealtime) == 24);

// Volumes come for five levels a side, but prices for one bid and one ask only.
struct HKRealtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    uint32_t volume;
    float amount;
    int32_t bidPrice;
    int32_t askPrice;
    int32_t turnoverValue;  // shown under 换手率
    int32_t bidVolume[5];
    int32_t askVolume[5];
    int32_t reserved[7];
    int32_t staticValue;
};
static_assert(sizeof(HKRealtime) == 108);

// Takes 6 bytes only because of the byte packing; natural alignment would pad it to 8 and move
// askLevels in Class6000Realtime from byte 68 to 76.
struct Class6000Level {
    int32_t unread;
    uint16_t volume;
};
static_assert(sizeof(Class6000Level) == 6);

struct Class6000Realtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    uint32_t volume;
    int32_t reserved;
    int32_t bidPrice;
    int32_t bidVolume;
    int32_t askPrice;
    int32_t askVolume;
    int32_t reserved2;
    Class6000Level bidLevels[4];
    Class6000Level askLevels[4];
};
static_assert(sizeof(Class6000Realtime) == 92);

// Byte 16, the volume of a stock body, is reserved here, while amount keeps its place at byte 20.
struct Class7000Realtime {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t now;
    int32_t reserved;
    float amount;
    int32_t bidPrice;
    int32_t reserved2;
    int32_t askPrice;
    int32_t reserved3[4];
    int32_t referencePrice;
};
static_assert(sizeof(Class7000Realtime) == 56);

// Entries of the extra answer 1289.
struct ExtraEntry100 {
    StockCode code;
    int32_t values[3];
};
static_assert(sizeof(ExtraEntry100) == 20);

// Five 16-bit values make this entry 18 bytes against 20 for ExtraEntry100, so the kind must be
// known before stepping through entries.
struct ExtraEntry101 {
    StockCode code;
    int16_t values[5];
};
static_assert(sizeof(ExtraEntry101) == 18);

#pragma pack(pop)
