/*
 * Keeps a fixed array of day counts sorted ascending and packed at the front, with -1 in the
 * unused slots. Adding and removing each edit one slot, adjust the count and then compact.
 */
#include "MoveCostSettings.h"

#include <algorithm>
#include <vector>

namespace {

// Sorts ascending with the -1 entries first, then moves the used entries to
// the front and -1 after them.
void CompactMoveCostDays(int32_t (&days)[kMoveCostListSize], int32_t count)
{
    std::sort(std::begin(days), std::end(days));
    std::vector<int32_t> used;
    for (const int32_t day : days)
        if (day >= 0)
            used.push_back(day);
    std::fill(std::begin(days), std::end(days), -1);
    std::copy_n(used.begin(), std::min<size_t>(used.size(), size_t(count)), days);
}

}  // namespace

int AddMoveCostDays(int32_t (&days)[kMoveCostListSize], int32_t& count, int32_t value)
{
    count = std::clamp(count, 0, kMoveCostListSize);
    if (count >= kMoveCostListSize)
        return -1;
    if (std::find(days, days + count, value) != days + count)
        return 0;
    days[count] = value;
    ++count;
    // Runs after the count is raised, since the copy keeps at most count entries: adding 5 to {3,
    // 10} gives {3, 5, 10}, then -1.
    CompactMoveCostDays(days, count);
    return 1;
}

bool RemoveMoveCostDays(int32_t (&days)[kMoveCostListSize], int32_t& count, int index)
{
    if (index < 0 || index >= kMoveCostListSize)
        return false;
    days[index] = -1;
    count = std::max(count - 1, 0);
    CompactMoveCostDays(days, count);
    return true;
}
