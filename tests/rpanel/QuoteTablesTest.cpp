// The index and stock basic-information tables: the texts their fills
// write and the answers they take.
#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRBasicInfo.h>
#include <DrawRStockInfo.h>
#include <RPanelSupport.h>
#include <ValueFormat.h>

#include <ValueText.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

// Initialised before main runs, so GetEmptyValueText has to work without any test set-up.
const std::string kEmptyQuote = GetEmptyValueText();

// ---------------------------------------------------------------- index table

enum IndexRow { kLatest = 0, kChange = 1, kPercent = 2, kVolume = 3, kBidRatio = 5, kRising = 19, kUnchanged = 20, kFalling = 21 };

// The layout is built before the index is assigned, and each test gets a new table whose rows no
// earlier test has filled.
class IndexTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.BuildLayout(&page);
        const StockCodeInfo index = IndexRecord();
        table.SetStockList(&index, 1, &page);
    }
    // Row numbers run on through both groups: with 11 rows in a group, row 19 is the ninth of the
    // second.
    std::string Row(int row) const { return table.CellText(0, row); }

    kxtest::ChartTestPage page{300, 400};
    CDrawRIndexBasicInfo table{CRect(0, 0, 260, 300)};
};

TEST_F(IndexTable, LayoutHasTwoGroupsOfElevenRows)
{
    EXPECT_EQ(table.RowsPerGroup(), 11);
    EXPECT_EQ(table.GroupCount(), 2);
    EXPECT_EQ(table.RowsInUse(), 22);
    EXPECT_EQ(table.GetName(), "[大盘-右小图基本信息]");
}

// The index's previous close is 3000.00, so a latest value of 303000 gives +30.00 and +1.00%. The
// bid ratio is the difference of the two sides over their sum: (300 - 100) / 400 is +50.00%, and
// equal sides show a dash instead of zero. Unchanged is the total less rising and falling: the
// override of 30 gives 30 - 5 - 3 = 22, where the plain total of 12 would give 4.
TEST_F(IndexTable, FillCases)
{
    struct Case {
        const char* what;
        void (*adjust)(IndexQuoteBody&);
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"no trade yet", [](IndexQuoteBody& q) { q.latest = 0; }, kChange, " －"},
        {"no trade yet", [](IndexQuoteBody& q) { q.latest = 0; }, kPercent, " －"},
        {"traded", [](IndexQuoteBody&) {}, kChange, "+30.00"},
        {"traded", [](IndexQuoteBody&) {}, kPercent, "+1.00%"},
        {"sides equal", [](IndexQuoteBody& q) { q.sellAmount = q.buyAmount; }, kBidRatio, " －"},
        {"buying side", [](IndexQuoteBody& q) { q.buyAmount = 300, q.sellAmount = 100; }, kBidRatio, "+50.00%"},
        {"selling side", [](IndexQuoteBody& q) { q.buyAmount = 100, q.sellAmount = 300; }, kBidRatio, "-50.00%"},
        {"volume at the step", [](IndexQuoteBody& q) { q.volume = 10000; }, kVolume, " 10000"},
        {"volume past it", [](IndexQuoteBody& q) { q.volume = 10001; }, kVolume, " 1万"},
        {"no counts", [](IndexQuoteBody& q) { q.risingCount = q.fallingCount = q.totalCount = 0; }, kRising, " -- "},
        {"no counts", [](IndexQuoteBody& q) { q.risingCount = q.fallingCount = q.totalCount = 0; }, kUnchanged, " -- "},
        {"no counts", [](IndexQuoteBody& q) { q.risingCount = q.fallingCount = q.totalCount = 0; }, kFalling, " -- "},
        {"override total", [](IndexQuoteBody& q) { q.totalCountOverride = 30; }, kUnchanged, " 22"},
    };
    for (const Case& c : cases) {
        // The quote is rebuilt for each case and adjusted last, so no change carries over to the
        // next case.
        IndexQuoteBody quote{};
        quote.latest = 303000;
        quote.open = quote.high = quote.low = 303000;
        quote.risingCount = 5;
        quote.fallingCount = 3;
        quote.totalCount = 12;
        quote.buyAmount = 500;
        quote.sellAmount = 200;
        c.adjust(quote);
        table.Fill(quote, 0, &page);
        EXPECT_EQ(Row(c.row), c.text) << c.what;
    }
}

TEST_F(IndexTable, TakesItsEntryOfAQuoteAnswerAndNothingFromAShortOne)
{
    IndexQuoteBody quote{};
    quote.latest = 297000;
    const StockCodeInfo index = IndexRecord();
    const StockCodeInfo other = RecordOf(0x1100, "000010");
    IndexQuoteBody otherQuote{};
    otherQuote.latest = 810000;
    // The table's own entry comes second, so it has to be found by code; taking the first would
    // show the other index's 8100.00.
    Answer answer = QuoteAnswer(index.code, {{other.code, {}, BodyBytes(otherQuote)}, {index.code, {}, BodyBytes(quote)}});
    table.OnCommData(answer.Notify(), &page);
    // The sign tells the direction against the previous close of 3000.00; the value itself is not
    // negative.
    EXPECT_EQ(Row(kLatest), "-2970.00");

    quote.latest = 310000;
    Answer cut = QuoteAnswer(index.code, {{index.code, {}, BodyBytes(quote)}});
    // One byte short of a full entry. Had it been taken, the row would show 3100.00, so the old
    // text proves that the whole answer was refused.
    cut.Bytes().resize(cut.Bytes().size() - 1);
    Answer shortAnswer(cut.Bytes());
    table.OnCommData(shortAnswer.Notify(), &page);
    EXPECT_EQ(Row(kLatest), "-2970.00");
}

// The class is created from its name at run time and is then attached to a view. Attach returns 0
// without a view; with one it returns 1 and puts the table at the end of the page's object list.
TEST(BasicInfoObject, CreatableByNameAndRegistersWithItsView)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CDrawRBasicInfo"));
    auto* table = dynamic_cast<CDrawRBasicInfo*>(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Attach(nullptr, TRUE), 0);
    kxtest::ChartTestPage page(100, 100);
    EXPECT_EQ(table->Attach(&page, TRUE), 1);
    EXPECT_EQ(page.GetObjectList().back(), table);
    // The page is declared after the table and so is destroyed first; the table leaves its list
    // before that.
    page.UnregisterObject(table);
}

// ---------------------------------------------------------------- stock table

enum StockRow {
    kBookRatio = 0, kAsk5 = 1, kBid1 = 6, kTraded = 11, kStockChange = 12, kRange = 13, kTotal = 14, kTurnover = 15,
    // What a row from 17 on holds depends on the variant: 17 is the accumulated net value only for
    // a fund, and the inner volume is in row 35 for a stock but in row 34 for a fund.
    kOuter = 17, kAccumulatedNetValue = 17, kFundInner = 34, kStockInner = 35,
};

class StockTable : public ::testing::Test {
protected:
    // The kind is fixed at construction, so a test changes the variant by calling this again,
    // which replaces the table and its texts.
    void Make(int32_t kind)
    {
        table = std::make_unique<CDrawRStockInfo>(CRect(0, 0, 260, 420), kind);
        table->BuildLayout(&page);
        const StockCodeInfo share = ShareRecord();
        table->SetStockList(&share, 1, &page);
    }
    void SetUp() override { Make(kStockInfoStock); }
    std::string Row(int row) const { return table->CellText(0, row); }
    // Passes the body's raw bytes straight to the fill, without the checks an answer goes through.
    void Fill(const StockQuoteBody& body, const TradeStateRecord& trade = SampleTrade("...."))
    {
        table->FillValues(reinterpret_cast<const uint8_t*>(&body), trade, 0, &page);
    }

    kxtest::ChartTestPage page{300, 500};
    std::unique_ptr<CDrawRStockInfo> table;
};

TEST_F(StockTable, VariantsLayOutTheirRows)
{
    EXPECT_EQ(table->RowsPerGroup(), 18);
    EXPECT_STREQ(table->RowDefinitions()[kBookRatio].text, "委比");
    EXPECT_STREQ(table->RowDefinitions()[kStockInner].text, " 内盘");
    Make(kStockInfoBond);
    EXPECT_EQ(table->RowsPerGroup(), 17);
    EXPECT_STREQ(table->RowDefinitions()[16].text, "利息");
    EXPECT_STREQ(table->RowDefinitions()[33].text, " 全价");
    Make(kStockInfoFund);
    EXPECT_STREQ(table->RowDefinitions()[kAccumulatedNetValue].text, "累计净值");
    EXPECT_STREQ(table->RowDefinitions()[kFundInner].text, " 内盘");
}

// Ask prices are listed from the fifth down to the first, so asks[4] belongs to row 1. Zero volume
// and amount also leave nothing to average, while the latest price is still shown.
TEST_F(StockTable, ZeroValuesShowTheEmptyValue)
{
    StockQuoteBody body = SampleShareQuote();
    body.asks[4].price = 0;
    body.volume = 0;
    body.amount = 0;
    Fill(body);
    EXPECT_EQ(Row(kAsk5), kEmptyQuote);
    EXPECT_EQ(Row(kTotal), kEmptyQuote);
    EXPECT_EQ(Row(34), kEmptyQuote) << "总额";
    EXPECT_EQ(Row(29), kEmptyQuote) << "均价";
    EXPECT_EQ(Row(kTraded), "+10.25");
}

// Equal best bid and ask mark the auction. The change is then taken from the matched 10.30 against
// the close of 10.00, +0.30 or +3.00%, although the latest price stays 10.25.
TEST_F(StockTable, CallAuctionChangeUsesTheMatchedPrice)
{
    StockQuoteBody body = SampleShareQuote();
    body.bids[0].price = body.asks[0].price = 1030;
    Fill(body);
    EXPECT_EQ(Row(kTraded), "+10.25");
    EXPECT_EQ(Row(kStockChange), "+0.30");
    EXPECT_EQ(Row(kRange), "+3.00%");
}

TEST_F(StockTable, BookRatioIsSignedAndNoFinanceMeansNoTurnover)
{
    StockQuoteBody body = SampleShareQuote();
    // The sample's volumes are cleared at all five levels, so the ratio rests on the two set
    // below: (300 - 100) / 400 is +50.00%, and swapping them turns the sign.
    for (int k = 0; k < 5; ++k)
        body.bids[k].volume = body.asks[k].volume = 0;
    body.bids[0].volume = 300;
    body.asks[0].volume = 100;
    Fill(body);
    EXPECT_EQ(Row(kBookRatio), "+50.00%");
    EXPECT_EQ(Row(kTurnover), kEmptyQuote);
    std::swap(body.bids[0].volume, body.asks[0].volume);
    Fill(body);
    EXPECT_EQ(Row(kBookRatio), "-50.00%");
    EXPECT_TRUE(table->RowDefinitions()[kBookRatio].Has(CellDefinition::kKeepSign));
}

// For a fund, interest carries the net value and tradeCount the accumulated one, both in
// ten-thousandths: 12345 is 1.23, and 23456 is rounded to 2.35. The comparisons skip the first
// character of the text, which is not under test here.
TEST_F(StockTable, FundTakesNetValuesAndTheInnerVolume)
{
    Make(kStockInfoFund);
    StockQuoteBody body = SampleShareQuote();
    body.interest = 12345;
    TradeStateRecord trade = SampleTrade("....");
    trade.tradeCount = 23456;
    Fill(body, trade);
    EXPECT_EQ(Row(kTurnover).substr(1), "1.23") << "净值";
    EXPECT_EQ(Row(kAccumulatedNetValue).substr(1), "2.35");
    EXPECT_EQ(Row(kFundInner).substr(1), "5345");
    EXPECT_EQ(Row(35), "") << "the trailing row stays blank";
}

// A value equal to a step keeps the smaller unit: 10000 stays plain and 10001 turns into 1.00万;
// 100000000 is still 10000.00万 and one more gives 1.00亿. Stock amounts drop the decimals, and
// index amounts are multiplied by 100 first, so 50 reads 5000.
TEST(VolumeTexts, SwitchUnitsStrictlyAboveTheirSteps)
{
    struct Case {
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, " －"}, {10000, " 10000"}, {10001, " 1.00万"}, {100000000, " 10000.00万"}, {100000001, " 1.00亿"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockVolumeText(c.value), c.text) << c.value;
    EXPECT_EQ(StockAmountText(10001), " 1万");
    EXPECT_EQ(IndexAmountText(50), " 5000");
}

TEST_F(StockTable, HistoryDayAnswersOfAnotherDayNeedThePastDayFlag)
{
    const StockCodeInfo share = ShareRecord();
    const auto historyAnswer = [&](int32_t day) {
        std::vector<uint8_t> bytes = Head(0x0304, share.code);
        Append(bytes, day);
        // This is the close that the day's change is measured from, 9.00.
        Append(bytes, int32_t(900));
        Append(bytes, SampleShareQuote());
        bytes.resize(138);
        return Answer(bytes);
    };
    const Answer yesterday = historyAnswer(kMarketDate - 1);
    table->OnCommData(yesterday.Notify(), &page);
    // Blank, not the empty value: the refused answer has filled no cell.
    EXPECT_EQ(Row(kTraded), "");
    const Answer today = historyAnswer(kMarketDate);
    table->OnCommData(today.Notify(), &page);
    EXPECT_EQ(Row(kTraded), "+10.25");

    // The same answer that was refused above is now taken: 10.25 - 9.00 gives +1.25. Its close
    // also becomes the shared history reference price, which the price-level chart uses for a past
    // day.
    table->AddFlags(kFlagPastDay);
    table->OnCommData(yesterday.Notify(), &page);
    EXPECT_EQ(Row(kStockChange), "+1.25") << "against that day's close 9.00";
    EXPECT_EQ(GetHistoryReferencePrice(), 900);
}

TEST_F(StockTable, QuoteAnswersAndPushesFillTheTable)
{
    const StockCodeInfo share = ShareRecord();
    StockQuoteBody body = SampleShareQuote();
    Answer answer = QuoteAnswer(share.code, {{share.code, SampleTrade("...."), BodyBytes(body)}});
    table->OnCommData(answer.Notify(), &page);
    EXPECT_EQ(Row(kTraded), "+10.25");

    body.latest = 990;
    const StockCodeInfo other = RecordOf(0x1101, "600001");
    const Answer push = QuotePush({{other.code, {}, BodyBytes(body)}});
    table->OnCommData(push.Notify(), &page);
    EXPECT_EQ(Row(kTraded), "+10.25") << "another security's push";
    // The other security's entry is first, so the table must look past it to reach its own.
    const Answer own = QuotePush({{other.code, {}, BodyBytes(body)}, {share.code, {}, BodyBytes(body)}});
    table->OnCommData(own.Notify(), &page);
    EXPECT_EQ(Row(kTraded), "-9.90");

    // These bytes still hold the first answer's price of 10.25, so the row would change from -9.90
    // if the table took the one entry that is complete.
    std::vector<uint8_t> bytes = answer.Bytes();
    bytes[16] = 2;  // a count the bytes do not hold
    const Answer overCounted(bytes);
    table->OnCommData(overCounted.Notify(), &page);
    EXPECT_EQ(Row(kTraded), "-9.90");
}

}  // namespace
