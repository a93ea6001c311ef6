// Shared fixtures of the chart tool dialog tests: the stock tables, the
// application profile in the test's folder, and running a dialog's modal
// loop with one action.
#pragma once

#include <MarketRecords.h>

#include <kxplat/Dialog.h>

#include <functional>
#include <string>

namespace charttest {

constexpr uint16_t kShanghaiIndex = 0x1100;
constexpr uint16_t kShanghaiA = 0x1101;
constexpr uint16_t kFuturesType = 0x4101;

StockCode Code(uint16_t type, const std::string& text);
StockCodeInfo* Stock(uint16_t type, const std::string& code);
// Shanghai (an index, two shares) and a futures market with "A 1"/X1 and
// "B2"/Y2, prices in thousandths.
void MakeStockTables();
// The application profile over an emptied Setting\JovixStar.ini.
void UseEmptyProfile();

// Runs the dialog; act runs once it shows and must end it.
INT_PTR RunModal(CDialog& dialog, const std::function<void()>& act);
// A control's notification as a click on it sends it.
void ClickControl(CWnd& dialog, UINT id);
// The text of a control.
std::string Text(CDialog& dialog, UINT id);

}  // namespace charttest
