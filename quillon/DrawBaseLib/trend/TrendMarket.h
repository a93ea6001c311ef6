// Market rules of the minute charts.
#pragma once

#include <cstdint>

// Minutes one zoom step of a minute time axis removes, by market type;
// without a security (null) the default of 30.
int32_t GetTradeZoomBlock(const uint16_t* marketType);
// Securities whose minute charts have no average-price line and whose
// amounts count as 0.
bool HasNoAverageLine(uint16_t marketType);
// The slot of a clock time hhmm inside the market's sessions, -1 outside
// them (the market's own lookup answers slot 0 there).
int32_t SessionSlotOf(uint16_t marketType, int32_t hhmm);
// The clock time hhmm of a slot.
int32_t SlotClockTime(uint16_t marketType, int32_t slot);
