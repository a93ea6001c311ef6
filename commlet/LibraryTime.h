// The library's clock: calendar time at the quote servers' fixed offset of
// UTC+8, whatever zone the machine is in. The process's zone is left alone.
#pragma once

#include <kxplat/Time.h>

#include <cstdint>

namespace commlet {

constexpr int64_t kLibraryZoneOffsetMs = 8 * 3600 * 1000;

SYSTEMTIME LibraryNow();
// Milliseconds on the steady clock (the platform's, which tests can replace).
uint64_t SteadyNowMs();

} // namespace commlet
