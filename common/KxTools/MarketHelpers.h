// Market and quote helpers: Hong Kong price steps, the markets the user may
// not view, the local history periods, quote field slots and field-masked
// value records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

// Price step of a Hong Kong price; single precision as the tiers are stored.
float GetHKPriceSpread(float price, uint16_t marketType);

// The key of a market type: its lower-case hexadecimal digits read as a
// decimal number up to the first letter (0x1100 → 1100, 0x110A → 110).
int ExcludedMarketKey(uint16_t marketType);
bool IsExcludedMarket(uint16_t marketType);
// Filled from the user rights the server sends after login.
void SetExcludedMarkets(std::set<int> keys);

// The option word of the last quote login answer (0 until the first one).
void SetLoginOptionWord(uint16_t word);
uint16_t GetLoginOptionWord();
// Periods the local store answers; only when the login allows it (0x2000).
bool IsLocalPeriod(int period);

// Slot of a report field id in the real-time quote values, or -1.
int QuoteFieldSlot(int fieldId);

// 4 bytes for every set bit.
int MaskedRecordSize(uint32_t mask);
// Reads two head values (into head when given), then one int32 per set bit
// 0..27 of mask1 into values1[bit] and 0..5 of mask2 into values2[bit].
// Returns the position after the last value; null for absent inputs.
const uint8_t* ExpandMaskedValues(const uint8_t* data, uint32_t mask1, uint32_t mask2, int32_t* values1,
                                  int32_t* values2, int32_t* head);

// Head checks of the local store's block and file records.
bool IsValidBlockHead(const uint8_t* record, size_t length);
bool IsValidFileHead(const uint8_t* record, size_t length);
