// The small services of the stock tables, trading sessions and the shell
// that the chart objects use, under the names the chart code calls them by.
#pragma once

#include "RequestBatch.h"

#include <MarketRecords.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/Types.h>

class CWnd;

// The stock table's record of the code, or the default record.
inline StockCodeInfo* GetStockOrDefault(const StockCode* code)
{
    return GetStock(code, true);
}
// The page type of an index code (18-29, 40 for other indices, 96 else).
inline int GetIndexPageKind(const StockCode* code)
{
    return GetIndexKind(code);
}
// Minute slots of one trading day; 0 for an unknown market.
inline int GetDaySlotCount(uint16_t marketType)
{
    return GetTradeMinuteCount(marketType);
}
// Shanghai/Shenzhen index kinds.
inline bool IsMarketKind0OrE(uint16_t marketType)
{
    return MarketType::IsIndexType(marketType);
}

// Writes the window's client area as a .bmp file; 0 when that fails.
int SaveWindowAsBitmap(const char* path, CWnd* window);

// A chart message box with the program's caption.
void ShowChartMessage(const char* text);

// The chart framework's part of the client's one-time start-up: the print
// objects, and the road of every chart request (and of the display
// settings' requests) to the page frame's sender.
void InitChartFramework(ServerRequestSender sender);
