// Condition selection and batch selection over day files of the local store.
#include "CalcTestSupport.h"

#include <KxDataSource.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

namespace {
// Runs condition and batch selections on the worker over small day files and checks which stocks
// pass, the hit map, the end message and the settings file. Stocks are mostly flat at 50 with
// chosen bars raised to 150, so the condition "above 100" is true just on those bars. The
// conditions, the range and the request are fixture members because the request refers to them by
// pointer while the worker runs.
class SelectionTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        AddSharedFormula("OC", 1, "A:CLOSE;B:OPEN;");
        m_window->selectionRows = true;
    }

    // Ten bars, 50 everywhere but close and open above 100 on the given bars.
    const StockCodeInfo* AddMarked(const std::string& code, std::vector<int> closeBars, std::vector<int> openBars)
    {
        // The file starts at 20240101, so bar 0 is that day and bar 9 is 20240110. Closes and
        // opens are marked apart, which lets one group test the close and another the open.
        std::vector<int32_t> closes(10, 50), opens(10, 50);
        for (int bar : closeBars)
            closes[size_t(bar)] = 150;
        for (int bar : openBars)
            opens[size_t(bar)] = 150;
        return AddStock(code, closes, opens);
    }

    std::vector<int32_t> Passed() const
    {
        // The indexes are places in the request's stock list, counted from 0.
        std::vector<int32_t> indexes;
        for (const SeenRow& row : m_window->rows)
            if (row.passed)
                indexes.push_back(row.index);
        return indexes;
    }

    UnionGroup& AddGroup(UnionCondition& conditions, uint8_t allOf, int32_t firstDay = 0, int32_t lastDay = 0)
    {
        auto& group = conditions.groups.emplace_back(std::make_unique<UnionGroup>());
        // The value 1 asks that all items of the group hold, and 0 that at least one does.
        group->anyOf = allOf;
        group->firstDay = firstDay;
        group->lastDay = lastDay;
        return *group;
    }

    CalcRequest m_request;
    UnionCondition m_conditions;
    int m_range = 1;  // the request's stock range; only its presence counts
};

TEST_F(SelectionTest, LaterGroupHitsMustLieInTheirDayWindowBeforeTheFirstGroups)
{
    AddMarked("600001", {9}, {7});  // open 2 days before the close: passes
    AddMarked("600002", {9}, {4});  // 5 days before
    AddMarked("600003", {9}, {9});  // the same day
    AddMarked("600004", {7}, {9});  // after
    AddGroup(m_conditions, 0).items.push_back(Item("OC", 1, "A", 0, "100"));
    // The window of 0 to 3 days is counted back from the first group's hit to this group's hit.
    AddGroup(m_conditions, 0, 0, 3).items.push_back(Item("OC", 1, "B", 0, "100"));
    m_request = {kCalcConditionSet | kCalcHistoryMode | kCalcMarkHits, &m_range, nullptr, nullptr, &m_conditions,
                 20241231, 0};
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));

    // The gaps are 2, 5, 0 and -2 days. The first and third lie within 0 to 3, so the same day
    // counts as inside and a later open does not.
    EXPECT_EQ(Passed(), (std::vector<int32_t>{0, 2}));
    // A stock that fails still gets its row, while the hit count grows only with those that pass.
    EXPECT_EQ(m_window->rows.size(), 4u);
    EXPECT_EQ(m_window->rows.back().hitCount, 2);
    EXPECT_EQ(m_window->ends, (std::vector<LPARAM>{m_request.flags}));
    const HitMap& hits = m_context.worker.hitMap;
    ASSERT_EQ(hits.size(), 2u);
    // The pair is the bar where the first group hit, bar 9, and not bar 7 where the open did.
    EXPECT_EQ(hits.at({0x1101, "600001"}), (std::vector<HitPair>{{20240110, 9}}));
}

TEST_F(SelectionTest, AllAndAnyGroups)
{
    AddMarked("600001", {8, 9}, {9});
    AddMarked("600002", {9}, {});
    // The groups are held through owning pointers, so this reference stays valid and can be used
    // again for the second run.
    UnionGroup& all = AddGroup(m_conditions, 1);
    all.items.push_back(Item("OC", 1, "A", 0, "100"));
    all.items.push_back(Item("OC", 1, "B", 0, "100"));
    m_request = {kCalcConditionSet | kCalcHistoryMode, &m_range, nullptr, nullptr, &m_conditions, 20241231, 0};
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(Passed(), std::vector<int32_t>{0});  // the second's open never passes 100

    // The group is changed only while the worker is idle. With one item enough, the second stock
    // now passes on its close alone.
    all.anyOf = 0;
    m_window->rows.clear();
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(Passed(), (std::vector<int32_t>{0, 1}));
}

TEST_F(SelectionTest, StockInformationFieldThroughTheFinanceRecord)
{
    // No bar is marked, so the result can come only from the finance value.
    AddMarked("600001", {}, {});
    // A loaded finance record (a non-zero first word) whose column 11195,
    // the earnings per share, is 1.6.
    float finance[40] = {};
    finance[0] = 1;
    finance[35] = 1.6f;
    SetCompileDataSender([&finance](WPARAM code, LPARAM) -> LRESULT {
        return code == kRequestFinance ? reinterpret_cast<LRESULT>(finance) : 0;
    });
    auto item = Item("", 18, "11195", 0, "1.5");
    m_request = {kCalcSingleCondition, &m_range, nullptr, item.get(), nullptr, 20241231, 0};
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(Passed(), std::vector<int32_t>{0});
    // The sender refers to the local array and has to be removed before that array goes away.
    SetCompileDataSender(nullptr);
}

TEST_F(SelectionTest, StopAfterTheTenthStockStillEnds)
{
    // Adding 10 keeps the last part at two digits, so the codes run from 600110 to 600129, all six
    // characters long.
    for (int i = 0; i < 20; ++i)
        AddMarked("6001" + std::to_string(10 + i), {9}, {});
    auto item = Item("OC", 1, "A", 0, "100");
    m_request = {kCalcSingleCondition, &m_range, nullptr, item.get(), nullptr, 20241231, 0};
    m_window->onMessage = [this](WPARAM code, LPARAM) -> LRESULT {
        if (code == kCalcRow && m_window->rows.size() == 10)
            RequestCalcStop();
        return 1;
    };
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    EXPECT_EQ(m_window->rows.size(), 10u);
    // Unlike the block analysis, a stopped selection still sends its end message, with the
    // request's flags.
    EXPECT_EQ(m_window->ends, (std::vector<LPARAM>{kCalcSingleCondition}));
    EXPECT_EQ(CountLogLines("计算终止"), 1);
    EXPECT_EQ(m_context.worker.state.load(), kCalcIdle);
}

TEST_F(SelectionTest, ConditionText)
{
    AddGroup(m_conditions, 1).items.push_back(Item("OC", 1, "A", 0, "100"));
    UnionGroup& second = AddGroup(m_conditions, 0);
    second.items.push_back(Item("OC", 1, "B", 3, "10", "20"));
    second.items.push_back(Item("OC", 1, "A", 4, "B"));
    m_request = {kCalcConditionSet, &m_range, nullptr, nullptr, &m_conditions, 20241231, 0};
    // No run is needed, as the text is built from the request alone. Operators 0, 3 and 4 read as
    // above, between and crossing up, and an operand that names a line appears by that name.
    EXPECT_EQ(BuildConditionText(m_request),
              "1.下列条件同时成立\r\n"
              "1.1[日线]技术指标:OC指标线A大于100\r\n"
              "2.下列条件之一成立\r\n"
              "2.1[日线]技术指标:OC指标线B介于10与20之间\r\n"
              "2.2[日线]技术指标:OC指标线A上穿B\r\n");
}

TEST_F(SelectionTest, BatchSelectionClearsItsFormulasSections)
{
    const std::string ini = GetSysPath(SysPathSetting) + "IntelligentSelect.ini";
    // The file must be absent at the start, because the first run is checked for creating it.
    kx::DeleteFilePath(ini);
    m_window->selectionRows = false;
    AddMarked("600001", {9}, {});
    AddMarked("600002", {}, {});
    AddGroup(m_conditions, 0).items.push_back(Item("OC", 1, "A", 0, "100"));
    m_request = {kCalcBatchSelection, &m_range, nullptr, nullptr, &m_conditions, 20241231, 0};
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    // The starting text makes sure that the empty result comes from the read.
    std::string bytes = "x";
    ASSERT_TRUE(kx::ReadWholeFile(ini, bytes));  // a missing file is created empty
    EXPECT_EQ(bytes, "");
    ASSERT_EQ(m_window->rows.size(), 2u);  // batch rows: the passing stock has a result
    EXPECT_TRUE(m_window->rows[0].passed);
    EXPECT_FALSE(m_window->rows[1].passed);

    // The section named after the condition's formula, OC, stands between two others. It must go
    // with both its keys, while the sections before and after it stay byte for byte.
    ASSERT_TRUE(kx::ReplaceFileAtomically(ini, "[KEEP]\r\nA=1\r\n[OC]\r\nS=2\r\nT=3\r\n[LAST]\r\nB=4\r\n"));
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    ASSERT_TRUE(kx::ReadWholeFile(ini, bytes));
    EXPECT_EQ(bytes, "[KEEP]\r\nA=1\r\n[LAST]\r\nB=4\r\n");
}

TEST_F(SelectionTest, BatchRankingKeepsTheLastValue)
{
    // Batch rows are not SelectionRow records, so the window must read them in the other form.
    m_window->selectionRows = false;
    AddStock("600001", {5, 6, 7});
    // The histories differ in length, three bars and two, so each value must come from the stock's
    // own last bar: 7 and 8.
    AddStock("600002", {9, 8});
    auto item = Item("OC", 1, "A", 255);
    m_request = {kCalcBatchSelection | kCalcRanking, &m_range, nullptr, item.get(), nullptr, 20241231, 0};
    ASSERT_EQ(Start(m_request), 1);
    ASSERT_TRUE(WaitIdle(m_context.worker));
    ASSERT_EQ(m_window->rows.size(), 2u);
    EXPECT_EQ(m_window->rows[0].value, 7);
    EXPECT_EQ(m_window->rows[1].value, 8);
    EXPECT_EQ(m_window->rows[1].hitCount, 0);  // ranking counts no passing stocks
}
}  // namespace
