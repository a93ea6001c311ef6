// The numbered items of a stock's real-time quote record that the built-in
// functions read, and the request that fetches the record from the host.
#pragma once

#include <KxDataSource.h>

#include <cstdint>

namespace quote_item {
inline constexpr int32_t kActiveSellVolume = 22;
inline constexpr int32_t kActiveBuyVolume = 23;
inline constexpr int32_t kBidVolume1 = 25;  // to 27
inline constexpr int32_t kBidPrice1 = 28;   // to 30
inline constexpr int32_t kAskVolume1 = 31;  // to 33
inline constexpr int32_t kAskPrice1 = 34;   // to 36
}  // namespace quote_item

// The quote record as far as these items reach: the shares per lot are the
// last field read.
inline constexpr size_t kQuoteRecordReadSize = 184;

// The value of one item: a price is the stored integer over the price unit,
// a volume the stored share count over the shares per lot (integer
// division). Items not listed above give the missing-data value.
double GetQuoteItem(const uint8_t* record, int32_t item, int32_t priceUnit);

// Asks the host for the current quote of the data source's stock and its
// price unit; the missing-data value when the host does not answer.
double GetQuoteValue(const CKxDataSource& dataSource, int32_t item);
