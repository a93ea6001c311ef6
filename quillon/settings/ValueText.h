// The text forms of quote numbers: a sign against the reference value first,
// then the value scaled by its divisor with the asked decimals, and " －"
// for a zero or missing value. Also the small date and marker texts of the
// report tables.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Flags of the value formatters.
enum ValueTextFlags : unsigned {
    kValueNoPlusSign = 1,   // a blank instead of "+"
    kValueNoMinusSign = 2,  // a blank instead of "-"
    kValuePercent = 4,      // "%" after the number
    kValueBlankForEmpty = 8,  // " " instead of the empty-value text
};

// decimals > 0: that many decimals; < 0: -decimals digits, zero-padded,
// of the whole quotient; 0: the whole quotient (rounded in the integer
// form). A divisor of 0 counts as 1; a zero value or a negative divisor
// gives the empty-value text.
std::string FormatValueText(double value, int reference, int divisor, int16_t decimals, unsigned flags);
// The integer form takes 64 bits: a day's turnover passes 2^31 in its units.
std::string FormatIntValueText(int64_t value, int64_t reference, int divisor, int16_t decimals, unsigned flags);
std::string FormatUIntValueText(unsigned value, int reference, int divisor, int16_t decimals, unsigned flags);

// " －": a blank and the full-width hyphen-minus.
std::string GetEmptyValueText();
// "~", "`" or "^" by the remainder of n by 3 (0, 1, else).
char MarkerChar(int n);
// "日" for 1 ... "六" for 7; empty otherwise.
std::string GetWeekdayName(int day);
// yyyymmdd (00:00) or a packed date and time ((year - 2010) x 10^8 +
// mmddhhmm) as local time; -1 for anything else or an invalid field.
time_t PackedDateToTime(unsigned n);
