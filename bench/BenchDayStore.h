// Generated day histories in the local store for the system-test bench
// (the same walk as formula_calc_bench's store).
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <memory>
#include <vector>

// count weekday dates from 2014-01-01 on, as yyyymmdd.
std::vector<int32_t> BenchTradingDates(int count);

// The day files of securities 600000, 600001, ... (market 0x1101): a random
// walk around 100.00 of the given number of bars, written once and kept
// between runs. Returns the securities' records.
std::vector<std::unique_ptr<StockCodeInfo>> MakeBenchDayStore(int securities, int bars);
