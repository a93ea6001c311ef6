// Counters kept once per process. The shared sources are built into every
// module, each with its own globals; a count that every module must see
// alike lives here, in the one copy of the platform layer.
#pragma once

#include <atomic>
#include <cstdint>

#ifndef KXPLAT_API
#define KXPLAT_API __attribute__((visibility("default")))
#endif

namespace kx {

enum class ProcessCounter {
    // Drawing extensions attached to formula values, by any module.
    kSeriesExtensions,
    kCount
};

KXPLAT_API std::atomic<uint64_t>& GetProcessCounter(ProcessCounter which);

}  // namespace kx
