// The current finance values of every stock, kept in memory from the finance
// file Setting\curfinance.fin and read by numeric column id.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#pragma pack(push, 1)

// Addressed as 40 float slots by column: slot 0 is the int32 1.
struct FinanceBlock {
    int32_t one = 1;
    float values[39]{};
};
static_assert(sizeof(FinanceBlock) == 160);

// A record of the finance file.
struct FinanceFileRecord {
    int32_t zero;
    char code[6];  // NUL-padded
    float values[39];
};
static_assert(sizeof(FinanceFileRecord) == 166);

#pragma pack(pop)

// A column this table does not hold, or a code without a record.
constexpr double kMissingFinanceValue = -2147483648.0;

// A path other than the default file is imported (empty: the default file
// is read) and copied to the default file; gives the number of codes. The
// default path itself saves the table there; gives 0.
int LoadFinanceFile(const std::string& path);
std::string DefaultFinancePath();
int ClearFinanceData(bool deleteTable);
// Replaces the whole table; a code keeps its first block.
void ReplaceFinanceTable(const std::vector<std::pair<std::string, FinanceBlock>>& blocks);
const FinanceBlock* GetFinanceData(const StockCode* code);
const FinanceBlock* GetFinanceDataOf(const StockCode* code);
double GetFinanceField(const FinanceBlock* block, int column);
// The share base of the turnover: 100 x column 11155 for B shares, 0 for
// indexes, 100 x column 11157 for the rest.
double GetStockInfoPercent(const FinanceBlock* block, const StockCode* code);
