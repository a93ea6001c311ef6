// The lookups of an object's security inside multi-security answers. Every
// count and record length of an answer is checked against the bytes there.
#include "KxBase.h"
#include "RequestBatch.h"

#include <MarketRecords.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstdint>

namespace replyfilters {

constexpr size_t kEntryCountOffset = sizeof(PacketHeader);
constexpr size_t kFirstEntryOffset = kEntryCountOffset + sizeof(int32_t);
constexpr size_t kQuoteEntryHead = sizeof(StockCode) + 24;

// The bytes of one answer and a cursor over its entries.
class EntryWalk {
public:
    EntryWalk(const void* packet, int length)
        : m_bytes(static_cast<const uint8_t*>(packet)), m_length(packet && length > 0 ? size_t(length) : 0)
    {
        if (Fits(kEntryCountOffset, sizeof(int32_t)))
            m_count = kx::ReadAt<int32_t>(m_bytes, kEntryCountOffset);
    }

    int32_t Count() const { return m_count; }
    bool Fits(size_t offset, size_t size) const { return offset <= m_length && size <= m_length - offset; }
    const uint8_t* At(size_t offset) const { return m_bytes + offset; }
    StockCode CodeAt(size_t offset) const { return kx::ReadAt<StockCode>(m_bytes, offset); }
    int32_t Int32At(size_t offset) const { return kx::ReadAt<int32_t>(m_bytes, offset); }

private:
    const uint8_t* m_bytes;
    size_t m_length;
    int32_t m_count = 0;
};

// Walks entries of records counted at countOffset (records of recordSize
// after headSize bytes); the offset of the code's entry from the entry area.
int FindFixedEntry(const void* packet, int length, const StockCode& code, size_t countOffset, size_t headSize,
                   size_t recordSize)
{
    const EntryWalk walk(packet, length);
    size_t at = kFirstEntryOffset;
    for (int32_t i = 0; i < walk.Count(); ++i) {
        if (!walk.Fits(at, headSize))
            return -1;
        const StockCode entryCode = walk.CodeAt(at);
        if (IsSameStockCode(&code, &entryCode))
            return int(at - kFirstEntryOffset);
        const int32_t records = walk.Int32At(at + countOffset);
        if (records < 0 || size_t(records) > (SIZE_MAX - headSize) / recordSize)
            return -1;
        at += headSize + recordSize * size_t(records);
    }
    return -1;
}

int FindQuoteEntries(const void* packet, int length, const StockCode& code, const uint8_t** entry,
                     std::vector<const uint8_t*>* collect)
{
    const EntryWalk walk(packet, length);
    size_t at = kFirstEntryOffset;
    int found = -1;
    for (int32_t i = 0; i < walk.Count(); ++i) {
        if (!walk.Fits(at, kQuoteEntryHead))
            break;
        const StockCode entryCode = walk.CodeAt(at);
        const size_t size = kQuoteEntryHead + size_t(std::max(0, GetRealTimeDataLength(&entryCode, 0)));
        if (!walk.Fits(at, size))
            break;
        if (IsSameStockCode(&code, &entryCode)) {
            if (found < 0) {
                found = i;
                if (entry)
                    *entry = walk.At(at);
            }
            if (!collect)
                return found;
            collect->push_back(walk.At(at));
        }
        at += size;
    }
    return collect ? int(collect->size()) : found;
}

}  // namespace replyfilters


int CKxBase::FindStockEntry24(const void* packet, int length, const StockCodeInfo* stock)
{
    if (!stock)
        stock = GetStock();
    if (!packet || !stock)
        return -1;
    return replyfilters::FindFixedEntry(packet, length, stock->code, sizeof(StockCode), sizeof(StockCode) + sizeof(int32_t), 24);
}

int CKxBase::FindStockEntry8(const void* packet, int length, const StockCodeInfo* stock)
{
    if (!stock)
        stock = GetStock();
    if (!packet || !stock)
        return -1;
    return replyfilters::FindFixedEntry(packet, length, stock->code, 16, 16 + sizeof(int32_t), 8);
}

int CKxBase::FindStockEntryVar(const void* packet, int length, const uint8_t** entry, const StockCodeInfo* stock,
                               std::vector<const uint8_t*>* collect, LPARAM)
{
    if (!stock)
        stock = GetStock();
    if (!packet || !stock)
        return -1;
    return replyfilters::FindQuoteEntries(packet, length, stock->code, entry, collect);
}

BOOL CKxBase::IsOwnStockReply(const void* packet, int length, const StockCodeInfo* stock)
{
    if (!stock)
        stock = GetStock();
    if (!packet || !stock || length < int(sizeof(PacketHeader)))
        return FALSE;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    const StockCodeInfo* replyStock = ::GetStock(&header.code, true);
    return replyStock && IsSameStockCode(&replyStock->code, &stock->code);
}

int FindEntryInPacket(const void* packet, int length, const uint8_t** entry, const StockCode* code)
{
    if (!packet || !code)
        return -1;
    return replyfilters::FindQuoteEntries(packet, length, *code, entry, nullptr);
}
