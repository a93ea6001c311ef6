// The table base: layout of definitions into cells, painting of marked
// values, row selection keys and the quote request.
#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRTable.h>
#include <RequestBatch.h>

#include <PublicData.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Input.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

CellDefinition Definition(int size, uint16_t flags, uint16_t format = DT_RIGHT, const char* title = "")
{
    CellDefinition definition;
    definition.Init(size, title, flags, format, nullptr, nullptr, 0);
    return definition;
}

// Widths are the declared ones; the table may lay a column out wider or narrower, as
// CellRectangles checks.
CellDefinitions Columns(std::initializer_list<int> widths)
{
    CellDefinitions columns;
    for (const int width : widths)
        columns.push_back(Definition(width, CellDefinition::kValueCell));
    return columns;
}

TEST(TableLayout, OneRowDefinitionFillsTheAreaWithTheTenPixelSlack)
{
    CDrawRTable table(CRect(10, 20, 110, 120));
    table.SetTableLayout(0, 1, 1, 1, nullptr, 0, 0, 0, nullptr, nullptr, Columns({100}),
                         {Definition(18, CellDefinition::kValueCell)}, nullptr);
    // The area is 100 high, and with the slack 110 / 18 gives 6 rows. They take 6 * 18 = 108, a
    // little more than the area itself.
    EXPECT_EQ(table.RowsPerGroup(), 6);
    EXPECT_EQ(table.CellArea().Height(), 108);
    EXPECT_EQ(table.CellCount(), 6);
}

TEST(TableLayout, CellRectangles)
{
    CDrawRTable table(CRect(0, 0, 400, 200));
    CellDefinitions rows(10, Definition(20, CellDefinition::kValueCell));
    table.SetTableLayout(0, 6, 5, 2, nullptr, 0, 0, 0, nullptr, nullptr, Columns({30, 30, 30, 30, 60, 30}), rows,
                         nullptr);
    // Sets the limit the last checks run into: row 9 is the last valid one and row 10 is refused.
    table.SetRowsInUse(10);
    ASSERT_EQ(table.RowsPerGroup(), 5);

    CRect first;
    // Must be asked before any other cell, since laying out a cell further right changes the width
    // of column 0.
    ASSERT_TRUE(table.CellRect(0, 0, &first));
    EXPECT_EQ(first.Width(), 30) << "column 0 is raised only once a cell right of it is laid out";
    CRect second;
    ASSERT_TRUE(table.CellRect(1, 0, &second));
    // The declared 30 plus the 25 by which column 0 has been raised by now.
    EXPECT_EQ(second.left - first.left, 55);

    CRect fifth;
    ASSERT_TRUE(table.CellRect(4, 0, &fifth));
    EXPECT_LE(fifth.Width(), 40);

    // Row 7 of groups of five: the second group's third row.
    CRect cell;
    ASSERT_TRUE(table.CellRect(1, 7, &cell));
    // The second group starts half the table's width to the right, here 200 pixels, and row 7 is
    // 40 pixels below the group's top.
    EXPECT_EQ(cell.left, second.left + table.Rect().Width() / 2);
    EXPECT_EQ(cell.top, second.top + 2 * 20);
    // Six columns end at index 5. The rectangle still holds the cell of row 7 at this point, so
    // finding it empty at the end shows that a refused call clears it.
    EXPECT_FALSE(table.CellRect(6, 0, &cell));
    EXPECT_FALSE(table.CellRect(0, 10, &cell));
    EXPECT_TRUE(CRect(cell).IsRectEmpty());
}

// A two-column table of marked values on a chart page: the plain column
// drops the marker, the second keeps signs.
class MarkedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        CellDefinitions columns = {Definition(120, CellDefinition::kValueCell | CellDefinition::kFill),
                                   Definition(120, CellDefinition::kValueCell | CellDefinition::kKeepSign)};
        table.SetTableLayout(0, 2, 1, 1, nullptr, 0, 0, 0, nullptr, nullptr, columns,
                             {Definition(24, CellDefinition::kValueCell)}, &page);
        table.SetRowsInUse(3);
        page.RegisterObject(&table);
        table.SetView(&page);
    }
    // The table is destroyed before the page, so it has to be taken off the page first.
    void TearDown() override { page.UnregisterObject(&table); }

    CRect TextRectOf(int column, int row)
    {
        CRect cell;
        table.CellRect(column, row, &cell);
        CClientDC dc(&page);
        // Gives the rectangle of the text and not of the cell, measured with the page's own device
        // context. Cells are numbered row by row, so column 1 of row 2 is 1 + 2 * 2 = 5.
        return table.LayoutCellText(cell, column + row * table.ColumnCount(), &dc);
    }

    kxtest::ChartTestPage page{300, 120};
    CDrawRTable table{CRect(0, 0, 260, 80)};
};

TEST_F(MarkedValues, MarkersPickColoursAndKeepSignKeepsTheMinus)
{
    // Both columns get the same texts, so a difference in width can only come from their flags.
    table.SetCellText(0, 0, "-1.25");
    table.SetCellText(1, 0, "-1.25");
    table.SetCellText(0, 1, "+1.25");
    table.SetCellText(1, 1, "+1.25");
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    const COLORREF up = GetPublicData()->m_colors[9].m_color;
    const COLORREF down = GetPublicData()->m_colors[10].m_color;
    EXPECT_GT(shot.Count(TextRectOf(0, 0), down), 0);
    EXPECT_EQ(shot.Count(TextRectOf(0, 0), up), 0);
    EXPECT_GT(shot.Count(TextRectOf(0, 1), up), 0);
    EXPECT_GT(shot.Count(TextRectOf(1, 1), up), 0);
    // The kept "-" widens the text; "+" is dropped in both columns.
    EXPECT_GT(TextRectOf(1, 0).Width(), TextRectOf(0, 0).Width());
    EXPECT_EQ(TextRectOf(1, 1).Width(), TextRectOf(0, 1).Width());
}

TEST_F(MarkedValues, AnEmptyCellShowsAndKeepsTheEmptyValueText)
{
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    // Row 2 is in use but was given no text. The cell is read after the redraw, when it must hold
    // the placeholder that was painted.
    EXPECT_EQ(table.CellText(0, 2), GetEmptyValueText());
    EXPECT_GT(shot.Count(TextRectOf(0, 2), GetPublicData()->m_colors[11].m_color), 0);
}

TEST_F(MarkedValues, HitTestsAnswerTheCellIndexPlusOne)
{
    table.SetCellText(1, 1, "+1.25");
    table.SetCellText(0, 2, "-0.50");
    const CPoint onValue = TextRectOf(1, 1).CenterPoint();
    std::string text;
    // Column 1 of row 1 has index 3 and is reported as 4, which leaves 0 free to mean that nothing
    // was hit.
    EXPECT_EQ(table.HitTestCell(onValue.x, onValue.y, &page, nullptr, &text), 1 + 1 * 2 + 1);
    EXPECT_EQ(text, "+1.25");
    EXPECT_EQ(table.HitTestCell(2, 2, &page, nullptr, &text), 0) << "left of a right-aligned value";

    // Row selection takes hits in column 0 only.
    table.AddFlags(kTableRowSelection);
    const CPoint firstColumn = TextRectOf(0, 2).CenterPoint();
    EXPECT_EQ(table.HitTest(onValue.x, onValue.y, &page, FALSE, 0), 0);
    // Passing TRUE also selects the row, which the next check relies on. The value is index 4 plus
    // 1.
    EXPECT_EQ(table.HitTest(firstColumn.x, firstColumn.y, &page, TRUE, 0), 0 + 2 * 2 + 1);
    EXPECT_EQ(table.SelectedRow(), 2);
    table.RemoveFlags(kTableRowSelection);
    // The same point no longer answers once the flag is gone.
    EXPECT_EQ(table.HitTest(firstColumn.x, firstColumn.y, &page, TRUE, 0), 0);
}

TEST(TableKeys, DownWhenAllRowsFitAndRightWrapsFromTheLastGroup)
{
    kxtest::ChartTestPage page(300, 300);
    CDrawRTable fitting(CRect(0, 0, 200, 200));
    fitting.AddFlags(kTableRowSelection);
    fitting.SetTableLayout(0, 1, 1, 1, nullptr, 0, 0, 0, nullptr, nullptr, Columns({100}),
                           {Definition(20, CellDefinition::kValueCell)}, &page);
    fitting.SetRowsInUse(3);
    ASSERT_GT(fitting.RowsPerGroup(), 3);
    // The return value is 0 although the selection moves from none to row 0, so it does not tell
    // whether a key had an effect.
    EXPECT_EQ(fitting.OnKeyDown(VK_DOWN, 1, 0, &page), 0);
    EXPECT_EQ(fitting.SelectedRow(), 0);
    EXPECT_EQ(fitting.OnKeyDown(VK_LEFT, 1, 0, &page), 0) << "one group";

    CDrawRTable grouped(CRect(0, 0, 200, 100));
    grouped.AddFlags(kTableRowSelection);
    grouped.SetTableLayout(0, 1, 5, 2, nullptr, 0, 0, 0, nullptr, nullptr, Columns({50}),
                           CellDefinitions(10, Definition(20, CellDefinition::kValueCell)), &page);
    grouped.SetRowsInUse(10);
    ASSERT_EQ(grouped.SelectCell(7, &page), 7);
    EXPECT_EQ(grouped.OnKeyDown(VK_RIGHT, 1, 0, &page), 1);
    // Five rows make a group, so right from row 7 would be row 12. Beyond the ten rows in use it
    // wraps to the same place in the first group, row 2.
    EXPECT_EQ(grouped.SelectedRow(), 2);
    EXPECT_EQ(grouped.OnKeyDown(VK_LEFT, 1, 0, &page), 1);
    // Left from row 2 would be row -3.
    EXPECT_EQ(grouped.SelectedRow(), 2) << "a negative row keeps the row";
    EXPECT_EQ(grouped.OnKeyDown(VK_UP, 1, 0, &page), 1);
    EXPECT_EQ(grouped.SelectedRow(), 1);
    // A row out of range answers -1 and also drops the selection, which is why the next key does
    // nothing.
    EXPECT_EQ(grouped.SelectCell(99, &page), -1);
    EXPECT_EQ(grouped.OnKeyDown(VK_UP, 1, 0, &page), 0) << "no selection";
}

TEST(TableRequest, TwentyEightBytesForTheSecurityAndNoneWithout)
{
    CDrawRTable table(CRect(0, 0, 100, 100));
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int16_t length = -1;
    EXPECT_EQ(table.MakeRequest(7, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);

    const StockCodeInfo share = ShareRecord();
    table.SetStock(&share);
    CodeArray codes;
    // The list travels as a pointer inside the LPARAM, and the table adds its security to it.
    const PacketBuffer packet = table.MakeRequest(7, &length, 0, reinterpret_cast<LPARAM>(&codes), nullptr, nullptr);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(length, 28);
    // A head of 16 bytes, a count of 4 and a code of 8 make 28. The head starts with type 0x0201,
    // low byte first, then the serial 7 passed in and a zero byte.
    std::vector<uint8_t> expected = {0x01, 0x02, 7, 0};
    const uint32_t key = table.GetRequesterKey();
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&key), reinterpret_cast<const uint8_t*>(&key) + 4);
    // The market type 0x1101 goes low byte first, followed by six digits without a terminator.
    const uint8_t code[8] = {0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    expected.insert(expected.end(), code, code + 8);
    expected.insert(expected.end(), {1, 0, 0, 0});
    expected.insert(expected.end(), code, code + 8);
    EXPECT_EQ(std::vector<uint8_t>(packet.get(), packet.get() + 28), expected);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]->code, share.code);
}

TEST(TableObject, CreatableByNameAndTellsItsOwnCode)
{
    // The pointer to the base class owns the object; the cast below only looks at it.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CDrawRTable"));
    auto* table = dynamic_cast<CDrawRTable*>(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetStock(), nullptr);
    const StockCodeInfo shares[2] = {ShareRecord(), RecordOf(0x1101, "600001")};
    table->SetStockList(shares, 2, nullptr);
    EXPECT_EQ(table->StockCount(), 2);
    EXPECT_TRUE(table->IsOwnStockCode(shares[0].code));
    // Both shares are in the list, but just the first counts as the table's own.
    EXPECT_FALSE(table->IsOwnStockCode(shares[1].code));
}

}  // namespace
