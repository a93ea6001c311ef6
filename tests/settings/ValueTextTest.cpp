/*
 * Checks the texts built for numbers, markers and weekdays, and the conversion of packed dates to
 * local time. The formatting cases run one table through the integer and the double form, which
 * round differently.
 */
#include "ValueText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ValueText, SignScaleAndDecimals)
{
    struct Case {
        double value;
        bool integerForm;
        int reference, divisor;
        int16_t decimals;
        unsigned flags;
        std::string want;
    };
    // The sign comes from comparing the value with the reference, not with zero: 9000 against
    // 10000 gives "-90.00", and an equal value gets a blank. Negative decimals set a minimum digit
    // count, so -5 with -3 is "-005". INT_MIN has no positive int counterpart, so its digits need
    // a wider type.
    const Case cases[] = {
        {12345, true, 10000, 100, 2, 0, "+123.45"},
        {12345, true, 10000, 100, 2, kValuePercent, "+123.45%"},
        {12345, true, 10000, 100, 2, kValueNoPlusSign, " 123.45"},
        {10000, true, 10000, 100, 2, 0, " 100.00"},
        {9000, true, 10000, 100, 2, 0, "-90.00"},
        {9000, true, 10000, 100, 2, kValueNoMinusSign, " 90.00"},
        {-5, true, 0, 1, -3, 0, "-005"},
        {7, true, 0, 0, 0, 0, "+7"},              // divisor 0 counts as 1
        {1260, true, 0, 100, 0, 0, "+13"},        // integer form rounds
        {12.6, false, 0, 1, 0, 0, "+12"},         // double form truncates
        {12.6, false, 0, 1, -4, 0, "+0012"},
        {5, true, 0, 100, 0, kValuePercent, " －"},  // a zero quotient is empty
        {5, true, 0, 100, 0, kValueBlankForEmpty, " "},
        {0.4, false, 0, 1, 0, 0, "+0"},  // the double quotient is not 0.0
        {0.0, false, 0, 1, 2, 0, " －"},
        {0.0, false, 0, 1, 2, kValueBlankForEmpty, " "},
        {5, true, 0, -1, 2, 0, " －"},            // negative divisor
        {INT_MIN, true, 0, 1, -1, 0, "-2147483648"},
    };
    for (const Case& c : cases) {
        const std::string text = c.integerForm
                                     ? FormatIntValueText(static_cast<int>(c.value), c.reference, c.divisor,
                                                          c.decimals, c.flags)
                                     : FormatValueText(c.value, c.reference, c.divisor, c.decimals, c.flags);
        EXPECT_EQ(text, c.want) << c.value << " / " << c.divisor << " decimals " << c.decimals;
    }
    EXPECT_EQ(FormatUIntValueText(4000000000u, 0, 1000, 1, 0), "+4000000.0");
    EXPECT_EQ(FormatIntValueText(int64_t{451600000000}, 0, 100, 2, 0), "+4516000000.00") << "past 2^31";
    EXPECT_EQ(GetEmptyValueText(), "\x20\xA3\xAD");
}

TEST(ValueText, ManyDecimalsStayInsideTheText)
{
    const std::string text = FormatValueText(1.5, 0, 1, 400, kValuePercent);
    // Sign, "1.", 400 decimals and the percent sign make 404 characters.
    ASSERT_EQ(text.size(), 1 + 2 + 400 + 1u);
    EXPECT_EQ(text.substr(0, 5), "+1.50");
    EXPECT_EQ(FormatIntValueText(3, 0, 1, -300, 0).size(), 301u);
}

TEST(ValueText, MarkersAndWeekdays)
{
    // The marker depends on n modulo 3, with negatives wrapped upwards: -1 counts as 2 and gives
    // the same marker as 5.
    const std::pair<int, char> markers[] = {{3, '~'}, {4, '`'}, {5, '^'}, {0, '~'}, {-1, '^'}, {-3, '~'}};
    for (const auto& [n, marker] : markers)
        EXPECT_EQ(MarkerChar(n), marker) << n;
    EXPECT_EQ(GetWeekdayName(1), "日");
    EXPECT_EQ(GetWeekdayName(7), "六");
    EXPECT_EQ(GetWeekdayName(0), "");
    EXPECT_EQ(GetWeekdayName(8), "");
}

// Builds the expected times in the local zone; tm_isdst of -1 lets mktime work out daylight
// saving.
time_t LocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(ValueText, PackedDates)
{
    // Two layouts are accepted. 20240131 is year, month and day; 403151230 is years since 2010,
    // then month, day, hour and minute, so 15 March 2014 12:30. With the year digit 0 it shrinks
    // to 12312359, 31 December 2010 23:59. Month 13, day 0, hour 24 and minute 60 each give -1.
    const std::pair<unsigned, time_t> cases[] = {
        {20240131, LocalTime(2024, 1, 31, 0, 0)},
        {20240230, LocalTime(2024, 3, 1, 0, 0)},  // any day 1-31 passes, normalised
        {403151230, LocalTime(2014, 3, 15, 12, 30)},
        {12312359, LocalTime(2010, 12, 31, 23, 59)},
        {1010000, LocalTime(2010, 1, 1, 0, 0)},
        {20241301, -1},
        {20240100, -1},
        {403152430, -1},
        {403151260, -1},
        {19000100, -1},
        {1009999, -1},
        {0, -1},
    };
    for (const auto& [packed, want] : cases)
        EXPECT_EQ(PackedDateToTime(packed), want) << packed;
}

}  // namespace
