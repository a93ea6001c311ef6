/*
 * Attaches one pointer to an address, in a process-wide ordered map behind a mutex. An array of
 * atomic counters, indexed by page, stands in front of the map, so that a range whose pages count
 * nothing is answered without taking the lock. Exchange and DetachWithin change map and counters
 * together under the lock; the range functions rely on the map's order to find the entries between
 * two addresses.
 */
#include "kxplat/AddressAttachments.h"

#include <map>
#include <mutex>
#include <vector>

namespace kx::attachments {

// Different pages can share a bucket, so a nonzero count only means that the map has to be asked.
std::atomic<uint32_t> g_pageCounts[kPageBuckets];

namespace {
struct Table {
    std::mutex lock;
    std::map<uintptr_t, void*> entries;
};

// Never destroyed: objects with static storage may detach while the process
// ends, after any table with a destructor would be gone.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}

void Count(uintptr_t address, int32_t delta)
{
    // A delta of -1 becomes 0xFFFFFFFF, and adding that wraps round to one less. Callers hold the
    // table's lock, which keeps the counts in step with the map.
    g_pageCounts[PageBucket(address)].fetch_add(uint32_t(delta), std::memory_order_relaxed);
}

// False when no bucket of a page in [begin, end) counts anything.
bool RangeMayHave(uintptr_t begin, uintptr_t end)
{
    if (begin >= end)
        return false;
    // The end is exclusive, so a range that stops exactly on a page boundary does not include the
    // next page. The loop stops after kPageBuckets pages, because further ones would only repeat
    // the same buckets.
    const uintptr_t firstPage = begin >> kPageShift, lastPage = (end - 1) >> kPageShift;
    const uintptr_t pages = lastPage - firstPage + 1;
    for (uintptr_t page = 0; page < pages && page < kPageBuckets; ++page)
        if (g_pageCounts[(firstPage + page) % kPageBuckets].load(std::memory_order_relaxed) != 0)
            return true;
    return false;
}
}  // namespace

void* Find(const void* address)
{
    if (!MayHave(address))
        return nullptr;
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.entries.find(reinterpret_cast<uintptr_t>(address));
    return found == table.entries.end() ? nullptr : found->second;
}

// A null value detaches; any other value attaches or replaces. The previous pointer goes back to
// the caller, and nothing here releases it.
void* Exchange(const void* address, void* value)
{
    if (!value && !MayHave(address))
        return nullptr;
    const auto key = reinterpret_cast<uintptr_t>(address);
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.entries.find(key);
    void* before = found == table.entries.end() ? nullptr : found->second;
    if (value && found != table.entries.end()) {
        // Replacing leaves the count alone: it counts addresses, and a second increment would keep
        // the bucket above zero after the entry is gone.
        found->second = value;
    } else if (value) {
        table.entries.emplace(key, value);
        Count(key, 1);
    } else if (found != table.entries.end()) {
        table.entries.erase(found);
        Count(key, -1);
    }
    return before;
}

bool AnyWithin(const void* begin, const void* end)
{
    const auto from = reinterpret_cast<uintptr_t>(begin), to = reinterpret_cast<uintptr_t>(end);
    if (!RangeMayHave(from, to))
        return false;
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    // The first key at or after the start decides: if it is not below the end, no later key can
    // be.
    const auto first = table.entries.lower_bound(from);
    return first != table.entries.end() && first->first < to;
}

void DetachWithin(const void* begin, const void* end, void (*release)(void*))
{
    const auto from = reinterpret_cast<uintptr_t>(begin), to = reinterpret_cast<uintptr_t>(end);
    if (!RangeMayHave(from, to))
        return;
    std::vector<void*> detached;
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto entry = table.entries.lower_bound(from);
        while (entry != table.entries.end() && entry->first < to) {
            detached.push_back(entry->second);
            Count(entry->first, -1);
            entry = table.entries.erase(entry);
        }
    }
    // Released outside the lock: a release may detach in turn.
    if (release)
        for (void* value : detached)
            release(value);
}

}  // namespace kx::attachments
