// From the criterion controls to the calculation's job.
#include <SelectionRequest.h>

#include <gtest/gtest.h>

TEST(SelectionRequest, FillsTheItemByKind)
{
    // An indicator keeps its line, comparison and operand, but a line titled "第1条指标线" has no real
    // name and becomes empty. Kinds 2, 4 and 8 drop line and operands and get the fixed codes 8, 9
    // and 10: the trading system goes in with 3 and comes out with 9. A field puts its id, not its
    // title, into the line.
    const struct {
        const char* what;
        SelectionCriterion criterion;
        bool ranking;
        const char* line;
        uint8_t op;
        const char* operand1;
    } cases[] = {
        {"indicator", {1, "MACD", "周线", "DIF", 0, UnionCompare::kCrossAbove, "DEA", ""}, false, "DIF", 4, "DEA"},
        {"unnamed line", {1, "VOL", "日线", "第1条指标线", 0, 0, "100", ""}, false, "", 0, "100"},
        {"ranking", {1, "MACD", "日线", "DIF", 0, 0, "1", "2"}, true, "DIF", 0, ""},
        {"condition formula", {2, "KDJ买入", "日线", "X", 0, 0, "1", ""}, false, "", 8, ""},
        {"trading system", {4, "MA交易", "日线", "买入", 0, 3, "1", "2"}, false, "", 9, ""},
        {"coloured bars", {8, "早晨之星", "日线", "", 0, 0, "", ""}, false, "", 10, ""},
        {"field", {18, "当前基本面选股", "", "总股本", 11151, 0, "1000", ""}, false, "11151", 0, "1000"},
    };
    for (const auto& c : cases) {
        UnionItem item;
        FillConditionItem(item, c.criterion, c.ranking);
        EXPECT_EQ(item.lineName, c.line) << c.what;
        EXPECT_EQ(item.compare.op, c.op) << c.what;
        EXPECT_EQ(item.compare.operand1, c.operand1) << c.what;
    }
    UnionItem weekly;
    // Row 0 carries "周线", which becomes period 7.
    FillConditionItem(weekly, cases[0].criterion, false);
    EXPECT_EQ(weekly.period, 7);
    UnionItem unknownPeriod;
    // Row 6 has an empty period text, which falls back to 6.
    FillConditionItem(unknownPeriod, cases[6].criterion, false);
    EXPECT_EQ(unknownPeriod.period, 6);
}

TEST(SelectionRequest, SetsExactlyOneJobBitAndKeepsTheOthers)
{
    RangeList ranges = {{"上证Ａ股", 0x1101}};
    UnionItem item;
    UnionCondition combination;
    CalcRequest request;
    // Starts with two job bits set at once, as if left from earlier runs; both have to give way to
    // the one new job.
    request.flags = kCalcMarkHits | kCalcHistoryMode | kCalcRanking | kCalcSingleCondition;
    request.endDate = 0;
    PrepareSelectionRequest(request, ranges, &item, &combination, false, 20261217);
    // A combination decides the job even though a single item is passed as well.
    EXPECT_EQ(request.flags, kCalcMarkHits | kCalcHistoryMode | kCalcConditionSet);
    EXPECT_EQ(request.Conditions(), &combination);
    EXPECT_EQ(request.blockList, &ranges);
    EXPECT_EQ(request.endDate, 20261217);

    // Without a combination the ranking flag decides. The job bit of the previous call must be
    // gone, while the two mode bits stay.
    PrepareSelectionRequest(request, ranges, &item, nullptr, true, 20270101);
    EXPECT_EQ(request.flags, kCalcMarkHits | kCalcHistoryMode | kCalcRanking);
    EXPECT_EQ(request.endDate, 20261217);  // only an empty end date is filled
    PrepareSelectionRequest(request, ranges, &item, nullptr, false, 20270101);
    EXPECT_EQ(request.flags, kCalcMarkHits | kCalcHistoryMode | kCalcSingleCondition);
    EXPECT_EQ(request.formula, &item);
}
