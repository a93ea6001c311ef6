/*
 * Keeps one process-wide atomic counter, zero at first, per ProcessCounter value.
 */
#include "kxplat/ProcessCounters.h"

namespace kx {

std::atomic<uint64_t>& GetProcessCounter(ProcessCounter which)
{
    static std::atomic<uint64_t> counters[size_t(ProcessCounter::kCount)];
    return counters[size_t(which)];
}

}  // namespace kx
