/*
 * Turns server packets into quote entries. A reply is checked for type and requester, then cut
 * into records of one size, which follows from the two masks in its header, and each record is
 * expanded into structures the caller owns. A push is walked entry by entry, since an entry's
 * length depends on its code, and its results point into the packet instead of copying the quotes.
 * Pushed quotes must therefore not be used after the packet's bytes are gone.
 */
#include "StarFieldReply.h"

#include <MarketHelpers.h>

#include <algorithm>
#include <cstring>

namespace starreply {

constexpr uint16_t kStarReplyType = 0x0202;
constexpr size_t kReplyMask1 = 16;
constexpr size_t kReplyMask2 = 20;
constexpr size_t kReplyDataLength = 24;
constexpr size_t kReplyRecords = 28;
constexpr size_t kPushCount = 16;
constexpr size_t kPushEntries = 20;
constexpr size_t kPushEntryHead = sizeof(StockCode) + sizeof(QuoteExtra);
constexpr int kQuoteSlots = 28;
constexpr int kExtraSlots = 6;
constexpr int kHandUnitSlot = 26;

// Copies the bytes, so the offset need not be aligned for T. The caller must have checked that the
// value lies within the packet.
template <typename T>
T ReadPacket(const uint8_t* packet, size_t offset)
{
    T value{};
    std::memcpy(&value, packet + offset, sizeof(T));
    return value;
}

} // namespace starreply

const uint8_t* ParseQuoteRecord(const uint8_t* data, uint32_t mask, uint32_t extraMask, RealTimeQuote* quote,
                                QuoteExtra* extra, StockCode* code)
{
    using namespace starreply;
    if (!data || !quote || !extra || !code)
        return nullptr;
    int32_t values[kQuoteSlots] = {};
    int32_t extraValues[kExtraSlots] = {};
    // No length is passed in, so the caller must make sure that the whole record is there;
    // ReadStarFieldReply does so with recordSize.
    const uint8_t* next = ExpandMaskedValues(data, mask, extraMask, values, extraValues, nullptr);
    std::memcpy(code, data, sizeof(StockCode));
    *quote = RealTimeQuote{};
    // The members before handUnitValue are filled as one block, so their layout must keep matching
    // the order of the int32 slots. handUnitValue is narrower and is set on its own from slot 26.
    std::memcpy(quote, values, offsetof(RealTimeQuote, handUnitValue));
    quote->handUnitValue = static_cast<uint16_t>(values[kHandUnitSlot]);
    std::memcpy(extra->values, extraValues, sizeof(extra->values));
    return next;
}

bool IsStarFieldSecurity(uint16_t marketType)
{
    return MarketType::ClassOf(marketType) == MarketType::Securities && !MarketType::IsIndexType(marketType);
}

bool ReadStarFieldReply(const uint8_t* packet, size_t length, uint32_t requester, size_t maxEntries,
                        std::vector<StarQuoteEntry>* entries)
{
    using namespace starreply;
    // Clearing comes before the checks, so a refused reply leaves an empty list and no stale
    // entries.
    entries->clear();
    // This also keeps length - kReplyRecords below from wrapping around. A 100-byte packet leaves
    // 72 bytes for records, so a stated length of 500 is cut to 72.
    if (!packet || length < kReplyRecords)
        return false;
    // Another requester's quote table (a report's) must not replace the stars.
    if (ReadPacket<uint16_t>(packet, offsetof(PacketHeader, type)) != kStarReplyType
        || ReadPacket<uint32_t>(packet, offsetof(PacketHeader, requester)) != requester)
        return false;
    const uint32_t mask1 = ReadPacket<uint32_t>(packet, kReplyMask1);
    const uint32_t mask2 = ReadPacket<uint32_t>(packet, kReplyMask2);
    // The stated data length is trusted only as far as the packet reaches.
    const size_t dataLength = std::min<size_t>(ReadPacket<uint32_t>(packet, kReplyDataLength), length - kReplyRecords);
    // The code is part of the size, so the loop advances even when both masks are 0.
    const size_t recordSize = sizeof(StockCode) + MaskedRecordSize(mask1) + MaskedRecordSize(mask2);
    const uint8_t* data = packet + kReplyRecords;
    for (size_t offset = 0; offset + recordSize <= dataLength && entries->size() < maxEntries; offset += recordSize) {
        StarQuoteEntry entry;
        ParseQuoteRecord(data + offset, mask1, mask2, &entry.quote, &entry.extra, &entry.code);
        // Refused securities do not use up maxEntries, since the loop tests the number of entries
        // kept.
        if (IsStarFieldSecurity(entry.code.marketType))
            entries->push_back(entry);
    }
    return true;
}

std::vector<PushedQuote> ReadPushedQuotes(const uint8_t* packet, size_t length)
{
    using namespace starreply;
    std::vector<PushedQuote> pushed;
    if (!packet || length < kPushEntries)
        return pushed;
    const uint32_t count = ReadPacket<uint32_t>(packet, kPushCount);
    size_t offset = kPushEntries;
    // The count comes from the packet, so each step also checks that an entry's head still fits.
    for (uint32_t i = 0; i < count && offset + kPushEntryHead <= length; ++i) {
        PushedQuote entry;
        entry.code = ReadPacket<StockCode>(packet, offset);
        const int bodyLength = GetRealTimeDataLength(&entry.code, 0);
        const size_t entryLength = kPushEntryHead + static_cast<size_t>(std::max(bodyLength, 0));
        if (bodyLength > 0 && offset + entryLength > length)
            break;
        entry.extra = reinterpret_cast<const QuoteExtra*>(packet + offset + sizeof(StockCode));
        // A body shorter than a quote record at the packet's end is not read.
        if (offset + kPushEntryHead + sizeof(RealTimeQuote) <= length)
            entry.quote = reinterpret_cast<const RealTimeQuote*>(packet + offset + kPushEntryHead);
        // The quote may still be null here while extra is set, so users of the entry must test it.
        pushed.push_back(entry);
        // Without a body length the start of the next entry is unknown.
        if (bodyLength <= 0)
            break;
        offset += entryLength;
    }
    return pushed;
}
