// BARPOS, DATATYPE and the quote functions, with a host that answers the
// quote record of one stock.
#include "ExpectedSeries.h"

#include <QuoteItems.h>
#include <SharedObjects.h>

#include <cstring>

namespace {
// A fake host answers requests from one quote record in memory, so that formulas and GetQuoteItem
// can be checked against known bytes. SetUp fills the record and installs the sender, which
// returns the record for code 600000 and 0 for others. Formula results are then raw fields divided
// by the shares per lot or by the price divisor of 1000. BARPOS and DATATYPE read the data source
// instead.
class QuoteFunctionsTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        Put<int32_t>(180, 100);  // shares per lot
        Put<uint32_t>(60, 123456);
        Put<uint32_t>(64, 7890);
        // A level takes 8 bytes, price then volume: bids start at offset 100 and fall from 10010,
        // asks start at 140 and rise from 10020.
        for (int level = 0; level < 3; ++level) {
            Put<int32_t>(100 + 8 * level, 10010 - 10 * level);
            Put<uint32_t>(104 + 8 * level, 1000 * (level + 1));
            Put<int32_t>(140 + 8 * level, 10020 + 10 * level);
            Put<uint32_t>(144 + 8 * level, 150 * (level + 1));
        }
        SetCompileDataSender([this](WPARAM code, LPARAM argument) -> LRESULT {
            if (code == kRequestQuote) {
                const bool known = std::memcmp(reinterpret_cast<const char*>(argument), "600000", 6) == 0;
                return known ? reinterpret_cast<LRESULT>(m_record) : 0;
            }
            return code == kRequestPriceDivisor ? 1000 : 0;
        });
    }
    void TearDown() override
    {
        // The sender captures this and hands out m_record, so it is removed before the fixture
        // goes away.
        SetCompileDataSender(nullptr);
        BuiltinTest::TearDown();
    }

    // The type argument sets how many bytes are written, so offset plus its size must stay within
    // the record.
    template <class T>
    void Put(size_t offset, T value)
    {
        std::memcpy(m_record + offset, &value, sizeof value);
    }

    std::unique_ptr<CKxDataSource> Stock(const char* code)
    {
        StockRequestRecord record;
        record.SetCode(code);
        auto dataSource = std::make_unique<CKxDataSource>(&record, 1);
        dataSource->SetData(nullptr, 3, 1, 1, 0, 1, 0, kSeriesAll, false);
        return dataSource;
    }

    uint8_t m_record[kQuoteRecordReadSize] = {};
};

TEST_F(QuoteFunctionsTest, QuoteItemsOfTheCurrentStock)
{
    auto stock = Stock("600000");
    struct Case {
        const char* text;
        double expected;
    };
    // ASKPRICE(1) is 10020 / 1000 and ASKVOL(2) is 300 / 100. BUYVOL drops the fraction of
    // 1234.56, and a level of 1.9 reads as 1. Levels outside 1 to 3, or a series as level, give I.
    const Case cases[] = {
        {"ASKPRICE(1)", 10.02},   {"ASKPRICE(1.9)", 10.02}, {"ASKPRICE(3)", 10.04}, {"ASKPRICE(0)", I},
        {"ASKPRICE(4)", I},       {"ASKPRICE(C)", I},       {"ASKVOL(2)", 3},       {"BIDPRICE(2)", 10.0},
        {"BIDVOL(3)", 30},        {"BUYVOL", 1234},         {"SELLVOL", 78},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Evaluate(c.text, stock.get()).number, c.expected) << c.text;
    // The host has no quote for this stock: the missing-data value.
    auto unknown = Stock("000002");
    EXPECT_EQ(Evaluate("BUYVOL", unknown.get()).number, -2147483648.0);
    EXPECT_EQ(Evaluate("ASKPRICE(1)", unknown.get()).number, -2147483648.0);
}

TEST_F(QuoteFunctionsTest, QuoteItemScaling)
{
    // Shares per lot of 0 count as 100, a price unit of 0 as 1.
    Put<int32_t>(180, 0);
    EXPECT_EQ(GetQuoteItem(m_record, 23, 0), 1234);
    EXPECT_EQ(GetQuoteItem(m_record, 34, 0), 10020);
    EXPECT_EQ(GetQuoteItem(m_record, 24, 1000), -2147483648.0);
    EXPECT_EQ(GetQuoteItem(nullptr, 23, 1), -2147483648.0);
}

TEST_F(QuoteFunctionsTest, BarsAndPeriod)
{
    auto bars = Closes({1, 2, 3});
    EXPECT_EQ(Evaluate("BARPOS", bars.get()).number, 3);
    // Asking for bar 1 still gives 3: the answer is the number of bars, not the position asked
    // for.
    EXPECT_EQ(AtBar("BARPOS", bars.get(), 1), 3);
    auto noOpen = MakeBars({{kSeriesClose, {1, 2}}});
    noOpen->RemoveAllData();
    EXPECT_EQ(Evaluate("BARPOS", noOpen.get()).number, I);
    // A calculation without a chart runs with period 0.
    EXPECT_EQ(Evaluate("DATATYPE", bars.get()).number, 0);
    bars->SetStock(nullptr, 7);
    EXPECT_EQ(Evaluate("DATATYPE", bars.get()).number, 7);
}
}  // namespace
