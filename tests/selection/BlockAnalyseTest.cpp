// Block statistics: means, weighted means, totals, the column file, the value
// formats and the result file.
#include "AlarmTestSupport.h"

#include <BlockAnalyse.h>

#include <gtest/gtest.h>

using alarm_test::MakeCode;

namespace {

// The fixture builds a group by hand, aggregates it with Aggregate() and lets the tests read the
// returned table. `owned` keeps the stocks alive, because the group and its blocks hold plain
// pointers.
class BlockStatistics : public ::testing::Test {
protected:
    // Adds one entry each to stocks, results and weights, so that one index describes the same
    // stock in all three. The returned pointer goes into a block's member list and stays valid
    // when `owned` grows, since growing moves the owners and not the stocks.
    const StockCodeInfo* Stock(const std::string& code, std::vector<double> results, double weight = 1)
    {
        auto stock = std::make_unique<StockCodeInfo>();
        stock->code = MakeCode(code, 0x1101);
        group.stocks.push_back(stock.get());
        group.results.push_back(std::move(results));
        group.weights.push_back(weight);
        owned.push_back(std::move(stock));
        return owned.back().get();
    }
    // The added items follow the fixed ones. A row's values start with the stock count, so the
    // first method given here is read at values[1].
    std::vector<AnalyseItem> Items(std::vector<int32_t> methods)
    {
        std::vector<AnalyseItem> items = FixedAnalyseItems();
        for (int32_t method : methods)
            items.push_back(AnalyseItem{"X", "MA", method, 1});
        return items;
    }
    // The key index is built from group.stocks at the time of the call, so the stocks have to be
    // added first. The callback collects the reported percentages in `progress`.
    BlockAnalyseTable Aggregate(const std::vector<AnalyseItem>& items)
    {
        BlockAnalyseTable table;
        AggregateBlocks(group, BuildStockKeyIndex(group.stocks), items, table,
                        [this](int percent) { progress.push_back(percent); });
        return table;
    }

    BlockAnalyseGroup group;
    std::vector<std::unique_ptr<StockCodeInfo>> owned;
    std::vector<int> progress;
};

}  // namespace

// One value of 8.0 in a block of four gives 8 / 4 = 2.00, not 8.00. A block without members yields
// zeros instead of a division by zero.
TEST_F(BlockStatistics, MeanCountsStocksWithoutValuesAsZero)
{
    group.blocks.push_back({"银行", {Stock("600000", {8.0}), Stock("600036", {}), Stock("000001", {}),
                                      Stock("601398", {})}});
    group.blocks.push_back({"空板块", {}});
    const BlockAnalyseTable table = Aggregate(Items({AnalyseItem::kMean}));
    // Three columns are computed: name, count and the one added mean.
    EXPECT_EQ(table.computed, 3);
    EXPECT_EQ(table.rows[0].values, (std::vector<double>{4, 2.0}));
    EXPECT_EQ(FormatAnalyseValue(1, table.rows[0].values[1]), "2.00");
    EXPECT_EQ(table.rows[1].values, (std::vector<double>{0, 0}));
    EXPECT_EQ(progress, std::vector<int>{0});  // the empty block reports nothing
}

// The weighted mean of the first column is (10 * 1 + 20 * 3) / (1 + 3) = 17.5. The total adds the
// second column without weights, 1 + 2 = 3, so the block with weight 0 still totals 5.
TEST_F(BlockStatistics, WeightedMeanAndTotal)
{
    // Goes into `owned` alone and past Stock(), so the key index has no entry for it although the
    // block lists it.
    StockCodeInfo* notCalculated = owned.emplace_back(std::make_unique<StockCodeInfo>()).get();
    notCalculated->code = MakeCode("300750", 0x1101);  // a member the host did not calculate
    group.blocks.push_back({"券商", {Stock("600030", {10, 1}, 1), Stock("000776", {20, 2}, 3), notCalculated}});
    group.blocks.push_back({"零权重", {Stock("600999", {5, 5}, 0)}});
    const BlockAnalyseTable table = Aggregate(Items({AnalyseItem::kWeightedMean, AnalyseItem::kTotal}));
    EXPECT_EQ(FormatAnalyseValue(1, table.rows[0].values[1]), "17.50");
    EXPECT_EQ(table.rows[0].values[2], 3.0);
    EXPECT_EQ(table.rows[1].values[1], 0.0);  // no weight at all
    EXPECT_EQ(table.rows[1].values[2], 5.0);
}

// The numbers line holds the format first and the method second, so "3-2" is format 3, method 2.
TEST(BlockAnalyseColumns, DefinitionFileBothWays)
{
    const std::vector<AnalyseItem> read = ParseAnalyseDef("[X]\n;MA\n3-2\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "X");
    EXPECT_EQ(read[0].formula, "MA");
    EXPECT_EQ(read[0].format, 3);
    EXPECT_EQ(read[0].method, 2);

    const std::vector<AnalyseItem> messy = ParseAnalyseDef("\r\n  [市盈率] ignored\r\n;PE\r\nnoise\n1-0\n;orphan\n");
    // The messy text yields a single item. Its formula comes from the last line starting with a
    // semicolon, although that line follows the numbers.
    ASSERT_EQ(messy.size(), 1u);
    EXPECT_EQ(messy[0].formula, "orphan");

    std::vector<AnalyseItem> items = FixedAnalyseItems();
    // Fixed items are not written, so a list of nothing else gives an empty text. With the parsed
    // item appended, the very text it was read from comes back.
    EXPECT_EQ(FormatAnalyseDef(items), "");
    items.insert(items.end(), read.begin(), read.end());
    EXPECT_EQ(FormatAnalyseDef(items), "[X]\n;MA\n3-2\n");
}

// Format 0 cuts the fraction off, so 12.9 becomes "12" and not "13". Zero keeps its decimals in
// formats 1 and 2 but is a bare "0" in 3, 4 and 9.
TEST(BlockAnalyseColumns, ValueFormats)
{
    const struct {
        int32_t format;
        double value;
        const char* text;
    } cases[] = {
        {0, 12.9, "12"}, {0, 0, "0"}, {1, 3.14159, "3.14"}, {1, 0, "0.00"}, {2, 3.14159, "3.142"},
        {2, 0, "0.000"}, {3, 123.45, "1.234500e+02"}, {3, 0, "0"}, {4, 1.5, "1.500"}, {4, 0, "0"},
        {9, 1.5, "1.50"}, {9, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAnalyseValue(c.format, c.value), c.text) << c.format << " " << c.value;
}

// Both names have four characters, yet one is followed by a single tab and the other by two, so
// the number of characters is not what decides.
TEST(BlockAnalyseResult, NameLengthDecidesTheTabsBeforeTheCount)
{
    std::vector<AnalyseItem> items = FixedAnalyseItems();
    // The item asks for format 3, which FormatAnalyseValue writes with an exponent; the result
    // text still shows two decimals.
    items.push_back(AnalyseItem{"均价", "MA", 0, 3});
    BlockAnalyseTable table;
    table.computed = 3;
    table.rows = {{"有色金属", {12, 3.14159}}, {"银行AB", {4, 0}}};
    EXPECT_EQ(FormatBlockAnalyseResult(items, table),
              "板块名\t\t股票数\t\t均价\t\t\r\n"
              "有色金属\t12\t\t3.14\t\t\r\n"
              "银行AB\t\t4\t\t0.00\t\t\r\n");
    table.computed = 2;  // not computed: name and count only
    EXPECT_EQ(FormatBlockAnalyseResult(items, table),
              "板块名\t\t股票数\t\t均价\t\t\r\n有色金属\t12\t\t\r\n银行AB\t\t4\t\t\r\n");
}
