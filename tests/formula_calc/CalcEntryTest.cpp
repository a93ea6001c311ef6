// Day-record searches, day windows, formula lines and column names.
#include "CalcTestSupport.h"

#include <DayRecord.h>
#include <FunctionNodes.h>

namespace {
// Only the dates matter to the searches, so the prices and the other fields stay zero. The dates
// must be given in ascending order.
std::vector<DayRecord> Days(std::initializer_list<int32_t> dates)
{
    std::vector<DayRecord> records;
    for (int32_t date : dates)
        records.push_back(DayRecord{date, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return records;
}

TEST(DayRecordSearch, BinarySearchAndLowerBound)
{
    const std::vector<DayRecord> days = Days({20240102, 20240104, 20240108});
    struct Case {
        int32_t key;
        int32_t mode0, mode1, lowerBound;
    };
    // Mode 0 gives the last record not after the key, mode 1 the first not before it, and each
    // gives -1 if there is none. The lower bound is like mode 1 but gives the count past the end.
    // For 20240105, between indexes 1 and 2, that makes 1, 2 and 2.
    const Case cases[] = {
        {20240101, -1, 0, 0},  // before the first record
        {20240102, 0, 0, 0},   // exact keys
        {20240104, 1, 1, 1},
        {20240105, 1, 2, 2},   // between: below and above
        {20240108, 2, 2, 2},
        {20240109, 2, -1, 3},  // past the last: the last index, -1, the count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BinarySearchByKey(c.key, days.data(), 3, 0), c.mode0) << c.key;
        EXPECT_EQ(BinarySearchByKey(c.key, days.data(), 3, 1), c.mode1) << c.key;
        EXPECT_EQ(LowerBoundByKey(c.key, days.data(), 3), c.lowerBound) << c.key;
    }
    EXPECT_EQ(BinarySearchByKey(20240102, nullptr, 0, 0), -1);
    // With no records the lower bound is -1, not the count of 0, so a caller must check for it
    // before using the result as an index.
    EXPECT_EQ(LowerBoundByKey(20240102, days.data(), 0), -1);
}

TEST(DayRecordSearch, DayWindowIncludesBothEnds)
{
    // The window reaches back from the first hit: 0 to 5 days before it, both ends included.
    CalcGroup group;
    group.fromDays = 0;
    group.toDays = 5;
    const HitPair first{20240301, 10};
    EXPECT_TRUE(IsWithinDayWindow(group, first, {20240301, 10}));   // the same day
    EXPECT_TRUE(IsWithinDayWindow(group, first, {20240225, 5}));    // 5 days before, across a leap day
    EXPECT_FALSE(IsWithinDayWindow(group, first, {20240224, 4}));   // 6 days before
    EXPECT_FALSE(IsWithinDayWindow(group, first, {20240302, 11}));  // after
    EXPECT_FALSE(IsWithinDayWindow(group, first, kInfoHit));
}

class CalcEntryTest : public CalcTest {};

TEST_F(CalcEntryTest, OutputLinesBecomeNamedColumnsWithRunIds)
{
    AddSharedFormula("PAIR", 1, "X:=CLOSE*2;LONG:X+1;CLOSE;");
    CalcWorker& worker = m_context.testWorker;
    worker.run.maps = m_context.maps;
    worker.CreateDataSources();
    worker.nextColumnId = kReportColumnId;
    const StockCodeInfo* stock = AddStock("600001", {10, 20, 30});
    ColumnFormulaSet set;
    CalcEntry entry;
    entry.SetPeriod(6);
    entry.columns = &set;
    ASSERT_EQ(LoadStockHistory(worker, entry, *stock, false), 3);
    // The name is matched without regard to case, and the return value counts the outputs, not the
    // variable X.
    ASSERT_EQ(EvaluateCalcEntry(worker, "pair", 1, "", "", "", entry, 0, 3, 1), 2);

    ASSERT_EQ(set.Columns().size(), 2u);  // the outputs, not the := variable
    EXPECT_EQ(set.Columns()[0].name, "PAIR.LONG");
    EXPECT_EQ(set.Columns()[1].name, "PAIR");  // the unnamed output is "NONE"
    EXPECT_EQ(set.Columns()[0].id, kReportColumnId);
    // Columns hold the value of the last day: X is 30 * 2 = 60, so LONG is 61, and the plain CLOSE
    // is 30.
    EXPECT_EQ(set.GetValue(kReportColumnId), 61);
    EXPECT_EQ(set.GetValue(kReportColumnId + 1), 30);
    ASSERT_NE(entry.lineA, nullptr);  // the last output without a line name
    // The line keeps a value for each day, oldest first, so index 0 is the first close.
    EXPECT_EQ(entry.lineA->values[0].value, 10);
    worker.ReleaseCalcGroups();
}

TEST_F(CalcEntryTest, MissingFormulaOrEngineCallBackGivesNothing)
{
    CalcWorker& worker = m_context.testWorker;
    worker.run.maps = m_context.maps;
    CalcEntry entry;
    EXPECT_EQ(EvaluateCalcEntry(worker, "ABSENT", 1, "", "", "", entry, 0, 3, 1), -1);

    ColumnFormula column;
    ColumnFormulaSet set;
    // The callback is shared by the whole process, so it is put back below for later tests. EXPECT
    // does not leave the function on failure, so the restoring line is always reached.
    SetFunctionNodeCallback(nullptr);
    EXPECT_EQ(EvaluateColumnValue(column, set, nullptr), -1);
    SetFunctionNodeCallback(&CallColumnFunction);
}
}  // namespace
