// Stock-block files Block\<name>.blk: uint32 888, then one StockCode per
// stock. An older form (uint16 165, 12-byte records with the code at +6) is
// rewritten in the current form when it is first read.
#pragma once

#include "MarketRecords.h"

#include <string>
#include <vector>

class GlobalBlock;

constexpr uint32_t kBlockFileMark = 888;
constexpr uint16_t kOldBlockFileMark = 165;

// The stock manager's lookup: a code of market type 0 is looked up by its
// text alone; with useDefault an unknown code gives the default record.
using BlockStockLookup = StockCodeInfo* (*)(const StockCode& code, bool useDefault);
// Installed by the stock manager; without it no stock is known.
void SetBlockStockLookup(BlockStockLookup lookup);

// The path of a block; "" for a name that cannot be one file name.
std::string GetBlockFilePath(const std::string& name);
// The records of a current-form file into a block the holder owns; their count.
int LoadBlockFile(GlobalBlock& holder, const std::string& name);
// The stocks of a block (the default record for codes the tables lack),
// appended to stocks when given; their count.
int LoadBlockStocks(std::vector<StockCodeInfo*>* stocks, const std::string& name);

// Section names of Setting\InfoTree.ini holding "网上个股资料", file order.
int GetInfoTreeSections(std::vector<std::string>& sections);
// The key names of every non-empty section, appended.
int GetInfoTreeKeys(const std::vector<std::string>& sections, std::vector<std::string>& keys);
bool HasOnlineStockInfo();
