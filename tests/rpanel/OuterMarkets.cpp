/*
 * Supplies the right-panel tests with markets, securities and quotes beyond the Shanghai ones.
 * OuterRecord is the way in: the first call for a type builds a market block from the table below
 * and applies it to the program's stock data, and later calls only make a record. A registered
 * market therefore stays for the tests that follow in the same process. The sample quote and depth
 * share one price scale and the same best prices, so they can be used together.
 */
#include "OuterMarkets.h"

#include <StocksTestSupport.h>
#include <StockManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace rpaneltest {

namespace {

// In each row priceUnit is ten to the power of decimals, the number of raw steps in 1.0: with 10
// and 1, a raw 35120 reads 3512.0.
struct MarketDef {
    OuterMarketType type;
    const char* name;
    const char* code;
    int16_t priceUnit;
    int16_t decimals;
};

constexpr MarketDef kMarkets[] = {
    {kIndexFutures, "股指期货", "IF2612", 10, 1},  {kGoldFutures, "黄金期货", "AU2612", 100, 2},
    {kPlainFutures, "商品期货", "CU2612", 1, 0},   {kMetals, "贵金属", "AUTD", 100, 2},
    {kOuterMarket, "外盘", "CL", 100, 2},          {kForex, "外汇", "EURUSD", 10000, 4},
};

// Each enumerator has a row, so the first row is returned only for a value cast from outside the
// enumeration.
const MarketDef& SpecOf(OuterMarketType type)
{
    for (const MarketDef& def : kMarkets)
        if (def.type == type)
            return def;
    return kMarkets[0];
}

// One market block whose sub-markets up to the type's sub-type share the
// price unit and decimals.
void RegisterMarket(const MarketDef& def)
{
    // For 0x4501 the group is 0x4500 with two sub-markets, 0x4500 empty and 0x4501 holding the one
    // security.
    const uint16_t group = def.type & 0xFFF0;
    const int subTypes = (def.type & 0xF) + 1;
    std::vector<TestSubMarket> subs;
    for (int sub = 0; sub < subTypes; ++sub)
        subs.push_back({def.name, uint16_t(group + sub), 0, int16_t(sub + 1 == subTypes ? 1 : 0)});
    std::vector<uint8_t> block =
        BuildMarketBlock(group, def.name, kMarketDate, subs, {{def.code, def.name, def.type, 1}});
    // The builder takes no price unit or decimals, so they are written into the finished bytes,
    // and this must happen before the block is applied.
    for (int sub = 0; sub < subTypes; ++sub) {
        uint8_t* info = block.data() + sizeof(MarketBlockHead) + size_t(sub) * sizeof(SubMarketInfo);
        std::memcpy(info + offsetof(SubMarketInfo, priceUnit), &def.priceUnit, sizeof def.priceUnit);
        std::memcpy(info + offsetof(SubMarketInfo, decimals), &def.decimals, sizeof def.decimals);
    }
    MarketRecord* market = nullptr;
    ASSERT_EQ(ApplyMarketBlock(block.data(), 1, &market, nullptr, true), 1);
}

}  // namespace

// The trend is declared after the split page and dies first, so the page must let go of it here.
// Without ShowPastDay there is no split page to detach.
SplitPage::~SplitPage()
{
    if (split)
        split->SetMainObject(nullptr);
}

void SplitPage::ShowPastDay(const StockCodeInfo& stock, int32_t day)
{
    split = std::make_unique<kxtest::ChartTestPage>(300, 300);
    trend = std::make_unique<CCutStockTrend>(CRect(0, 0, 300, 300), split.get(), &stock, kTrendHistoryDay);
    trend->SetShownDay(day);
    split->SetMainObject(trend.get());
}

StockCodeInfo OuterRecord(OuterMarketType type, int32_t prevClose)
{
    static std::set<uint16_t> registered;
    const MarketDef& def = SpecOf(type);
    if (registered.insert(type).second)
        RegisterMarket(def);
    StockCodeInfo record = RecordOf(type, def.code);
    record.code = MakeCode(type, def.code);
    // Set on the returned copy only, so tests can use different previous closes for one market.
    record.prevClose = prevClose;
    return record;
}

FuturesQuoteBody SampleIndexFuturesQuote()
{
    FuturesQuoteBody body{};
    body.open = 35010;
    body.high = 35200;
    body.low = 34900;
    body.latest = 35120;
    body.volume = 86000;
    body.openInterest = 120000;
    body.askPrice = 35122;
    body.askVolume = 12;
    body.bidPrice = 35118;
    body.bidVolume = 9;
    body.previousSettlement = 35000;
    body.settlement = 35090;
    body.longOpened = 3000;
    body.longClosed = 2500;
    body.shortOpened = 2800;
    body.shortClosed = 2600;
    body.previousOpenInterest = 118000;
    return body;
}

FuturesDepthRecord SampleDepth()
{
    FuturesDepthRecord depth{};
    // Prices step by 2 raw, or 0.2: bids run from 35118 down to 35110, asks from 35122 up to
    // 35130.
    for (int level = 0; level < 5; ++level) {
        depth.bids[level] = {35118 - 2 * level, uint32_t(10 * (level + 1))};
        depth.asks[level] = {35122 + 2 * level, uint32_t(20 * (level + 1))};
    }
    return depth;
}

}  // namespace rpaneltest
