// The condition tests of selections and alarms: one routine per operator of
// a condition item, deciding on the last bar or, in history mode, on every
// bar whether the item's formula line meets its operands.
#pragma once

#include "CalcWorker.h"

#include <cstdint>

class UnionItem;

inline constexpr int32_t kStockInfoItemKind = 18;
inline constexpr int kConditionOperatorCount = 11;

// The number of hits of the item's operator over the worker's loaded bars
// (0 for an operator outside 0-10). A stock-information item compares
// valueText, the stock's value as "%.3f", instead of a formula line.
int RunConditionTest(CalcWorker& worker, UnionItem& item, CalcEntry& entry, int32_t startIndex, int32_t count,
                     const char* valueText);
