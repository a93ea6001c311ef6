// What the trader journeys share: the market's standing minute, reading the
// numbers the program writes, and reaching a report row and a chart.
#pragma once

#include "MarketProgram.h"

#include <SyntheticMarket.h>

#include <kxplat/Window.h>

#include <string>

class CCutStockTrend;
class CKxGridTable;
class CMainFrame;
class CViewCutPage;
class StockCodeInfo;

namespace traderjourney {

inline constexpr int kLast = kxtest::kTradingMinutes;  // the market stands still after the close
inline constexpr UINT kPushWaitMs = 7000;               // two of the fixture's pushes, three seconds apart

std::string CodeOf(const StockCodeInfo* stock);
// A number as the program writes it: its colour marker, digits, and "万" or "亿".
double ShownNumber(const std::string& text);
// The row of the table showing the code, -1 when none does.
int RowOf(CKxGridTable& table, const std::string& code);
// The number a table cell shows, its colour marker left out; -1 without the column.
double CellNumber(CKxGridTable& table, int row, int field);
// A click on a report row, as the user picks it.
void ClickRow(CKxGridTable& table, int row);
CCutStockTrend* TrendOf(CViewCutPage* page);
CMainFrame& Main(kxshelltest::MarketProgram& program);
// Enter on the report row in front: that row's chart page; false when it did not come.
bool OpenRowChart(CKxGridTable& report, int row);

}  // namespace traderjourney
