// Edge coverage for AFL++ from gcc's -fsanitize-coverage=trace-pc: gcc calls
// this at every basic block, and it counts the edge from the previous block
// in the map the fuzzer shares with the program (set up by AFL++'s runtime).
// Debian's gcc plugin of AFL++ is built for another gcc 12 release and
// refuses to load, so this takes its place.
#include <cstdint>

extern "C" uint8_t* __afl_area_ptr;

namespace {
constexpr uintptr_t kMapMask = (1u << 16) - 1;  // AFL++'s default map of 64 KiB
thread_local uintptr_t g_previousBlock = 0;
} // namespace

extern "C" __attribute__((visibility("default"), no_sanitize_coverage)) void __sanitizer_cov_trace_pc()
{
    const auto pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    const uintptr_t block = (pc ^ (pc >> 16)) & kMapMask;
    __afl_area_ptr[block ^ g_previousBlock]++;
    g_previousBlock = block >> 1;
}
