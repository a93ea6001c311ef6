// Block report, technical ranking and block analysis.
#include "CalcTestSupport.h"

#include <BlockMembers.h>
#include <FunExpresion.h>
#include <FunctionNodes.h>
#include <KxDataSource.h>

#include <kxplat/Window.h>

namespace {
// Runs the block report, the technical ranking and the block analysis on the worker and checks the
// rows, log lines and end messages that come back. Each fixture builds the blocks, columns or
// condition groups that its request points to, and these must outlive the run. Besides full runs,
// the tests cover a stop, a missing column list, a destroyed window and an exception. The ways of
// ending differ: the block report sends an end message even after a stop, while the analysis marks
// its end with a last row and sends none when stopped.
class BlockReportTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        for (int i = 0; i < 6; ++i) {
            AddStock("60000" + std::to_string(i), {10});
            BlockMemberRecord& member = m_members[size_t(i)];
            member.stock = m_stocks.back()->code;
            member.basePrice = 100;
            // For i from 0 to 5 the prices are 100, 110, 120, 100, 110 and 120 on a base of 100.
            // The blocks are pairs of stocks, so stock 1 leads the first, stock 2 the second and
            // stock 5 the third.
            member.latestPrice = 100 + 10 * (i % 3);  // the third of each block leads
            // The map points into the fixed member array, whose elements never move.
            m_codeMap[member.stock.GetCodeString()] = &member;
        }
        for (int b = 0; b < 3; ++b) {
            auto& block = m_blocks.emplace_back(std::make_unique<CalcBlock>());
            block->stocks = {m_stocks[size_t(2 * b)], m_stocks[size_t(2 * b + 1)]};
            // The list holds plain pointers while m_blocks owns the blocks. Growing m_blocks moves
            // only the owning pointers, so those in the list stay valid.
            m_blockList.blocks.push_back(block.get());
        }
        AddColumn(20001, "家数", "BK_NUM");
        AddColumn(20002, "领涨", "BK_LINGZHANG");
        m_request = {kCalcBlockReport, nullptr, nullptr, nullptr, &m_blockList, 0, 0, &m_columns, &m_codeMap};
    }

    void AddColumn(int32_t id, const std::string& name, const std::string& function)
    {
        auto& column = m_columnRecords.emplace_back(std::make_unique<ColumnFormula>());
        column->id = id;
        column->name = name;
        column->function = dynamic_cast<CFunExpresion*>(m_functions->Lookup(function));
        m_columns.columns.push_back(column.get());
    }

    BlockMemberRecord m_members[6]{};
    StockEntryMap m_codeMap;
    std::vector<std::unique_ptr<CalcBlock>> m_blocks;
    CalcBlockList m_blockList;
    std::vector<std::unique_ptr<ColumnFormula>> m_columnRecords;
    CalcColumns m_columns;
    CalcRequest m_request;
};

TEST_F(BlockReportTest, RowsPerBlockWithStatisticsAndLeadingNames)
{
    // Members 0 and 1 are up 0 % and 10 %: the second leads.
    m_blocks[1]->stocks.clear();
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    ASSERT_EQ(m_window->rows.size(), 2u);  // no row for the empty block
    EXPECT_EQ(CountLogLines("不合法数据"), 1);
    EXPECT_EQ(m_window->rows[0].index, 0);
    // A row's index is the block's place in the list, so the skipped block leaves a gap.
    EXPECT_EQ(m_window->rows[1].index, 2);
    EXPECT_EQ(m_window->rows[0].values.at(20001), 2);
    // The expected text is the leading stock's name, an N before its code. Stock 1 is up 10 %
    // against 0 %, and in the last block stock 5 is up 20 % against 10 %.
    EXPECT_EQ(m_window->rows[0].texts.at(20002), "N600001");
    EXPECT_EQ(m_window->rows[1].texts.at(20002), "N600005");
    EXPECT_EQ(m_window->columnTables, 1);
    EXPECT_EQ(m_window->ends, (std::vector<LPARAM>{kCalcBlockReport}));
}

TEST_F(BlockReportTest, StopInTheThirdBlock)
{
    m_window->onMessage = [this](WPARAM code, LPARAM) -> LRESULT {
        // The stop is asked while the worker waits in its second row, so the third block is the
        // first it can affect.
        if (code == kCalcRow && m_window->rows.size() == 2)
            RequestCalcStop();
        return 1;
    };
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 2u);
    EXPECT_EQ(CountLogLines("计算终止"), 1);
    EXPECT_EQ(m_window->ends, (std::vector<LPARAM>{kCalcBlockReport}));
    EXPECT_EQ(m_context.worker.state.load(), kCalcIdle);
}

TEST_F(BlockReportTest, WithoutColumnsTheRunEndsAtOnce)
{
    m_request.columns = nullptr;
    // The start is accepted all the same; the run itself finds the columns missing, logs it and
    // still sends its end message.
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(CountLogLines("非法终止"), 1);
    EXPECT_TRUE(m_window->rows.empty());
    EXPECT_EQ(m_window->ends.size(), 1u);
}

// The ranking's interval columns go through a call-back that records what
// it was handed.
struct IntervalProbe {
    // The call-back is a plain function without an object, so its records are static. They outlive
    // a test, and SetUp has to clear them.
    static inline std::vector<double> constants;
    static inline std::vector<int32_t> barCounts;
    static int32_t Record(const ColumnFormula& column, CExpressionBase* context, double& result)
    {
        // The column's first node should hold the interval's bar count by the time of the call; -1
        // would show a column without nodes.
        constants.push_back(column.nodes.empty() ? -1 : column.nodes.front()->number);
        barCounts.push_back(context->GetDataSource()->GetBarCount());
        result = 1;
        return kNumberResultCode;
    }
};

class TechSortTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        IntervalProbe::constants.clear();
        IntervalProbe::barCounts.clear();
        // The call-back is set for the whole program, so TearDown puts CallColumnFunction back.
        SetFunctionNodeCallback(&IntervalProbe::Record);
        std::vector<int32_t> closes;
        for (int i = 1; i <= 30; ++i)
            closes.push_back(i);
        AddStock("600001", closes);  // 20240101 .. 20240130
        AddStock("600002", closes);
        AddSharedFormula("LAST", 1, "VAL:CLOSE;");
        m_column.id = 30001;
        m_column.name = "区间";
        auto* constant = new ExpNode;
        constant->code = kOpNumber;
        // Just a starting value. The run is expected to replace it with the interval's bar count,
        // and no case expects 5.
        constant->number = 5;
        m_column.nodes.push_back(constant);
        m_item = Item("LAST", 1, "VAL", 255);
        m_columns.columns = {&m_column};
        m_columns.items = {m_item.get()};
        m_request.flags = kCalcRanking;
        m_request.columns = &m_columns;
    }
    void TearDown() override
    {
        SetFunctionNodeCallback(&CallColumnFunction);
        CalcTest::TearDown();
    }

    ColumnFormula m_column;
    std::unique_ptr<UnionItem> m_item;
    CalcColumns m_columns;
    CalcRequest m_request;
};

TEST_F(TechSortTest, IntervalsByStartAndEndDates)
{
    struct Case {
        uint16_t extraFlags;
        int32_t startDate, endDate;
        double constant;  // the interval's bar count
        int32_t bars;     // bars loaded
    };
    // The start date shortens the interval but not the loaded history. From 20240106, bar 5, to
    // 20240125, bar 24, the interval has 24 - 5 + 1 = 20 bars, while bars 0 to 24 make 25 loaded.
    // With the end past the data it runs from bar 5 to 29, which is 25 of 30.
    const Case cases[] = {
        {0, 20231201, 20240130, 30, 30},                    // a start before the first bar starts at 0
        {kCalcEndByLowerBound, 20240106, 20250101, 25, 30},  // an end past the last bar ends there
        {0, 20240106, 20250101, 25, 30},
        {0, 20240106, 20240125, 20, 25},                    // a 20-bar interval
        {kCalcEndByLowerBound, 20240106, 20240125, 20, 25},
    };
    for (const Case& c : cases) {
        IntervalProbe::constants.clear();
        IntervalProbe::barCounts.clear();
        m_window->rows.clear();
        m_request.flags = kCalcRanking | c.extraFlags;
        m_request.startDate = c.startDate;
        m_request.endDate = c.endDate;
        ASSERT_EQ(Start(m_request), 1);
        ASSERT_TRUE(WaitIdle(m_context.worker));
        // The probe is called once for each of the two stocks, hence two equal entries.
        EXPECT_EQ(IntervalProbe::constants, (std::vector<double>{c.constant, c.constant})) << c.endDate;
        EXPECT_EQ(IntervalProbe::barCounts, (std::vector<int32_t>{c.bars, c.bars})) << c.endDate;
        // The closes run from 1 to 30, so the close of the last loaded bar equals the number of
        // bars loaded.
        ASSERT_EQ(m_window->rows.size(), 2u);
        // The indicator's last value under the first id after the interval column.
        EXPECT_EQ(m_window->rows[0].values.at(kReportColumnId + 1), c.bars) << c.endDate;
    }
}

TEST_F(TechSortTest, ClosingTheGridEndsTheRun)
{
    m_request.endDate = 20240130;
    m_window->onMessage = [this](WPARAM code, LPARAM) -> LRESULT {
        if (code == kCalcRow)
            m_window->DestroyWindow();
        return 1;
    };
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    // The window is gone after the first stock's row, so the second stock brings no row and no end
    // message can arrive. The log line is what tells of the early end.
    EXPECT_EQ(m_window->rows.size(), 1u);
    EXPECT_EQ(CountLogLines("报表计算问题，窗口已不存在!"), 1);
    EXPECT_TRUE(m_window->ends.empty());
}

class BlockAnalysisTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        AddSharedFormula("THREE", 1, "X1:CLOSE;X2:CLOSE*2;X3:CLOSE*3;");
        // Stock i closes at 1 and then at i, so the last values of the three lines are i, 2i and
        // 3i.
        for (int i = 0; i < 100; ++i)
            AddStock(std::to_string(600100 + i), {1, i});
        auto& group = m_conditions.groups.emplace_back(std::make_unique<UnionGroup>());
        for (const char* line : {"X1", "X2", "X3"})
            group->items.push_back(Item("THREE", 1, line, 255));
        m_request = {kCalcBlockAnalysis, nullptr, nullptr, nullptr, &m_conditions, 0, 0};
    }

    UnionCondition m_conditions;
    CalcRequest m_request;
};

TEST_F(BlockAnalysisTest, FourValuesPerStockThenTheEndMark)
{
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    ASSERT_EQ(m_window->rows.size(), 101u);
    for (int32_t i = 0; i < 100; ++i) {
        const SeenRow& row = m_window->rows[size_t(i)];
        EXPECT_EQ(row.index, i);
        ASSERT_EQ(row.analysis.size(), 4u);
        EXPECT_EQ(row.analysis[0], i);
        EXPECT_EQ(row.analysis[2], 3 * i);
    }
    // The analysis reports its end as one more row, known by the index 102, which no stock here
    // has.
    EXPECT_EQ(m_window->rows.back().index, 102);
    EXPECT_TRUE(m_window->ends.empty());  // no code 5
}

// A built-in that fails as an allocation would.
SeriesValue* FailingBuiltin(SeriesValue*, CExpression*, FunArgList*, CalcParam*, int32_t*)
{
    throw std::bad_alloc();
}

// A run that throws ends as a stop does, with no end mark (the page frame
// reports it to the dialog as a stop); the worker is idle, its groups let
// go, and the next run goes through.
TEST_F(BlockAnalysisTest, AThrowingRunEndsWithoutItsEndMarkAndTheNextRunsWhole)
{
    m_functions->SetAt("FAILS", new CFunExpresion(9001, "FAILS", 0, &FailingBuiltin));
    // X1 can be computed and X2 throws, so the first stock fails partway through its items and
    // must not leave a partial row.
    AddSharedFormula("BAD", 1, "X1:CLOSE;X2:CLOSE+FAILS;");
    UnionCondition failing;
    auto& group = failing.groups.emplace_back(std::make_unique<UnionGroup>());
    for (const char* line : {"X1", "X2"})
        group->items.push_back(Item("BAD", 1, line, 255));
    // Only the conditions differ from the good request, which stays unchanged for the second run.
    CalcRequest request = m_request;
    request.conditions = &failing;
    ASSERT_EQ(Start(request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_TRUE(m_window->rows.empty()) << "a row of the failed stock, or the end mark";
    // The groups must be released on the exception's path too, or the next run would start with
    // those of the failed one.
    EXPECT_TRUE(m_context.worker.groups.empty());

    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    ASSERT_EQ(m_window->rows.size(), 101u);
    EXPECT_EQ(m_window->rows.back().index, 102);
}

TEST_F(BlockAnalysisTest, AStopSendsNoEndMark)
{
    m_window->onMessage = [this](WPARAM, LPARAM) -> LRESULT {
        // Analysis rows arrive under their own code, so the handler goes by the number of rows and
        // does not test for kCalcRow.
        if (m_window->rows.size() == 10)
            RequestCalcStop();
        return 1;
    };
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 10u);
    // The last row belongs to the tenth stock, so no end mark came after the stop.
    EXPECT_EQ(m_window->rows.back().index, 9);
}
}  // namespace
