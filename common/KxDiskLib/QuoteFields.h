// Values of a security's real-time quote record by column id: prices,
// volumes, change, amplitude, order imbalance, volume ratio, turnover and
// price-earnings ratio.
#pragma once

#include "SnapshotFile.h"

// The 208-byte current-data record of one security.
using QuoteRecord = StockSnapshot;

// The value of a column, or kInvalidValue; prices are divided by divisor
// (1 when 0 or below).
double GetQuoteFieldValue(const QuoteRecord* record, int column, double divisor);
