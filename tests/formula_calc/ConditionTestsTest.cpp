// The condition operators on the last bar and in history mode, and
// stock-information items.
#include "CalcTestSupport.h"

#include <ConditionTests.h>

namespace {
// Tests condition operators on the calling thread, without starting a worker. Run compiles a
// formula, prepares the context's test worker by hand, loads one stock's history and hands both to
// RunConditionTest, then returns the hit count with the recorded pairs. Stock-information items
// skip that path and are tested on a value given as text.
class ConditionTestsTest : public CalcTest {
protected:
    struct Outcome {
        int hits = 0;
        std::vector<HitPair> pairs;
    };

    Outcome Run(const std::string& source, int kind, const std::vector<int32_t>& closes, UnionItem& item,
                uint16_t flags = 0, const char* valueText = nullptr)
    {
        AddSharedFormula(item.formulaName, uint8_t(kind), source);
        CalcWorker& worker = m_context.testWorker;
        // One test calls Run many times on the same worker, so the groups of the call before are
        // dropped first.
        worker.ReleaseCalcGroups();
        worker.run.maps = m_context.maps;
        m_request.flags = flags;
        // The worker keeps this pointer after Run returns, so the request is a fixture member and
        // not a local.
        worker.run.request = &m_request;
        worker.CreateDataSources();
        const StockCodeInfo* stock = AddStock("600010", closes);
        CalcEntry entry(&item);
        entry.SetPeriod(6);
        const int32_t count = LoadStockHistory(worker, entry, *stock, false);
        Outcome outcome;
        outcome.hits = RunConditionTest(worker, item, entry, 0, count, valueText);
        outcome.pairs = entry.hits;
        worker.ReleaseCalcGroups();
        return outcome;
    }

    CalcRequest m_request;
};

TEST_F(ConditionTestsTest, OperatorsOnTheLastBar)
{
    struct Case {
        const char* source;
        std::vector<int32_t> closes;
        uint8_t op;
        const char* operand1;
        const char* operand2;
        int hits;
    };
    // Without history mode only the last bar decides. With closes 1 and 5 and operand 3, operator
    // 4 compares both bars: 1 lies below 3 and 5 above, so it hits; from 3 to 5 it does not, since
    // the line starts on the operand.
    const Case cases[] = {
        {"A:CLOSE;", {1, 7}, 0, "5", "", 1},
        {"A:CLOSE;", {1, 5}, 0, "5", "", 0},
        {"A:CLOSE;", {9, 3}, 1, "5", "", 1},
        {"A:10.0000001;", {1, 2}, 2, "10", "", 0},  // no tolerance
        {"A:10;", {1, 2}, 2, "10", "", 1},
        {"A:15;", {1, 2}, 3, "20", "10", 1},         // bounds in either order
        {"A:15;", {1, 2}, 3, "10", "20", 1},
        {"A:10;", {1, 2}, 3, "20", "10", 0},         // strictly between
        {"A:CLOSE;", {5}, 4, "3", "", 0},            // one bar cannot cross
        {"A:CLOSE;", {1, 5}, 4, "3", "", 1},
        {"A:CLOSE;", {3, 5}, 4, "3", "", 0},         // from on the line is no cross
        {"A:CLOSE;", {5, 1}, 5, "3", "", 1},
        {"A:CLOSE;", {1, 5}, 6, "3", "", 0},         // crossing after N periods never hits
        {"A:CLOSE;", {1, 5}, 7, "3", "", 0},
        {"A:CLOSE>3;", {1, 5}, 8, "", "", 1},
        {"A:CLOSE>3;", {5, 1}, 10, "", "", 0},
        {"A:CLOSE;B:OPEN;", {1, 5}, 0, "B", "", 0},  // a line operand: close equals open
        {"A:CLOSE;", {1, 5}, 11, "3", "", 0},        // no such operator
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own formula name, T1, T2 and so on, so no case meets the formula of
        // an earlier one.
        auto item = Item("T" + std::to_string(++n), 1, "A", c.op, c.operand1, c.operand2);
        const Outcome outcome = Run(c.source, 1, c.closes, *item);
        EXPECT_EQ(outcome.hits, c.hits) << c.source << " op " << int(c.op);
        if (c.hits && c.op != 9) {
            ASSERT_EQ(outcome.pairs.size(), 1u) << c.source;
            // The day file starts at 20240101, so the second bar is 20240102 with index 1.
            EXPECT_EQ(outcome.pairs[0], (HitPair{20240102, 1}));
        }
    }
}

TEST_F(ConditionTestsTest, TradingSignalsByTheirNames)
{
    // The item names no line. The test run itself fills in the entry signal as the line and the
    // exit signal as the first operand, and each signal that holds on the last bar counts as one
    // hit: 5 is above both 1 and 2.
    auto item = Item("SYS", 4, "", 9);
    const Outcome both = Run("ENTERLONG:CLOSE>1;EXITLONG:CLOSE>2;", 4, {1, 5}, *item);
    EXPECT_EQ(item->lineName, "ENTERLONG");
    EXPECT_EQ(item->compare.operand1, "EXITLONG");
    EXPECT_EQ(both.hits, 2);

    auto entryOnly = Item("SYS2", 4, "", 9);
    // The last close, 5, is above 1 but not above 9, so only the entry signal counts.
    EXPECT_EQ(Run("ENTERLONG:CLOSE>1;EXITLONG:CLOSE>9;", 4, {1, 5}, *entryOnly).hits, 1);
}

TEST_F(ConditionTestsTest, HistoryModeCountsEveryBar)
{
    auto above = Item("H", 1, "A", 0, "50");
    // Bars 1, 3 and 6 close at 60, 70 and 80, above 50. Each gives a pair of its date and its
    // index from 0.
    const Outcome outcome = Run("A:CLOSE;", 1, {10, 60, 20, 70, 30, 40, 80, 10, 20, 30}, *above, kCalcHistoryMode);
    EXPECT_EQ(outcome.hits, 3);
    EXPECT_EQ(outcome.pairs, (std::vector<HitPair>{{20240102, 1}, {20240104, 3}, {20240107, 6}}));

    auto crosses = Item("HC", 1, "A", 4, "50");
    // The closes rise through 50 at bars 2 and 4. The first bar is above 50 too but has no bar
    // before it to cross from.
    EXPECT_EQ(Run("A:CLOSE;", 1, {60, 10, 60, 10, 60}, *crosses, kCalcHistoryMode).hits, 2);
}

TEST_F(ConditionTestsTest, StockInformationItemsCompareTheGivenValue)
{
    struct Case {
        uint8_t op;
        const char* operand1;
        const char* operand2;
        int hits;
    };
    const Case cases[] = {
        {0, "1.5", "", 1}, {1, "1.5", "", 0}, {2, "1.6", "", 1}, {3, "2", "1", 1}, {4, "1.5", "", 0}, {8, "", "", 0},
    };
    for (const Case& c : cases) {
        auto item = Item("", kStockInfoItemKind, "11195", c.op, c.operand1, c.operand2);
        CalcEntry entry(item.get());
        // No bars are loaded; the text 1.600 is compared as a number, so it equals 1.6. The
        // crossing and signal operators find nothing in a single value. A hit is recorded as the
        // fixed kInfoHit pair, as there is no bar to name.
        EXPECT_EQ(RunConditionTest(m_context.testWorker, *item, entry, 0, 0, "1.600"), c.hits) << int(c.op);
        EXPECT_EQ(entry.hits, c.hits ? std::vector<HitPair>{kInfoHit} : std::vector<HitPair>{});
    }
}
}  // namespace
