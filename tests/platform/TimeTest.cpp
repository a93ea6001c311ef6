// Tick count, local time and the replaceable clock.
#include <gtest/gtest.h>

#include <cstring>

#include <kxplat/Time.h>

namespace {

TEST(GetTickCount, AdvancesWithSleep)
{
    const DWORD start = GetTickCount();
    Sleep(30);
    const DWORD elapsed = GetTickCount() - start;  // unsigned difference survives the wrap
    EXPECT_GE(elapsed, 29u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(GetLocalTime, GivesAPlausibleCalendarTime)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    EXPECT_GE(t.wYear, 2024);
    EXPECT_GE(t.wMonth, 1);
    EXPECT_LE(t.wMonth, 12);
    EXPECT_GE(t.wDay, 1);
    EXPECT_LE(t.wDay, 31);
    EXPECT_LE(t.wHour, 23);
    EXPECT_LE(t.wDayOfWeek, 6);
    EXPECT_EQ(kx::EpochMsToSystemTime(kx::SystemTimeToEpochMs(t)).wDayOfWeek, t.wDayOfWeek);
}

TEST(ManualClock, DrivesTheTickCountAndTheCalendar)
{
    kx::ManualClock clock({2024, 2, 0, 28, 23, 59, 59, 500});
    kx::ScopedClock scope(clock);
    const DWORD start = GetTickCount();
    clock.Advance(1000);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    SYSTEMTIME t;
    GetLocalTime(&t);
    // 2024 is a leap year: one second after 23:59:59.5 on 28 February is 29 February.
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wMinute, 0);
    EXPECT_EQ(t.wSecond, 0);
    EXPECT_EQ(t.wMilliseconds, 500);
    EXPECT_EQ(t.wDayOfWeek, 4);  // a Thursday
}

TEST(ManualClock, TickCountWrapsAt32Bits)
{
    kx::ManualClock clock;
    kx::ScopedClock scope(clock);
    clock.Advance(0xFFFFFFFFull - 5);
    const DWORD before = GetTickCount();
    clock.Advance(10);
    EXPECT_LT(GetTickCount(), before);        // wrapped
    EXPECT_EQ(GetTickCount() - before, 10u);  // differences still work
    EXPECT_EQ(GetTickCount64(), 0xFFFFFFFFull + 5);
}

TEST(SystemTime, EpochConversionRoundTrips)
{
    struct Row {
        SYSTEMTIME time;
        int64_t epochMs;
    };
    const Row rows[] = {
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 0},
        {{2000, 3, 3, 1, 12, 30, 15, 250}, 951913815250},
        {{1969, 12, 3, 31, 23, 59, 59, 999}, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(kx::SystemTimeToEpochMs(row.time), row.epochMs);
        const SYSTEMTIME back = kx::EpochMsToSystemTime(row.epochMs);
        EXPECT_EQ(0, std::memcmp(&back, &row.time, sizeof back)) << row.epochMs;
    }
}

} // namespace
