// The stock a calculation over a list of stocks runs for, which the program
// hands to the finance and block built-ins through CalcParam::pContext.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>

struct CalcStockItem {
    int32_t first = 0;   // replaces the functions' first key argument
    int32_t second = 0;  // and their second
    StockCode stock{};
    std::string name;

    std::string GetName() const { return name.substr(0, 32); }
};
