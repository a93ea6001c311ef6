// The market and local store the store targets work on: one Shanghai market
// with an index and two shares, and the local store with its answerers.
#pragma once

#include <MarketRecords.h>
#include <StockManager.h>

#include <cstdint>
#include <vector>

namespace kxfuzz {

// Once per process; the market.
MarketRecord* PrepareStore();
// The codes of the market's securities.
const std::vector<StockCode>& StoreCodes();
// A request of the type for one code: its count at +16, the code at +20, and
// the given bytes behind it.
std::vector<uint8_t> CodeRequest(uint16_t type, const StockCode& code, const std::vector<uint8_t>& tail = {});

} // namespace kxfuzz
