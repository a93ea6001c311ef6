/*
 * Checks the report table's columns through gtest cases: the order they take, the style words
 * derived for them, the named column sets, the cell writers and the shared-out widths. The fixture
 * first resets the field dictionary and rewrites the column-set file, since the later steps read
 * both. Each case then builds a table from field ids or switches it to a set, and reads the result
 * back from the column list, the application profile, the cells or the widths. The cases on cells
 * and widths apply a table state before they write, so that there are rows to write into.
 */
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <ApplicationProfile.h>
#include <SysPath.h>

#include <algorithm>
#include <numeric>

namespace {

class ReportTableColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        // The set names are the keys the cases switch by. One set has three fields and one has
        // four, which puts them on either side of the summary's ellipsis limit. The text after the
        // comma in "10049,x" must not get into the field id.
        WriteGridTestFile(GetSysPath(SysPathSetting) + "TableColGroup.cfg",
                          "[港股]\r\n1=10058\r\n2=10047\r\n3=10049\r\n"
                          "[三列]\r\n1=10049,x\r\n2=10050\r\n3=10057\r\n"
                          "[四列]\r\n1=10049\r\n2=10050\r\n3=10057\r\n4=10051\r\n");
    }

    // Gives the ids in the order of m_arColumns, so a comparison checks the order as well as the
    // membership.
    std::vector<int> Fields(CKxGridTable& table)
    {
        std::vector<int> fields;
        for (ReportColumn* column : table.m_arColumns)
            fields.push_back(column->m_nFieldId);
        return fields;
    }
};

TEST_F(ReportTableColumnsTest, KeyColumnsTakeTheirPlaceInEveryOrder)
{
    std::vector<int> keys = {kFieldRowNumber, kFieldMine, kFieldCode, kFieldName, kFieldChartLinks};
    const std::vector<int> expected = keys;
    // next_permutation returns false once it passes the last order, so only a sorted start runs
    // through all 5! = 120 orders of the distinct keys.
    std::sort(keys.begin(), keys.end());
    do {
        TestTable table;
        // The ordinary column goes in first, so each key column has to be inserted in front of it
        // and not merely appended.
        table.AddColumnById(10049);
        for (const int key : keys)
            table.AddColumnById(key);
        std::vector<int> want = expected;
        want.push_back(10049);
        EXPECT_EQ(Fields(table), want);
        // The fixed count covers the five keys and leaves out 10049.
        EXPECT_EQ(table.GetFixedColumnCount(), 5);
    } while (std::next_permutation(keys.begin(), keys.end()));
}

TEST_F(ReportTableColumnsTest, NameAndCodeStandTogetherAndAKeyIsAddedOnce)
{
    TestTable table;
    table.AddColumnById(10049);
    table.AddColumnById(kFieldCode);
    table.AddColumnById(kFieldName);
    EXPECT_EQ(Fields(table), (std::vector<int>{kFieldCode, kFieldName, 10049}));

    TestTable other;
    other.AddColumnById(kFieldName);
    other.AddColumnById(kFieldCode);
    EXPECT_EQ(Fields(other), (std::vector<int>{kFieldCode, kFieldName}));
    // A second code column is refused with -1 and the fixed count stays at 2. The same -1 answers
    // an unknown id.
    EXPECT_EQ(other.AddColumnById(kFieldCode), -1);
    EXPECT_EQ(other.GetFixedColumnCount(), 2);
    EXPECT_EQ(other.AddColumnById(9), -1) << "unknown field";
    EXPECT_EQ(other.FindColumnById(kFieldName), 1);
}

TEST_F(ReportTableColumnsTest, DerivedStyleWordsByFieldKind)
{
    TestTable table;
    for (const int field : {10049, 10050, 10057, 10051})
        table.AddColumnById(field);
    // Dereferences the column's info and its style pointer, so the field must already be a column
    // of this table.
    auto style = [&](int field) { return *table.GetColumnInfoById(field)->pStyle; };
    // The mask drops the top four bits, which this check leaves open. The lines below compare only
    // bits 8 to 11, where the kinds of field differ.
    EXPECT_EQ(style(10049) & 0xFFFFFFF, 0x75u | 0x20000 | 0x400 | kColumnAbsolute);
    EXPECT_EQ(style(10050) & 0xF00, 0x600u);
    EXPECT_EQ(style(10057) & 0xF00, 0xC00u);
    EXPECT_EQ(style(10051) & 0xF00, 0x100u);
    EXPECT_EQ(*table.GetColumnInfoById(10051)->pFormat, 21);
}

TEST_F(ReportTableColumnsTest, ColumnSetsByNameAndByMarket)
{
    GridHostWnd host;
    TestTable table({kFieldCode, kFieldName, 10049, 10050});
    CreateGridIn(table, host, 800, 400);
    // The tab's name is the key under which the chosen set is remembered, in both profile sections
    // read below.
    table.SetTabName("港股通");
    table.m_PageItem.value1 = kSourceMarket;
    table.m_PageItem.code.marketType = 0x2101;

    ASSERT_EQ(table.SwitchColumnSet(""), 1) << "the Hong Kong market's default set";
    EXPECT_EQ(table.m_strColumnSet, "港股");
    EXPECT_EQ(Fields(table), (std::vector<int>{kFieldCode, kFieldName, 10049}));
    EXPECT_EQ(GetApplicationProfile()->GetProfileString("报表TAB对应的抬头", "港股通", ""), "港股");
    EXPECT_EQ(GetApplicationProfile()->GetProfileString("2000-报表标签设置", "港股通", ""), "港股");

    // An unknown set returns 0 and must leave the current columns standing.
    EXPECT_EQ(table.SwitchColumnSet("没有这个"), 0);
    EXPECT_EQ(Fields(table), (std::vector<int>{kFieldCode, kFieldName, 10049}));

    // Field 10050, dropped by the switch to 港股, comes back with the columns the table was
    // constructed with.
    EXPECT_EQ(table.SwitchColumnSet("缺省"), 1);
    EXPECT_EQ(Fields(table), (std::vector<int>{kFieldCode, kFieldName, 10049, 10050}));
    table.DestroyWindow();
}

TEST_F(ReportTableColumnsTest, MarketDefaultSets)
{
    // The source counts before the market: 0x2101 in a user block gives 股票, not 港股. The whole
    // market word matters too: 0x1101, 0x1103 and 0x1104 differ only in the low byte, 0x5101 and
    // 0x5201 only in the high one.
    struct Case {
        int32_t source;
        uint16_t market;
        const char* set;
    } const cases[] = {
        {kSourceUserBlock, 0x2101, "股票"}, {kSourceMarket, 0x4101, "期货"}, {kSourceMarket, 0x5101, "股票"},
        {kSourceMarket, 0x5201, "期货"},   {kSourceMarket, 0x8101, "外汇"}, {kSourceMarket, 0x1104, "基金"},
        {kSourceMarket, 0x1103, "债券"},   {kSourceMarket, 0x1101, "股票"}, {kSourceMarket, 0x3101, "股票"},
    };
    for (const Case& c : cases) {
        TestTable table;
        // No set may be remembered under this name; the lookup then returns 0 and still fills in
        // the market's default.
        table.SetTabName("无记录");
        table.m_PageItem.value1 = c.source;
        table.m_PageItem.code.marketType = c.market;
        std::string name;
        EXPECT_EQ(table.GetTabColumnSet(name), 0);
        EXPECT_EQ(name, c.set) << std::hex << c.market;
    }
}

TEST_F(ReportTableColumnsTest, SummariesEndWithAnEllipsisPastThreeFields)
{
    TestTable table;
    EXPECT_EQ(table.GetColumnSetSummary("三列"), "现价,涨跌,涨幅%");
    EXPECT_EQ(table.GetColumnSetSummary("四列"), "现价,涨跌,涨幅%...");
    EXPECT_EQ(table.GetColumnSetSummary("没有这个"), "");
}

TEST_F(ReportTableColumnsTest, CellWritersFormatResolveAndSkipUnchangedTexts)
{
    TestTable table({kFieldCode, 10049, 10067});
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = 3;
    state.setName = "缺省";
    table.ApplyTableState(state);
    const int price = table.FindColumnById(10049);

    // 1050 over the unit 100 with 2 decimals is 10.50, and the plus comes from comparing 1050 with
    // 1000. By the same rule 950 below gives -9.50.
    EXPECT_EQ(table.SetCellLong(1, 10049, 1050, 1000, 100, 2, kWriteByField), 1);
    EXPECT_EQ(table.GetItemText(1, price), "+10.50");
    EXPECT_EQ(table.SetCellLong(1, price, 950, 1000, 100, 2, kWriteByIndex | kWriteMeasure), 1);
    EXPECT_EQ(table.GetItemText(1, price), "-9.50");
    // The measured need is the text's length plus one, and at least 6.
    EXPECT_EQ(table.GetColumnInfo(price)->m_nNeedChars, std::max<int>(6, table.GetColumnInfo(price)->strText.size() + 1));
    EXPECT_EQ(table.SetCellLong(1, 10099, 1, 0, 1, 0, kWriteByField), 0) << "a field not shown";
    float amount = 123456789.0f;
    // 123456789 divided by 10000 is 12345.68 after rounding, and compared with 0 it gets a plus.
    table.SetCellDouble(2, 10067, &amount, 0, 10000, 2, kWriteByField);
    EXPECT_EQ(table.GetItemText(2, table.FindColumnById(10067)), "+12345.68");
    // A zero value shows the dash and not 0.00, whatever the reference is.
    table.SetCellLong(2, price, 0, 1000, 100, 2, kWriteByIndex);
    EXPECT_EQ(table.GetItemText(2, price), " －");

    // An unchanged value leaves the cell as it is: a marker put into its
    // previous text survives.
    table.GetCellPtr(1, price)->m_strPrevText = "marker";
    table.SetCellLong(1, price, 950, 1000, 100, 2, kWriteByIndex | kWritePaint);
    EXPECT_EQ(table.GetCellPtr(1, price)->m_strPrevText, "marker");
    // A changed value does replace the marker, and after a painting write the previous text is
    // already the new one.
    table.SetCellLong(1, price, 960, 1000, 100, 2, kWriteByIndex | kWritePaint);
    EXPECT_EQ(table.GetCellPtr(1, price)->m_strPrevText, "-9.60");

    EXPECT_EQ(TestTable().SetCellLong(1, 0, 1, 0, 1, 0, kWriteByIndex), -1) << "a table without columns";
}

// The columns share out the table's width from their widest texts: a later
// batch of narrower texts keeps every width, and a text one character wider
// than any before widens its own column and moves only the columns right of it.
TEST_F(ReportTableColumnsTest, BatchesKeepTheWidthsUntilATextOutgrowsItsColumn)
{
    TableWindow w(3, 3, {kFieldCode, kFieldName, 10049, 10051, 10067});
    // The width is fixed at 640 so that the sum of the columns can be held against 560 below.
    w.table.MoveWindow(0, 0, 640, 120, FALSE);
    w.table.ApplyTableState(TableStateInfo{});
    const int volume = w.table.FindColumnById(10051);
    // Puts the same three texts into every row, sizes the columns once after the last write and
    // returns the widths from left to right. The widest text of a column is therefore the one
    // passed in.
    const auto batch = [&](const char* price, const char* shares, const char* amount) {
        for (int row = 1; row <= 3; ++row) {
            w.table.SetCellString(row, 10049, price, kWriteByField | kWriteMeasure);
            w.table.SetCellString(row, 10051, shares, kWriteByField | kWriteMeasure);
            w.table.SetCellString(row, 10067, amount, kWriteByField | kWriteMeasure);
        }
        w.table.AutoSizeTableColumns();
        std::vector<int> widths;
        for (int col = 0; col < w.table.GetColumnCount(); ++col)
            widths.push_back(w.table.GetColumnWidth(col));
        return widths;
    };
    const std::vector<int> shared = batch("+10.50", "123456", "+12345.68");
    EXPECT_GT(std::accumulate(shared.begin(), shared.end(), 0), 560) << "the columns fill the table";
    EXPECT_EQ(batch("-9.5", "12", "+1.00"), shared) << "narrower texts changed the widths";
    const std::vector<int> grown = batch("+10.50", "1234567890123", "+12345.68");
    EXPECT_GT(grown[size_t(volume)], shared[size_t(volume)]);
    // Stops before the volume column, because the columns to its right may move.
    for (int col = 0; col < volume; ++col)
        EXPECT_EQ(grown[size_t(col)], shared[size_t(col)]) << "column " << col << " left of the wider text moved";
}

}  // namespace
