// Pointers attached to objects by the objects' own addresses, kept once per
// process. An object that is too small to carry a rarely used pointer of its
// own (an element of a large array of numbers) keeps it here instead; the
// table lives in the one copy of the platform layer so that what one module
// attaches, every other module finds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#ifndef KXPLAT_API
#define KXPLAT_API __attribute__((visibility("default")))
#endif

namespace kx::attachments {

// Attachments counted per 4 KB page of address, folded into a fixed set of
// buckets: an object whose bucket is empty has nothing attached, which costs
// one load to learn and takes no lock.
inline constexpr unsigned kPageShift = 12;
inline constexpr size_t kPageBuckets = 4096;
KXPLAT_API extern std::atomic<uint32_t> g_pageCounts[kPageBuckets];

inline size_t PageBucket(uintptr_t address) { return (address >> kPageShift) % kPageBuckets; }

// False when nothing is attached at address; true says only that something
// may be.
inline bool MayHave(const void* address)
{
    return g_pageCounts[PageBucket(reinterpret_cast<uintptr_t>(address))].load(std::memory_order_relaxed) != 0;
}

// What is attached at address, or null.
KXPLAT_API void* Find(const void* address);
// Attaches value at address (null detaches) and returns what was attached
// before.
KXPLAT_API void* Exchange(const void* address, void* value);
// True when something is attached within [begin, end).
KXPLAT_API bool AnyWithin(const void* begin, const void* end);
// Detaches everything attached within [begin, end), handing each to release.
KXPLAT_API void DetachWithin(const void* begin, const void* end, void (*release)(void*));

}  // namespace kx::attachments
