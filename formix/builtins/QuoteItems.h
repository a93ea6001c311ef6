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

// The whole current-data record the host hands over: the share and earnings
// bases and the minute count close it.
inline constexpr size_t kQuoteRecordReadSize = 208;

// The value of item 3 to 40 of a record of kQuoteRecordReadSize bytes: a
// price is the stored integer over the price unit, a volume the stored share
// count over the shares per lot (integer division). Unlisted items give the
// missing-data value, a computed item whose divisor is 0 the invalid value.
double GetQuoteItem(const uint8_t* record, int32_t item, int32_t priceUnit);

// Asks the host for the current quote of the data source's stock and its
// price unit; the missing-data value when the host does not answer.
double GetQuoteValue(const CKxDataSource& dataSource, int32_t item);
