// The wire records of futures and outer-market quotes: the real-time body of
// classes 0x4000 and 0x5000 and the five-level depth of a contract.
#pragma once

#include "RPanelRecords.h"

#include <cstdint>

#pragma pack(push, 1)
struct FuturesQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    uint32_t volume;
    int32_t openInterest;
    int32_t bidPrice;  // level 1
    uint32_t bidVolume;
    int32_t askPrice;  // level 1
    uint32_t askVolume;
    int32_t previousSettlement;
    int32_t settlement;
    uint8_t unused1[20];
    int32_t longOpened;
    int32_t longClosed;
    int32_t shortOpened;
    int32_t shortClosed;
    uint8_t unused2[12];
    uint16_t lotField;
    uint16_t unused3;
    int32_t previousOpenInterest;
};
static_assert(sizeof(FuturesQuoteBody) == 104);

// Depth answers (0x0209) and pushes (0x0A0A).
struct FuturesDepthRecord {
    PriceVolume bids[5];  // levels 1-5
    PriceVolume asks[5];  // levels 1-5
};
static_assert(sizeof(FuturesDepthRecord) == 80);
#pragma pack(pop)

// The answer types of a contract's depth.
constexpr uint16_t kDepthAnswer = 0x0209;
constexpr uint16_t kDepthPush = 0x0A0A;
