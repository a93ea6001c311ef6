// Builders of market initialisation data and a scratch program folder for
// the stock manager and local store tests.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

// The program folder of these tests (Windows form, trailing "\").
const std::string& StocksProgramFolder();
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The run log's lines that contain the text.
int CountRunLogLines(const std::string& text);

struct TestStock {
    std::string code;
    std::string name;
    uint16_t type;
    int32_t prevClose = 0;
    int32_t extra = 0;
};

struct TestSubMarket {
    std::string name;
    uint16_t type;
    int16_t first;
    int16_t count;
    std::vector<std::pair<int16_t, int16_t>> sessions = {{570, 690}, {780, 900}};
    int16_t totalMinutes = 240;
};

StockCode MakeCode(uint16_t type, const std::string& code);

// One MarketBlock: head, sub-markets, stock count and records.
std::vector<uint8_t> BuildMarketBlock(uint16_t type, const std::string& name, int32_t date,
                                      const std::vector<TestSubMarket>& subMarkets,
                                      const std::vector<TestStock>& stocks, uint32_t checkValue = 0x1234);
// An initialisation answer of the given blocks.
std::vector<uint8_t> BuildInitAnswer(const std::vector<std::vector<uint8_t>>& blocks, int16_t count,
                                     int16_t origin = 0);

// Shanghai (0x1100) with an index sub-market 0x1100 and an A-share
// sub-market 0x1101, sessions 09:30-11:30 and 13:00-15:00.
std::vector<uint8_t> ShanghaiBlock(int32_t date, const std::vector<TestStock>& stocks);
// Resets the stock tables and applies the block.
struct MarketRecord;
MarketRecord* ApplyFreshBlock(const std::vector<uint8_t>& block);
