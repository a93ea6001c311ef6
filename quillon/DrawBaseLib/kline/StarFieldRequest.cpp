/*
 * Assembles the bytes that ask for a category's quotes. The part common to all requests is filled
 * first, with field masks derived from the two axis fields; the category kind then selects one of
 * three layouts, which sizes the buffer and adds its own data. The fixed part is copied in last,
 * once its option, category and count are known. Bytes that nothing writes stay zero from the
 * resize.
 */
#include "StarFieldRequest.h"

#include <QuoteFieldValues.h>

#include <algorithm>
#include <cstring>

namespace starrequest {

constexpr size_t kListTail = 12;          // zero bytes after a list's codes
constexpr size_t kNamedBlockSize = 468;
constexpr uint16_t kNamedBlockCount = 44;
constexpr size_t kNamedBlockNameOffset = 36;
constexpr uint16_t kMarketCategoryClass = 0x1300;
constexpr uint16_t kAllMarketsOfKindBit = 0x40;
constexpr uint16_t kCodeListCategory = 0x0800;
constexpr uint16_t kNamedBlockCategory = 0x0400;
constexpr size_t kMarketSize = 44;
constexpr uint32_t kAlwaysAskedField = 8;

} // namespace starrequest

// A kind word of 0x1234 gives 0x0200, a named block. Kinds other than the two named ones are asked
// for as a market.
uint16_t StarCategoryKind(const PageItem& category)
{
    return static_cast<uint16_t>(category.value1) & kStarCategoryKindMask;
}

std::vector<uint8_t> BuildStarFieldRequest(const StarFieldRequestArgs& args)
{
    using namespace starrequest;
    if (!args.category)
        return {};
    const PageItem& category = *args.category;
    const uint16_t kind = StarCategoryKind(category);

    StarFieldRequest fixed{};
    fixed.header.type = StarFieldRequest::kType;
    fixed.header.index = args.serial;
    fixed.header.requester = args.requester;
    fixed.header.code = args.stock;
    uint32_t mask1 = 0;
    uint32_t mask2 = 0;
    GetQuoteFieldMask(&mask1, &mask2, {args.xField, args.yField});
    // Bit 3 is set whatever fields the two axes need.
    fixed.mask1 = mask1 | kAlwaysAskedField;
    fixed.mask2 = mask2;

    std::vector<uint8_t> packet;
    if (kind == kStarCategoryCodeList) {
        if (args.codes.empty())
            return {};
        fixed.option = kStarFieldCodeList;
        fixed.category = kCodeListCategory;
        fixed.count = static_cast<uint16_t>(args.codes.size());
        packet.resize(sizeof(fixed) + args.codes.size() * sizeof(StockCode) + kListTail);
        std::memcpy(packet.data() + sizeof(fixed), args.codes.data(), args.codes.size() * sizeof(StockCode));
    } else if (kind == kStarCategoryNamedBlock) {
        fixed.option = kStarFieldNamedBlock;
        fixed.category = kNamedBlockCategory;
        fixed.count = kNamedBlockCount;
        packet.resize(kNamedBlockSize);
        // The name is copied at its full fixed size, so kNameSize must fit in the 432 bytes after
        // offset 36.
        std::memcpy(packet.data() + kNamedBlockNameOffset, category.name, PageItem::kNameSize);
    } else {
        fixed.option = kStarFieldMarket;
        const uint16_t type = category.code.marketType;
        // With bit 0x40 set, the high byte and that bit are dropped and 0x1300 is put in: 0x1141
        // becomes 0x1301, while 0x1101 goes out unchanged.
        fixed.category = (type & kAllMarketsOfKindBit) ? static_cast<uint16_t>((type & 0xBF) | kMarketCategoryClass)
                                                       : type;
        packet.resize(kMarketSize);
        std::memcpy(packet.data() + sizeof(fixed), &category.code, sizeof(StockCode));
    }
    std::memcpy(packet.data(), &fixed, sizeof(fixed));
    return packet;
}
