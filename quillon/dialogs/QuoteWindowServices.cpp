/*
 * Walks the price records of two kinds of quote packet and hands the prices to a callback, one
 * record at a time. Both walks take the packet's own count as an upper bound only and also stop
 * where the given bytes end. Real-time records differ in length by code, so that walk measures
 * each one; pushed records have a fixed step.
 */
#include "QuoteWindowServices.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>

namespace quotewindow {

constexpr size_t kCountAt = 16;
constexpr size_t kRecordsAt = 20;
constexpr size_t kRecordHead = 32;
constexpr size_t kPushedRecordSize = 32;
// Every market body starts with open, high, low and the latest price.
constexpr size_t kOpenAt = kRecordHead;
constexpr size_t kLastAt = kRecordHead + 12;

size_t DeclaredCount(const uint8_t* bytes) { return kx::ReadAt<uint16_t>(bytes, kCountAt); }

}  // namespace quotewindow

QuoteWindowServices& QuoteWindowServices::Get()
{
    static QuoteWindowServices services;
    return services;
}

void ForEachRealtimePrice(const void* packet, size_t length, const std::function<void(const QuotePrices&)>& visit)
{
    using namespace quotewindow;
    if (!packet || length < kRecordsAt)
        return;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const size_t count = DeclaredCount(bytes);
    size_t at = kRecordsAt;
    // Each size is checked against the bytes left before it is added, so at never passes length
    // and the unsigned subtraction cannot wrap.
    for (size_t i = 0; i < count && length - at >= sizeof(StockCode); ++i) {
        QuotePrices prices;
        prices.code = kx::ReadAt<StockCode>(bytes, at);
        const int size = GetRealTimeDataLength(&prices.code, int(kRecordHead));
        // A record must reach the end of the latest price, 44 + 4 = 48 bytes, which also turns
        // away zero and negative sizes.
        if (size < int(kLastAt + sizeof(int32_t)) || size_t(size) > length - at)
            return;
        prices.open = kx::ReadAt<int32_t>(bytes, at + kOpenAt);
        prices.last = kx::ReadAt<int32_t>(bytes, at + kLastAt);
        visit(prices);
        at += size_t(size);
    }
}

void ForEachPushedPrice(const void* packet, size_t length, const std::function<void(const QuotePrices&)>& visit)
{
    using namespace quotewindow;
    if (!packet || length < kRecordsAt)
        return;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    // A packet of 84 bytes holds (84 - 20) / 32 = 2 records, so a declared count of 5 gives two
    // visits.
    const size_t count = std::min(DeclaredCount(bytes), (length - kRecordsAt) / kPushedRecordSize);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kRecordsAt + i * kPushedRecordSize;
        QuotePrices prices;
        prices.code = kx::ReadAt<StockCode>(bytes, at);
        prices.last = kx::ReadAt<int32_t>(bytes, at + sizeof(StockCode));
        visit(prices);
    }
}
