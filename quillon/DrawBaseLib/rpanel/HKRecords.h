// The wire records of the Hong Kong tables: the real-time quote body, the
// broker push entry and its items, and the server's values answer.
#pragma once

#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Stands where the stock body stands: after the 24-byte trade record.
struct HKQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;  // nominal price
    uint32_t volume;  // shares
    float amount;
    int32_t bid;
    int32_t ask;
    int32_t yield;  // stocks: dividend yield; warrants: premium (price units)
    int32_t bidVolumes[5];
    int32_t askVolumes[5];
    uint16_t askOrders[5];
    uint16_t bidOrders[5];
    int32_t iep;  // indicative equilibrium price of the auction
    int32_t iev;  // and its volume
    int32_t lotSize;
};
static_assert(sizeof(HKQuoteBody) == 108);

struct HKBrokerItem {
    char code[4];  // a zero first byte: no broker
    int16_t side;  // 1 buy, 0 sell
    int16_t level;  // price steps from the best price
};
static_assert(sizeof(HKBrokerItem) == 8);

// The head of one entry of the broker push 0x0A05; itemCount items follow.
struct HKBrokerEntry {
    StockCode code;
    int32_t buyPrice;
    int32_t sellPrice;
    int32_t itemCount;
};
static_assert(sizeof(HKBrokerEntry) == 20);

// The values answer 0x0609.
struct HKValuesRecord {
    PacketHeader header;
    int32_t tradingMinutes;
    uint32_t volume;
    float amount;
    int32_t referencePrice;  // previous close
    int32_t tradeCount;
    int32_t ratio1;  // stocks: expected P/E x 1000
    int32_t ratio2;  // stocks: expected yield; warrants: holding ratio (x 1000)
    int32_t ratio3;  // stocks: price split ratio; warrants: effective holding ratio (x 1000)
    int32_t average10;
    int32_t average20;
    int32_t average50;
    int32_t monthHigh;
    int32_t monthLow;
    int32_t yearHigh;
    int32_t yearLow;
    int32_t volatility;  // historical, x 1000
};
static_assert(sizeof(HKValuesRecord) == 80);
#pragma pack(pop)

// Fields of a record of the Hong Kong static file.
namespace hkstatic {
constexpr size_t kNoteAt = 80, kNoteLength = 40;
constexpr size_t kStrikeAt = 128;
constexpr size_t kImpliedVolatilityAt = 132;
constexpr size_t kRelatedCountsAt = 144;  // stocks, call warrants, put warrants (uint16 each)
constexpr size_t kRelatedCodesAt = 152;
}  // namespace hkstatic
