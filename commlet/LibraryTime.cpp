#include "LibraryTime.h"

namespace commlet {

SYSTEMTIME LibraryNow()
{
    const int64_t utcMs = kx::SystemTimeToEpochMs(kx::CurrentClock().UtcTime());
    return kx::EpochMsToSystemTime(utcMs + kLibraryZoneOffsetMs);
}

uint64_t SteadyNowMs() { return kx::CurrentClock().SteadyMs(); }

} // namespace commlet
