// Block analysis without its windows: the analysis columns and their file,
// the code-key index of a group's stocks, the per-block statistics, the
// value formats and the result file.
#pragma once

#include <BlockAnalyseGroup.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct AnalyseItem {
    enum Method : int32_t { kMean = 0, kWeightedMean = 1, kTotal = 2 };
    static constexpr int32_t kWidth = 70;

    std::string name;
    std::string formula;
    int32_t method = kMean;
    int32_t format = 1;
    int32_t width = kWidth;
};

// The two fixed columns "板块名" and "股票数"; user columns follow.
constexpr size_t kFixedAnalyseColumns = 2;
std::vector<AnalyseItem> FixedAnalyseItems();

// blockanalyse.def: "[name]", ";formula", "format-method" per user column.
std::vector<AnalyseItem> ParseAnalyseDef(const std::string& text);
// The user columns (fixed ones skipped); an empty list is an empty file.
std::string FormatAnalyseDef(const std::vector<AnalyseItem>& items);

// (numeric code key, position in the group's stock list), ascending by key.
using StockKeyIndex = std::vector<std::pair<int64_t, int32_t>>;
int64_t StockCodeKey(const StockCodeInfo& stock);
StockKeyIndex BuildStockKeyIndex(const std::vector<const StockCodeInfo*>& stocks);
// The stock's position in the group's stock list, -1 when not indexed.
int32_t FindStockPosition(const StockKeyIndex& index, const StockCodeInfo& stock);

struct BlockAnalyseRow {
    std::string name;
    std::vector<double> values;  // [0] the stock count, [j-1] column j's statistic
};
struct BlockAnalyseTable {
    int32_t computed = 2;  // columns with valid values
    std::vector<BlockAnalyseRow> rows;
};

// Rows with each block's name and stock count; nothing computed.
void ResetAnalyseTable(BlockAnalyseTable& table, const BlockAnalyseGroup& group, size_t columnCount);
// Folds the group's per-stock results into one row per block. A weighted
// mean over no weight is 0. `progress` gets each block's percent.
void AggregateBlocks(const BlockAnalyseGroup& group, const StockKeyIndex& index, const std::vector<AnalyseItem>& items,
                     BlockAnalyseTable& table, const std::function<void(int percent)>& progress);

std::string FormatAnalyseValue(int32_t format, double value);
// The tab-separated result file with "\r\n" line ends.
std::string FormatBlockAnalyseResult(const std::vector<AnalyseItem>& items, const BlockAnalyseTable& table);
