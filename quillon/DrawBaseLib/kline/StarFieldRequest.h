// The one request of the star field: the quotes of a whole category (a list
// of codes, a named block or a market) for the two chosen report fields.
#pragma once

#include <MarketRecords.h>
#include <SharedRecords.h>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// Fixed part; the category's codes or description follow at 32.
struct StarFieldRequest {
    static constexpr uint16_t kType = 0x0202;
    PacketHeader header;
    uint16_t option;    // StarFieldOption
    uint16_t zero;
    uint32_t mask1;     // fields of the quote record
    uint32_t mask2;     // extra block slots
    uint16_t category;
    uint16_t count;
};
static_assert(sizeof(StarFieldRequest) == 32);
#pragma pack(pop)

enum StarFieldOption : uint16_t {
    kStarFieldCodeList = 1,
    kStarFieldMarket = 3,
    kStarFieldNamedBlock = 56,
};

// Category kinds of a page's kind word (bits 0x0F00).
enum StarFieldCategoryKind : uint16_t {
    kStarCategoryKindMask = 0x0F00,
    kStarCategoryNamedBlock = 0x0200,
    kStarCategoryCodeList = 0x0300,
};

struct StarFieldRequestArgs {
    uint8_t serial = 0;
    uint32_t requester = 0;
    StockCode stock{};                // the cut's stock
    const PageItem* category = nullptr;
    std::vector<StockCode> codes;     // the stock list, in list order
    uint16_t xField = 0;
    uint16_t yField = 0;
};

// The category kind read from the page kind word at byte 4 of the item.
uint16_t StarCategoryKind(const PageItem& category);

// The request bytes; empty when there is nothing to ask (no category, or a
// list without codes).
std::vector<uint8_t> BuildStarFieldRequest(const StarFieldRequestArgs& args);
