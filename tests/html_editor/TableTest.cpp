/*
 * Checks how table edits keep column spans consistent, using pages built from small HTML strings.
 * An edit reaches the table either through a cell or table handle or through the document at its
 * caret, and the outcome is mostly read back as a row-by-row list of spans. Tables whose rows
 * disagree in width, or whose cells span rows, are refused by the grid step with a message box,
 * which a MessageBoxes object records.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

namespace {

// The column spans of every row, "1 1|2".
std::string Spans(const CDomTable& table)
{
    std::string spans;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        spans += r ? "|" : "";
        const CDomTableRow row = table.GetRow(r);
        for (int c = 0; c < row.GetCellCount(); ++c)
            spans += (c ? " " : "") + std::to_string(row.GetCell(c).GetColumnSpan());
    }
    return spans;
}

constexpr const char* kTwoByTwo = "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";

}  // namespace

TEST(Tables, SplitWidensTheOtherRowsOrHalvesTheSpan)
{
    EditedPage page(kTwoByTwo);
    // Splitting a single-column cell adds a column, so c below it grows to 2. In the wide table a
    // span of 3 is divided into 1 and 2 within the same columns, which leaves the other row
    // untouched.
    CDomTableCell(page.First("TD", 0)).Split();
    EXPECT_EQ(Spans(page.First("TABLE")), "1 1 1|2 1");
    EXPECT_EQ(page.First("TD", 1).GetInnerHtml(), "<P>&nbsp;</P>");

    EditedPage wide("<table><tr><td colspan=3>a</td><td>b</td></tr><tr><td colspan=2>c</td><td colspan=2>d</td></tr></table>");
    CDomTableCell(wide.First("TD", 0)).Split();
    EXPECT_EQ(Spans(wide.First("TABLE")), "1 2 1|2 2");
    CDomTableCell(wide.First("TD", 4)).Split();
    EXPECT_EQ(Spans(wide.First("TABLE")), "1 2 1|2 1 1");
}

TEST(Tables, MergeJoinsTheTextsAndCompactsColumns)
{
    EditedPage page("<table><tr><td><p>a&nbsp;</p></td><td><p>&nbsp;b</p></td></tr></table>");
    ASSERT_EQ(CDomTableCell(page.First("TD")).MergeRight(), 1);
    // The two spaces meeting at the join collapse to one. No other row needs the second column, so
    // the span of 2 shrinks back to 1; in the two-row table further down it has to stay 2.
    EXPECT_EQ(page.First("TR").GetInnerHtml(), "<TD colspan=1><P>a&nbsp;b</P></TD>");
    EXPECT_EQ(CDomTableCell(page.First("TD")).MergeRight(), 0);

    EditedPage two(kTwoByTwo);
    ASSERT_EQ(CDomTableCell(two.First("TD", 0)).MergeRight(), 1);
    EXPECT_EQ(Spans(two.First("TABLE")), "2|1 1");
    EXPECT_EQ(two.First("TD", 0).GetInnerHtml(), "<P>a&nbsp;b</P>");
}

TEST(Tables, DeletingTheLastRowOrColumnRemovesTheTable)
{
    EditedPage rows("<table><tr><td>a</td></tr></table><p>after</p>");
    CDomTable(rows.First("TABLE")).DeleteRow(0);
    EXPECT_FALSE(rows.First("TABLE").IsValid());

    EditedPage columns("<table><tr><td>a</td></tr><tr><td>b</td></tr></table><p>after</p>");
    CDomTable(columns.First("TABLE")).DeleteColumn(0);
    EXPECT_FALSE(columns.First("TABLE").IsValid());
    EXPECT_EQ(columns.BodyHtml(), "<P>after</P>");

    EditedPage narrow(kTwoByTwo);
    const CDomTable table = narrow.First("TABLE");
    EXPECT_EQ(table.DeleteColumn(0), 1);
    EXPECT_EQ(Spans(table), "1|1");
    table.DeleteRow(0);
    EXPECT_EQ(narrow.First("TD").GetInnerHtml(), "d");
}

TEST(Tables, GridRefusesTablesOutsideTheModel)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<table><tr><td>1</td><td>2</td></tr><tr><td colspan=3>3</td></tr></table>",
         "All rows must contain the same amount of columns!"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>",
         "All rows must contain the same amount of columns!"},
        {"<table><tr><td rowspan=2>1</td></tr><tr><td>3</td></tr></table>",
         "Cells which span over multiple rows are NOT supported !"},
    };
    for (const auto& [html, error] : cases) {
        MessageBoxes boxes;
        EditedPage page(html);
        int rows = 0;
        int columns = 0;
        std::vector<int> grid;
        EXPECT_EQ(CDomTable(page.First("TABLE")).GetGrid(rows, columns, grid), 0) << html;
        ASSERT_EQ(boxes.shown.size(), 1u) << html;
        EXPECT_EQ(boxes.shown[0].text, error);
        EXPECT_EQ(boxes.shown[0].title, "Error");
    }
    EditedPage good("<table><tr><td colspan=2>1</td></tr><tr><td>2</td><td>3</td></tr></table>");
    int rows = 0;
    int columns = 0;
    std::vector<int> grid;
    ASSERT_EQ(CDomTable(good.First("TABLE")).GetGrid(rows, columns, grid), 1);
    // Row by row, a cell's span stands at its first column and 0 at a column it covers, so the
    // upper row is 2, 0.
    EXPECT_EQ(grid, (std::vector<int>{2, 0, 1, 1}));
}

TEST(Tables, SpansAreCappedAndAHugeGridIsRefused)
{
    // 4294967298 is 2^32 + 2 and would become 2 if cut to 32 bits; the expected 1000 shows that it
    // is capped instead.
    EditedPage page("<table><tr><td colspan=2147483647 rowspan=99999>1</td><td colspan=4294967298>2</td></tr></table>");
    const CDomTable table = page.First("TABLE");
    EXPECT_EQ(CDomTableCell(page.First("TD", 0)).GetColumnSpan(), 1000);
    EXPECT_EQ(CDomTableCell(page.First("TD", 0)).GetRowSpan(), 65534);
    EXPECT_EQ(CDomTableCell(page.First("TD", 1)).GetColumnSpan(), 1000);
    EXPECT_EQ(table.GetColumnCount(), 2000);

    std::string rows;
    // 1100 rows of 1000 columns ask for 1,100,000 grid entries; the call must fail with the vector
    // still empty.
    for (int r = 0; r < 1100; ++r)
        rows += "<tr><td colspan=1000>x</td></tr>";
    MessageBoxes boxes;
    EditedPage huge("<table>" + rows + "</table>");
    int rowCount = 0;
    int columns = 0;
    std::vector<int> grid;
    EXPECT_EQ(CDomTable(huge.First("TABLE")).GetGrid(rowCount, columns, grid), 0);
    EXPECT_TRUE(grid.empty());
}

TEST(Tables, InsertingAtTheCaret)
{
    MessageBoxes boxes;
    EditedPage page("<table><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td><td colspan=2>d</td></tr></table>");
    page.CaretIn("TD", 1);
    // The new column lands at index 2, after a's two columns. d covers columns 1 and 2, so it
    // widens to 3 rather than being cut, while the upper row gains a single cell.
    page.document.InsertColumn(1);
    EXPECT_EQ(Spans(page.First("TABLE")), "2 1 1|1 3");
    // A new row gets one single cell per column, four here, whatever its neighbours span.
    page.document.InsertRow(1);
    EXPECT_EQ(Spans(page.First("TABLE")), "2 1 1|1 1 1 1|1 3");
    page.document.InsertRow(0);
    EXPECT_EQ(Spans(page.First("TABLE")), "1 1 1 1|2 1 1|1 1 1 1|1 3");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(Tables, CurrentCellNeedsACaretInATd)
{
    MessageBoxes boxes;
    EditedPage page("<table><tr><th>h</th><td>d</td></tr></table><p>p</p>");
    page.CaretIn("TH", 0);
    EXPECT_FALSE(page.document.GetCurrentCell().IsValid());
    // A caret directly in the row, outside its cells, gets the second message; the header cell
    // before it got the first, as a TH does not count as a cell here.
    page.engine->SetCaret(*page.First("TR").GetElement(), 0);
    EXPECT_FALSE(page.document.GetCurrentCell().IsValid());
    page.CaretIn("TD", 0);
    EXPECT_TRUE(page.document.GetCurrentCell().IsValid());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Please set the cursor into a table cell!");
    EXPECT_EQ(boxes.shown[1].text, "A selection spanning over multiple cells is not allowed.");
}

TEST(Tables, InsertTableAtTheCaret)
{
    EditedPage page("<p>ab</p>");
    page.CaretIn("P", 1);
    EXPECT_EQ(page.document.InsertTable(0, 2), 0);
    EXPECT_EQ(page.document.InsertTable(2, 0), 0);
    ASSERT_EQ(page.document.InsertTable(2, 2), 1);
    EXPECT_EQ(page.First("TABLE").GetOuterHtml(),
              "<TABLE border=1 cellpadding=3><TBODY><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR>"
              "<TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR></TBODY></TABLE>");
}
