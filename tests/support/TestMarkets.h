// Markets of test securities in the program's stock tables. Each security's
// sub-market (the low four bits of its type) takes the Shanghai/Shenzhen
// trading day and the market's name.
#pragma once

#include <StockManager.h>

#include <cstdint>
#include <vector>

namespace kxtest {

struct TestSecurity {
    uint16_t type;
    const char* code;
    const char* name;
    const char* pinyin = "";
    int32_t prevClose = 0;
    int32_t extra = 0;
};

// Fills an existing market record with the securities.
void FillTestMarket(MarketRecord& market, uint16_t group, const char* name, int16_t priceUnit,
                    const std::vector<TestSecurity>& securities);
// Makes the market and adds it to the stock tables.
void AddTestMarket(uint16_t group, const char* name, int16_t priceUnit, const std::vector<TestSecurity>& securities);

}  // namespace kxtest
