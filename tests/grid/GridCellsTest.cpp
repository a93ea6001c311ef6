/*
 * Checks the memory drawing context against the pixels of a canvas, and the grid's rows, columns,
 * sizes, fonts and control numbers. The grid tests share a fixture that resets the report field
 * dictionary first, so column titles start from the same state. Tests that depend on a window
 * create the grid inside a GridHostWnd; the others work on the bare cell table. The control
 * counter and CountedCell::destroyed are shared by all grids of the process, so tests compare with
 * a value read beforehand or set the count to zero.
 */
#include "GridSettings.h"
#include "GridTestFolder.h"
#include "GridTestSupport.h"
#include "MemoryDC.h"
#include "PublicData.h"

#include <kxplat/MessageLoop.h>

namespace {

class GridCellsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }
};

TEST(MemoryDCTest, DrawsIntoTheClipBoxAndCopiesOnce)
{
    GridCanvas canvas(200, 150);
    // The clip box is 100 by 80 pixels and excludes its right and bottom edges, so the last pixel
    // inside is (139, 109).
    canvas.dc.IntersectClipRect(40, 30, 140, 110);
    {
        // The inner scope ends the memory context's life, and its destructor does the copying that
        // the checks after the block look for.
        CMemoryDC memory(&canvas.dc);
        EXPECT_EQ(memory.GetWindowOrg(), CPoint(40, 30));
        memory.FillSolidRect(40, 30, 100, 80, RGB(255, 0, 0));
        memory.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));  // outside the clip box: lost
        EXPECT_EQ(canvas.Pixel(40, 30), RGB(255, 255, 255)) << "copied only at destruction";
    }
    canvas.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.Pixel(40, 30), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(139, 109), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(39, 29), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 255, 255));
}

TEST(MemoryDCTest, DrawsStraightOntoAPrinterAndLeavesItIntact)
{
    GridCanvas printer(100, 100, true);
    // Kept to show that the wrapper's destructor neither replaces nor detaches the printer's own
    // handle.
    const HDC handle = printer.dc.m_hDC;
    {
        CMemoryDC memory(&printer.dc);
        EXPECT_FALSE(memory.m_bOffscreen);
        EXPECT_TRUE(memory.IsPrinting());
        memory.FillSolidRect(10, 10, 20, 20, RGB(0, 128, 0));
        EXPECT_EQ(printer.Pixel(15, 15), RGB(0, 128, 0));
    }
    EXPECT_EQ(printer.dc.m_hDC, handle);
    printer.dc.FillSolidRect(50, 50, 5, 5, RGB(0, 0, 255));
    EXPECT_EQ(printer.Pixel(52, 52), RGB(0, 0, 255));
}

// First in the program, so that it sees the counter at its start.
TEST_F(GridCellsTest, CreateNumbersControlsFromTheCounter)
{
    GridHostWnd host;
    TestGrid first, second, given;
    // Numbers are checked relative to the counter, since grids may already exist. An id of 0 asks
    // for the next number; the explicit 500 is kept, yet still moves the counter, hence + 3.
    const int counter = CKxGridCtrl::GetControlCounter();
    EXPECT_EQ(first.Create(CRect(0, 0, 50, 50), &host, 0, WS_CHILD), counter + 1);
    EXPECT_EQ(second.Create(CRect(0, 0, 50, 50), &host, 0, WS_CHILD), counter + 2);
    EXPECT_EQ(given.Create(CRect(0, 0, 50, 50), &host, 500, WS_CHILD), 500);
    EXPECT_EQ(CKxGridCtrl::GetControlCounter(), counter + 3);
    if (counter == 1001) {
        EXPECT_EQ(first.GetDlgCtrlID(), 1002) << "the first grid of the process";
    }
}

TEST_F(GridCellsTest, ShrinkingKeepsCutRowsForTwoSeconds)
{
    GridHostWnd host;
    TestGrid grid;
    CreateGridIn(grid, host, 400, 300);
    grid.SetRowCount(50);  // after construction, so the counted cells are made
    grid.SetColumnCount(3);
    // Set to zero only after the grid has its size, so that cells destroyed while it was built are
    // not counted.
    CountedCell::destroyed = 0;
    grid.SetRowCount(10);
    EXPECT_EQ(CountedCell::destroyed, 0);
    EXPECT_EQ(grid.m_arPendingRows.size(), 40u);
    // A second shrink frees the first batch at once.
    grid.SetRowCount(5);
    // 40 rows of 3 cells are gone, while the 5 rows of the second cut (10 to 5) now wait in their
    // place.
    EXPECT_EQ(CountedCell::destroyed, 40 * 3);
    EXPECT_EQ(grid.m_nPendingNewRows, 5);
    EXPECT_EQ(grid.m_nPendingOldRows, 10);
    // The delay runs on a window timer, so messages must be pumped for it to fire. After 1.5
    // seconds nothing more is freed; later the total reaches 45 * 3 = 135 and the timer id returns
    // to 0.
    KxPumpMessagesFor(1500);
    EXPECT_EQ(CountedCell::destroyed, 40 * 3);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return CountedCell::destroyed == 45 * 3; }, 2000));
    EXPECT_EQ(grid.m_nDeleteTimer, 0u);
}

TEST_F(GridCellsTest, CreateTakesSizesFromTheProfile)
{
    GridHostWnd host;
    TestGrid grid(3, 2, 1, 0);
    CreateGridIn(grid, host, 200, 100);
    EXPECT_EQ(grid.m_nDefRowHeight, 20);
    EXPECT_EQ(grid.m_nDefColWidth, 49);
    EXPECT_EQ(grid.m_nFixedRowHeight, 27);
    EXPECT_EQ(grid.GetColumnWidth(1), 49);
    EXPECT_EQ(grid.GetRowHeight(2), 20);
    // The line bits are masked out of both sides, so the check holds whichever line style the grid
    // takes.
    EXPECT_EQ(grid.m_nGridStyle & kGridInitialStyle & ~kGridLineBits, kGridInitialStyle & ~kGridLineBits);
}

TEST_F(GridCellsTest, HeadingTextIsTheColumnTitleAndFixedCountsGrowTheGrid)
{
    TestGrid grid(3, 2, 1, 0);
    grid.SetColumnField(1, 10049);
    // The title comes from the column's field and is not stored: the cell's own text stays empty.
    // Row 7 lies outside the three rows and reads as empty text.
    EXPECT_EQ(grid.GetItemText(0, 1), "现价");
    EXPECT_EQ(grid.GetCellPtr(0, 1)->m_strText, "");
    EXPECT_EQ(grid.GetItemText(0, 0), "");
    EXPECT_EQ(grid.GetItemText(7, 0), "");

    // Four fixed rows force the three-row grid to grow to four. The focus in row 2 would then lie
    // in the fixed part, so it is dropped.
    grid.SetFocusCell(2, 1);
    grid.SetFixedRowCount(4);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    grid.SetFixedColumnCount(3);
    EXPECT_EQ(grid.GetColumnCount(), 3);
}

TEST_F(GridCellsTest, InsertingAndDeletingColumns)
{
    TestGrid grid(3, 2, 1, 1);
    grid.FillColumn(1, {"a", "b"});
    // Copies column 1 in front of column 0, which moves the source to index 2.
    EXPECT_EQ(grid.InsertColumnFrom(1, 0, FALSE), 0);
    EXPECT_EQ(grid.ColumnTexts(0), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(grid.ColumnTexts(2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(grid.DeleteColumnCore(0, FALSE));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    // Position 9 is past the two columns left, so the insert is refused with -1. For a row, -1 as
    // the position means append, which gives index 3.
    EXPECT_EQ(grid.InsertColumnCore(10049, 9, FALSE), -1);
    EXPECT_EQ(grid.InsertRowStock("x", -1), 3);
    EXPECT_EQ(grid.GetItemText(3, 0), "x");
}

TEST_F(GridCellsTest, ClientRectOfOneOfThreeParts)
{
    GridHostWnd host;
    TestGrid grid(10, 3, 1, 1);
    CreateGridIn(grid, host, 1000, 400);
    grid.SetSideBySideParts(3);
    RECT rect;
    grid.GetGridClientRect(&rect);
    // One part is 1000 / 3 = 333 pixels wide, rounded down.
    EXPECT_EQ(rect.right - rect.left, 333);
    EXPECT_EQ(grid.m_nGridStyle & (kGridParts | kGridNoLines | kGridBothLines), kGridParts | kGridNoLines);
}

TEST_F(GridCellsTest, BigFontResizesEveryRowAndBack)
{
    GridHostWnd host;
    TestGrid grid(5, 2, 1, 0);
    CreateGridIn(grid, host, 300, 300);
    // Clears the bit first, so the first toggle is known to switch the big font on whatever the
    // grid started with.
    grid.m_nGridStyle &= ~kGridBigFont;
    const int bigHeight = gridsettings::MeasureText(gridsettings::Font(gridsettings::kBigQuoteFont), "A").cy + 4;
    const int normalHeight = gridsettings::MeasureText(gridsettings::Font(gridsettings::kDynamicFont), "A").cy + 4;
    // With equal heights the checks below could not tell the two fonts apart.
    ASSERT_NE(bigHeight, normalHeight);
    grid.ToggleBigFont();
    EXPECT_TRUE(grid.m_nGridStyle & kGridBigFont);
    EXPECT_EQ(grid.GetRowHeight(3), bigHeight);
    EXPECT_EQ(grid.GetGridFont(0), gridsettings::Font(gridsettings::kBigQuoteFont));
    EXPECT_EQ(gridsettings::ReadProfileInt("报价表大字体", "报价表大字体", 0) & kGridBigFont, kGridBigFont);
    grid.ToggleBigFont();
    EXPECT_EQ(grid.GetRowHeight(3), normalHeight);
    EXPECT_EQ(grid.GetCellFont(2, 1), gridsettings::Font(gridsettings::kDynamicFont));
}

TEST_F(GridCellsTest, StretchingSharesTheFreeWidth)
{
    GridHostWnd host;
    TestGrid grid(2, 3, 1, 0);
    CreateGridIn(grid, host, 159, 100);
    for (int col = 0; col < 3; ++col)
        grid.SetColumnWidth(col, 50);
    // The odd pixel goes to the first column. The third column's 52 is covered by the total: 53 +
    // 52 + 52 = 157.
    grid.StretchColumns();  // 159 - 2 - 150 = 7: 3, 2, 2
    EXPECT_EQ(grid.GetColumnWidth(0), 53);
    EXPECT_EQ(grid.GetColumnWidth(1), 52);
    EXPECT_EQ(grid.GetTotalWidth(), 157);
}

}  // namespace
