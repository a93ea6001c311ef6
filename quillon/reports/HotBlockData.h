// What every hot-block ranking report shares: the list of hot blocks with
// their member securities, and the quote snapshot of those members that the
// block calculation reads while it evaluates the block functions. Both live
// as long as the program; a run of one report replaces them for all.
#pragma once

#include <CalcRecords.h>
#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// One member's latest quote, laid out as the member record the block
// statistics read: the open price stands where they take the base of the
// day's change. Every byte the answer does not fill stays zero.
struct BlockQuoteSnapshot {
    StockCode stock;
    uint8_t reserved0[24];
    int32_t openPrice;
    uint8_t reserved1[8];
    int32_t latestPrice;
    int32_t totalVolume;
    float amount;
    uint8_t reserved2[88];
};
#pragma pack(pop)
static_assert(offsetof(BlockQuoteSnapshot, openPrice) == 32);
static_assert(offsetof(BlockQuoteSnapshot, latestPrice) == 44);
static_assert(offsetof(BlockQuoteSnapshot, totalVolume) == 48);
static_assert(offsetof(BlockQuoteSnapshot, amount) == 52);
static_assert(sizeof(BlockQuoteSnapshot) == 144);

#pragma pack(push, 1)
// One record of the snapshot answer 514, from offset 28 on.
struct BlockSnapshotAnswerRecord {
    StockCode code;
    int32_t openPrice;
    int32_t latestPrice;
    int32_t totalVolume;
    float amount;
};
#pragma pack(pop)
static_assert(sizeof(BlockSnapshotAnswerRecord) == 24);

inline constexpr size_t kSnapshotLengthAt = 24;
inline constexpr size_t kSnapshotRecordsAt = 28;

// A hot block and its members as its member file lists them.
struct BlockEntry {
    std::string name;
    std::vector<StockCodeInfo*> members;
};

// A category of blocks: its name and, once built, the positions of its
// blocks in the block list.
struct BlockCategory {
    std::string name;
    std::unique_ptr<std::vector<int32_t>> blockIndexes;
};

class HotBlockData {
public:
    // The blocks of the last block-list run, in the order of UsrDefHot.def.
    std::vector<std::unique_ptr<BlockEntry>> blocks;

    // Code text -> the member's snapshot; a later record of the same code
    // text replaces an earlier one whatever its market.
    const StockEntryMap& QuoteMap() const { return m_quoteMap; }
    const BlockQuoteSnapshot* FindQuote(const std::string& code) const;
    void ClearBlockQuoteMap();
    // Replaces the snapshot with the records of a 514 answer of `present`
    // bytes and returns the text of TextHq.dat for them.
    std::string CopySnapshot(const uint8_t* answer, size_t present);

    // The calculation's view of the block list: one CalcBlock per block,
    // rebuilt on every call.
    const CalcBlockList& CalcBlocks();

private:
    std::map<std::string, std::unique_ptr<BlockQuoteSnapshot>> m_snapshots;
    StockEntryMap m_quoteMap;
    std::vector<CalcBlock> m_calcBlocks;
    CalcBlockList m_calcList;
};

HotBlockData& GetHotBlockData();

// The number of whole records of a 514 answer: its length field, but never
// more than the bytes that follow the field.
size_t SnapshotRecordCount(const uint8_t* answer, size_t present);
