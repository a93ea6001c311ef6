// The day of an index as its minute chart keeps it: price records, minute
// volumes and, once a lead answer came, the average line and lead sticks.
// Answers and pushes are checked against their lengths; a cumulative volume
// that goes backwards gives a minute volume of 0 on every path.
#pragma once

#include <MarketRecords.h>
#include <MinuteRecord.h>

#include <cstddef>
#include <cstdint>
#include <vector>

enum IndexPacketType : uint16_t {
    kIndexLeadRequest = 0x0702,
    kIndexTrendRequest = 0x0703,
    kIndexAdlRequest = 0x0704,
    kIndexLongShortRequest = 0x0705,
    kIndexForceRequest = 0x0706,
    kIndexQuotePush = 0x0A01,
};

// The breadth or force pane a day carries beside price and volume.
enum class IndexPaneKind : uint8_t { kNone, kAdl, kLongShort, kForce };

constexpr int32_t kIndexDaySlots = 241;
constexpr size_t kIndexRequestSize = 28;

// The 28-byte request of an index's day: the lead answer on a lead page.
std::vector<uint8_t> BuildIndexTrendRequest(bool leadPage, uint8_t serial, uint32_t requester,
                                            const StockCode& code);
// The same request for any of the index day answers.
std::vector<uint8_t> BuildIndexRequest(uint16_t type, uint8_t serial, uint32_t requester, const StockCode& code);

// Copies the code; an index's "1A0001" and "2A01" become the exchange's own
// codes. True when it translated.
bool ToExchangeIndexCode(const StockCode& source, StockCode& destination);

// What a change means for the figures.
struct IndexMinuteChange {
    bool applied = false;
    int32_t firstChanged = 0;
    int32_t high = 0;
    int32_t low = 0;
};

class IndexMinuteSeries {
public:
    // Empties the day and sizes every buffer there is to slots.
    void SetSlotCount(int32_t slots);

    // 0x0703: n 8-byte records from +100. fallbackClose stands in for an
    // empty first minute when the answer carries no previous close.
    IndexMinuteChange ApplyTrendAnswer(const uint8_t* packet, size_t length, int32_t fallbackClose);
    // 0x0702: n 16-byte records from +100 with the average offset (1/10000
    // of prevClose) and the two lead components.
    IndexMinuteChange ApplyLeadAnswer(const uint8_t* packet, size_t length, int32_t prevClose);
    // 0x0A01: the index's entry and the bytes after it (the 32-byte head and
    // the 80-byte quote). Needs a day to extend.
    IndexMinuteChange ApplyPush(const uint8_t* entry, size_t available, int32_t prevClose);
    // 0x0703 to 0x0706: prices and volumes, and the pane's values when the
    // answer is of the pane's own type.
    IndexMinuteChange ApplyPaneAnswer(const uint8_t* packet, size_t length, int32_t fallbackClose);

    // Sizes the pane's values to the slots, zeroed.
    void SetPaneKind(IndexPaneKind kind);
    IndexPaneKind PaneKind() const { return m_paneKind; }
    // ADL, long/short or buy force; the sell force.
    const int32_t* PaneValues() const { return m_paneValues.empty() ? nullptr : m_paneValues.data(); }
    const int32_t* SellValues() const { return m_sellValues.empty() ? nullptr : m_sellValues.data(); }

    int32_t SlotCount() const { return int32_t(m_records.size()); }
    int32_t Filled() const { return m_filled; }
    bool HasLead() const { return !m_averageLine.empty(); }
    const MinuteRecord* Records() const { return m_records.data(); }
    MinuteRecord* Records() { return m_records.data(); }
    const int32_t* Volumes() const { return m_volumes.data(); }
    const int32_t* AverageLine() const { return HasLead() ? m_averageLine.data() : nullptr; }
    const int32_t* LeadSticks() const { return HasLead() ? m_leadSticks.data() : nullptr; }

private:
    // The minute volume of a cumulative volume; a decrease gives 0 and
    // keeps the last cumulative volume.
    int32_t TakeCumulative(double cumulative);
    // An empty minute copies the one before it, or starts at the close.
    void SetMinutePrice(int32_t slot, int32_t price, int32_t volume, int32_t firstClose);
    void ExtendTo(int32_t slot);
    void SizePaneValues();
    IndexMinuteChange ApplyRecords(const uint8_t* packet, size_t length, uint16_t type, int32_t fallbackClose);
    void TakePushPane(int32_t slot, const uint8_t* entry);
    void TakeAnswerPane(int32_t slot, const uint8_t* record, uint16_t type);

    std::vector<MinuteRecord> m_records;
    std::vector<int32_t> m_volumes;
    std::vector<int32_t> m_averageLine;
    std::vector<int32_t> m_leadSticks;
    std::vector<int32_t> m_paneValues;
    std::vector<int32_t> m_sellValues;
    IndexPaneKind m_paneKind = IndexPaneKind::kNone;
    int32_t m_filled = 0;
    double m_lastCumulative = 0;
};

// The average line's value of an offset in 1/10000 of the previous close.
int32_t IndexAverageValue(int16_t offset, int32_t prevClose);
