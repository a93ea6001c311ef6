/*
 * Fills the local store with generated day files and returns the records of the securities they
 * belong to. One date list is built first and shared, so bar i has the same date in each file
 * written by a call. Files that already have the expected size are kept; the others get a
 * pseudo-random price walk and are written in one go.
 */
#include "BenchDayStore.h"

#include <DayRecord.h>
#include <LocalDataFiles.h>

#include <algorithm>
#include <cstring>
#include <string>

std::vector<int32_t> BenchTradingDates(int count)
{
    std::vector<int32_t> dates;
    static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2014, month = 1, day = 1, weekday = 3;  // 2014-01-01 was a Wednesday
    while (int(dates.size()) < count) {
        if (weekday < 5)
            dates.push_back(year * 10000 + month * 100 + day);
        weekday = (weekday + 1) % 7;
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        // The bool adds one day to February in a leap year: 28 + 1 in 2016, so the month rolls
        // over when day reaches 30.
        if (++day > kDaysIn[month - 1] + (month == 2 && leap)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

std::vector<std::unique_ptr<StockCodeInfo>> MakeBenchDayStore(int securities, int bars)
{
    std::vector<std::unique_ptr<StockCodeInfo>> records;
    const std::vector<int32_t> dates = BenchTradingDates(bars);
    const int16_t dayUnits = 1;
    uint32_t seed = 2024;
    for (int s = 0; s < securities; ++s) {
        auto& stock = records.emplace_back(std::make_unique<StockCodeInfo>());
        stock->code.marketType = 0x1101;
        const std::string code = std::to_string(600000 + s);
        std::memcpy(stock->code.code, code.data(), 6);
        const std::string path = GetLocalDataPath(&stock->code, kDayKLine, 0, {}, &dayUnits);
        const int64_t bytes = int64_t(bars) * int64_t(sizeof(DayRecord));
        // Only the size is compared, so a changed walk with the same bar count leaves existing
        // files as they are. Kept files do not advance the seed.
        if (GetLocalFileSize(path) == bytes)
            continue;
        std::vector<DayRecord> days(static_cast<size_t>(bars));
        int32_t price = 10000;
        for (int i = 0; i < bars; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte modulo 201 gives a step of -100 to 100; the floor of 100 keeps the low,
            // price - 50, positive.
            price = std::max(100, price + int32_t(seed >> 24) % 201 - 100);
            days[size_t(i)] = DayRecord{dates[size_t(i)], price, price + 50, price - 50, price, 100000, 1000000,
                                        kNoExtraPrice, 0, 0, 0};
        }
        WriteLocalDataFile(path, days.data(), days.size() * sizeof(DayRecord));
    }
    return records;
}
