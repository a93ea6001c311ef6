// The per-stock memo index (Memo\<code>\<code>.idx): 335-byte records whose
// fields belong to the K-line chart.
#pragma once

#include "MarketRecords.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct MemoRecord {
    uint8_t bytes[335];
};
static_assert(sizeof(MemoRecord) == 335);
#pragma pack(pop)

// Replaces the list with every complete record; 0 for a null or empty code
// (the list untouched).
int LoadMemoIndex(const StockCode* code, std::vector<MemoRecord>& list);
