// The forex and outer-market quote table: its layout, which quotes it
// takes and the base price of each market class.
#include "OuterMarkets.h"

#include <ChartTestPage.h>
#include <DrawRForexInfo.h>

#include <ValueText.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace rpaneltest;

enum ForexRow { kForexLatest, kForexChange, kForexPercent, kAmplitude, kBid, kAsk, kClose, kOpen, kHigh, kLow };

class ForexTable : public ::testing::Test {
protected:
    void Show(const StockCodeInfo& shown)
    {
        stock = shown;
        table.SetView(&page);
        table.BuildQuoteLayout(&page, 0);
        table.SetStockList(&stock, 1, &page);
    }
    template <class Body>
    void Fill(const Body& body, int32_t reference)
    {
        table.FillValues(reinterpret_cast<const uint8_t*>(&body), TradeStateRecord{}, reference, &page);
    }
    std::string Row(int row) const { return table.CellText(0, row); }

    kxtest::ChartTestPage page{300, 300};
    StockCodeInfo stock;
    CDrawRForexInfo table{CRect(0, 0, 260, 120)};
};

ForexQuoteBody SampleForex()
{
    return ForexQuoteBody{12100, 12600, 12000, 12300, 12298, 12302};
}

TEST_F(ForexTable, TenRowsInTwoGroups)
{
    Show(OuterRecord(kForex, 12250));
    EXPECT_EQ(table.RowsInUse(), 10);
    EXPECT_EQ(table.RowsPerGroup(), 5);
    EXPECT_EQ(std::string(table.RowDefinitions()[5].text), "卖出");
    EXPECT_EQ(table.GetName(), "[个股-右小图基本信息]");
}

TEST_F(ForexTable, ForexFill)
{
    Show(OuterRecord(kForex, 12250));
    Fill(SampleForex(), 0);
    EXPECT_EQ(Row(kForexLatest), "+1.2300") << "against the record's close";
    EXPECT_EQ(Row(kAmplitude), "+5.00%");
    EXPECT_EQ(Row(kClose), " 1.2250");
    Fill(SampleForex(), 12400);
    EXPECT_EQ(Row(kForexLatest), "-1.2300") << "the given reference wins";
    EXPECT_EQ(Row(kForexChange), "-0.0100");
    EXPECT_EQ(Row(kForexPercent), "-0.81%");
}

TEST_F(ForexTable, OuterMarketTakesTheBodysClose)
{
    Show(OuterRecord(kOuterMarket, 7000));
    OuterQuoteBody body{};
    body.open = 7100;
    body.high = 7200;
    body.low = 7050;
    body.latest = 7150;
    body.bidPrice = 7149;
    body.askPrice = 7151;
    body.previousClose = 7200;
    Fill(body, 7000);
    EXPECT_EQ(Row(kClose), " 72.00");
    EXPECT_EQ(Row(kForexLatest), "-71.50");
    body.previousClose = 0;
    Fill(body, 7100);
    EXPECT_EQ(Row(kClose), " 71.00") << "then the given reference";
}

TEST_F(ForexTable, QuotesWithoutAFullBookLeaveTheCells)
{
    const std::function<void(ForexQuoteBody&)> spoil[] = {
        [](ForexQuoteBody& q) { q.open = 0; },     [](ForexQuoteBody& q) { q.high = -1; },
        [](ForexQuoteBody& q) { q.low = 0; },      [](ForexQuoteBody& q) { q.bidPrice = 0; },
        [](ForexQuoteBody& q) { q.askPrice = 0; },
    };
    Show(OuterRecord(kForex, 12250));
    Fill(SampleForex(), 0);
    for (const auto& change : spoil) {
        ForexQuoteBody body = SampleForex();
        body.latest = 12500;
        change(body);
        Fill(body, 0);
        EXPECT_EQ(Row(kForexLatest), "+1.2300");
    }
    ForexQuoteBody untraded = SampleForex();
    untraded.latest = 0;
    Fill(untraded, 0);
    for (int row : {kForexLatest, kForexChange, kForexPercent})
        EXPECT_EQ(Row(row), GetEmptyValueText()) << row;
}

TEST_F(ForexTable, PushedForexBodyIsReadAtItsOwnLength)
{
    Show(OuterRecord(kForex, 12250));
    Answer push = QuotePush({{stock.code, {}, BodyBytes(SampleForex())}});
    table.OnCommData(push.Notify(), &page);
    EXPECT_EQ(Row(kHigh), "+1.2600");
}

}  // namespace
