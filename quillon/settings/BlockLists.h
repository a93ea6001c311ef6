// The block files of Block\: the definition files (block.def, its received
// copy block.def.def, UsrDefblock.def, UsrDefHot.def), the member files
// <name>.blk and the block market that shows every block as a pseudo-stock.
// The list, test and edit operations are members of CPublicData; their
// codes are here.
#pragma once

#include <string>
#include <vector>

struct MarketRecord;
class StockCodeInfo;

// Kinds of CPublicData::ListBlocks (the low 4 bits count).
enum BlockListKind : int {
    kListHotBlocks = 0,
    kListUserBlocks = 1,
    kListSystemBlocks = 2,
    kListBlockFiles = 3,
};

// Operations of CPublicData::SaveBlock.
enum SaveBlockOperation : int {
    kSaveSelectedStocks = 0,  // one stock, else the active chart object's selection
    kSaveStockList = 1,
    kCreateBlock = 2,
    kDeleteBlock = 3,
    kUnfileBlock = 4,   // out of a category
    kFileBlock = 5,     // under a category
};

// Operations of CPublicData::EditBlockEntry.
enum BlockEntryOperation : int {
    kWriteBlockEntry = 2,
    kDeleteBlockEntryEverywhere = 3,
    kDeleteBlockEntry = 4,
    kRenameBlockEntry = 6,
};

inline constexpr char kOwnBlockName[] = "自选板块";
inline constexpr char kUserBlockSection[] = "自定义板块";

// Block\ and its definition files.
std::string GetBlockFolder();
std::string GetBlockDefPath();          // block.def
std::string GetUserBlockDefPath();      // UsrDefblock.def
std::string GetHotBlockDefPath();       // UsrDefHot.def

// Replaces a block's members with the stocks, in their order and each once,
// in one step (a temporary file renamed over the old one), so a failed write
// keeps the old members. The definition entry goes under the category of the
// definitions file (the system's block.def when systemFile is set), as
// creating the block writes it. 1 on success, 0 otherwise.
int ReplaceBlockMembers(const std::string& name, const std::vector<StockCodeInfo*>& stocks,
                        const std::string& category, bool systemFile);

// Rebuilds block.def from block.def.def and UsrDefblock.def unless block.def
// is unchanged since the last merge. Returns 1.
int MergeBlockDefinitions();
// Fills the block market (0x1400) with one record per block file; without
// rebuild an unchanged block.def only adds new user blocks. 0 when there is
// no block market or no block.
int BuildBlockMarket(int rebuild);
// Appends the user blocks the market lacks; non-zero when it appended.
int AppendUserBlocksToMarket(MarketRecord* market);
