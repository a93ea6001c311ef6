/*
 * Tests what the grid draws by painting into a memory canvas and counting the pixels of a given
 * colour. Each test starts from a fresh field dictionary, builds a grid, gives its columns field
 * numbers and texts where the drawing depends on them, and then calls the grid's drawing or
 * geometry methods directly. The colour counts are mostly held against loose bounds, which leaves
 * room for differences between fonts. One test also compares the canvas with a capture of the real
 * window, so what the other tests see on a canvas holds for the screen too.
 */
#include "GridSettings.h"
#include "GridTestFolder.h"
#include "GridTestSupport.h"
#include "PublicData.h"
#include "ValueText.h"

#include <kxplat/ImageList.h>
#include <kxplat/ScreenCapture.h>

namespace {

using namespace gridsettings;

class GridDrawTest : public ::testing::Test {
protected:
    // Field numbers such as 10049 get their meaning from a dictionary that outlives a single grid,
    // so it is reset before each test.
    void SetUp() override { ResetReportFieldDictionary(); }

    // Non-background pixels inside a cell, away from its grid lines.
    static int InkIn(GridCanvas& canvas, RECT cell, COLORREF background)
    {
        ::InflateRect(&cell, -2, -2);
        // The area is taken after the shrink, from the same rectangle that is counted. A cell of
        // 36 by 24 becomes 32 by 20, or 640 pixels, and 600 of background leave 40 of ink. Icons
        // count as ink just like text.
        const int area = (cell.right - cell.left) * (cell.bottom - cell.top);
        return area - canvas.CountColor(cell, background);
    }
};

constexpr int kCodeCol = 0, kNameCol = 1, kLinkCol = 2, kPriceCol = 3, kChangeCol = 4, kGroupFirst = 5;

// A report-like grid: code, name and chart links fixed; price, change and
// three grouped columns.
void FillQuoteGrid(TestGrid& grid)
{
    // Expects a grid of 5 rows and 8 columns with one heading row; the tests below rely on these
    // exact rows and texts.
    grid.SetColumnField(kCodeCol, 10058);
    grid.SetColumnField(kNameCol, 10047);
    grid.SetColumnField(kLinkCol, 10076);
    grid.SetColumnField(kPriceCol, 10049, kColumnNoSign);
    grid.SetColumnField(kChangeCol, 10050);
    // Puts 10132, 10133 and 10134 into columns 5, 6 and 7, so the last of the three is the field
    // whose caption spans the group.
    for (int i = 0; i < 3; ++i)
        grid.SetColumnField(kGroupFirst + i, 10132 + i, kColumnGrouped);
    // The first text goes to row 1, below the heading, so four texts fill rows 1 to 4.
    grid.FillColumn(kCodeCol, {"600000", "000001", "600036", "000002"});
    grid.FillColumn(kNameCol, {"蒲帆银行", "屏岸银行", "昭山银行", "旺康Ａ"});
    grid.FillColumn(kLinkCol, {"!x", "", "", ""});
    grid.FillColumn(kPriceCol, {"-1.23", "+12.50", " 36.08", "-8.00"});
    grid.FillColumn(kChangeCol, {"-0.15", "+0.31", " 0.00", "-0.44"});
    grid.FillColumn(kGroupFirst, {"3", "5", "1", "2"});
    grid.FillColumn(kGroupFirst + 1, {"+2", "-1", " 0", "+4"});
    grid.FillColumn(kGroupFirst + 2, {"7", "6", "5", "4"});
    // A grouped heading has two levels, and the caption check looks only at the top 18 of these 40
    // pixels.
    grid.SetRowHeight(0, 40);
    // The widths add up to 468, so all eight columns fit into the 520 pixels the tests use and
    // none is cut off or scrolled away.
    const int widths[] = {64, 80, 36, 64, 56, 56, 56, 56};
    for (int col = 0; col < 8; ++col)
        grid.SetColumnWidth(col, widths[col]);
    // Clears the old line bits before setting the new ones, so the other style flags survive and
    // no earlier line choice mixes in.
    grid.m_nGridStyle = (grid.m_nGridStyle & ~kGridLineBits) | kGridBothLines;
}

TEST_F(GridDrawTest, QuoteCellsAsATraderSeesThem)
{
    GridHostWnd host;
    TestGrid grid(5, 8, 1, 3);
    CreateGridIn(grid, host, 520, 150);
    FillQuoteGrid(grid);
    GridCanvas canvas(520, 150);
    grid.OnDraw(&canvas.dc);
    const std::string png = canvas.SavePng("grid-cells.png");
    SCOPED_TRACE(png);
    const COLORREF background = Color(kBackground);

    RECT blanked, withIcon;
    ASSERT_TRUE(grid.GetCellRect(1, kLinkCol, &blanked));
    ASSERT_TRUE(grid.GetCellRect(2, kLinkCol, &withIcon));
    // Exactly zero, since even one stray pixel would mean that the marker text or an icon was
    // drawn.
    EXPECT_EQ(InkIn(canvas, blanked, background), 0) << "\"!x\" is blank and has no icon";
    EXPECT_GT(InkIn(canvas, withIcon, background), 10);

    RECT price;
    ASSERT_TRUE(grid.GetCellRect(1, kPriceCol, &price));
    ::InflateRect(&price, -2, -2);
    // The column drops the minus of "-1.23", yet the sign must still pick the colour: fall pixels
    // are present and rise pixels are not.
    EXPECT_GT(canvas.CountColor(price, Color(kFall)), 5);
    EXPECT_EQ(canvas.CountColor(price, Color(kRise)), 0);

    // The caption of 10134 spans its two sub-field columns to the left.
    RECT leftHeading;
    // Looks at column 6, the middle one of the group. Heading-coloured pixels in its upper part
    // can come only from a caption that reaches beyond its own column 7.
    ASSERT_TRUE(grid.GetCellRect(0, kGroupFirst + 1, &leftHeading));
    leftHeading.bottom = leftHeading.top + 18;
    EXPECT_GT(canvas.CountColor(leftHeading, Color(kHeadingText)), 5);
}

TEST_F(GridDrawTest, SignMarkersAreDroppedByTheColumnStyle)
{
    struct Case {
        uint32_t style;
        std::string text;
        bool fixedCell;
        bool strips;
    };
    // Keeping the sign wins over the link style. The arrow style strips "-5.5" in a normal cell
    // but not in a fixed one, while a lone "-" goes even there.
    const Case cases[] = {
        {kColumnNoSign, "-1.23", false, true},
        {kColumnLink, "+1", false, true},
        {kColumnLink | kColumnKeepSign, "+1", false, false},
        {kColumnArrow, "-5.5", false, true},
        {kColumnArrow, "-5.5", true, false},
        {kColumnArrow, "-", true, true},
        {0, "-1.23", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripsSign(c.style, c.text, c.fixedCell), c.strips) << c.style << " " << c.text;
}

TEST_F(GridDrawTest, PrinterTurnsWhiteTextBlackAndFillsNoHighlight)
{
    GridHostWnd host;
    TestGrid grid(3, 2, 1, 0);
    CreateGridIn(grid, host, 200, 100);
    grid.SetColumnField(1, 10049);
    grid.FillColumn(1, {"88.88"});
    grid.SetCellState(1, 1, kCellHighlighted);
    // The test means something only while flat text is white on the screen; with another colour,
    // black pixels would not show that the printer path replaced it.
    ASSERT_EQ(Color(kFlat), RGB(255, 255, 255));
    // The third argument makes the canvas act as a printer.
    GridCanvas printer(120, 30, true);
    const RECT cell{0, 0, 120, 30};
    grid.DrawFixedCell(&printer.dc, 1, 1, cell, FALSE, 0);
    const int black = printer.CountColor(cell, RGB(0, 0, 0));
    EXPECT_GT(black, 10);
    // The limit is 1200 of 3600 pixels: digits stay far below it, a filled background would not.
    EXPECT_LT(black, 120 * 30 / 3) << "no highlight fill";
}

TEST_F(GridDrawTest, RowsOfSideBySideParts)
{
    GridHostWnd host;
    TestGrid grid(31, 3, 1, 1);
    CreateGridIn(grid, host, 900, 27 + 10 * 20);
    grid.SetSideBySideParts(3);
    // Set by hand because SetupPages is not called here. With ten rows per part, row 20 is the
    // tenth row of part 1 and row 21 the first of part 2, parts being counted from 0.
    grid.m_nRowsPerPart = 10;
    RECT row10, row20, row21, row1;
    ASSERT_TRUE(grid.GetCellRect(10, 1, &row10));
    ASSERT_TRUE(grid.GetCellRect(20, 1, &row20));
    ASSERT_TRUE(grid.GetCellRect(21, 1, &row21));
    ASSERT_TRUE(grid.GetCellRect(1, 1, &row1));
    RECT part;
    // With side-by-side parts this rectangle covers a single part, so its width is the step from
    // one part to the next.
    grid.GetGridClientRect(&part);
    const int partWidth = part.right - part.left;
    EXPECT_EQ(row20.left, row10.left + partWidth);
    EXPECT_EQ(row20.top, row10.top) << "row 20 ends part 1";
    EXPECT_EQ(row21.left, row1.left + 2 * partWidth);
    EXPECT_EQ(row21.top, row1.top) << "row 21 starts part 2";
}

}  // namespace

namespace {

TEST_F(GridDrawTest, FieldTextForOtherWindows)
{
    // No window is created: DrawFieldText needs only a device context and a field number.
    TestGrid grid;
    GridCanvas canvas(100, 20);
    canvas.dc.FillSolidRect(0, 0, 100, 20, RGB(0, 0, 0));
    EXPECT_EQ(grid.DrawFieldText(&canvas.dc, "-1.50", 10049, RECT{0, 0, 100, 20}, DT_RIGHT), 100);
    EXPECT_GT(canvas.CountColor(RECT{0, 0, 100, 20}, Color(kFall)), 5);
    // Wipes the first text, so that its pixels cannot be counted for the next one.
    canvas.dc.FillSolidRect(0, 0, 100, 20, RGB(0, 0, 0));
    grid.DrawFieldText(&canvas.dc, "?", 10049, RECT{0, 0, 100, 20}, DT_LEFT);
    EXPECT_GT(canvas.CountColor(RECT{0, 0, 100, 20}, Color(kFlat)), 0) << "\"?\" takes the flat colour";
    EXPECT_EQ(grid.DrawFieldText(&canvas.dc, "1", 10100, RECT{0, 0, 100, 20}, DT_LEFT), 0) << "unknown field";
}

}  // namespace

namespace {

TEST_F(GridDrawTest, TheWindowPaintsWhatOnDrawDraws)
{
    GridHostWnd host;
    TestGrid grid(5, 8, 1, 3);
    CreateGridIn(grid, host, 520, 150);
    FillQuoteGrid(grid);
    GridCanvas canvas(520, 150);
    grid.OnDraw(&canvas.dc);

    CBitmap shown;
    // The CBitmap takes over the captured handle and deletes it when it goes out of scope.
    shown.Attach(KxCaptureWindow(grid.m_hWnd));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&shown);
    int differing = 0;
    // Every third pixel both ways gives 50 by 174 samples, enough to notice a shifted or missing
    // cell without reading the whole image.
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 520; x += 3)
            differing += dc.GetPixel(x, y) != canvas.Pixel(x, y);
    // A bitmap must not stay selected in a device context when it is deleted, so the old one goes
    // back first.
    dc.SelectObject(old);
    EXPECT_EQ(differing, 0);

    // A partial repaint lands in place.
    RECT price;
    ASSERT_TRUE(grid.GetCellRect(2, kPriceCol, &price));
    // Row 2 held "+12.50" before, so fall-coloured pixels inside this cell can come only from the
    // new text.
    grid.SetCellText(2, kPriceCol, "-99.99");
    grid.InvalidateCell(GridCellId{2, kPriceCol});
    // Paints at once instead of waiting for the message loop; otherwise the capture could still
    // show the old text.
    grid.UpdateWindow();
    CBitmap after;
    after.Attach(KxCaptureWindow(grid.m_hWnd));
    old = dc.SelectObject(&after);
    int fall = 0;
    for (int y = price.top + 2; y < price.bottom - 2; ++y)
        for (int x = price.left + 2; x < price.right - 2; ++x)
            fall += dc.GetPixel(x, y) == Color(kFall);
    dc.SelectObject(old);
    EXPECT_GT(fall, 5);
}

}  // namespace

namespace {

TEST_F(GridDrawTest, PriceTextHitsOnlyOverTheText)
{
    GridHostWnd host;
    TestGrid grid(3, 3, 1, 1);
    CreateGridIn(grid, host, 400, 100);
    grid.SetColumnField(1, 10049);
    grid.SetColumnField(2, 10050);
    grid.SetColumnWidth(1, 120);
    // Row 2 gets the empty-value text, which must not be hit even at the spot where a price would
    // stand.
    grid.FillColumn(1, {"+12.50", GetEmptyValueText()});
    grid.FillColumn(2, {"+0.31"});
    RECT price, empty, change;
    ASSERT_TRUE(grid.GetCellRect(1, 1, &price));
    ASSERT_TRUE(grid.GetCellRect(2, 1, &empty));
    ASSERT_TRUE(grid.GetCellRect(1, 2, &change));
    GridCellId cell;
    const int middle = (price.top + price.bottom) / 2;
    // The text is right-aligned in a column 120 wide, so 5 pixels from the right edge is on the
    // text and 3 from the left is beside it.
    EXPECT_TRUE(grid.HitTestPriceText(POINT{price.right - 5, middle}, cell));
    EXPECT_EQ(cell, (GridCellId{1, 1}));
    EXPECT_FALSE(grid.HitTestPriceText(POINT{price.left + 3, middle}, cell)) << "left of a right-aligned text";
    EXPECT_FALSE(grid.HitTestPriceText(POINT{empty.right - 5, (empty.top + empty.bottom) / 2}, cell));
    EXPECT_FALSE(grid.HitTestPriceText(POINT{change.right - 5, middle}, cell)) << "not a price column";
}

TEST_F(GridDrawTest, DragImageOfTheFocusCell)
{
    GridHostWnd host;
    TestGrid grid(3, 3, 1, 1);
    CreateGridIn(grid, host, 300, 100);
    grid.SetColumnField(1, 10049);
    grid.FillColumn(1, {"+12.50"});
    SIZE size{};
    EXPECT_EQ(grid.CreateDragImage(&size), nullptr) << "no focus cell";
    grid.SetFocusCell(1, 1);
    // The caller owns the image. Its size is that of the focus cell, not of the text in it.
    const std::unique_ptr<CImageList> image = grid.CreateDragImage(&size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageCount(), 1);
    EXPECT_EQ(size.cx, grid.GetColumnWidth(1));
    EXPECT_EQ(size.cy, grid.GetRowHeight(1));
}

}  // namespace
