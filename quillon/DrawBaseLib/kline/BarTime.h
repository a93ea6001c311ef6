// The 32-bit date keys of K-line bars: packing a time for the page's
// period, distances between keys, the time-axis labels, minute indexes
// within the trading sessions and the small calendar that steps to the
// time of the next bar.
#pragma once

#include <KxView.h>  // the period codes

#include <cstdint>
#include <ctime>
#include <string>

struct DayRecord;
struct OverlayStock;

// Unit of the multi-period (code 9).
enum MultiPeriodKind : int { kMultiDays = 0, kMultiMinutes = 1, kMultiSeconds = 2 };

constexpr int32_t kGapDate = 0x7FFFFFFF;

// The page's period as the key functions read it.
struct BarPeriod {
    int code = kPeriodDay;
    int multiKind = kMultiDays;
};

// A calendar date of the projection functions, each part 16 bits.
struct BarCalendarDate {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    bool operator==(const BarCalendarDate&) const = default;
};

int32_t TimeToBarKey(time_t when, const BarPeriod& period);
bool IsDayPeriod(const BarPeriod& period);
bool IsMinuteLikePeriod(const BarPeriod& period);
// Absolute difference of the two keys' times in 100-ns units; 0 for a
// period without a distance form.
uint64_t BarKeyDistance(int periodCode, int32_t a, int32_t b);
// The record dated with the key, else the nearest one (the later on a tie).
int FindNearestRecord(const OverlayStock& stock, int32_t key, int periodCode);
// The next bar from start that opens a new time-axis label, with its text;
// -1 when there is none.
int NextTimeLabel(const DayRecord* records, int count, int start, int periodCode, std::string& label);
// sessions: up to eleven start/end pairs of minutes of the day, ended by -1.
int SessionMinuteIndex(const int16_t* sessions, int minuteOfDay);
int WeekdayOf(int year, int month, int day);  // 0 Monday .. 6 Sunday; month lengths: DaysInMonth of DateTools
BarCalendarDate AddMonths(BarCalendarDate date, int n);
BarCalendarDate AddDays(BarCalendarDate date, int n);
// Only the minute period codes 1 to 5 have a session row.
BarCalendarDate NextSessionTime(BarCalendarDate date, int periodCode);
