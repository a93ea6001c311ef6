/*
 * Builds the quote request and recognises its answer by the same header type, index and count
 * position, handing each price on to the caller's visitor.
 */
#include "ProfitCalcQuotes.h"

#include "QuoteWindowServices.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>

namespace profitquotes {

constexpr size_t kCountAt = 16;
constexpr size_t kCodesAt = 20;
constexpr size_t kMaxCodes = 0xFFFF;

}  // namespace profitquotes

std::vector<uint8_t> BuildProfitQuoteRequest(const std::vector<StockCode>& codes)
{
    using namespace profitquotes;
    // The count field has 16 bits, so codes beyond 65535 are left out of the packet.
    const size_t count = std::min(codes.size(), kMaxCodes);
    if (count == 0)
        return {};
    // Zero filling also supplies the two bytes between the count and the codes, which are not
    // written below.
    std::vector<uint8_t> packet(kCodesAt + count * sizeof(StockCode), 0);
    PacketHeader header{};
    header.type = kProfitQuoteType;
    header.index = kProfitQuoteIndex;
    kx::WriteAt(packet, 0, header);
    kx::WriteAt(packet, kCountAt, uint16_t(count));
    for (size_t i = 0; i < count; ++i)
        kx::WriteAt(packet, kCodesAt + i * sizeof(StockCode), codes[i]);
    return packet;
}

bool ForEachProfitQuote(const uint8_t* packet, size_t length,
                        const std::function<void(const StockCode& code, int32_t price)>& visit)
{
    using namespace profitquotes;
    // Must precede the reads of the header and the count, which lie within these first 20 bytes.
    if (!packet || length < kCodesAt)
        return false;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    if (header.type != kProfitQuoteType || header.index != kProfitQuoteIndex || kx::ReadAt<uint16_t>(packet, kCountAt) == 0)
        return false;
    ForEachRealtimePrice(packet, length, [&](const QuotePrices& prices) { visit(prices.code, prices.last); });
    // True means the packet was recognised, not that visit was called.
    return true;
}
