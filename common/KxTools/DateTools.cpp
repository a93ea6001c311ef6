#include "DateTools.h"

#include <kxplat/Text.h>

#include <chrono>
#include <climits>

namespace {

struct DateParts {
    int year;
    int month;
    int day;
};

DateParts SplitDate(int date) { return {date / 10000, date / 100 % 100, date % 100}; }

// Local time of the given fields; dst -1 lets the library decide.
time_t LocalTime(int year, int month, int day, int hour, int minute, int dst)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = dst;
    return std::mktime(&fields);
}

std::tm LocalNow()
{
    const time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    return fields;
}

int InRangeOr(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

}  // namespace

bool IsLeapYear(int yearOrDate)
{
    const int year = yearOrDate > 9999 ? yearOrDate / 10000 : yearOrDate;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int monthIndex)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monthIndex < 0 || monthIndex > 11)
        return 30;
    return monthIndex == 1 && IsLeapYear(year) ? 29 : kDays[monthIndex];
}

bool IsValidDate(int date)
{
    const DateParts d = SplitDate(date);
    if (d.year < 1971 || d.year > 2038 || d.month < 1 || d.month > 12)
        return false;
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month - 1))
        return false;
    const time_t midnight = LocalTime(d.year, d.month, d.day, 0, 0, -1);
    return midnight != -1 && midnight <= std::time(nullptr);
}

time_t DateToTime(int date)
{
    if (!IsValidDate(date))
        return 0;
    const DateParts d = SplitDate(date);
    return LocalTime(d.year, d.month, d.day, 0, 0, -1);
}

std::string FormatDateTime(int date, int time)
{
    std::string text;
    if (date > 19710101) {
        const DateParts d = SplitDate(date);
        text = kx::Format("%04d年%02d月%02d日", d.year, d.month, d.day);
    }
    if (time >= 0)
        text += kx::Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text;
}

int32_t DateNumberToTime(uint32_t number)
{
    int year, month, day, hour = 0, minute = 0;
    if (number >= 19000101 && number <= 99991231) {
        year = int(number / 10000);
        month = int(number / 100 % 100);
        day = int(number % 100);
    } else if ((number >= 1010000 && number <= 12312359) || number >= 101010000) {
        year = 2010 + int(number / 100000000);
        month = int(number / 1000000 % 100);
        day = int(number / 10000 % 100);
        hour = int(number / 100 % 100);
        minute = int(number % 100);
    } else {
        return -1;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59)
        return -1;
    const time_t result = LocalTime(year, month, day, hour, minute, 0);
    if (result < 0 || result > INT32_MAX)
        return -1;
    return static_cast<int32_t>(result);
}

int PreviousWeekday(int date)
{
    using namespace std::chrono;
    const DateParts d = SplitDate(date);
    if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return -1;
    // An impossible day (31 February) rolls over into the next month.
    const sys_days day = sys_days{year{d.year} / month(unsigned(d.month)) / 1} + days{d.day - 1};
    const unsigned dayOfWeek = weekday{day}.c_encoding();  // 0 Sunday
    const int back = dayOfWeek == 0 ? 2 : dayOfWeek == 1 ? 3 : 1;
    const year_month_day result{day - days{back}};
    return int(result.year()) * 10000 + int(unsigned(result.month())) * 100 + int(unsigned(result.day()));
}

time_t NumberToTime(uint32_t number)
{
    if (number >= 19000101 && number <= 99991231) {
        const int year = int(number / 10000) < 2037 ? int(number / 10000) : 2037;
        return LocalTime(year, InRangeOr(int(number % 10000 / 100), 1, 12, 1), InRangeOr(int(number % 100), 1, 31, 1), 0,
                         0, -1);
    }
    if ((number >= 1010000 && number <= 12312359) || number >= 101010000) {
        const int y = int(number / 100000000);
        const int year = y <= 21 ? 2010 + y : 1990 + y;
        const int month = InRangeOr(int(number / 1000000 % 100), 1, 12, 1);
        const int day = InRangeOr(int(number / 10000 % 100), 1, 31, 1);
        const int hour = InRangeOr(int(number % 10000 / 100), 0, 23, 0);
        const int minute = InRangeOr(int(number % 100), 0, 59, 0);
        return LocalTime(year, month, day, hour, minute, -1);
    }
    return 0;
}

int GetNowTime()
{
    const std::tm now = LocalNow();
    return now.tm_hour * 10000 + now.tm_min * 100 + now.tm_sec;
}

int GetTodayDate()
{
    const std::tm now = LocalNow();
    return (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
}
