#include "ProfitCalcQuotes.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>

namespace profitquotes {

constexpr size_t kCountAt = 16;
constexpr size_t kCodesAt = 20;
// A record: its code, 24 common bytes, then the market's body.
constexpr size_t kBodyAt = 32;
constexpr size_t kPriceInBody = 12;
constexpr size_t kMaxCodes = 0xFFFF;

}  // namespace profitquotes

std::vector<uint8_t> BuildProfitQuoteRequest(const std::vector<StockCode>& codes)
{
    using namespace profitquotes;
    const size_t count = std::min(codes.size(), kMaxCodes);
    if (count == 0)
        return {};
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
    if (!packet || length < kCodesAt)
        return false;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    const auto count = kx::ReadAt<uint16_t>(packet, kCountAt);
    if (header.type != kProfitQuoteType || header.index != kProfitQuoteIndex || count == 0)
        return false;
    size_t at = kCodesAt;
    for (uint16_t i = 0; i < count && length - at >= kBodyAt; ++i) {
        const auto code = kx::ReadAt<StockCode>(packet, at);
        int body = GetRealTimeDataLength(&code, 0);
        if (body == 0)
            body = GetRealTimeDataLength(&header.code, 0);
        // Without a body holding the price the records cannot be walked on.
        if (body < int(kPriceInBody + sizeof(int32_t)) || length - at - kBodyAt < size_t(body))
            break;
        visit(code, kx::ReadAt<int32_t>(packet, at + kBodyAt + kPriceInBody));
        at += kBodyAt + size_t(body);
    }
    return true;
}
