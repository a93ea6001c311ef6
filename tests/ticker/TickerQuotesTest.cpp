/*
 * Feeds hand-built quote answers to ApplyTickerQuoteAnswer and checks which items it reports as
 * updated and what their columns then show. Each test makes stocks, wraps them in items that point
 * back at them, and lets QuoteAnswerBuilder lay out the bytes. Expected texts come from the same
 * formatting functions with literal inputs, so the tests pin the numbers and not the text layout.
 */
#include "TickerTestSupport.h"

#include <MarketRecords.h>
#include <TickerQuotes.h>
#include <ValueText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kShanghaiStock = 0x1101;  // securities: 112 body bytes

// Copies exactly six characters, so code must be at least that long. The previous close is the
// base for the change columns.
StockCodeInfo MakeStock(const char* code, int32_t previousClose)
{
    StockCodeInfo stock;
    stock.code.marketType = kShanghaiStock;
    std::memcpy(stock.code.code, code, 6);
    stock.prevClose = previousClose;
    return stock;
}

// The item keeps the address of the stock, so the stock must outlive it; passing a temporary would
// leave the pointer dangling.
std::unique_ptr<TickerItem> QuoteItem(const StockCodeInfo& stock)
{
    auto item = std::make_unique<TickerItem>();
    item->title = stock.GetName();
    item->data = &stock;
    return item;
}

const std::vector<int32_t> kColumns = {10047, 10049, 10050, 10057, 10051, 10070};

TEST(TickerQuotesTest, LaterItemOfAStockTakesTheQuote)
{
    const StockCodeInfo a = MakeStock("600000", 1000);
    const StockCodeInfo b = MakeStock("600001", 2000);
    TickerItems items;
    items.push_back(QuoteItem(a));
    items.push_back(QuoteItem(b));
    items.push_back(QuoteItem(a));
    QuoteAnswerBuilder builder;
    builder.Add(a, 1100, 500, 1150, 950).Add(b, 1900);
    const std::vector<uint8_t> answer = builder.Answer();
    const std::vector<TickerItem*> updated = ApplyTickerQuoteAnswer(items, answer.data(), answer.size(), kColumns);
    // Stock a is held by items 0 and 2 and only the later one is filled. The result follows the
    // order of the records, a then b, and not that of the items.
    ASSERT_EQ(updated, (std::vector<TickerItem*>{items[2].get(), items[1].get()}));
    EXPECT_EQ(items[0]->Value(10049), " -");
    EXPECT_EQ(items[2]->Value(10049), FormatIntValueText(1100, 1000, 1, 2, 0));
    EXPECT_EQ(items[2]->Value(10050), FormatIntValueText(100, 0, 1, 2, 0));
    // The change of 1100 - 1000 = 100 is taken against the previous close of 1000, which makes 10
    // percent. The next line does the same with the span from low to high, 1150 - 950 = 200.
    EXPECT_EQ(items[2]->Value(10057), FormatValueText(100 * 100.0, 0, 1000, 2, 0));
    EXPECT_EQ(items[2]->Value(10070), FormatValueText(200 * 100.0, 0, 1000, 2, 0));
    EXPECT_EQ(items[2]->Value(10051), FormatUIntValueText(500, 0, 100, 0, 0));
    EXPECT_EQ(items[1]->Value(10050).front(), '-');
}

TEST(TickerQuotesTest, WithoutLastPriceChangesShowTheEmptyValue)
{
    const StockCodeInfo a = MakeStock("600000", 1000);
    TickerItems items;
    items.push_back(QuoteItem(a));
    QuoteAnswerBuilder builder;
    // A last price of 0 means no trade yet; taken as a price it would show a change of -1000.
    builder.Add(a, 0);
    const std::vector<uint8_t> answer = builder.Answer();
    ApplyTickerQuoteAnswer(items, answer.data(), answer.size(), kColumns);
    EXPECT_EQ(items[0]->Value(10050), GetEmptyValueText());
    EXPECT_EQ(items[0]->Value(10057), GetEmptyValueText());
}

TEST(TickerQuotesTest, CountBeyondTheDataStopsAtItsEnd)
{
    const StockCodeInfo a = MakeStock("600000", 1000);
    TickerItems items;
    items.push_back(QuoteItem(a));
    QuoteAnswerBuilder builder;
    builder.Add(a, 1010).Add(a, 1020);
    // Declares 1000 records while only two follow. The full answer is 20 + 2 * 144 = 308 bytes;
    // cut to 298 it holds the first record, which ends at 164, but not the second.
    std::vector<uint8_t> answer = builder.Answer(1000);
    answer.resize(answer.size() - 10);  // the second record is cut short
    // Held at its exact size so a read past it trips the sanitizer.
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[answer.size()]);
    std::memcpy(exact.get(), answer.data(), answer.size());
    const std::vector<TickerItem*> updated = ApplyTickerQuoteAnswer(items, exact.get(), answer.size(), kColumns);
    EXPECT_EQ(updated.size(), 1u);
    EXPECT_EQ(items[0]->Value(10049), FormatIntValueText(1010, 1000, 1, 2, 0));

    // A header alone with a count of 0 updates nothing.
    const std::vector<uint8_t> none = QuoteAnswerBuilder().Answer(0);
    EXPECT_TRUE(ApplyTickerQuoteAnswer(items, none.data(), none.size(), kColumns).empty());
}

}  // namespace
