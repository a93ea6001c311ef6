/*
 * Converts between clock times and the 32-bit keys of K-line bars, and answers questions about
 * those keys. TimeToBarKey packs a time by period; BarKeyTicks unpacks a key into linear ticks, on
 * which BarKeyDistance and through it FindNearestRecord rest. NextTimeLabel picks the bars that
 * get an axis label. The calendar functions at the end work on split dates instead of keys, and
 * NextSessionTime steps them from bar to bar with the session table. Nothing here keeps state
 * between calls.
 */
#include "BarTime.h"

#include "OverlayStock.h"

#include <DateTools.h>
#include <StockLookups.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Bar times of one minute period, written as hhmm numbers and not as minutes of the day: 1300 is
// 13:00. NextSessionTime jumps at the two "last" times and adds step in between.
struct SessionRow {
    int16_t step;
    int16_t firstOfDay;  // hhmm
    int16_t lastOfMorning;
    int16_t firstOfAfternoon;
    int16_t lastOfDay;
};
// One row per minute period code 1 to 5.
constexpr SessionRow kSessionRows[5] = {
    {1, 931, 1129, 1300, 1459},
    {5, 935, 1125, 1300, 1500},
    {15, 945, 1115, 1300, 1500},
    {30, 1000, 1100, 1300, 1500},
    {60, 1030, 1030, 1300, 1500},
};

constexpr int64_t kTicksPerSecond = 10000000;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 584388 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A key as ticks since 1970, with its calendar parts; false when the key
// reads as no time for the period.
bool BarKeyTicks(int periodCode, int32_t key, int64_t& ticks)
{
    int64_t year, month, day, hour = 0, minute = 0;
    if (periodCode >= kPeriodDay && periodCode <= kPeriodMultiDay) {
        year = key / 10000;
        month = key / 100 % 100;
        day = key % 100;
    } else if ((periodCode >= kPeriod1Min && periodCode <= kPeriod60Min) || periodCode == kPeriod180Min) {
        // A minute key holds the years since 2010 in front of month, day, hour and minute:
        // 1403150935 reads as 2024-03-15 09:35.
        year = key / 100000000 + 2010;
        month = key / 1000000 % 100;
        day = key / 10000 % 100;
        hour = key / 100 % 100;
        minute = key % 100;
    } else {
        return false;
    }
    ticks = ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond;
    return true;
}

int32_t DayKey(const tm& t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }

}  // namespace

int32_t TimeToBarKey(time_t when, const BarPeriod& period)
{
    tm t{};
    localtime_r(&when, &t);
    const int year = t.tm_year + 1900;
    if (period.code >= kPeriodDay && period.code <= kPeriodMultiDay) {
        // multiKind is tested for all codes from day to multi-period, so a plain day or week
        // period must carry kMultiDays to get a yyyymmdd key such as 20240315.
        if (period.multiKind == kMultiMinutes)
            return int32_t(PackDateTimeNumber(year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min));
        if (period.multiKind == kMultiSeconds)
            return TimeToMonthDayTime(&when);
        return DayKey(t);
    }
    if ((period.code >= kPeriod1Min && period.code <= kPeriod60Min) || period.code == kPeriod180Min) {
        const int base = year >= 2010 ? 2010 : 1990;
        return (year - base) * 100000000 + (t.tm_mon + 1) * 1000000 + t.tm_mday * 10000 + t.tm_hour * 100 + t.tm_min;
    }
    return DayKey(t);
}

bool IsDayPeriod(const BarPeriod& period) { return period.code == kPeriodDay; }

bool IsMinuteLikePeriod(const BarPeriod& period)
{
    return period.code < kPeriodDay || (period.code == kPeriodMultiDay && period.multiKind == kMultiMinutes);
}

uint64_t BarKeyDistance(int periodCode, int32_t a, int32_t b)
{
    int64_t ta = 0, tb = 0;
    if (!BarKeyTicks(periodCode, a, ta) || !BarKeyTicks(periodCode, b, tb))
        return 0;
    // The larger value comes first, so the difference is not negative before it becomes unsigned.
    return uint64_t(ta > tb ? ta - tb : tb - ta);
}

int FindNearestRecord(const OverlayStock& stock, int32_t key, int periodCode)
{
    // An empty stock also gives 0, so the caller must check the count before using the index.
    int best = 0;
    uint64_t bestDistance = UINT64_MAX;
    for (int i = 0; i < stock.count; ++i) {
        const int32_t date = stock.records[i].date;
        if (date == key)
            return i;
        const uint64_t distance = BarKeyDistance(periodCode, date, key);
        if (distance <= bestDistance) {  // the later record wins a tie
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int NextTimeLabel(const DayRecord* records, int count, int start, int periodCode, std::string& label)
{
    if (!records || start < 0 || start >= count)
        return -1;
    tm reference{};
    // No hhmm number ends in 65, so the first bar of a minute page differs from this and gets its
    // label. The 1980 date below does the same for later day, week and longer bars.
    int referenceTime = 65;
    if (start == 0) {
        reference.tm_year = 80;
        reference.tm_mon = 0;
        reference.tm_mday = 1;
    } else {
        const time_t previous = NumberToTime(uint32_t(records[start - 1].date));
        localtime_r(&previous, &reference);
        referenceTime = records[start - 1].date % 10000;
    }
    char text[32];
    // The reference stays the bar before start through the whole loop. To label an axis, the
    // caller passes the index after the returned one as the next start.
    for (int i = start; i < count; ++i) {
        const time_t when = NumberToTime(uint32_t(records[i].date));
        if (when <= 0)
            continue;
        tm t{};
        localtime_r(&when, &t);
        if (periodCode == kPeriodDay) {
            if (t.tm_mon == reference.tm_mon && t.tm_year == reference.tm_year)
                continue;
            std::snprintf(text, sizeof text, "%04d/%02d", t.tm_year + 1900, t.tm_mon + 1);
        } else if (periodCode >= kPeriodWeek && periodCode <= kPeriodMultiDay) {
            if (t.tm_year == reference.tm_year)
                continue;
            std::snprintf(text, sizeof text, "%04d", t.tm_year + 1900);
        } else {
            if (records[i].date % 10000 == referenceTime)
                continue;
            std::snprintf(text, sizeof text, "%02d:%02d", t.tm_hour, t.tm_min);
        }
        label = text;
        return i;
    }
    return -1;
}

int SessionMinuteIndex(const int16_t* sessions, int minuteOfDay)
{
    int total = 0;
    for (int k = 0; k < 11; ++k) {
        const int start = sessions[2 * k];
        const int end = sessions[2 * k + 1];
        if (start == -1 || end == -1)
            break;
        // A minute in the break before session k stops the sum at the sessions already finished.
        // With 570-690 and 780-900, minute 700 gives 120 and minute 800 gives 120 + 20 = 140.
        if (k > 0 && minuteOfDay > sessions[2 * k - 1] && minuteOfDay < start)
            break;
        if (minuteOfDay >= start && minuteOfDay <= end)
            return total + (minuteOfDay - start);
        total += (end - start + 1440) % 1440;
    }
    return total;
}

int WeekdayOf(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the previous year, which puts the leap day
    // last. 2024-03-15 sums to 2538, and 2538 % 7 is 4, a Friday.
    if (month < 3) {
        month += 12;
        --year;
    }
    return (day + 2 * month + 3 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
}

BarCalendarDate AddMonths(BarCalendarDate date, int n)
{
    // Months count from 0 for the division: November plus 3 gives 13, so month 2 of the next year.
    // The day is not touched.
    const int months = date.month + n - 1;
    date.month = int16_t(months % 12 + 1);
    date.year = int16_t(date.year + months / 12);
    return date;
}

BarCalendarDate AddDays(BarCalendarDate date, int n)
{
    // day counts from 0 here: a month of 31 days ends at 30.
    int day = date.day + n - 1;
    // DaysInMonth is asked with a month from 0. January 30 plus 3 gives 32 here, less 31 is 1,
    // which becomes February 2.
    while (day >= DaysInMonth(date.year, date.month - 1)) {
        day -= DaysInMonth(date.year, date.month - 1);
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    date.day = int16_t(day + 1);
    if (WeekdayOf(date.year, date.month, date.day) == 6)
        return AddDays(date, 2);
    return date;
}

BarCalendarDate NextSessionTime(BarCalendarDate date, int periodCode)
{
    if (periodCode < kPeriod1Min || periodCode > kPeriod60Min)
        return date;
    // The row index relies on the minute codes running from 1 to 5, which the test above ensures.
    const SessionRow& row = kSessionRows[periodCode - 1];
    const auto setTime = [&date](int hhmm) {
        date.hour = int16_t(hhmm / 100);
        date.minute = int16_t(hhmm % 100);
    };
    const int now = date.hour * 100 + date.minute;
    if (now == row.lastOfDay) {
        date = AddDays(date, 1);
        if (WeekdayOf(date.year, date.month, date.day) == 6)
            date = AddDays(date, 2);
        setTime(row.firstOfDay);
    } else if (now == row.lastOfMorning) {
        // The midday break is jumped, not stepped through: a 5-minute bar at 11:25 is followed by
        // 13:00.
        setTime(row.firstOfAfternoon);
    } else {
        date.minute = int16_t(date.minute + row.step);
        // One carry is enough, since no step exceeds 60: 9:55 plus 5 becomes 10:00.
        if (date.minute >= 60) {
            date.minute = int16_t(date.minute - 60);
            ++date.hour;
        }
    }
    return date;
}
