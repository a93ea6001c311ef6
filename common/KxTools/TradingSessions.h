// Per-market rules for prices, volumes and times: the trading sessions of a
// sub-market and the mapping between clock times and minute indexes of the
// trading day, the price unit, the lot size and the decimals to show. All of
// them read the SubMarketInfo of the stock manager, with fixed fallbacks by
// market class.
#pragma once

#include "MarketRecords.h"

#include <cstdint>
#include <ctime>

// The 11 session pairs (open, close in minutes after midnight; -1 ends) and
// count 11; null without a market.
const int16_t (*GetTradeSessions(uint16_t type, int* count))[2];
// Minute points of the day: total trading minutes + 1; 0 for type 0 or
// without a market.
int GetTradeMinuteCount(uint16_t type);
int16_t GetTradeMinuteCount16(uint16_t type);
int GetElapsedTradeMinutes(uint16_t type);
// Minute index of a clock time hhmm; 0 outside the sessions.
int TimeToMinuteIndex(uint16_t type, int hhmm);
// Minute of the day of a minute offset, over the first two sessions.
int MapTradeMinute(uint16_t type, int offset, int* roundTheClock);

enum MinuteTimeMode : int { MinuteTimeDateAndTime = 0, MinuteTimeDateOnly = 1, MinuteTimeReportAfterClose = 2 };
// Local date and time of a minute index on the market's trading date.
// 1 found; 0 without a market or not found (2 with MinuteTimeReportAfterClose).
int MinuteIndexToTime(time_t& time, uint16_t type, int index, bool clampToClose, int mode);

int GetPriceUnit(uint16_t type);
int GetStockPriceUnit(const StockCode* code);
int GetHandUnit(uint16_t type, int given);
int GetStockHandUnit(const StockCode* code, int given);

// The volume-unit settings: only the low 16 bits of each field count.
struct VolumeUnitSettings {
    int32_t indexLot;
    int32_t futuresLot;
    int32_t stockLot;
};
int GetStockHandUnitFrom(const StockCode* code, const VolumeUnitSettings* settings);

// 3 for the codes whose prices carry three decimals, else -1.
int DecimalsByCodePrefix(const StockCode* code);
int GetMarketDecimalsDefault(uint16_t type);
int GetStockDecimals(const StockCodeInfo* record);
int GetCodeDecimals(const StockCode* code);
