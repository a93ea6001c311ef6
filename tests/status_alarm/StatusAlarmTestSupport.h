// Stock tables and quote records for the status window and price alarm
// tests: a Shanghai market with a share and an index, Shenzhen with its
// index and a forex market.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

namespace alarmtest {

constexpr uint16_t kShares = 0x1101;
constexpr uint16_t kShanghaiIndex = 0x1100;
constexpr uint16_t kShenzhenIndex = 0x1200;
constexpr uint16_t kForex = 0x8100;
constexpr uint16_t kBlockMarket = 0x1400;

StockCode Code(uint16_t type, const std::string& text);
// The stock tables' record of the code, or null.
const StockCodeInfo* Stock(uint16_t type, const std::string& text);
// "600000" 蒲帆银行 (previous close 10.000, volume base 1,000 shares),
// "600001" without previous close, "1A0001", "1B0007", "2A01", "2A02",
// "EURUSD", and "880001" of the block market 0x1400; price unit 1000 everywhere but forex (10000); sessions 570-690
// and 780-900.
void MakeStockTables();

// A real-time quote record of a share: 32 bytes and the 112-byte body.
struct QuoteRecord {
    StockCode code{};
    uint16_t minute = 0;
    uint32_t latestVolume = 0;
    int32_t open = 0;
    int32_t low = 0;
    int32_t latest = 0;
    uint32_t totalVolume = 0;
    float turnover = 0;
    int32_t buyVolumes[5] = {};
    int32_t sellVolumes[5] = {};
    int32_t lot = 100;

    std::vector<uint8_t> Bytes() const;
};
// A quote whose values fire nothing but what the test sets.
QuoteRecord QuietQuote(const std::string& code, int32_t latest);

// An answer of the type: header, 16-bit count, option, then the records.
std::vector<uint8_t> QuoteAnswer(uint16_t type, const std::vector<std::vector<uint8_t>>& records,
                                 int declaredCount = -1);

}  // namespace alarmtest
