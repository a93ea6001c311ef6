/*
 * Holds the program-wide hot blocks and the latest quotes of their members, and prepares both for
 * the block calculation. CopySnapshot parses a quote answer into snapshots that m_snapshots owns,
 * while m_quoteMap gives the calculation plain pointers to them. CalcBlocks likewise builds a list
 * of pointers into m_calcBlocks. Both views are valid until the next rebuild.
 */
#include "HotBlockData.h"

#include <BlockMembers.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>

// The calculation reads a snapshot as its member record.
static_assert(offsetof(BlockQuoteSnapshot, openPrice) == offsetof(BlockMemberRecord, basePrice));
static_assert(offsetof(BlockQuoteSnapshot, latestPrice) == offsetof(BlockMemberRecord, latestPrice));
static_assert(offsetof(BlockQuoteSnapshot, totalVolume) == offsetof(BlockMemberRecord, totalVolume));
static_assert(offsetof(BlockQuoteSnapshot, amount) == offsetof(BlockMemberRecord, amount));
static_assert(sizeof(BlockQuoteSnapshot) >= sizeof(BlockMemberRecord));

HotBlockData& GetHotBlockData()
{
    static HotBlockData data;
    return data;
}

// With 100 bytes present and a declared length of 96, only 72 bytes follow the header, which makes
// 3 records of 24 bytes. A partial record at the end is not counted.
size_t SnapshotRecordCount(const uint8_t* answer, size_t present)
{
    if (!answer || present < kSnapshotRecordsAt)
        return 0;
    const size_t declared = kx::ReadAt<uint32_t>(answer, kSnapshotLengthAt);
    return std::min(declared, present - kSnapshotRecordsAt) / sizeof(BlockSnapshotAnswerRecord);
}

const BlockQuoteSnapshot* HotBlockData::FindQuote(const std::string& code) const
{
    const auto found = m_snapshots.find(code);
    return found == m_snapshots.end() ? nullptr : found->second.get();
}

void HotBlockData::ClearBlockQuoteMap()
{
    // The pointer map goes first, so it does not outlive the snapshots it points to.
    m_quoteMap.clear();
    m_snapshots.clear();
}

std::string HotBlockData::CopySnapshot(const uint8_t* answer, size_t present)
{
    // The old quotes are dropped even when the answer turns out to hold no records.
    ClearBlockQuoteMap();
    std::string text;
    const size_t count = SnapshotRecordCount(answer, present);
    for (size_t i = 0; i < count; ++i) {
        const auto record =
            kx::ReadAt<BlockSnapshotAnswerRecord>(answer, kSnapshotRecordsAt + i * sizeof(BlockSnapshotAnswerRecord));
        const std::string code = record.code.GetCodeString();
        text += kx::Format("代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f \t总手: %d\r\n", code.c_str(),
                           record.latestPrice, record.openPrice, double(record.amount), record.totalVolume);
        auto snapshot = std::make_unique<BlockQuoteSnapshot>();
        *snapshot = BlockQuoteSnapshot{};
        snapshot->stock = record.code;
        snapshot->openPrice = record.openPrice;
        snapshot->latestPrice = record.latestPrice;
        snapshot->totalVolume = record.totalVolume;
        snapshot->amount = record.amount;
        // The pointer is taken before the move. The snapshot itself stays where it is on the heap,
        // so the pointer remains good.
        m_quoteMap[code] = snapshot.get();
        m_snapshots[code] = std::move(snapshot);
    }
    return text;
}

const CalcBlockList& HotBlockData::CalcBlocks()
{
    m_calcBlocks.clear();
    m_calcBlocks.reserve(blocks.size());
    for (const auto& block : blocks) {
        CalcBlock& calc = m_calcBlocks.emplace_back();
        calc.name = block->name;
        calc.stocks.assign(block->members.begin(), block->members.end());
    }
    m_calcList.blocks.clear();
    // Addresses are collected after m_calcBlocks is complete, since growing the vector could move
    // its elements.
    for (const CalcBlock& calc : m_calcBlocks)
        m_calcList.blocks.push_back(&calc);
    return m_calcList;
}
