// The fund view's line menu: the fund's and its basket's bid and ask levels
// and the IOPV line, each item's command a fixed base plus its line key.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>

constexpr UINT kTrendFundLineMenu = 10189;
constexpr UINT kTrendFundLineCommandBase = 31960;
constexpr UINT kTrendReturnCommand = 30219;

// Registers the menu with the program's resources; once per process.
void RegisterTrendFundLineMenu();

// The line key of a command of the menu, or -1.
int16_t TrendFundLineKeyOf(UINT command);
