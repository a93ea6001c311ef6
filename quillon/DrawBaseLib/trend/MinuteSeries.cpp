/*
 * Sizes the record block and the six integer blocks together, so that one slot index fits them
 * all. Every change of size goes through Allocate, which discards the contents; Grow and DropFront
 * therefore copy them aside first and write them back, while Resize and Reset start from zeroes.
 * Pointers taken from the getters must be fetched again after a reallocation.
 */
#include "MinuteSeries.h"

#include <algorithm>
#include <cstring>
#include <vector>

void MinuteSeries::Allocate(int32_t count)
{
    m_slotCount = std::max(count, 0);
    m_records.Alloc(size_t(m_slotCount) * sizeof(MinuteRecord));
    for (GlobalBlock& block : m_arrays)
        block.Alloc(size_t(m_slotCount) * sizeof(int32_t));
    // A failed allocation leaves every array absent together.
    const bool complete = m_slotCount > 0 && m_records.Data() &&
                          std::all_of(std::begin(m_arrays), std::end(m_arrays),
                                      [](const GlobalBlock& block) { return block.Data() != nullptr; });
    // HasArrays looks at the slot count and the record block alone, which is enough because a
    // partial set of blocks is given up here.
    if (!complete) {
        m_records.Free();
        for (GlobalBlock& block : m_arrays)
            block.Free();
        m_slotCount = 0;
    }
    filled = std::min(filled, m_slotCount);
}

bool MinuteSeries::Resize(int32_t count)
{
    // An unchanged count leaves contents, filled count and sums as they are. After a change the
    // filled count is merely clamped and the sums stay, unlike in Reset.
    if (count == m_slotCount)
        return false;
    Allocate(count);
    return true;
}

void MinuteSeries::Reset(int32_t count)
{
    filled = 0;
    cumVolume = 0;
    cumAmount = 0;
    Allocate(count);
}

namespace {

// Copies one array of slotCount elements into a grown one, with `extra`
// empty elements at insertAt (-1: at the end).
void CopyGrownSeries(const void* from, void* to, size_t elementSize, int32_t slotCount, int32_t extra,
                     int32_t insertAt)
{
    if (!from || !to)
        return;
    const auto* source = static_cast<const uint8_t*>(from);
    auto* target = static_cast<uint8_t*>(to);
    // With 241 slots, extra 30 and insertAt 100, slots 0 to 99 stay and 100 to 240 move to 130 to
    // 270. An insertAt past the end counts as the end.
    const int32_t head = insertAt < 0 ? slotCount : std::min(insertAt, slotCount);
    std::memcpy(target, source, size_t(head) * elementSize);
    std::memcpy(target + size_t(head + extra) * elementSize, source + size_t(head) * elementSize,
                size_t(slotCount - head) * elementSize);
}

}  // namespace

bool MinuteSeries::Grow(int32_t extra, int32_t minFree, int32_t insertAt)
{
    // With 241 slots, 240 filled and minFree 5, one slot is free, so the series grows.
    if (extra <= 0 || m_slotCount - filled >= minFree)
        return false;
    const int32_t oldCount = m_slotCount;
    // Keep the contents aside: the blocks are reallocated zero-filled.
    std::vector<uint8_t> oldRecords(size_t(oldCount) * sizeof(MinuteRecord));
    std::vector<std::vector<int32_t>> oldArrays(kIntArrayCount, std::vector<int32_t>(size_t(oldCount)));
    if (oldCount > 0 && HasArrays()) {
        std::memcpy(oldRecords.data(), Records(), oldRecords.size());
        for (int which = 0; which < kIntArrayCount; ++which)
            std::memcpy(oldArrays[which].data(), Array(IntArray(which)), size_t(oldCount) * sizeof(int32_t));
    }
    const int32_t savedFilled = filled;
    Allocate(oldCount + extra);
    if (!HasArrays())
        return false;
    filled = savedFilled;
    CopyGrownSeries(oldRecords.data(), Records(), sizeof(MinuteRecord), oldCount, extra, insertAt);
    for (int which = 0; which < kIntArrayCount; ++which)
        CopyGrownSeries(oldArrays[which].data(), Array(IntArray(which)), sizeof(int32_t), oldCount, extra, insertAt);
    return true;
}

void MinuteSeries::DropFront(int32_t count)
{
    count = std::clamp(count, 0, m_slotCount);
    if (count == 0 || !HasArrays())
        return;
    const int32_t kept = m_slotCount - count;
    std::vector<uint8_t> records(size_t(kept) * sizeof(MinuteRecord));
    std::vector<std::vector<int32_t>> arrays(kIntArrayCount, std::vector<int32_t>(size_t(kept)));
    std::memcpy(records.data(), Records() + count, records.size());
    for (int which = 0; which < kIntArrayCount; ++which)
        std::memcpy(arrays[which].data(), Array(IntArray(which)) + count, size_t(kept) * sizeof(int32_t));
    // Taken before Allocate clamps the filled count: dropping 241 of 482 slots with 300 filled
    // must leave 59, not the 241 it would be clamped to.
    const int32_t keptFilled = std::max(0, filled - count);
    Allocate(kept);
    if (!HasArrays())
        return;
    filled = std::min(keptFilled, m_slotCount);
    std::memcpy(Records(), records.data(), records.size());
    for (int which = 0; which < kIntArrayCount; ++which)
        std::memcpy(Array(IntArray(which)), arrays[which].data(), size_t(kept) * sizeof(int32_t));
}
