#include "IndexMinuteSeries.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr size_t kIndexAnswerCountAt = 96;
constexpr size_t kIndexAnswerRecordsAt = 100;
constexpr size_t kTrendRecordSize = 8;
constexpr size_t kLeadRecordSize = 16;
// Quote fields of the push entry: the 80-byte quote starts at +32.
constexpr size_t kPushBuyForceAt = 32 + 32;
constexpr size_t kPushSellForceAt = 32 + 36;
constexpr size_t kPushAdlAt = 32 + 60;
// The push entry: head of 32 bytes, then the index's 80-byte quote.
constexpr size_t kIndexPushEntrySize = 32 + 80;

struct IndexAnswerHead {
    int32_t prevClose;
    int32_t high;
    int32_t low;
    int32_t count;
};

// The answer's head when the answer holds every record it announces.
bool ReadIndexAnswerHead(const uint8_t* packet, size_t length, size_t recordSize, IndexAnswerHead& head)
{
    if (!packet || length < kIndexAnswerRecordsAt)
        return false;
    head.prevClose = kx::ReadAt<int32_t>(packet, 16);
    head.high = kx::ReadAt<int32_t>(packet, 20);
    head.low = kx::ReadAt<int32_t>(packet, 24);
    head.count = std::max<int32_t>(0, kx::ReadAt<int16_t>(packet, kIndexAnswerCountAt));
    return length >= kIndexAnswerRecordsAt + recordSize * size_t(head.count);
}

size_t IndexRecordSize(uint16_t type)
{
    switch (type) {
    case kIndexTrendRequest:
        return kTrendRecordSize;
    case kIndexAdlRequest:
        return 12;
    case kIndexLongShortRequest:
    case kIndexForceRequest:
        return 16;
    default:
        return 0;
    }
}

IndexPaneKind PaneOfAnswer(uint16_t type)
{
    switch (type) {
    case kIndexAdlRequest:
        return IndexPaneKind::kAdl;
    case kIndexLongShortRequest:
        return IndexPaneKind::kLongShort;
    case kIndexForceRequest:
        return IndexPaneKind::kForce;
    default:
        return IndexPaneKind::kNone;
    }
}

// A 0 in the answer means "unchanged": the slot before's value, and slot 0
// keeps what it had.
void TakeOrRepeat(std::vector<int32_t>& values, int32_t slot, int32_t value)
{
    if (value != 0)
        values[size_t(slot)] = value;
    else if (slot > 0)
        values[size_t(slot)] = values[size_t(slot) - 1];
}

}  // namespace

std::vector<uint8_t> BuildIndexTrendRequest(bool leadPage, uint8_t serial, uint32_t requester,
                                            const StockCode& code)
{
    return BuildIndexRequest(leadPage ? kIndexLeadRequest : kIndexTrendRequest, serial, requester, code);
}

std::vector<uint8_t> BuildIndexRequest(uint16_t type, uint8_t serial, uint32_t requester, const StockCode& code)
{
    std::vector<uint8_t> bytes(kIndexRequestSize, 0);
    const uint16_t codeCount = 1;
    std::memcpy(bytes.data(), &type, 2);
    bytes[2] = serial;
    std::memcpy(bytes.data() + 4, &requester, 4);
    std::memcpy(bytes.data() + 8, &code, sizeof code);
    std::memcpy(bytes.data() + 16, &codeCount, 2);
    std::memcpy(bytes.data() + 20, &code, sizeof code);
    return bytes;
}

bool ToExchangeIndexCode(const StockCode& source, StockCode& destination)
{
    static const struct {
        const char* own;
        const char* exchange;
    } kCompositeIndexCodes[] = {{"1A0001", "000001"}, {"2A01", "399001"}};
    destination = source;
    if (!MarketType::IsIndexType(source.marketType))
        return false;
    const std::string code = source.GetCodeString();
    for (const auto& entry : kCompositeIndexCodes) {
        if (strcasecmp(code.c_str(), entry.own) == 0) {
            std::memset(destination.code, 0, sizeof destination.code);
            std::memcpy(destination.code, entry.exchange, std::strlen(entry.exchange));
            return true;
        }
    }
    return false;
}

int32_t IndexAverageValue(int16_t offset, int32_t prevClose)
{
    return int32_t((offset * 0.0001 + 1) * prevClose);
}

void IndexMinuteSeries::SetSlotCount(int32_t slots)
{
    const size_t size = size_t(std::max(0, slots));
    m_filled = 0;
    m_lastCumulative = 0;
    m_records.assign(size, MinuteRecord{0, 0, 0});
    m_volumes.assign(size, 0);
    if (HasLead()) {
        m_averageLine.assign(size, 0);
        m_leadSticks.assign(size, 0);
    }
    SizePaneValues();
}

void IndexMinuteSeries::SetPaneKind(IndexPaneKind kind)
{
    m_paneKind = kind;
    SizePaneValues();
}

void IndexMinuteSeries::SizePaneValues()
{
    const size_t size = m_records.size();
    m_paneValues.assign(m_paneKind == IndexPaneKind::kNone ? 0 : size, 0);
    m_sellValues.assign(m_paneKind == IndexPaneKind::kForce ? size : 0, 0);
}

int32_t IndexMinuteSeries::TakeCumulative(double cumulative)
{
    const double difference = cumulative - m_lastCumulative;
    if (difference < 0)
        return 0;
    m_lastCumulative = cumulative;
    return SlotVolume(difference);
}

void IndexMinuteSeries::SetMinutePrice(int32_t slot, int32_t price, int32_t volume, int32_t firstClose)
{
    if (volume > 0 || price > 0)
        m_records[size_t(slot)].price = price;
    else if (slot == 0)
        m_records[0] = MinuteRecord{firstClose, 0, 0};
    else
        m_records[size_t(slot)] = m_records[size_t(slot) - 1];
}

IndexMinuteChange IndexMinuteSeries::ApplyTrendAnswer(const uint8_t* packet, size_t length, int32_t fallbackClose)
{
    return ApplyRecords(packet, length, kIndexTrendRequest, fallbackClose);
}

IndexMinuteChange IndexMinuteSeries::ApplyLeadAnswer(const uint8_t* packet, size_t length, int32_t prevClose)
{
    IndexAnswerHead head{};
    if (m_records.empty() || !ReadIndexAnswerHead(packet, length, kLeadRecordSize, head))
        return {};
    if (!HasLead()) {
        m_averageLine.assign(m_records.size(), 0);
        m_leadSticks.assign(m_records.size(), 0);
    }
    const int32_t count = std::min(SlotCount(), head.count);
    const int32_t firstClose = head.prevClose > 0 ? head.prevClose : prevClose;
    m_filled = count;
    m_lastCumulative = 0;
    int16_t offset = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        const uint8_t* record = packet + kIndexAnswerRecordsAt + kLeadRecordSize * size_t(slot);
        const uint32_t cumulative = kx::ReadAt<uint32_t>(record, 4);
        m_volumes[size_t(slot)] = cumulative > 0 ? TakeCumulative(cumulative) : 0;
        SetMinutePrice(slot, kx::ReadAt<int32_t>(record, 0), m_volumes[size_t(slot)], firstClose);
        // An offset of 0 after the first minute repeats the one before.
        const int16_t recordOffset = kx::ReadAt<int16_t>(record, 8);
        if (recordOffset != 0 || slot == 0)
            offset = recordOffset;
        m_averageLine[size_t(slot)] = IndexAverageValue(offset, prevClose);
        m_leadSticks[size_t(slot)] = kx::ReadAt<int16_t>(record, 10) - kx::ReadAt<int16_t>(record, 12);
    }
    return {true, 0, head.high, head.low};
}

void IndexMinuteSeries::ExtendTo(int32_t slot)
{
    for (int32_t gap = std::max(1, m_filled); gap < slot; ++gap) {
        m_records[size_t(gap)] = m_records[size_t(gap) - 1];
        m_volumes[size_t(gap)] = 0;
        if (HasLead()) {
            m_leadSticks[size_t(gap)] = 0;
            m_averageLine[size_t(gap)] = m_averageLine[size_t(gap) - 1];
        }
        if (!m_paneValues.empty())
            m_paneValues[size_t(gap)] = m_paneKind == IndexPaneKind::kAdl ? m_paneValues[size_t(gap) - 1] : 0;
        if (!m_sellValues.empty())
            m_sellValues[size_t(gap)] = 0;
    }
}

void IndexMinuteSeries::TakePushPane(int32_t slot, const uint8_t* entry)
{
    switch (m_paneKind) {
    case IndexPaneKind::kAdl:
        m_paneValues[size_t(slot)] = kx::ReadAt<int32_t>(entry, kPushAdlAt);
        break;
    case IndexPaneKind::kForce:
        m_paneValues[size_t(slot)] = kx::ReadAt<int32_t>(entry, kPushBuyForceAt);
        m_sellValues[size_t(slot)] = kx::ReadAt<int32_t>(entry, kPushSellForceAt);
        break;
    case IndexPaneKind::kLongShort:
        // Pushes carry no long/short value: a minute keeps its own, a new
        // one starts at 0.
        if (slot >= m_filled)
            m_paneValues[size_t(slot)] = 0;
        break;
    case IndexPaneKind::kNone:
        break;
    }
}

void IndexMinuteSeries::TakeAnswerPane(int32_t slot, const uint8_t* record, uint16_t type)
{
    if (PaneOfAnswer(type) != m_paneKind)
        return;
    switch (m_paneKind) {
    case IndexPaneKind::kAdl:
        TakeOrRepeat(m_paneValues, slot, kx::ReadAt<int32_t>(record, 8));
        break;
    case IndexPaneKind::kLongShort:
        m_paneValues[size_t(slot)] = kx::ReadAt<int16_t>(record, 10) - kx::ReadAt<int16_t>(record, 12);
        break;
    case IndexPaneKind::kForce:
        TakeOrRepeat(m_paneValues, slot, kx::ReadAt<int32_t>(record, 8));
        TakeOrRepeat(m_sellValues, slot, kx::ReadAt<int32_t>(record, 12));
        break;
    case IndexPaneKind::kNone:
        break;
    }
}

IndexMinuteChange IndexMinuteSeries::ApplyPaneAnswer(const uint8_t* packet, size_t length, int32_t fallbackClose)
{
    if (!packet || length < sizeof(uint16_t))
        return {};
    return ApplyRecords(packet, length, kx::ReadAt<uint16_t>(packet, 0), fallbackClose);
}

IndexMinuteChange IndexMinuteSeries::ApplyRecords(const uint8_t* packet, size_t length, uint16_t type,
                                                  int32_t fallbackClose)
{
    const size_t recordSize = IndexRecordSize(type);
    IndexAnswerHead head{};
    if (recordSize == 0 || m_records.empty() || !ReadIndexAnswerHead(packet, length, recordSize, head))
        return {};
    const int32_t count = std::min(SlotCount(), head.count);
    const int32_t firstClose = head.prevClose > 0 ? head.prevClose : fallbackClose;
    m_filled = count;
    m_lastCumulative = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        const uint8_t* record = packet + kIndexAnswerRecordsAt + recordSize * size_t(slot);
        const uint32_t cumulative = kx::ReadAt<uint32_t>(record, 4);
        m_volumes[size_t(slot)] = cumulative > 0 ? TakeCumulative(cumulative) : 0;
        SetMinutePrice(slot, kx::ReadAt<int32_t>(record, 0), m_volumes[size_t(slot)], firstClose);
        TakeAnswerPane(slot, record, type);
    }
    return {true, 0, head.high, head.low};
}

IndexMinuteChange IndexMinuteSeries::ApplyPush(const uint8_t* entry, size_t available, int32_t prevClose)
{
    if (m_filled < 1 || !entry || available < kIndexPushEntrySize)
        return {};
    const int32_t slot = kx::ReadAt<uint16_t>(entry, 8);
    if (slot >= SlotCount())
        return {};
    const int32_t firstChanged = m_filled - 1;
    const bool newMinute = slot >= m_filled;
    if (newMinute)
        ExtendTo(slot);
    m_records[size_t(slot)].price = kx::ReadAt<int32_t>(entry, 44);
    const int32_t volume = TakeCumulative(kx::ReadAt<uint32_t>(entry, 48));
    m_volumes[size_t(slot)] = newMinute ? volume : m_volumes[size_t(slot)] + volume;
    TakePushPane(slot, entry);
    if (HasLead()) {
        m_leadSticks[size_t(slot)] = kx::ReadAt<int16_t>(entry, 76) - kx::ReadAt<int16_t>(entry, 78);
        const int16_t offset = kx::ReadAt<int16_t>(entry, 74);
        if (offset != 0)
            m_averageLine[size_t(slot)] = IndexAverageValue(offset, prevClose);
        else if (newMinute && slot > 0)
            m_averageLine[size_t(slot)] = m_averageLine[size_t(slot) - 1];
    }
    if (newMinute)
        m_filled = slot + 1;
    return {true, firstChanged, kx::ReadAt<int32_t>(entry, 36), kx::ReadAt<int32_t>(entry, 40)};
}
