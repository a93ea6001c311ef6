// Turns the minute answers and live pushes of one security into its
// MinuteSeries. Every walk is checked against the packet's length: an answer
// too short for what it announces is ignored whole.
#pragma once

#include "MinuteSeries.h"

#include <cstddef>
#include <cstdint>

// Packet types of the minute chart.
enum MinutePacketType : uint16_t {
    kMinuteAnswer = 0x0301,
    kOverlayMinuteAnswer = 0x0302,
    kBuySellAnswer = 0x0303,
    kHistoryMinuteAnswer = 0x0304,
    kTickAnswer = 0x0305,
    kFundLineAnswer = 0x0306,
    kFundShownLineAnswer = 0x0308,
    kMajorIndexHistoryAnswer = 0x0309,
    kOpenInterestAnswer = 0x060B,
    kIndexTrendAnswer = 0x0703,
    kCommonPush = 0x0A01,
    kCompactPush = 0x0A06,
};

// What the data path needs of the security.
struct MinuteSecurity {
    uint16_t marketType = 0;
    int32_t previousClose = 0;  // raw price; taken from the data when not positive
    double averageVolume = 0;   // the volume ratio's base; 0: no ratio
    bool majorIndex = false;    // pushes carry the unweighted index's offset
};

// Whether an answer changed the series, and the first slot the figures
// have to draw again.
struct MinuteChange {
    bool applied = false;
    int32_t firstChanged = 0;
    bool slotsGrew = false;  // the series has new arrays (the tick chart grew, a past day came)
};

class MinuteDataPath {
public:
    MinuteDataPath(MinuteSeries& series, DayBlock& day, MinuteSecurity& security)
        : m_series(series), m_day(day), m_security(security)
    {
    }

    // 0x0301: the whole day from slot 0, sized for dayMinutes slots.
    MinuteChange ApplyMinuteAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes);
    // 0x0302 asked by the region for its own security: the day into the
    // slots there are, records always at 156.
    MinuteChange ApplyOwnOverlayFormAnswer(const uint8_t* packet, size_t length);
    // 0x0303 and 0x060B: the buy and sell volumes, the open interest.
    MinuteChange ApplyBuySellAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes);
    MinuteChange ApplyOpenInterestAnswer(const uint8_t* packet, size_t length, int32_t dayMinutes);
    // 0x0305: the ticks of the day, one slot each; the series must hold
    // TickCount slots.
    static int32_t TickCount(const uint8_t* packet, size_t length);
    MinuteChange ApplyTickAnswer(const uint8_t* packet, size_t length);
    // 0x0703: an index's minutes of a past or single day into the slots
    // there are.
    MinuteChange ApplyIndexTrendAnswer(const uint8_t* packet, size_t length);
    // 0x0304 and 0x0309: the 124-byte day record at +16 and n 20-byte
    // records from +140; 0 when the answer is shorter than it announces.
    static int32_t HistoryRecordCount(const uint8_t* packet, size_t length);
    // A past day shown alone: the whole day from slot 0 into the slots there are.
    MinuteChange ApplyHistoryAnswer(const uint8_t* packet, size_t length);
    // One day of the multi-day chart: its records into the slots from
    // firstSlot, with day sums of their own.
    void RebuildHistoryDay(const uint8_t* packet, int32_t count, int32_t firstSlot, int32_t base);

    // 0x0A06: the security's entry of the push and the bytes left after it.
    MinuteChange ApplyCompactPush(const uint8_t* entry, size_t available);

    // 0x0A01: the security's entry of the push (code, six day values whose
    // first half word is the slot, the quote) and the bytes left after it;
    // slotShift moves the slot into the shown days. The tick chart appends
    // a tick instead, growing by 100 slots when nearly full.
    MinuteChange ApplyCommonPush(const uint8_t* entry, size_t available, int32_t slotShift);
    MinuteChange ApplyTickPush(const uint8_t* entry, size_t available);

    // The average price of the running sums; fallback without volume or
    // for a class that has none.
    int32_t SumsAverage(int32_t fallback) const;
    // Volume ratio x 100 of the running sums at a slot.
    int32_t VolumeRatioAt(int32_t slot) const;

private:
    uint16_t MarketClass() const;
    bool IsForex() const;
    // The minute volume of cumulative volume v against the sums, which take
    // v; a decrease gives 0 and keeps the sums.
    int32_t TakeCumulative(double cumulative);
    int32_t MinuteAnswerVolume(uint32_t recordVolume);
    void SetSlotPrice(int32_t slot, int32_t recordPrice, int32_t volume, const RealTimeQuote& quote);
    void FillGaps(int32_t upTo);
    // Copies the push's day values and quote into the day; false when the
    // entry is too short.
    bool TakeCommonPushQuote(const uint8_t* entry, size_t available);
    void SetPushedOpenInterest(int32_t slot, int32_t value);

    MinuteSeries& m_series;
    DayBlock& m_day;
    MinuteSecurity& m_security;
};
