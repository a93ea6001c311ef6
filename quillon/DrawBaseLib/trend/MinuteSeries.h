// The per-minute arrays of one security's minute chart with the day's running
// sums. Every array lives in movable, zero-filled global memory, holds
// SlotCount entries and is reallocated only when the slot count changes;
// slot 0 is the first trading minute.
#pragma once

#include <GlobalBlock.h>
#include <MinuteRecord.h>
#include <QuoteRecord.h>

#include <cstdint>

#pragma pack(push, 1)
// One shown day: the first 124 bytes are the history-day record.
struct DayBlock {
    int32_t date = 0;  // yyyymmdd; 0 today
    int32_t previousClose = 0;
    uint8_t quote[112]{};  // RealTimeQuote of the day
    int16_t minuteCount = 241;
    int16_t historySpare = 0;
    int32_t dayValues[6]{};  // the second: the current (last trade's) volume
    uint32_t buffers[6]{};   // per-day buffers, global memory ids

    const RealTimeQuote& Quote() const { return *reinterpret_cast<const RealTimeQuote*>(quote); }
};
#pragma pack(pop)
static_assert(sizeof(DayBlock) == 172);
static_assert(offsetof(DayBlock, dayValues) == 124);
static_assert(sizeof(RealTimeQuote) <= sizeof(DayBlock::quote));

class MinuteSeries {
public:
    // Reallocates for count slots, zero-filled, only when the count changes;
    // true when it did.
    bool Resize(int32_t count);
    // Always reallocates and empties the series.
    void Reset(int32_t count);
    // Grows every array by extra slots when fewer than minFree slots are
    // left past the filled ones; insertAt -1 keeps the contents at the front,
    // otherwise extra empty slots are inserted there. True when it grew.
    bool Grow(int32_t extra, int32_t minFree, int32_t insertAt);
    // Removes count slots from the front of every array; the slot count
    // and the filled count shrink by as much.
    void DropFront(int32_t count);

    int32_t SlotCount() const { return m_slotCount; }
    bool HasArrays() const { return m_slotCount > 0 && m_records.Data(); }

    MinuteRecord* Records() const { return static_cast<MinuteRecord*>(m_records.Data()); }
    int32_t* Volumes() const { return Array(kVolume); }
    int32_t* Averages() const { return Array(kAverage); }
    int32_t* VolumeRatios() const { return Array(kVolumeRatio); }
    int32_t* BuyVolumes() const { return Array(kBuyVolume); }
    int32_t* SellVolumes() const { return Array(kSellVolume); }
    int32_t* OpenInterest() const { return Array(kOpenInterest); }

    int32_t filled = 0;
    double cumVolume = 0;
    double cumAmount = 0;

private:
    enum IntArray { kVolume, kAverage, kVolumeRatio, kBuyVolume, kSellVolume, kOpenInterest, kIntArrayCount };

    int32_t* Array(IntArray which) const { return static_cast<int32_t*>(m_arrays[which].Data()); }
    void Allocate(int32_t count);

    GlobalBlock m_records;
    GlobalBlock m_arrays[kIntArrayCount];
    int32_t m_slotCount = 0;
};
