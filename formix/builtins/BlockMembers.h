// The member stocks of a block as the program's block calculation hands them
// to the block statistics: one byte-packed record per member, reached
// through the holder of the call's first argument node (a data-source node).
#pragma once

#include <ExpNode.h>
#include <MarketRecords.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BlockMemberRecord {
    StockCode stock;
    uint8_t reserved0[24];
    int32_t basePrice;    // base of the day's change, in price units
    uint8_t reserved1[8];
    int32_t latestPrice;  // above 0 when the member traded
    uint32_t totalVolume;
    float amount;
    uint8_t reserved2[80];
    int32_t volumeForm;   // above 0: the volume is in lots already
};
#pragma pack(pop)
static_assert(offsetof(BlockMemberRecord, basePrice) == 32);
static_assert(offsetof(BlockMemberRecord, latestPrice) == 44);
static_assert(offsetof(BlockMemberRecord, totalVolume) == 48);
static_assert(offsetof(BlockMemberRecord, amount) == 52);
static_assert(offsetof(BlockMemberRecord, volumeForm) == 136);
static_assert(sizeof(BlockMemberRecord) == 140);

// The payload of the first argument node: the block's members, not owned;
// null entries are skipped.
struct BlockMembersHolder : HolderBase {
    const BlockMemberRecord* const* members = nullptr;
    int32_t count = 0;
};
