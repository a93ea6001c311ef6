// The value of a report field of a security from its real-time quote, the
// values that precede it and its finance record, and the quote fields a set
// of report fields needs. Missing inputs give 0.0 here (the column helper of
// the quote tables gives its invalid value instead).
#pragma once

#include "QuoteRecord.h"

#include <cstdint>
#include <initializer_list>

class StockCodeInfo;

// Slots of QuoteExtra read here; the extra mask has bit 1 << slot for each.
enum QuoteExtraSlot : int {
    kCurrentVolumeSlot = 1,
    kOuterVolumeSlot = 2,  // 外盘
    kInnerVolumeSlot = 3,  // 内盘
};

constexpr uint32_t kHandUnitFieldBit = 0x4000000;

double GetQuoteFieldValue(const RealTimeQuote* quote, const QuoteExtra* extra, const StockCodeInfo* stock,
                          int priceUnit, int unused, unsigned fieldId);
// ORs into mask (one bit per RealTimeQuote field, kHandUnitFieldBit for the
// hand-unit value) and extraMask (1 << QuoteExtraSlot) what the fields read;
// the list ends at its end or at a 0. 1 when any bit is set afterwards.
int GetQuoteFieldMask(uint32_t* mask, uint32_t* extraMask, std::initializer_list<unsigned> fieldIds);
