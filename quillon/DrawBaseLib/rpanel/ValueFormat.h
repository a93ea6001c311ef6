// Volume and amount texts of the right-hand tables, which switch to 万 and
// 亿 units strictly above their thresholds. The marker is always a blank:
// these rows are coloured by their definitions or shown level.
#pragma once

#include <ValueText.h>

#include <cstdint>
#include <string>

std::string IndexVolumeText(int32_t volume);
std::string IndexAmountText(double amount);
std::string StockVolumeText(uint32_t volume);
std::string StockAmountText(double amount);
// The Hong Kong unit steps: "K" strictly above 1000, "M" strictly above
// 1000000, each with two decimals; the whole number below.
std::string KiloMegaText(double value);
