// CAPITAL, DYNAINFO, FINANCE and the market index series, with a host that
// answers the quote, finance and day records of its stocks.
#include "ExpectedSeries.h"

#include <QuoteItems.h>
#include <SharedObjects.h>

#include <cstring>

namespace {

// Copies the bytes of value into a raw record. T sets how many bytes are written, so callers name
// it: a uint16_t at 52 leaves byte 54 alone. memcpy is used because a field need not be aligned
// for its type, such as the double at offset 188.
template <class T>
void Put(uint8_t* bytes, size_t offset, T value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

// Plays the host for the built-ins: Answer hands out pointers to the member records, so a test
// changes what a formula reads by writing to m_quote or m_days before it evaluates. The records
// live as long as the fixture.
class StockDataFunctionsTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        FillQuote();
        const int32_t flag = 1;
        // Slot 0 holds the bits of an integer, not a float. Assigning 1 to m_finance[0] would
        // store the pattern of 1.0f instead.
        std::memcpy(m_finance, &flag, sizeof flag);
        // Item n stands at index n + 2, so item -1 is at 1 and item 37 at 39, the last element.
        m_finance[1] = 7.5f;    // item -1
        m_finance[9] = 1200;    // item 7, tradable A shares
        m_finance[7] = 300;     // item 5, B shares
        m_finance[35] = 0.45f;  // item 33, earnings per share
        m_finance[39] = 12.5f;  // item 37
        // The callback captures this, so it must be removed before the fixture is destroyed;
        // TearDown does that.
        SetCompileDataSender([this](WPARAM code, LPARAM argument) { return Answer(code, argument); });
    }
    void TearDown() override
    {
        SetCompileDataSender(nullptr);
        BuiltinTest::TearDown();
    }

    void FillQuote()
    {
        // Prices are integers in thousandths, matching the divisor of 1000 that Answer gives:
        // 10000 is 10.00.
        Put<int32_t>(m_quote, 44, 10000);     // previous close
        Put<uint32_t>(m_quote, 48, 300000);   // reference volume
        Put<uint16_t>(m_quote, 52, 119);      // minutes elapsed
        Put<uint32_t>(m_quote, 56, 500);      // quantities A, B, C
        Put<uint32_t>(m_quote, 60, 123456);
        Put<uint32_t>(m_quote, 64, 7890);
        Put<int32_t>(m_quote, 76, 10100);     // open, high, low, last
        Put<int32_t>(m_quote, 80, 10500);
        Put<int32_t>(m_quote, 84, 9900);
        Put<int32_t>(m_quote, 88, 10200);
        Put<uint32_t>(m_quote, 92, 240000);   // total volume
        Put<float>(m_quote, 96, 2448000.0f);  // amount
        // A level takes eight bytes, price then quantity. Five bids fill 100 to 139 and five asks
        // 140 to 179, right up to the lot size at 180. Bid prices fall from 10190 and ask prices
        // rise from 10200.
        for (int level = 0; level < 5; ++level) {
            Put<int32_t>(m_quote, 100 + 8 * level, 10190 - 10 * level);
            Put<uint32_t>(m_quote, 104 + 8 * level, 1000 * (level + 1));  // bids 15000
            Put<int32_t>(m_quote, 140 + 8 * level, 10200 + 10 * level);
            Put<uint32_t>(m_quote, 144 + 8 * level, 500);  // asks 2500
        }
        Put<int32_t>(m_quote, 180, 100);        // shares per lot
        Put<double>(m_quote, 188, 5000000.0);   // share base
        Put<double>(m_quote, 196, 0.5);         // earnings base
        Put<int32_t>(m_quote, 204, 240);        // minutes of the day
    }

    // The request code decides what argument points to: plain characters for a quote, a StockCode
    // for finance data, a StockRequestRecord for day records. Quote and finance data exist for
    // 600000 alone; another code gets 0, which the tests use as the unknown stock.
    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        switch (code) {
        case kRequestQuote:
            return std::memcmp(reinterpret_cast<const char*>(argument), "600000", 6) == 0
                       ? reinterpret_cast<LRESULT>(m_quote)
                       : 0;
        case kRequestFinance:
            return reinterpret_cast<const StockCode*>(argument)->GetCodeString() == "600000"
                       ? reinterpret_cast<LRESULT>(m_finance)
                       : 0;
        case kRequestPriceDivisor:
            return 1000;
        case kRequestPriceDecimals:
            return 2;
        case kRequestStockRecord:
            return reinterpret_cast<LRESULT>(m_indexRecord);
        case kRequestDayRecords: {
            const auto* stock = reinterpret_cast<const StockRequestRecord*>(argument);
            // Keeps a copy, so that a test can inspect the request after the evaluation has
            // returned.
            m_indexRequests.push_back(*stock);
            return reinterpret_cast<LRESULT>(&m_days);
        }
        default:
            return 0;
        }
    }

    // Builds a source of three daily bars and fills in just their dates, 2 to 4 January 2024.
    // MarketIndexTest relies on these dates to line up the index records.
    static std::unique_ptr<CKxDataSource> Stock(const char* code, uint16_t marketType)
    {
        StockRequestRecord record;
        record.SetCode(code);
        record.SetMarketType(marketType);
        auto dataSource = std::make_unique<CKxDataSource>(&record, 1);
        dataSource->SetData(nullptr, 3, 1, 1, 0, 1, 0, kSeriesAll, false);
        const double dates[] = {20240102, 20240103, 20240104};
        for (int i = 0; i < 3; ++i)
            dataSource->GetSeries(kSeriesDate)[i].value = dates[i];
        return dataSource;
    }

    uint8_t m_quote[kQuoteRecordReadSize] = {};
    float m_finance[40] = {};
    uint8_t m_indexRecord[8] = {0, 0, 0, 0, 0x00, 0x11, 0, 0};  // market 0x1100 at byte 4
    // Empty until MarketIndexTest::SetUp points it at its records.
    DayRecordsAnswer m_days{nullptr, 0};
    std::vector<StockRequestRecord> m_indexRequests;
};

TEST_F(StockDataFunctionsTest, QuoteItems)
{
    auto stock = Stock("600000", 0x1101);
    struct Case {
        int item;
        double expected;
    };
    // Quantities come out in lots of 100: 240000 gives 2400 for item 8, and item 22 drops the
    // fraction of 78.9. Item 13 is the day's range in percent of the previous close, (10500 -
    // 9900) / 10000 = 6%. Item 15 is (15000 - 2500) / (15000 + 2500) in percent. Item 17 matches
    // 2400 lots * 240 / 120 / 300000 = 0.016, the 119 elapsed minutes counting as 120.
    const Case cases[] = {
        {3, 10},      {4, 10.1},     {5, 10.5},    {6, 9.9},      {7, 10.2},   {8, 2400},    {9, 5},
        {10, 244.8},  {11, 10.2},    {12, 0.2},    {13, 6},       {14, 2},     {15, 12500.0 * 10000 / 17500 * 0.01},
        {16, 125},    {17, 0.016},   {18, 10},     {25, 10},      {26, 20},    {27, 30},     {19, 5},
        {31, 5},      {33, 5},       {20, 10.19},  {28, 10.19},   {29, 10.18}, {30, 10.17},  {21, 10.2},
        {34, 10.2},   {35, 10.21},   {36, 10.22},  {22, 78},      {23, 1234},  {37, 0.048},  {38, 3000},
        {39, 20.4},   {40, 1},       {24, M},      {2, M},        {41, M},
    };
    for (const Case& c : cases) {
        const std::string text = "DYNAINFO(" + std::to_string(c.item) + ")";
        const double value = Evaluate(text, stock.get()).number;
        // M is a marker and must match exactly; computed items are allowed a rounding error.
        if (c.expected == M)
            EXPECT_EQ(value, c.expected) << text;
        else
            EXPECT_NEAR(value, c.expected, 1e-9) << text;
    }
    // The item number is cut, not rounded: 25.9 reads item 25, which is 10 like item 18, and not
    // item 26, which is 20.
    EXPECT_EQ(Evaluate("DYNAINFO(25.9)", stock.get()).number, Evaluate("DYNAINFO(18)", stock.get()).number);
    // The host knows no quote of this stock.
    auto unknown = Stock("000002", 0x1201);
    EXPECT_EQ(Evaluate("DYNAINFO(7)", unknown.get()).number, M);
    // Without a data source the result is I, unlike the M of a stock that has no quote.
    EXPECT_EQ(Evaluate("DYNAINFO(7)", nullptr).number, I);
}

TEST_F(StockDataFunctionsTest, ComputedQuoteItemsGuardTheirDivisors)
{
    // Bid and ask sides equal, no volume, no previous close, no reference
    // volume, no earnings, a share base below 10000.
    for (int level = 0; level < 5; ++level)
        Put<uint32_t>(m_quote, 144 + 8 * level, 1000 * (level + 1));
    Put<uint32_t>(m_quote, 92, 0);
    Put<int32_t>(m_quote, 44, 0);
    Put<uint32_t>(m_quote, 48, 0);
    Put<double>(m_quote, 196, 0);
    Put<double>(m_quote, 188, 0);
    Put<int32_t>(m_quote, 180, 0);  // lot 100
    for (int item : {11, 13, 14, 15, 17, 39})
        EXPECT_EQ(GetQuoteItem(m_quote, item, 1000), I) << item;
    EXPECT_EQ(GetQuoteItem(m_quote, 37, 1000), 0);
    EXPECT_EQ(GetQuoteItem(m_quote, 16, 1000), 0);
    Put<uint32_t>(m_quote, 104, 0);  // bids 14000, asks 15000: a signed difference
    // (14000 - 15000) / 100 = -10, the stored lot size of 0 being taken as 100.
    EXPECT_EQ(GetQuoteItem(m_quote, 16, 1000), -10);
    Put<double>(m_quote, 188, 8000.0);
    Put<uint32_t>(m_quote, 92, 4000);
    // For a share base below 10000 the ratio 4000 / 8000 is scaled by a further 0.0001. The base
    // of 5000000 in QuoteItems is used as it stands: 240000 / 5000000 = 0.048.
    EXPECT_DOUBLE_EQ(GetQuoteItem(m_quote, 37, 1000), 0.5 * 0.0001);
    // Bid 1 at the last price is not below it.
    Put<int32_t>(m_quote, 100, 10200);
    EXPECT_EQ(GetQuoteItem(m_quote, 40, 1000), 0);
}

TEST_F(StockDataFunctionsTest, FinanceItemsAndCapital)
{
    auto stock = Stock("600000", 0x1101);
    // The record stores a float, so the expected value is 0.45f widened; the double 0.45 differs
    // from it.
    EXPECT_DOUBLE_EQ(Evaluate("FINANCE(33)", stock.get()).number, double(0.45f));
    EXPECT_DOUBLE_EQ(Evaluate("FINANCE(37)", stock.get()).number, 12.5);
    EXPECT_DOUBLE_EQ(Evaluate("FINANCE(-1)", stock.get()).number, 7.5);
    // Items run from -1 to 37. Item 38 would be index 40, past the array, and item -2 would be the
    // flag in slot 0.
    EXPECT_EQ(Evaluate("FINANCE(38)", stock.get()).number, M);
    EXPECT_EQ(Evaluate("FINANCE(-2)", stock.get()).number, M);
    // The market type picks the share count: 0x1101 takes item 7, 1200 * 100, and 0x1102 below
    // takes item 5, 300 * 100. The index type 0x1100 gives 0.
    EXPECT_EQ(Evaluate("CAPITAL", stock.get()).number, 120000);
    auto bShare = Stock("600000", 0x1102);
    EXPECT_EQ(Evaluate("CAPITAL", bShare.get()).number, 30000);
    auto index = Stock("600000", 0x1100);
    EXPECT_EQ(Evaluate("CAPITAL", index.get()).number, 0);
    // No finance record from the host.
    auto unknown = Stock("000002", 0x1201);
    EXPECT_EQ(Evaluate("FINANCE(33)", unknown.get()).number, M);
    EXPECT_EQ(Evaluate("CAPITAL", unknown.get()).number, M);
}

// Index day records on 2 and 4 January and one before the stock's bars.
class MarketIndexTest : public StockDataFunctionsTest {
protected:
    void SetUp() override
    {
        StockDataFunctionsTest::SetUp();
        // As the series tests read them, the columns are date, open, high, low, close, amount and
        // volume, with prices in thousandths.
        const int32_t days[][10] = {
            {20240101, 1000, 1100, 900, 1050, 70, 80, 0, 0, 0},
            {20240102, 2000, 2300, 1900, 2200, 5000, 600, 0, 0, 0},
            {20240104, 2200, 2500, 2100, 2400, 6000, 700, 0, 0, 0},
        };
        // The rows are copied as raw bytes, so three of them must fill exactly three day records.
        static_assert(sizeof days == sizeof m_dayBytes);
        std::memcpy(m_dayBytes, days, sizeof days);
        m_days = {m_dayBytes, 3};
    }
    uint8_t m_dayBytes[3 * day_record::kSize] = {};
};

TEST_F(MarketIndexTest, SeriesAlignedToTheStocksDates)
{
    auto stock = Stock("600000", 0x1101);
    // Values are matched by date: 2000 / 1000 = 2 on the first bar. 3 January has no index record
    // and stays invalid instead of repeating the day before, and the record of 1 January matches
    // no bar.
    EXPECT_SERIES(Series("INDEXO", stock.get()), 2, I, 2.2);
    EXPECT_SERIES(Series("INDEXH", stock.get()), 2.3, I, 2.5);
    EXPECT_SERIES(Series("INDEXL", stock.get()), 1.9, I, 2.1);
    EXPECT_SERIES(Series("INDEXC", stock.get()), 2.2, I, 2.4);
    EXPECT_SERIES(Series("INDEXV", stock.get()), 600, I, 700);
    EXPECT_SERIES(Series("INDEXA", stock.get()), 5000, I, 6000);
    ASSERT_FALSE(m_indexRequests.empty());
    const StockRequestRecord& asked = m_indexRequests.back();
    EXPECT_EQ(asked.GetCode(), "1A0001");
    uint16_t tag = 0;
    std::memcpy(&tag, asked.header, sizeof tag);
    EXPECT_EQ(tag, 1042);
}

TEST_F(MarketIndexTest, OneBarAndOtherMarkets)
{
    auto stock = Stock("600000", 0x1101);
    // Bars -1 and 3 lie outside the three bars; bar 1 is inside but has no index record.
    EXPECT_EQ(AtBar("INDEXC", stock.get(), -1), I);
    EXPECT_EQ(AtBar("INDEXC", stock.get(), 1), I);
    EXPECT_DOUBLE_EQ(AtBar("INDEXC", stock.get(), 2), 2400 / 1000.0);
    EXPECT_EQ(AtBar("INDEXC", stock.get(), 3), I);
    // A Shenzhen stock reads the Shenzhen index.
    auto shenzhen = Stock("000001", 0x1201);
    // The value is ignored; the call is made for the request it leaves in m_indexRequests.
    Evaluate("INDEXC", shenzhen.get());
    EXPECT_EQ(m_indexRequests.back().GetCode(), "2A01");
    // No day records of the index, no data source: the invalid value.
    m_days = {nullptr, 0};
    EXPECT_EQ(Evaluate("INDEXC", stock.get()).number, I);
    EXPECT_EQ(Evaluate("INDEXC", nullptr).number, I);
}
}  // namespace
