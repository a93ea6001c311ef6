// Time functions and clocks of Time.h.
#include "kxplat/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace kx {
namespace {

class SystemClockImpl final : public Clock {
public:
    uint64_t SteadyMs() const override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    SYSTEMTIME LocalTime() const override { return Now(true); }
    SYSTEMTIME UtcTime() const override { return Now(false); }

private:
    static SYSTEMTIME Now(bool local)
    {
        using namespace std::chrono;
        const auto now = system_clock::now();
        // The time zone conversion works on whole seconds, so the milliseconds are taken
        // separately from the same reading of the clock.
        const time_t secs = system_clock::to_time_t(now);
        const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        std::tm tm{};
        if (local)
            localtime_r(&secs, &tm);
        else
            gmtime_r(&secs, &tm);
        SYSTEMTIME t;
        // tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
        // months from 1.
        t.wYear = static_cast<WORD>(tm.tm_year + 1900);
        t.wMonth = static_cast<WORD>(tm.tm_mon + 1);
        t.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
        t.wDay = static_cast<WORD>(tm.tm_mday);
        t.wHour = static_cast<WORD>(tm.tm_hour);
        t.wMinute = static_cast<WORD>(tm.tm_min);
        t.wSecond = static_cast<WORD>(tm.tm_sec);
        t.wMilliseconds = static_cast<WORD>(ms < 0 ? ms + 1000 : ms);
        return t;
    }
};

std::atomic<Clock*> g_clock{nullptr};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end. 1970-01-01 becomes year
    // 1969 with month index 10: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

} // namespace

Clock& SystemClock()
{
    static SystemClockImpl* clock = new SystemClockImpl;  // lives through static destruction
    return *clock;
}

Clock& CurrentClock()
{
    // With no clock installed the pointer is null and the system clock answers.
    Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : SystemClock();
}

// Replaces the clock for the whole process, not just this thread. The clock isn't owned and must
// outlive the scope; nested scopes must end in reverse order for the right one to come back.
ScopedClock::ScopedClock(Clock& clock) : previous_(g_clock.exchange(&clock)) {}
ScopedClock::~ScopedClock() { g_clock.store(previous_); }

// Takes the fields as they stand, with no time zone applied, and ignores wDayOfWeek.
int64_t SystemTimeToEpochMs(const SYSTEMTIME& t)
{
    const int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    return ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000 + int64_t(t.wSecond) * 1000 + t.wMilliseconds;
}

SYSTEMTIME EpochMsToSystemTime(int64_t ms)
{
    // Rounds down, also before 1970: for ms = -1 days is -1 and rest 86399999, which gives
    // 23:59:59.999 on 1969-12-31.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - days * 86400000;
    SYSTEMTIME t;
    // days % 7 can be as low as -6, and adding 11 keeps the sum positive. Day 0 gives 4
    // (Thursday), day -1 gives 3.
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // civil_from_days
    days += 719468;
    // The reverse of DaysFromCivil: day 719468 gives era 4, doe 135080, yoe 369, doy 306 and mp
    // 10, so 1 January; the (m <= 2) term then turns 1969 into 1970.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(rest / 3600000);
    rest %= 3600000;
    t.wMinute = static_cast<WORD>(rest / 60000);
    rest %= 60000;
    t.wSecond = static_cast<WORD>(rest / 1000);
    t.wMilliseconds = static_cast<WORD>(rest % 1000);
    return t;
}

ManualClock::ManualClock(const SYSTEMTIME& start) : localEpochMs_(SystemTimeToEpochMs(start)) {}

uint64_t ManualClock::SteadyMs() const
{
    std::lock_guard lock(mutex_);
    return steadyMs_;
}

SYSTEMTIME ManualClock::LocalTime() const
{
    std::lock_guard lock(mutex_);
    return EpochMsToSystemTime(localEpochMs_);
}

// This clock has no time zone; both times are the same.
SYSTEMTIME ManualClock::UtcTime() const { return LocalTime(); }

void ManualClock::Advance(uint64_t ms)
{
    std::lock_guard lock(mutex_);
    // Both clocks move together here, while SetLocalTime moves the calendar time alone and leaves
    // the steady count as it was.
    steadyMs_ += ms;
    localEpochMs_ += static_cast<int64_t>(ms);
}

void ManualClock::SetLocalTime(const SYSTEMTIME& time)
{
    std::lock_guard lock(mutex_);
    localEpochMs_ = SystemTimeToEpochMs(time);
}

} // namespace kx

// The 32-bit value wraps after about 49.7 days, so compare ticks by unsigned subtraction.
DWORD GetTickCount() { return static_cast<DWORD>(kx::CurrentClock().SteadyMs()); }
ULONGLONG GetTickCount64() { return kx::CurrentClock().SteadyMs(); }

void Sleep(DWORD milliseconds)
{
    // Waits in real time whatever clock is installed; a ManualClock neither shortens the wait nor
    // advances by it.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time)
        *time = kx::CurrentClock().LocalTime();
}

void GetSystemTime(SYSTEMTIME* time)
{
    if (time)
        *time = kx::CurrentClock().UtcTime();
}
