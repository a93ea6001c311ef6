#include "KLineDateStep.h"

#include <TradingSessions.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

struct CalendarMinute {
    year_month_day day;
    int minute = 0;  // of the day
};

year_month_day DayOf(int year, int month, int day)
{
    return year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
}

int32_t DayDate(const year_month_day& day)
{
    return int(day.year()) * 10000 + int(unsigned(day.month())) * 100 + int(unsigned(day.day()));
}

// One trading day on: a Saturday result moves on two more days.
year_month_day AddTradingDays(const year_month_day& day, int days)
{
    sys_days next = sys_days(day) + std::chrono::days(days);
    if (std::chrono::weekday(next) == std::chrono::Saturday)
        next += std::chrono::days(2);
    return year_month_day(next);
}

year_month_day AddMonths(const year_month_day& day, int months)
{
    year_month_day next = day + std::chrono::months(months);
    if (!next.ok())
        next = next.year() / next.month() / std::chrono::last;
    return next;
}

std::vector<std::pair<int, int>> SessionsOf(uint16_t marketType)
{
    std::vector<std::pair<int, int>> sessions;
    int count = 0;
    const int16_t(*pairs)[2] = marketType ? GetTradeSessions(marketType, &count) : nullptr;
    for (int i = 0; pairs && i < count && pairs[i][0] >= 0; ++i)
        sessions.emplace_back(pairs[i][0], pairs[i][1]);
    if (sessions.empty())
        sessions = {{570, 690}, {780, 900}};
    return sessions;
}

// The bar end minutes periods past the given one, across sessions and days.
CalendarMinute AdvanceMinuteBar(CalendarMinute at, int minutes, uint16_t marketType)
{
    const auto sessions = SessionsOf(marketType);
    int left = minutes;
    for (int guard = 0; guard < 64 && left > 0; ++guard) {
        bool moved = false;
        for (const auto& [open, close] : sessions) {
            if (at.minute >= close)
                continue;
            const int from = std::max(at.minute, open);
            const int step = std::min(left, close - from);
            at.minute = from + step;
            left -= step;
            moved = true;
            if (left == 0)
                break;
        }
        if (left > 0 || !moved) {
            at.day = AddTradingDays(at.day, 1);
            at.minute = 0;
        }
    }
    return at;
}

constexpr int MinutesOfPeriod(int period)
{
    constexpr int minutes[] = {0, 1, 5, 15, 30, 60};
    return period >= 1 && period <= 5 ? minutes[period] : 0;
}

}  // namespace

int32_t EncodeMinuteDate(int year, int month, int day, int hour, int minute)
{
    return (year - 2010) * 100000000 + month * 1000000 + day * 10000 + hour * 100 + minute;
}

int32_t NextKLineDate(int period, int32_t date, uint16_t marketType)
{
    if (period >= 6 && period <= 9) {
        const year_month_day day = DayOf(date / 10000, date / 100 % 100, date % 100);
        if (!day.ok())
            return 0;
        if (period == 8)
            return DayDate(AddMonths(day, 1));
        return DayDate(AddTradingDays(day, period == 7 ? 7 : 1));
    }
    if (period >= 1 && period <= 5) {
        const int rest = date % 100000000;
        CalendarMinute at;
        at.day = DayOf(2010 + date / 100000000, rest / 1000000, rest / 10000 % 100);
        if (!at.day.ok())
            return 0;
        at.minute = rest / 100 % 100 * 60 + rest % 100;
        const CalendarMinute next = AdvanceMinuteBar(at, MinutesOfPeriod(period), marketType);
        return EncodeMinuteDate(int(next.day.year()), int(unsigned(next.day.month())), int(unsigned(next.day.day())),
                                next.minute / 60, next.minute % 60);
    }
    return 0;
}
