// The Hong Kong tables that read the quote: the quote table with its price
// ladder and queues, the order book and the text quote.
#include "HKTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRHKOrderBook.h>
#include <DrawRHKQuote.h>
#include <DrawRHKTextQuote.h>
#include <RPanelSupport.h>
#include <RequestBatch.h>
#include <ValueFormat.h>

#include <HkStatic.h>
#include <ValueText.h>

#include <gtest/gtest.h>

namespace {

using namespace hktest;
using rpaneltest::Answer;

// Taken from the library rather than spelled out, so the checks for an empty cell hold whatever
// placeholder it uses.
const std::string kEmptyHKQuote = GetEmptyValueText();

// The text as painted in a row without kept signs.
std::string Shown(const std::string& text)
{
    // Cell texts begin with a one-character marker: plus for rising, minus for falling, a blank
    // for neither. Dropping it turns "+30.400" into "30.400". An empty text is returned as it is,
    // because substr(1) would throw on it.
    return text.empty() ? text : text.substr(1);
}

// ---------------------------------------------------------------- quote table

class HKQuoteTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHongKong();
        stock = SampleHK();
        table.BuildLayout(&page);
        table.SetStockList(&stock, 1, &page);
    }
    // Hands the body to the table as raw bytes, without a message or a registered object. Tests of
    // the cell texts go this way; the delivery through the page has its own test further down.
    void Fill(const HKQuoteBody& body, const TradeStateRecord& trade = SampleHKTrade())
    {
        table.FillValues(reinterpret_cast<const uint8_t*>(&body), trade, 0, &page);
    }
    // The row count runs on through both groups: rows 0 to 16 are the first group, rows 17 to 33
    // the second.
    std::string Row(int row) const { return table.CellText(0, row); }

    kxtest::ChartTestPage page{300, 500};
    CDrawRHKQuote table{CRect(0, 0, 260, 440)};
    StockCodeInfo stock;
};

TEST_F(HKQuoteTable, TwoGroupsOfSeventeenRowsWithTheirOwnStyle)
{
    EXPECT_EQ(table.GetFlags(), 0x9C00u);
    EXPECT_EQ(table.Kind(), kStockInfoStock);
    EXPECT_EQ(table.RowsInUse(), 34);
    EXPECT_EQ(table.RowsPerGroup(), 17);
    EXPECT_EQ(table.GroupCount(), 2);
    EXPECT_STREQ(table.RowDefinitions()[17].text, " 委差");
    EXPECT_STREQ(table.RowDefinitions()[33].text, " IEV");
}

// Prices are in thousandths. In the second case the ask of 30050 steps by 100, so its fifth level
// is 30050 + 4 * 100 = 30450, while the bid of 29950 still steps by 50 and ends at 29950 - 4 * 50
// = 29750. One step shared by both sides would fail here.
TEST_F(HKQuoteTable, EachSideStepsByTheTierOfItsOwnBestPrice)
{
    struct Case {
        int32_t bid, ask;
        const char* rows[10];  // 卖⑤ ... 卖①, 买① ... 买⑤
    };
    const Case cases[] = {
        {12300, 12340,
         {"12.540", "12.490", "12.440", "12.390", "12.340", "12.300", "12.250", "12.200", "12.150", "12.100"}},
        {29950, 30050,
         {"30.450", "30.350", "30.250", "30.150", "30.050", "29.950", "29.900", "29.850", "29.800", "29.750"}},
    };
    for (const Case& c : cases) {
        HKQuoteBody body = SampleHKQuote();
        body.bid = c.bid;
        body.ask = c.ask;
        Fill(body);
        // Row 0 holds the queue balance, so the ladder starts at row 1. It runs from the fifth ask
        // level down to the best ask in row 5, then from the best bid in row 6 to the fifth bid
        // level in row 10.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Shown(Row(1 + i)), c.rows[i]) << "bid " << c.bid << " row " << 1 + i;
    }
}

// With a price unit of 1000, a price of 400 is 0.400 and its step of 5 is 0.005. The last case
// repeats the price of the first with another security type and gets 50 instead of 1, so the step
// depends on the type as well as on the price.
TEST(HKPriceStep, TiersInPriceUnits)
{
    const struct {
        int32_t price;
        uint16_t type;
        int32_t step;
    } cases[] = {
        {200, kHKStocks, 1}, {400, kHKStocks, 5}, {1500, kHKStocks, 10}, {4000, kHKStocks, 25},
        {20000, kHKStocks, 50}, {30050, kHKStocks, 100}, {200, kHKWarrants, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HKPriceStep(c.price, 1000, c.type), c.step) << c.price;
}

TEST_F(HKQuoteTable, MissingBestPriceEmptiesItsSide)
{
    HKQuoteBody body = SampleHKQuote();
    body.bid = 0;
    Fill(body);
    // Without a best bid there is nothing to count down from, so all five bid rows are empty
    // instead of showing steps below zero. The ask side keeps its prices, as row 5 shows.
    for (int row = 6; row <= 10; ++row)
        EXPECT_EQ(Row(row), kEmptyHKQuote) << row;
    EXPECT_EQ(Shown(Row(5)), "30.400");
}

// Rows 18 to 22 are the ask queue from level 5 to level 1, rows 23 to 27 the bid queue from level
// 1 to level 5. The balance stands apart from them: row 0 holds it as a percentage, row 17 as a
// number of shares.
TEST_F(HKQuoteTable, QueuesAndTheirBalance)
{
    HKQuoteBody empty = SampleHKQuote();
    std::fill(std::begin(empty.bidVolumes), std::end(empty.bidVolumes), 0);
    std::fill(std::begin(empty.askVolumes), std::end(empty.askVolumes), 0);
    std::fill(std::begin(empty.bidOrders), std::end(empty.bidOrders), 0);
    std::fill(std::begin(empty.askOrders), std::end(empty.askOrders), 0);
    Fill(empty);
    // With no volume at all the percentage would divide by zero, so both balance rows are empty.
    // The queue rows still write their zeros, with the order count padded to three characters.
    EXPECT_EQ(Row(0), kEmptyHKQuote);
    EXPECT_EQ(Row(17), kEmptyHKQuote);
    for (int row = 18; row <= 27; ++row)
        EXPECT_EQ(Row(row), "+0(  0)") << row;

    HKQuoteBody equal = empty;
    // The equal volumes sit on different levels, bid level 1 and ask level 5. The balance is
    // therefore taken from the sums of the sides, and a difference of zero leaves both rows empty
    // just as missing volume does.
    equal.bidVolumes[0] = equal.askVolumes[4] = 7000;
    Fill(equal);
    EXPECT_EQ(Row(0), kEmptyHKQuote);
    EXPECT_EQ(Row(17), kEmptyHKQuote);

    HKQuoteBody levels = empty;
    levels.askVolumes[4] = 900;  // ask level 5: the top queue row
    levels.askOrders[4] = 5;
    levels.askVolumes[0] = 100;
    // Four digits are wider than the padding to three, and the count must come out whole as
    // "(1234)", not cut.
    levels.askOrders[0] = 1234;
    levels.bidVolumes[0] = 3000;
    levels.bidOrders[0] = 12;
    Fill(levels);
    EXPECT_EQ(Row(18), "+900(  5)");
    EXPECT_EQ(Row(22), "+100(1234)");
    EXPECT_EQ(Row(23), "+3000( 12)");
    EXPECT_EQ(Row(0), "+50.00%");  // (3000 - 1000) / 4000
    EXPECT_EQ(Row(17), "+2000");
}

// The limits themselves stay in the smaller unit: 10000 is written in full and 100000000 still
// counts in 万. One share more gives 1.00亿. A comparison with "at least" would break the first two
// cases.
TEST_F(HKQuoteTable, TotalVolumeSwitchesUnitsStrictlyAboveTheSteps)
{
    const struct {
        uint32_t volume;
        const char* shown;
    } cases[] = {{10000, "10000"}, {100000000, "10000.00万"}, {100000001, "1.00亿"}};
    for (const auto& c : cases) {
        HKQuoteBody body = SampleHKQuote();
        body.volume = c.volume;
        Fill(body);
        EXPECT_EQ(Shown(Row(14)), c.shown) << c.volume;
    }
}

TEST_F(HKQuoteTable, DayFiguresAndTheBoardLotCache)
{
    HKQuoteBody body = SampleHKQuote();
    // The static file gives this stock a lot of 100, but the quote's lot size of 0 is cached as 1,
    // which the last check of this block reads back.
    body.lotSize = 0;
    Fill(body);
    EXPECT_EQ(Row(11), "+30.400");
    EXPECT_EQ(Row(12), "+0.400");
    EXPECT_EQ(Row(13), "+1.33%");
    EXPECT_EQ(Row(15), "+3000");
    EXPECT_EQ(Row(16), " 30.350");  // no up or down marker: the row's own colour
    EXPECT_EQ(Row(28), "+30.375");  // 375000000 / 12345678 shares
    EXPECT_EQ(Row(33), "+2500");
    EXPECT_EQ(GetHKStaticValue(&stock.code), 1);

    // Without a latest price there is no change to show, neither as a difference nor as a
    // percentage, and without volume there is no average to divide out. The new lot size of 500
    // replaces the cached 1 in the same fill.
    body.latest = 0;
    body.lotSize = 500;
    body.volume = 0;
    Fill(body);
    EXPECT_EQ(Row(12), kEmptyHKQuote);
    EXPECT_EQ(Row(13), kEmptyHKQuote);
    EXPECT_EQ(Row(28), kEmptyHKQuote);
    EXPECT_EQ(GetHKStaticValue(&stock.code), 500);
}

TEST_F(HKQuoteTable, TakesTheHongKongBodyOfQuoteAnswersAndPushes)
{
    // The page passes messages on to registered objects, so the table must be registered before
    // the first delivery. It is taken out at the end because the fixture destroys the table before
    // the page.
    page.RegisterObject(&table);
    HKQuoteBody body = SampleHKQuote();
    page.DeliverCommData(HKQuoteAnswer(stock, SampleHKTrade(), body).Notify());
    EXPECT_EQ(Row(11), "+30.400");
    // 29900 lies below the previous close of 30000, so the marker changes to minus. The changed
    // text also proves that the push was taken and that the cell is not left over from the answer.
    body.latest = 29900;
    page.DeliverCommData(HKQuotePush(stock, SampleHKTrade(), body).Notify());
    EXPECT_EQ(Row(11), "-29.900");
    page.UnregisterObject(&table);
}

// ---------------------------------------------------------------- order book

TEST(HKLevelTexts, CellTextAndPaintedPair)
{
    // The cell text cuts 1500 orders to "01K" to keep three characters, while the painted pair has
    // room for "1.50K". A zero in either number empties the cell text, but the pair still writes
    // both numbers, so the two functions can't stand in for each other.
    const struct {
        int32_t volume, orders;
        const char* cell;
        const char* painted[2];
    } cases[] = {
        {1234567, 12, " 1.23M (012)", {" 1.23M", "12 "}},
        {800, 1500, " 800 (01K)", {" 800", "1.50K "}},
        {2500, 7, " 2.50K (007)", {" 2.50K", "7 "}},
        {0, 5, "", {" 0", "5 "}},
        {5, 0, "", {" 5", "0 "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLevelText(c.volume, c.orders), c.cell) << c.volume;
        const auto pair = FormatVolumePair(c.volume, c.orders);
        EXPECT_EQ(pair.first, c.painted[0]);
        EXPECT_EQ(pair.second, c.painted[1]);
    }
}

class HKOrderBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHongKong();
        stock = SampleHK();
        table.BuildLayout(&page);
        table.SetStockList(&stock, 1, &page);
        page.RegisterObject(&table);
    }
    void TearDown() override
    {
        page.UnregisterObject(&table);
        // The delay is global and outlives the fixture. If the value set by the delay test stayed,
        // the order book would ignore the quotes of the tests that run after it.
        SetHKDelayValue(0);
    }
    void Push(const HKQuoteBody& body) { page.DeliverCommData(HKQuotePush(stock, SampleHKTrade(), body).Notify()); }

    kxtest::ChartTestPage page{300, 400};
    CDrawRHKOrderBook table{CRect(0, 30, 260, 330)};
    StockCodeInfo stock;
};

TEST_F(HKOrderBook, SendsNoRequestButListsItsSecurity)
{
    CodeArray codes;
    // Starts at -1 so that the 0 checked below proves that the call wrote the length itself.
    int16_t length = -1;
    // The null result means that there is nothing to send. The call still adds the table's
    // security to the array passed through the LPARAM.
    EXPECT_EQ(table.MakeRequest(1, &length, 0, reinterpret_cast<LPARAM>(&codes), nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_TRUE(codes[0]->code == stock.code);
    EXPECT_EQ(table.GetName(), "[港股-买卖盘报价]");
}

TEST_F(HKOrderBook, FillsPricesLevelsAndTheBidShare)
{
    // Before any volume arrives the share is 0.5, an even split, which also avoids dividing zero
    // by zero.
    EXPECT_EQ(table.BidShare(), 0.5);
    EXPECT_EQ(table.BidText(), "");
    HKQuoteBody body = SampleHKQuote();
    std::fill(std::begin(body.bidVolumes), std::end(body.bidVolumes), 600);
    std::fill(std::begin(body.askVolumes), std::end(body.askVolumes), 200);
    body.bidVolumes[0] = 1234567;
    body.bidOrders[0] = 12;
    body.bidVolumes[4] = 0;
    // An ask below the close of 30000 while the bid is above it: the two prices must get their
    // markers separately, minus for one and plus for the other.
    body.ask = 29900;
    Push(body);
    EXPECT_EQ(table.BidText(), "+30.350 ");
    EXPECT_EQ(table.AskText(), "-29.900 ");
    EXPECT_EQ(table.CellText(0, 2), "+30.350");
    EXPECT_EQ(table.CellText(0, 1), "买入价");
    EXPECT_EQ(table.CellText(0, 12), "股数(盘数)");
    EXPECT_EQ(table.CellText(0, 4), " 1.23M (012)");
    EXPECT_EQ(table.CellText(0, 8), "");  // no volume at bid level 5
    EXPECT_EQ(table.CellText(0, 13), " 200 (005)");

    body = HKQuoteBody{};
    // The volumes stand on different levels again, so the share must come from whole sides: 3000 /
    // (3000 + 1000) = 0.75.
    body.bidVolumes[0] = 3000;
    body.askVolumes[2] = 1000;
    Push(body);
    EXPECT_DOUBLE_EQ(table.BidShare(), 0.75);
}

// The change of stock clears the volumes and sets the share back to 0.5, but the price texts still
// belong to the previous stock until a quote of the new one arrives.
TEST_F(HKOrderBook, AStockChangeKeepsThePricesUntilTheFirstQuote)
{
    Push(SampleHKQuote());
    const StockCodeInfo other = HKRecord(kHKStocks, "00005");
    table.SetStockList(&other, 1, &page);
    EXPECT_EQ(table.Quote().bidVolumes[0], 0);
    EXPECT_EQ(table.BidShare(), 0.5);
    EXPECT_EQ(table.BidText(), "+30.350 ");
    EXPECT_EQ(table.CellText(0, 10), "卖出价");
}

TEST_F(HKOrderBook, DelayedQuotesChangeNothing)
{
    Push(SampleHKQuote());
    // Any quote pushed from here on arrives under a delay, and both its price and its volumes must
    // be dropped. The table goes on showing the first push.
    SetHKDelayValue(15);
    HKQuoteBody body = SampleHKQuote();
    body.bid = 20000;
    body.bidVolumes[0] = 1;
    Push(body);
    EXPECT_EQ(table.BidText(), "+30.350 ");
    EXPECT_EQ(table.Quote().bidVolumes[0], SampleHKQuote().bidVolumes[0]);
}

// ---------------------------------------------------------------- text quote

TEST(HKUnitSteps, KiloAndMegaStrictlyAboveTheSteps)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {{1000, "1000"}, {1000000, "1000.00K"}, {1000001, "1.00M"}, {0, "－"}};
    for (const auto& c : cases)
        EXPECT_EQ(Shown(KiloMegaText(c.value)), c.shown) << c.value;
}

class HKTextQuote : public ::testing::Test {
protected:
    void SetUp() override { EnsureHongKong(); }
    // Builds the layout and sets the stock anew on each call, so one table can serve several
    // stocks and bodies in a test. The other rows of the same fill can be read with CellText
    // afterwards.
    static std::string Filled(CDrawRHKTextQuote& table, kxtest::ChartTestPage& page, const StockCodeInfo& stock,
                              const HKQuoteBody& body, int row)
    {
        table.BuildLayout(&page);
        table.SetStockList(&stock, 1, &page);
        table.FillValues(body, SampleHKTrade(), 0, &page);
        return table.CellText(0, row);
    }

    kxtest::ChartTestPage page{300, 500};
};

// Row 14 has a different source on each page. The stock page shows the yield of the quote, 1250 as
// 1.250; the warrant page shows the strike of 35.5 from the static file. A zero yield and a
// security without a static record both leave the row empty.
TEST_F(HKTextQuote, ValuationRowsOfTheTwoPages)
{
    const StockCodeInfo sampleHK = SampleHK();
    const StockCodeInfo warrant = HKRecord(kHKWarrants, "12345");
    HKQuoteBody body = SampleHKQuote();
    CDrawRHKTextQuote stockPage(CRect(0, 0, 240, 440), kHKTextQuoteStock);
    EXPECT_EQ(Filled(stockPage, page, sampleHK, body, 14), " 1.250");
    EXPECT_EQ(stockPage.CellText(0, 13), "+23.45");
    EXPECT_STREQ(stockPage.RowDefinitions()[13].text, "市盈率");
    body.yield = 0;
    EXPECT_EQ(Filled(stockPage, page, sampleHK, body, 14), kEmptyHKQuote);

    CDrawRHKTextQuote warrantPage(CRect(0, 0, 240, 440), kHKTextQuoteWarrant);
    EXPECT_EQ(Filled(warrantPage, page, warrant, body, 14), " 35.500");
    EXPECT_STREQ(warrantPage.RowDefinitions()[14].text, "认股价");
    const StockCodeInfo withoutRecord = HKRecord(kHKStocks, "00011");
    EXPECT_EQ(Filled(warrantPage, page, withoutRecord, body, 14), kEmptyHKQuote);
}

TEST_F(HKTextQuote, PricesVolumesAndTheWeightedAverage)
{
    CDrawRHKTextQuote table(CRect(0, 0, 240, 440), kHKTextQuoteStock);
    HKQuoteBody body = SampleHKQuote();
    // Lies exactly on the step to M, so row 12 must stay in K.
    body.iev = 1000000;
    EXPECT_EQ(Filled(table, page, SampleHK(), body, 3), " 30.000");  // the reference itself: level colour
    EXPECT_EQ(Shown(table.CellText(0, 7)), "12.35M");
    EXPECT_EQ(Shown(table.CellText(0, 9)), "4.32K");
    EXPECT_EQ(Shown(table.CellText(0, 12)), "1000.00K");
    EXPECT_EQ(table.CellText(0, 15), "+30.375");
    EXPECT_EQ(table.CellText(0, 16), " 0.050");  // a price difference, neither rising nor falling
    // An average below the close falls, whatever the amount.
    body.amount = 290000000.0f;
    EXPECT_EQ(Filled(table, page, SampleHK(), body, 15).substr(0, 3), "-23");
    // Without volume no average can be divided out, and the row shows 30.400, the latest price of
    // the sample, instead of an empty cell.
    body.volume = 0;
    EXPECT_EQ(Filled(table, page, SampleHK(), body, 15), "+30.400");
}

TEST_F(HKTextQuote, TheLotRowShowsTheCachedLotBeforeTheFirstQuote)
{
    const StockCodeInfo warrant = HKRecord(kHKStocks, "00388");  // no quote of it came before
    CDrawRHKTextQuote table(CRect(0, 0, 240, 440), kHKTextQuoteStock);
    table.BuildLayout(&page);
    table.SetStockList(&warrant, 1, &page);
    EXPECT_EQ(table.CellText(0, 10), " 100");  // from the static file
    HKQuoteBody body = SampleHKQuote();
    body.lotSize = 2000;
    page.RegisterObject(&table);
    page.DeliverCommData(HKQuotePush(warrant, SampleHKTrade(), body).Notify());
    page.UnregisterObject(&table);
    EXPECT_EQ(table.CellText(0, 10), " 2000");

    // A second table that has had no quote shows 2000 as well, so the lot comes from a cache
    // shared by the tables and not from the first table's own state.
    CDrawRHKTextQuote next(CRect(0, 0, 240, 440), kHKTextQuoteStock);
    next.BuildLayout(&page);
    next.SetStockList(&warrant, 1, &page);
    EXPECT_EQ(next.CellText(0, 10), " 2000");
}

}  // namespace
