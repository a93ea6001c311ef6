// The date of the bar after a K-line bar, in the records' date encoding:
// yyyymmdd for day-based periods, (year - 2010) x 100,000,000 + mmddhhmm for
// minute periods.
#pragma once

#include <cstdint>

// Periods 6 and 9 one day on (a Saturday goes on to Monday), 7 a week, 8 a
// month (day kept), 1-5 the next bar within the market's sessions (the
// Shanghai/Shenzhen day without a market). Other periods give 0.
int32_t NextKLineDate(int period, int32_t date, uint16_t marketType = 0);

// A minute-period date from calendar parts, and back.
int32_t EncodeMinuteDate(int year, int month, int day, int hour, int minute);
