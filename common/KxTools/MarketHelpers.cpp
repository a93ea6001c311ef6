/*
 * Small lookups on market types, periods, field ids and masked records, most of them answered from
 * constant tables. Two pieces of state are set from outside, the excluded markets and the login
 * option word; both are atomic, so readers on other threads need no lock. The record functions
 * check or unpack raw bytes at fixed offsets.
 */
#include "MarketHelpers.h"

#include <kxplat/ByteAccess.h>

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

struct PriceTier {
    float upTo;
    float step;
};

constexpr PriceTier kHongKongTiers[] = {
    {0.25f, 0.001f}, {0.5f, 0.005f}, {2.0f, 0.01f}, {5.0f, 0.025f}, {30.0f, 0.05f},
    {50.0f, 0.1f},   {100.0f, 0.25f}, {200.0f, 0.5f}, {1000.0f, 1.0f}, {9995.0f, 2.5f},
};
constexpr float kStepAboveTiers = 0.001f;
constexpr float kWarrantStep = 0.05f;  // sub-type 3

// Replaced whole after a login while calculation threads may be reading it.
std::atomic<std::shared_ptr<const std::set<int>>> g_excludedMarkets{std::make_shared<const std::set<int>>()};

std::atomic<uint16_t> g_loginOptionWord{0};
constexpr uint16_t kLocalPeriodsAllowed = 0x2000;
constexpr int kLocalPeriods[] = {1, 3, 6, 7, 12, 24, 30, 90, 360};

struct FieldSlot {
    int firstId;
    int lastId;
    int slot;       // of the first id
    int slotsPerId;  // 1: a range of fields in slot order; 0: one shared slot
};

constexpr FieldSlot kFieldSlots[] = {
    {10048, 10048, 0, 0},  {10053, 10054, 1, 1},  {10049, 10049, 3, 0},  {10051, 10051, 4, 0},
    {10067, 10067, 5, 0},  {10055, 10055, 6, 0},  {10061, 10061, 6, 0},  {10102, 10102, 6, 0},
    {10062, 10062, 7, 0},  {10103, 10103, 7, 0},  {10104, 10111, 8, 1},  {10056, 10056, 16, 0},
    {10063, 10063, 16, 0}, {10112, 10112, 16, 0}, {10064, 10064, 17, 0}, {10113, 10113, 17, 0},
    {10114, 10121, 18, 1}, {10126, 10127, 27, 0},
};

int32_t ReadInt32(const uint8_t* p) { return kx::ReadAt<int32_t>(p, 0); }

uint16_t ReadUInt16(const uint8_t* p) { return kx::ReadAt<uint16_t>(p, 0); }

// The data holds values for set bits alone, without gaps. Mask 0b101 puts the first value in
// values[0] and the second in values[2], advances 8 bytes and leaves values[1] as it was, so
// callers must preset what they read.
const uint8_t* ReadMasked(const uint8_t* p, uint32_t mask, int bits, int32_t* values)
{
    for (int bit = 0; bit < bits; ++bit) {
        if (mask & (1u << bit)) {
            values[bit] = ReadInt32(p);
            p += 4;
        }
    }
    return p;
}

}  // namespace

float GetHKPriceSpread(float price, uint16_t marketType)
{
    if ((marketType & 0xF) == 3)
        return kWarrantStep;
    // The tiers must stay in ascending order, as the first match wins. Upper limits are inclusive:
    // 0.25 gives 0.001, while 0.26 gives 0.005.
    for (const auto& tier : kHongKongTiers)
        if (price <= tier.upTo)
            return tier.step;
    return kStepAboveTiers;
}

int ExcludedMarketKey(uint16_t marketType)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", marketType);
    // Types whose first digit is a letter, such as 0xA100, give 0 and so share one key.
    return std::atoi(hex);
}

bool IsExcludedMarket(uint16_t marketType)
{
    // The loaded pointer keeps this set alive until the lookup ends, even if SetExcludedMarkets
    // replaces it meanwhile.
    return g_excludedMarkets.load()->count(ExcludedMarketKey(marketType)) != 0;
}

void SetExcludedMarkets(std::set<int> keys)
{
    g_excludedMarkets = std::make_shared<const std::set<int>>(std::move(keys));
}

void SetLoginOptionWord(uint16_t word)
{
    g_loginOptionWord = word;
}

uint16_t GetLoginOptionWord()
{
    return g_loginOptionWord;
}

bool IsLocalPeriod(int period)
{
    if (!(g_loginOptionWord & kLocalPeriodsAllowed))
        return false;
    for (int local : kLocalPeriods)
        if (local == period)
            return true;
    return false;
}

int QuoteFieldSlot(int fieldId)
{
    for (const auto& entry : kFieldSlots)
        if (fieldId >= entry.firstId && fieldId <= entry.lastId)
            return entry.slot + (fieldId - entry.firstId) * entry.slotsPerId;
    return -1;
}

int MaskedRecordSize(uint32_t mask)
{
    return 4 * std::popcount(mask);
}

const uint8_t* ExpandMaskedValues(const uint8_t* data, uint32_t mask1, uint32_t mask2, int32_t* values1,
                                  int32_t* values2, int32_t* head)
{
    if (!data || !values1 || !values2)
        return nullptr;
    if (head) {
        head[0] = ReadInt32(data);
        head[1] = ReadInt32(data + 4);
    }
    // The values start after the 8 head bytes whether or not head was given. Mask bits beyond the
    // 28 and 6 read here take up no data.
    const uint8_t* p = ReadMasked(data + 8, mask1, 28, values1);
    return ReadMasked(p, mask2, 6, values2);
}

bool IsValidBlockHead(const uint8_t* record, size_t length)
{
    if (!record || length < 16)
        return false;
    const uint16_t first = ReadUInt16(record + 12);
    // Needs a positive value at offset 8 and a non-zero 16-bit value at 12 that isn't above the
    // one at 14.
    return ReadInt32(record + 8) > 0 && first != 0 && ReadUInt16(record + 14) >= first;
}

bool IsValidFileHead(const uint8_t* record, size_t length)
{
    // 140 bytes cover the furthest field, the count at offset 136.
    if (length < 140 || !IsValidBlockHead(record, length))
        return false;
    int16_t count;
    std::memcpy(&count, record + 136, sizeof count);
    // The count is signed, so 0x8000 and above are refused along with 0.
    return ReadInt32(record + 16) == ReadInt32(record + 4) && count > 0;
}
