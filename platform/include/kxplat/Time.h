// Time: the tick count, sleeping, local and system time, and a clock that
// tests can replace.
#pragma once

#include <cstdint>
#include <mutex>

#include "kxplat/Types.h"

#ifndef KXPLAT_API
#define KXPLAT_API __attribute__((visibility("default")))
#endif

// Calendar time as the original platform stores it (16 bytes, all WORDs).
#pragma pack(push, 1)
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
#pragma pack(pop)
static_assert(sizeof(SYSTEMTIME) == 16);
using LPSYSTEMTIME = SYSTEMTIME*;

namespace kx {

// Where the layer's time comes from. The default is the system's clocks; a test
// installs its own (ManualClock) to drive heartbeats, time-outs and rotations.
class KXPLAT_API Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock (only differences matter).
    virtual uint64_t SteadyMs() const = 0;
    // Local and UTC calendar time.
    virtual SYSTEMTIME LocalTime() const = 0;
    virtual SYSTEMTIME UtcTime() const = 0;
};

// The system's clocks.
Clock& SystemClock();

// The clock in use (SystemClock unless a test installed another).
Clock& CurrentClock();

// Installs clock for the whole process until the scope ends (not thread-safe
// against concurrent readers being replaced mid-call; install before starting
// the code under test).
class KXPLAT_API ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// A clock that moves only when told to. Thread-safe.
class KXPLAT_API ManualClock : public Clock {
public:
    // Starts at steady 0 and the given local time (UTC = local, no zone offset).
    explicit ManualClock(const SYSTEMTIME& start = {2024, 1, 1, 1, 0, 0, 0, 0});
    uint64_t SteadyMs() const override;
    SYSTEMTIME LocalTime() const override;
    SYSTEMTIME UtcTime() const override;
    void Advance(uint64_t ms);                 // moves steady and calendar time
    void SetLocalTime(const SYSTEMTIME& time); // calendar only

private:
    mutable std::mutex mutex_;
    uint64_t steadyMs_ = 0;
    int64_t localEpochMs_ = 0;
};

// Calendar helpers: day of week filled in, milliseconds since 1970 (no zone).
int64_t SystemTimeToEpochMs(const SYSTEMTIME& t);
SYSTEMTIME EpochMsToSystemTime(int64_t ms);

} // namespace kx

// Milliseconds since an arbitrary start, wrapping at 2^32 (about 49.7 days)
// as on the original platform; compare ticks by unsigned difference.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Suspends the calling thread (does not dispatch messages).
void Sleep(DWORD milliseconds);

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
