// Editing the day-count lists of the cost-distribution settings ("火焰山":
// distributions N days before, "活跃度": within N days); the record, its
// storage and its defaults are the chart framework's.
#pragma once

#include <MoveCost.h>

#include <cstdint>

// Adds a day count to a style's list: 1 added, 0 already there, -1 full.
int AddMoveCostDays(int32_t (&days)[kMoveCostListSize], int32_t& count, int32_t value);
// Empties entry i and compacts the list; false when i is out of range.
bool RemoveMoveCostDays(int32_t (&days)[kMoveCostListSize], int32_t& count, int index);
