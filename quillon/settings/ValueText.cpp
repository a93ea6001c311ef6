/*
 * Formats quote numbers as a sign, a scaled magnitude and an optional percent mark, and converts
 * small date and marker codes. The public formatters settle zero values and unusable divisors
 * first, derive the sign from the comparison with the reference, and pass the absolute value to
 * FormatMagnitude. The integer and double forms share that step but differ in how they treat whole
 * quotients.
 */
#include "ValueText.h"

#include <kxplat/Text.h>

#include <cmath>
#include <cstdlib>

namespace {

const std::string kEmptyValueText = " －";

std::string EmptyValue(unsigned flags) { return (flags & kValueBlankForEmpty) ? " " : kEmptyValueText; }

// The magnitude of a value in both of its forms: the integer form divides
// and rounds as integers, the double form as doubles.
struct Magnitude {
    double real;
    int64_t whole;
    bool integerForm;
};

// Steps after the sign: the value is known to be non-zero and the divisor
// positive.
std::string FormatMagnitude(char sign, const Magnitude& m, int divisor, int16_t decimals, unsigned flags)
{
    std::string text(1, sign);
    const double quotient = m.real / divisor;
    // A negative count is a minimum width: 75 with divisor 1 and decimals -6 gives "000075" after
    // the sign.
    if (decimals < 0) {
        const long long whole = m.integerForm ? m.whole / divisor : static_cast<long long>(quotient);
        text += kx::Format("%0*lld", -static_cast<int>(decimals), whole);
    } else if (decimals > 0) {
        text += kx::Format("%.*f", static_cast<int>(decimals), quotient);
    } else if (m.integerForm) {
        // The emptiness test truncates while the output rounds: 15 / 10 prints as 2, but 9 / 10
        // truncates to 0 and gives the empty text, without sign or percent mark.
        if (m.whole / divisor == 0)
            return EmptyValue(flags);
        text += kx::Format("%.0f", quotient);
    } else {
        // Only an exact zero is empty here, and the output truncates: 15 / 10 prints as 1 and 9 /
        // 10 as 0.
        if (quotient == 0.0)
            return EmptyValue(flags);
        text += kx::Format("%lld", static_cast<long long>(quotient));
    }
    if (flags & kValuePercent)
        text += '%';
    return text;
}

char SignOf(int order, unsigned flags)
{
    if (order > 0)
        return (flags & kValueNoPlusSign) ? ' ' : '+';
    if (order < 0)
        return (flags & kValueNoMinusSign) ? ' ' : '-';
    return ' ';
}

}  // namespace

std::string FormatValueText(double value, int reference, int divisor, int16_t decimals, unsigned flags)
{
    if (divisor == 0)
        divisor = 1;
    if (value == 0.0 || divisor < 0)
        return EmptyValue(flags);
    // The sign tells the side of the reference, not the sign of the value: 95 against 100 gives
    // "-95" with divisor 1 and no decimals.
    const int order = value > reference ? 1 : (value == reference ? 0 : -1);
    return FormatMagnitude(SignOf(order, flags), Magnitude{std::fabs(value), 0, false}, divisor, decimals, flags);
}

std::string FormatIntValueText(int64_t value, int64_t reference, int divisor, int16_t decimals, unsigned flags)
{
    if (divisor == 0)
        divisor = 1;
    if (value == 0 || divisor < 0)
        return EmptyValue(flags);
    const int order = value > reference ? 1 : (value == reference ? 0 : -1);
    // INT64_MIN has no positive counterpart and llabs would overflow on it, so the nearest
    // magnitude is used.
    const int64_t whole = value == INT64_MIN ? INT64_MAX : std::llabs(value);
    return FormatMagnitude(SignOf(order, flags), Magnitude{static_cast<double>(whole), whole, true}, divisor,
                           decimals, flags);
}

std::string FormatUIntValueText(unsigned value, int reference, int divisor, int16_t decimals, unsigned flags)
{
    // Takes the double form, so whole quotients are truncated, not rounded as in
    // FormatIntValueText.
    return FormatValueText(static_cast<double>(value), reference, divisor, decimals, flags);
}

std::string GetEmptyValueText() { return kEmptyValueText; }

char MarkerChar(int n)
{
    switch (n % 3) {
    case 0: return '~';
    case 1: return '`';
    default: return '^';
    }
}

std::string GetWeekdayName(int day)
{
    static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
    return day >= 1 && day <= 7 ? kNames[day - 1] : "";
}

// The two layouts cannot collide: packed 2010 dates end at 12312359, below the first yyyymmdd
// value, and packed 2011 starts at 101010000, above the last. For example, 1312311530 is 13 + 2010
// = 2023, 31 December, 15:30. PackDateTimeNumber counts its years from 1990, so its results must
// not be passed in here.
time_t PackedDateToTime(unsigned n)
{
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (n >= 19000101 && n <= 99991231) {
        year = n / 10000;
        month = n / 100 % 100;
        day = n % 100;
    } else if ((n >= 1010000 && n <= 12312359) || n >= 101010000) {
        year = n / 100000000 + 2010;
        const unsigned rest = n % 100000000;
        month = rest / 1000000;
        day = rest / 10000 % 100;
        hour = rest / 100 % 100;
        minute = rest % 100;
    } else {
        return -1;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59)
        return -1;
    std::tm local{};
    local.tm_year = static_cast<int>(year) - 1900;
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = static_cast<int>(hour);
    local.tm_min = static_cast<int>(minute);
    // Lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
