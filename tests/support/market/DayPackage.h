// The synthetic market's day bars as a day-data package (.qix), the file a
// user installs through 系统→数据维护→数据安装: a block of each Shanghai
// and Shenzhen security's ten years of bars.
#pragma once

#include "SyntheticMarket.h"

#include <atomic>
#include <string>

namespace kxtest {

// Writes the package of the market these options make, unless the file is
// there. The bars are made a batch of securities at a time in a market of
// their own, so that no market keeps every security's history. False when
// the file cannot be written or stop was set meanwhile (nothing is left).
bool WriteDayPackage(const SyntheticMarketOptions& options, const std::string& path,
                     const std::atomic<bool>* stop = nullptr);

// The package's file name for the options: one per seed, size and date.
std::string DayPackageName(const SyntheticMarket& market);

}  // namespace kxtest
