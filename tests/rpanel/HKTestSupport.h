// The Hong Kong side of the right-panel tests: a Hong Kong market quoting in
// thousandths, its static file and broker table in the program's Setting
// folder, builders of Hong Kong quotes, broker pushes and values answers,
// and a main window whose posted messages a test can take.
#pragma once

#include "RPanelTestSupport.h"

#include <HKRecords.h>

#include <kxplat/Window.h>

#include <optional>
#include <string>
#include <vector>

namespace hktest {

constexpr int32_t kSampleHKPrevClose = 30000;  // 30.000
constexpr uint16_t kHKStocks = 0x2001;
constexpr uint16_t kHKWarrants = 0x2003;

// Makes the market, the static file and the broker table once.
void EnsureHongKong();
StockCodeInfo HKRecord(uint16_t type, const std::string& code);
StockCodeInfo SampleHK();  // 00700 港股样本

HKQuoteBody SampleHKQuote();
TradeStateRecord SampleHKTrade();
rpaneltest::Answer HKQuoteAnswer(const StockCodeInfo& stock, const TradeStateRecord& trade, const HKQuoteBody& body);
rpaneltest::Answer HKQuotePush(const StockCodeInfo& stock, const TradeStateRecord& trade, const HKQuoteBody& body);
HKBrokerItem Broker(const char* code, int16_t side, int16_t level);
// 0x0A05 naming headCode, with one entry of the items for entryCode; a
// declared count other than -1 goes into the entry instead of the size.
rpaneltest::Answer BrokerPush(const StockCode& headCode, const StockCode& entryCode,
                              const std::vector<HKBrokerItem>& items, int32_t declared = -1);
rpaneltest::Answer ValuesAnswer(const StockCode& code, HKValuesRecord values);

// The application's main window while it lives; keeps what is posted to it.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The next posted message of that number, taken from the queue.
    std::optional<MSG> TakePosted(UINT message);

private:
    CWnd m_window;
};

}  // namespace hktest
