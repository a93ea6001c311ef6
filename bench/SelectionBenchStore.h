// The local store of the selection benchmarks: 5,000 Shanghai securities x
// 2,500 day bars (a random walk each), written once into the program
// folder's data\ and kept between runs, about 490 MB.
#pragma once

#include <MarketRecords.h>

#include <memory>
#include <vector>

inline constexpr int kBenchSecurities = 5000;
inline constexpr int kBenchBars = 2500;

// The securities' records, their day files written when missing.
std::vector<std::unique_ptr<StockCodeInfo>> MakeSelectionBenchStore();
