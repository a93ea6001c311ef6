// Dates as yyyymmdd integers, times as hhmmss integers, and their conversions
// to time values (seconds since 1970, local time).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// A value above 9999 is a date and gives its year; Gregorian rule.
bool IsLeapYear(int yearOrDate);
// Month index 0..11; 30 for an index above 11.
int DaysInMonth(int year, int monthIndex);
// Year 1971..2038, a real day, and midnight of it not later than now.
bool IsValidDate(int date);
// Midnight local time of a valid date; 0 otherwise.
time_t DateToTime(int date);
// "yyyy年mm月dd日" when the date is above 19710101, then "hh:mm:ss" when the
// time is not negative.
std::string FormatDateTime(int date, int time);

// 19000101..99991231 a date, 1010000..12312359 MMDDhhmm of 2010, from
// 101010000 YYMMDDhhmm of 2010 + YY; local standard time; -1 when not
// valid or not representable in 32 bits.
int32_t DateNumberToTime(uint32_t number);

// The last weekday before the date, or -1.
int PreviousWeekday(int date);
// A date (year capped at 2037) or a packed date-time y·10^8 + MMddhhmm as a
// local time; out-of-range parts become 1 (month, day) or 0 (hour, minute).
time_t NumberToTime(uint32_t number);
int GetNowTime();    // hhmmss now
int GetTodayDate();  // yyyymmdd today
