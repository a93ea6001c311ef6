// Markets beside the Shanghai one of the right-panel tests: futures with
// and without depth, precious metals, outer markets and forex, each with
// one security; and builders of futures quote bodies.
#pragma once

#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <CutStockTrend.h>
#include <FuturesRecords.h>

#include <memory>
#include <string>

namespace rpaneltest {

// The market types the tests use.
enum OuterMarketType : uint16_t {
    kIndexFutures = 0x4501,  // five depth levels, price unit 10, one decimal
    kGoldFutures = 0x4401,   // three depth levels
    kPlainFutures = 0x4201,  // no depth, price unit 1
    kMetals = 0x5900,        // price unit 100
    kOuterMarket = 0x7001,   // price unit 100
    kForex = 0x8001,         // price unit 10000, four decimals
};

// A page that lies in a split page whose main object, once a past day is
// shown, is a minute-trend region of that day.
class SplitPage : public kxtest::ChartTestPage {
public:
    SplitPage(int width, int height) : kxtest::ChartTestPage(width, height) {}
    ~SplitPage() override;
    CKxView* GetSplitViewParent() override { return split.get(); }
    void ShowPastDay(const StockCodeInfo& stock, int32_t day);

    std::unique_ptr<kxtest::ChartTestPage> split;
    std::unique_ptr<CCutStockTrend> trend;
};

// The record of the market's one security with that previous close; the
// market is registered on first use.
StockCodeInfo OuterRecord(OuterMarketType type, int32_t prevClose);

// A contract quoted around 3500.0 (price unit 10): latest 3512.0, the best
// ask 3512.2 and bid 3511.8.
FuturesQuoteBody SampleIndexFuturesQuote();
// Levels 1-5 around the sample quote; volumes 10 x level (bids) and
// 20 x level (asks).
FuturesDepthRecord SampleDepth();

}  // namespace rpaneltest
