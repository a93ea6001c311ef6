// Blocks as the host hands them to the formula library: the groups that block
// analysis ranks (built and owned by the host) and a block's member list.
#pragma once

#include <string>
#include <vector>

class StockCodeInfo;

struct BlockAnalyseBlock {
    std::string name;
    std::vector<const StockCodeInfo*> stocks;  // the host's records
};

struct BlockAnalyseGroup {
    std::string name;  // "所有板块" for group 0, else the block category
    std::vector<BlockAnalyseBlock> blocks;
    // Filled by the host for a calculation, one entry per stock in this order.
    std::vector<const StockCodeInfo*> stocks;
    std::vector<double> weights;               // circulating shares
    std::vector<std::vector<double>> results;  // the column formulas' values; empty: no values
    const std::vector<std::string>* formulas = nullptr;  // the dialog's column formulas, columns 2 and up
};

using BlockAnalyseGroupList = std::vector<BlockAnalyseGroup*>;

// "Compile Data" 30: the host fills `stocks` (sized by code 31's answer)
// with the members of the named block.
struct BlockMembersRequest {
    const std::string* name = nullptr;
    std::vector<const StockCodeInfo*>* stocks = nullptr;
};
