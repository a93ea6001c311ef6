// Names of markets and type nodes, the current and chosen objects the page
// views share, and the packers of dates and times into decimal numbers.
#pragma once

#include <ExchangeRecords.h>
#include <MarketRecords.h>
#include <SharedRecords.h>

#include <cstdint>
#include <ctime>
#include <string>

// The name of a sub-market (0-15) of the market of a type, trimmed; empty
// when there is no data manager, market or such sub-market.
std::string GetMarketName(uint16_t marketType, int subMarket);
// The name of the node's market type ("所有指数" ... for the 0x114x kinds).
std::string GetCodeTypeName(const PageItem* node);
void HideDataTip();

// The chosen object the page views read; null clears it. The command of the
// record is not taken.
void SetChosenObject(const DragDataRecord* record);
const DragDataRecord& GetChosenObject();

// The current stock the look-ups fall back on.
void SetCurrentStockCode(const StockCode& code);
// The record of the code (the current stock's without one); null for an
// unknown code unless useDefault asks for the default record.
StockCodeInfo* GetStockInfoByCode(const StockCode* code, bool useDefault);

// month × 10^8 + day × 10^6 + hhmmss of the local time; 0 for null.
int32_t TimeToMonthDayTime(const time_t* when);
// (year − 1990) × 10^8 + month × 10^6 + day × 10^4 + hour × 100 + minute for
// the years 1990-2032; 0 for a year of 0 or less or past that range.
uint32_t PackDateTimeNumber(int year, int month, int day, int hour, int minute);
