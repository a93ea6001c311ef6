// Quote values of the ticker's stock items, filled from quote answers
// (0x0201 quote table, 0x0A03 pushed requested data).
#pragma once

#include "TickerItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class StockCodeInfo;

constexpr uint16_t kTickerQuoteTableType = 0x0201;
constexpr uint16_t kTickerPushedQuoteType = 0x0A03;

// The column values of one real-time record (its first 32 + up to 112
// bytes, zero-padded) for the stock's item.
void FillTickerQuoteValues(TickerItem& item, const StockCodeInfo& stock, const uint8_t* record,
                           const std::vector<int32_t>& columns);

// Walks the answer's records: a record is taken only while its 32 bytes and
// body fit in what is left, and the count never exceeds what the data can
// hold. Each record updates the last item of its stock; returns the items
// updated, in answer order.
std::vector<TickerItem*> ApplyTickerQuoteAnswer(TickerItems& items, const uint8_t* answer, size_t length,
                                                const std::vector<int32_t>& columns);
