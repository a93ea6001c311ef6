// The real-time quote request of the floating profit calculator and the
// prices its answer carries.
#pragma once

#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr uint16_t kProfitQuoteType = 0x0201;
inline constexpr uint8_t kProfitQuoteIndex = 0x67;

// 20 + 8n bytes: the header of type 513 and index 0x67, the count, a zero
// word and the codes; empty for no code.
std::vector<uint8_t> BuildProfitQuoteRequest(const std::vector<StockCode>& codes);

// Calls visit with the code and current price (thousandths of a currency
// unit) of each record of an answer to that request, as far as the records
// lie whole inside the packet; false when the packet is no such answer.
bool ForEachProfitQuote(const uint8_t* packet, size_t length,
                        const std::function<void(const StockCode& code, int32_t price)>& visit);
