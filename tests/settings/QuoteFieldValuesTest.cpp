/*
 * Checks the number computed for a quote field id and the bit masks naming the quote members that
 * a set of fields reads. The fixture registers a market, a stock, a five-level quote and a finance
 * block for 600000, and Value() passes them to GetQuoteFieldValue. The market and finance tables
 * are global, so they are filled before each fixture test and emptied after it.
 */
#include "QuoteFieldValues.h"

#include "FinanceData.h"
#include "StockManager.h"

#include <gtest/gtest.h>

namespace {

class QuoteFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        auto shanghai = std::make_unique<MarketRecord>(0x1100);
        shanghai->groupKey = 0x1100;
        shanghai->subMarketCount = 2;
        // The stock's market type 0x1101 is found at index 1, so the minute counts have to go
        // there and not in slot 0.
        shanghai->subMarkets[1].marketType = 0x1101;
        shanghai->subMarkets[1].totalMinutes = 240;
        shanghai->subMarkets[1].elapsedMinutes = 119;
        AddMarketInfo(std::move(shanghai));

        stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
        stock.prevClose = 1000;
        stock.extra = 24100;  // the 5-day average volume
        quote = RealTimeQuote{990, 1050, 980, 1020, 120000, 122400000.0f, {}, {}, 0};
        for (int i = 0; i < RealTimeQuote::kLevels; ++i) {
            quote.buy[i] = {1019 - i, 1000u * (i + 1)};
            quote.sell[i] = {1021 + i, 500u * (i + 1)};
        }
        extra = QuoteExtra{{0, 300, 700, 400, 0, 0}};

        FinanceBlock finance;
        finance.values[3] = 7.5f;     // 11152
        finance.values[8] = 50000;    // 11157, the share base
        finance.values[34] = 0.5f;    // 11195, earnings per share
        ReplaceFinanceTable({{"600000", finance}});
    }
    void TearDown() override
    {
        ReleaseAllMarkets();
        ClearFinanceData(true);
    }

    double Value(unsigned field, int priceUnit = 100)
    {
        return GetQuoteFieldValue(&quote, &extra, &stock, priceUnit, 0, field);
    }

    StockCodeInfo stock;
    RealTimeQuote quote{};
    QuoteExtra extra{};
};

TEST_F(QuoteFields, ValuesByFieldId)
{
    // Prices are divided by the price unit (1020 / 100 = 10.2) and volumes by 100 (120000 gives
    // 1200). 10071 compares the level totals: (15000 - 7500) / 22500 is 33.33 percent, rounded to
    // two decimals. 10060 is 10.0: 120000 over 119 + 1 minutes is 1000, against 24100 / 241 = 100.
    // 11155 gives the same 50000 as 11157, though only values[8] was filled.
    const std::pair<unsigned, double> cases[] = {
        {10048, 9.9},   {10053, 10.5},  {10054, 9.8},    {10049, 10.2},   {10059, 10.0},  {10050, 0.2},
        {10057, 2.0},   {10051, 1200},  {10052, 3},      {10066, 7},      {10065, 4},     {10055, 10.19},
        {10061, 10.19}, {10102, 10.19}, {10056, 10.21},  {10063, 10.21},  {10112, 10.21}, {10110, 10.15},
        {10120, 10.25}, {10062, 10},    {10103, 10},     {10111, 50},     {10064, 5},     {10113, 5},
        {10121, 25},    {10060, 10.0},  {10067, 12240},  {10069, 1020},   {10070, 0.07},  {10071, 33.33},
        {10072, 75},    {10122, 0.024}, {10123, 24100},  {10124, 20.4},   {11152, 7.5},   {11155, 50000},
        {11157, 50000}, {11171, 0},     {10999, 0},
    };
    for (const auto& [field, want] : cases)
        EXPECT_NEAR(Value(field), want, 1e-9) << field;
}

TEST_F(QuoteFields, MissingInputsGiveZero)
{
    EXPECT_EQ(Value(10049, 0), 0.0);
    EXPECT_EQ(GetQuoteFieldValue(nullptr, &extra, &stock, 100, 0, 10049), 0.0);
    // The extra block is required even for 10049, which reads only the quote.
    EXPECT_EQ(GetQuoteFieldValue(&quote, nullptr, &stock, 100, 0, 10049), 0.0);
    EXPECT_EQ(GetQuoteFieldValue(&quote, &extra, nullptr, 100, 0, 11152), 0.0);
    EXPECT_EQ(GetQuoteFieldValue(nullptr, nullptr, &stock, 0, 0, 11152), 7.5);  // finance needs no quote

    for (int i = 0; i < RealTimeQuote::kLevels; ++i)
        quote.sell[i].volume = quote.buy[i].volume;
    EXPECT_EQ(Value(10071), 0.0);  // equal totals
    // From here each change stays in place for the checks after it. A zero last price gives a
    // change of 0, not -10.
    quote.last = 0;
    EXPECT_EQ(Value(10050), 0.0);
    EXPECT_EQ(Value(10057), 0.0);
    stock.prevClose = 0;
    EXPECT_EQ(Value(10070), 0.0);
    stock.extra = 0;
    EXPECT_EQ(Value(10060), 0.0);
    quote.volume = 0;
    EXPECT_EQ(Value(10069), 0.0);

    ClearFinanceData(true);
    for (unsigned field : {10122u, 10124u, 11152u, 11155u})
        EXPECT_EQ(Value(field), 0.0) << field;
}

// Masks of several fields are combined with OR, and the result is 0 when no quote member is
// needed, as with 10123 and 11152. 0x2AAAA80 has ten alternate bits, one for each volume of the
// five buy and five sell levels.
TEST(QuoteFieldMask, BitsOfTheFieldsRead)
{
    struct Case {
        std::initializer_list<unsigned> fields;
        uint32_t mask, extraMask;
        int want;
    };
    const Case cases[] = {
        {{10071}, 0x2AAAA80, 0, 1},
        {{10072}, 0x6AAAA80, 0, 1},
        {{10052}, 0x4000000, 2, 1},
        {{10065, 10066}, 0x4000000, 8 | 4, 1},
        {{10060}, 0x10, 0, 1},
        {{10122}, 0x10, 0, 1},
        {{10069}, 0x30, 0, 1},
        {{10070}, 6, 0, 1},
        {{10048, 0, 10053}, 1, 0, 1},  // the list ends at 0
        {{10121}, 0x2000000 | 0x4000000, 0, 1},
        {{10123, 11152}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t mask = 0, extraMask = 0;
        EXPECT_EQ(GetQuoteFieldMask(&mask, &extraMask, c.fields), c.want) << *c.fields.begin();
        EXPECT_EQ(mask, c.mask) << *c.fields.begin();
        EXPECT_EQ(extraMask, c.extraMask) << *c.fields.begin();
    }
}

}  // namespace
