// Values of a security's real-time quote record by column id: prices,
// volumes, change, amplitude, order imbalance, volume ratio, turnover and
// price-earnings ratio.
#pragma once

#include "QuoteRecord.h"

// The value of a column, or kMissingFinanceValue; prices are divided by divisor
// (1 when 0 or below).
double GetQuoteFieldValue(const QuoteRecord* record, int column, double divisor);
