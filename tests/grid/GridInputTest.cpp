/*
 * Drives the grid with keys, mouse messages, wheel turns and scroll commands, and checks the
 * focus, page, sort and notification state that results. Each test builds its own grid inside a
 * host window that belongs to the fixture. Some reactions happen while the message is being sent,
 * while others are posted or delayed and show up only after the test pumps the message queue, so
 * the place of each pump matters. Tests of what the grid tells its surroundings use a host that
 * records notifications and commands, and hooks that are put back after each test.
 */
#include "GridTestFolder.h"
#include "GridHost.h"
#include "GridTestSupport.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/MessageLoop.h>

#include <cstring>

namespace {

class GridInputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }
    // As a member of the fixture the host outlives the grids, which are locals of the test bodies.
    GridHostWnd host{1000, 700};
};

// Reduces the page records to their first and last rows, both inclusive, so that a whole layout
// can be compared at once.
std::vector<std::pair<int, int>> PageRanges(const CKxGridCtrl& grid)
{
    std::vector<std::pair<int, int>> ranges;
    for (const GridPageRecord& page : grid.m_arPages)
        ranges.emplace_back(page.firstRow, page.lastRow);
    return ranges;
}

TEST_F(GridInputTest, PageKeysWrapAroundAnUnpagedGrid)
{
    TestGrid grid(30, 2, 1, 0);
    // Room for a heading of 20 and ten rows of 20, so a page is ten of the 29 data rows.
    CreateGridIn(grid, host, 300, 20 + 10 * 20);
    grid.SetFocusCell(29, 1);
    SendKey(grid, VK_NEXT);
    EXPECT_EQ(grid.GetFocusCell().row, 1) << "PAGE DOWN on the last row goes to the first data row";
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 1);

    SendKey(grid, VK_PRIOR);
    EXPECT_EQ(grid.GetFocusCell().row, 29) << "PAGE UP on the first page goes to the bottom";
    // The last ten rows are 20 to 29, so row 20 comes to the top.
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 20);

    grid.SetFocusCell(25, 1);
    SendKey(grid, VK_PRIOR);
    // Away from the ends the focus moves by one page: 25 - 10 = 15.
    EXPECT_EQ(grid.GetFocusCell().row, 15);
}

TEST_F(GridInputTest, PagesOfFortyFiveRows)
{
    TestGrid grid(21, 2, 1, 0);
    CreateGridIn(grid, host, 400, 20 + 20 * 20);
    grid.SetPaged(TRUE);
    // The count includes the heading row, so 46 means 45 data rows: two pages of 20 and a last one
    // of 5.
    EXPECT_EQ(grid.SetupPages(46, -1), 3);
    EXPECT_EQ(grid.m_nRowsPerPart, 20);
    EXPECT_EQ(PageRanges(grid), (std::vector<std::pair<int, int>>{{1, 20}, {21, 40}, {41, 45}}));

    // Two parts double the page to 40 rows, which leaves 41 to 45 for the second page.
    grid.SetSideBySideParts(2);
    EXPECT_EQ(grid.SetupPages(46, -1), 2);
    EXPECT_EQ(PageRanges(grid), (std::vector<std::pair<int, int>>{{1, 40}, {41, 45}}));
}

TEST_F(GridInputTest, PageKeysOfAPagedGridWrapAndRefreshLater)
{
    TestGrid grid(21, 2, 1, 0);
    CreateGridIn(grid, host, 400, 20 + 20 * 20);
    grid.SetPaged(TRUE);
    grid.SetupPages(46, -1);
    SendKey(grid, VK_PRIOR);
    EXPECT_EQ(grid.m_nCurPage, 2) << "from the first page to the last";
    // Pages count from 0 but the scroll bar from 1, so page 2 stands at position 3.
    EXPECT_EQ(grid.GetScrollPos32(SB_VERT), 3);
    // The page changes at once, but the refresh comes later through the message loop, so nothing
    // may have been counted yet.
    EXPECT_EQ(grid.refreshes, 0);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return grid.refreshes == 1; }, 1000));
    SendKey(grid, VK_NEXT);
    EXPECT_EQ(grid.m_nCurPage, 0);
}

TEST_F(GridInputTest, DownOnTheLastRowOfAFullPageSlidesThePages)
{
    TestGrid grid(21, 2, 1, 0);
    CreateGridIn(grid, host, 400, 20 + 20 * 20);
    grid.SetPaged(TRUE);
    grid.SetupPages(46, -1);
    grid.SetFocusCell(20, 0);
    SendKey(grid, VK_DOWN);
    // The view moves down by one row, not by a whole page. The page 2 to 21 is inserted after the
    // first, and the following pages are cut anew from row 22, which leaves four rows for the
    // last.
    EXPECT_EQ(PageRanges(grid), (std::vector<std::pair<int, int>>{{1, 20}, {2, 21}, {22, 41}, {42, 45}}));
    EXPECT_EQ(grid.m_nCurPage, 1);
    // The focus stays on grid row 20, which on a page starting at row 2 is row 2 + 19 = 21 of the
    // whole list.
    EXPECT_EQ(grid.GetAbsFocusRow(), 21);
    // Unlike the page keys, this refreshes before the key message returns.
    EXPECT_EQ(grid.refreshes, 1);

    SendKey(grid, VK_UP);
    EXPECT_EQ(grid.GetAbsFocusRow(), 20);
}

TEST_F(GridInputTest, DownOnTheVeryLastRowDoesNothing)
{
    TestGrid grid(21, 2, 1, 0);
    CreateGridIn(grid, host, 400, 20 + 20 * 20);
    grid.SetPaged(TRUE);
    // Makes 40 data rows on two full pages and puts the focus on row 40, which is grid row 20 of
    // page 1. No row follows, so there is nothing to slide to.
    grid.SetupPages(41, 40);
    ASSERT_EQ(grid.m_nCurPage, 1);
    ASSERT_EQ(grid.GetFocusCell().row, 20);
    const auto before = PageRanges(grid);
    SendKey(grid, VK_DOWN);
    EXPECT_EQ(PageRanges(grid), before);
    EXPECT_EQ(grid.GetAbsFocusRow(), 40);
    EXPECT_EQ(grid.refreshes, 0);
}

TEST_F(GridInputTest, HeadingDraggedUnderAPixelSortsLikeAClick)
{
    TestGrid grid(4, 2, 1, 0);
    CreateGridIn(grid, host, 300, 200);
    grid.SetColumnField(1, 10049, kColumnNumeric);
    grid.FillColumn(1, {"10", "2.5", "7"});
    RECT heading;
    ASSERT_TRUE(grid.GetCellRect(0, 1, &heading));
    const CPoint press((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
    // The release is queued before the press is sent, because the press is handled completely
    // before SendMouse returns. A loop that tracks the heading inside that handler then finds the
    // release at the same point, with no movement between.
    grid.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    SendMouse(grid, WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
    EXPECT_EQ(grid.headingClicks, 1);
    EXPECT_EQ(grid.m_nSortColumn, 1);
    // Compared as text, "10", "2.5", "7" would already be in order, so this result also shows that
    // the column is sorted by value.
    EXPECT_EQ(grid.ColumnTexts(1), (std::vector<std::string>{"2.5", "7", "10"}));
}

TEST_F(GridInputTest, DoubleClickOnABorderAutoSizesTheColumnLeftOfIt)
{
    TestGrid grid(3, 3, 1, 0);
    CreateGridIn(grid, host, 600, 200);
    grid.SetColumnField(1, 10047);
    grid.FillColumn(1, {"一个相当长的证券名称"});
    grid.SetColumnWidth(1, 30);
    const int rightWidth = grid.GetColumnWidth(2);
    RECT next;
    ASSERT_TRUE(grid.GetCellRect(0, 2, &next));
    // One pixel inside column 2, yet it counts as the border and the column to its left is the one
    // resized.
    const CPoint border(next.left + 1, next.top + 5);
    // The move comes first, as it would with a real mouse, and puts the grid into the border mode
    // before the double click.
    SendMouse(grid, WM_MOUSEMOVE, border.x, border.y);
    EXPECT_EQ(grid.m_nMouseMode, kMouseOverColBorder);
    SendMouse(grid, WM_LBUTTONDBLCLK, border.x, border.y, MK_LBUTTON);
    EXPECT_GT(grid.GetColumnWidth(1), 100);
    EXPECT_EQ(grid.GetColumnWidth(2), rightWidth);
}

TEST_F(GridInputTest, AWheelNotchPostsArrowKeys)
{
    TestGrid grid(30, 2, 1, 0);
    CreateGridIn(grid, host, 300, 200);
    grid.m_nWheelLines = 3;
    // The wheel distance sits in the high word; one notch times three lines makes three key
    // presses.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_TRUE(grid.keys.empty()) << "posted, not sent";
    KxPumpMessagesFor(50);
    EXPECT_EQ(grid.keys, (std::vector<UINT>{VK_UP, VK_UP, VK_UP}));

    grid.keys.clear();
    // The cast keeps the sign in 16 bits: -240 becomes 0xFF10, which reads back as two notches
    // down, so six keys.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    KxPumpMessagesFor(50);
    EXPECT_EQ(grid.keys.size(), 6u);
    EXPECT_EQ(grid.keys.front(), VK_DOWN);
}

TEST_F(GridInputTest, AClickInTheSecondPartReportsColumnOne)
{
    TestGrid grid(21, 3, 1, 1);
    CreateGridIn(grid, host, 800, 20 + 10 * 20);
    grid.SetSideBySideParts(2);
    grid.m_nRowsPerPart = 10;
    // Same offset as in the first part, moved by half of the 800 pixels. There it lies in column
    // 2, but in the second part the answer is column 1.
    const int x = 400 + grid.GetFixedColumnsWidth() + grid.GetColumnWidth(1) + 5;
    const GridCellId cell = grid.GetCellFromPt(x, 20 + 25);
    EXPECT_EQ(cell.col, 1);
    // 25 pixels below the heading is the second row, and the second part starts after ten rows: 10
    // + 2 = 12.
    EXPECT_EQ(cell.row, 12);
    const GridCellId first = grid.GetCellFromPt(grid.GetFixedColumnsWidth() + grid.GetColumnWidth(1) + 5, 45);
    EXPECT_EQ(first.col, 2);
    EXPECT_EQ(first.row, 2);
}

TEST_F(GridInputTest, MovingAColumnCarriesTheSortColumn)
{
    struct Case {
        int from, to, sortBefore, sortAfter;
        std::vector<std::string> row;
    };
    // The column is inserted before the target: moving 1 to 4 puts "a" in front of "d", so a sort
    // on column 1 ends on 3 and one on 2 slips to 1. Moving 1 to 2 therefore changes nothing.
    const Case cases[] = {
        {1, 4, 1, 3, {"b", "c", "a", "d"}},
        {1, 4, 2, 1, {"b", "c", "a", "d"}},
        {3, 1, 2, 3, {"c", "a", "b", "d"}},
        {3, 1, 3, 1, {"c", "a", "b", "d"}},
        {3, 1, 4, 4, {"c", "a", "b", "d"}},
        {1, 2, 1, 1, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        TestGrid moved(2, 5, 1, 1);
        for (int col = 1; col < 5; ++col)
            moved.SetCellText(1, col, std::string(1, char('a' + col - 1)));
        moved.m_nSortColumn = static_cast<int16_t>(c.sortBefore);
        moved.MoveColumn(c.from, c.to, FALSE);
        std::vector<std::string> row;
        for (int col = 1; col < 5; ++col)
            row.push_back(moved.GetItemText(1, col));
        EXPECT_EQ(row, c.row) << c.from << "->" << c.to;
        EXPECT_EQ(moved.m_nSortColumn, c.sortAfter) << c.from << "->" << c.to;
    }
}

}  // namespace

namespace {

// A window that records the notifications and commands it gets.
class RecordingWnd : public GridHostWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override
    {
        // Each notification is read as a GridNotify, so only grids may notify this window.
        const auto* notify = reinterpret_cast<const GridNotify*>(lParam);
        notifications.push_back({static_cast<int>(notify->hdr.code), notify->row, notify->col});
        // TRUE reports the message as handled.
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return TRUE;
    }
    struct Notification {
        int code, row, col;
        // Compares all three members, which lets a test check the whole list of notifications in
        // order.
        bool operator==(const Notification&) const = default;
    };
    std::vector<Notification> notifications;
    std::vector<UINT> commands;
};

class GridHooksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }
    // The hooks are global and the tests' lambdas capture locals by reference, so they must be
    // gone once the test body has ended.
    void TearDown() override { GetGridHostHooks() = GridHostHooks{}; }
    RecordingWnd host;
};

TEST_F(GridHooksTest, InPlaceEditEndsIntoTheCellAndTellsTheOwner)
{
    TestGrid grid(4, 3, 1, 1);
    CreateGridIn(grid, host, 300, 200);
    grid.m_nGridStyle |= kGridEditable | kGridNotify;
    grid.SetCellText(1, 1, "12.5");
    ASSERT_TRUE(grid.CreateInPlaceEdit(CRect(50, 20, 110, 40), 0, kGridInPlaceEditId, 1, 1, "12.5", VK_LBUTTON));
    CWnd* edit = grid.GetDlgItem(kGridInPlaceEditId);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("13.0");
    // Return ends the edit on the key's release; the text and the notification are there as soon
    // as this call returns.
    edit->SendMessage(WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(grid.GetItemText(1, 1), "13.0");
    EXPECT_TRUE(grid.m_nGridStyle & kGridModified);
    EXPECT_EQ(host.notifications, (std::vector<RecordingWnd::Notification>{{kGridNotifyEndEdit, 1, 1}}));
    // The edit window may outlive the end of the edit until queued messages are handled.
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return grid.GetDlgItem(kGridInPlaceEditId) == nullptr; }, 1000));
}

TEST_F(GridHooksTest, EscapeRestoresTheTextAndAnArrowMovesOn)
{
    TestGrid grid(4, 3, 1, 1);
    CreateGridIn(grid, host, 300, 200);
    grid.m_nGridStyle |= kGridEditable;
    grid.SetCellText(1, 1, "old");
    grid.SetFocusCell(1, 1);
    ASSERT_TRUE(grid.CreateInPlaceEdit(CRect(50, 20, 110, 40), 0, kGridInPlaceEditId, 1, 1, "old", 'x'));
    CWnd* edit = grid.GetDlgItem(kGridInPlaceEditId);
    ASSERT_NE(edit, nullptr);
    edit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(grid.GetItemText(1, 1), "old");
    // Escape must also leave the grid unmarked as modified, not just put the old text back.
    EXPECT_FALSE(grid.m_nGridStyle & kGridModified);
    // Waits for the first edit to go, because the second uses the same id and GetDlgItem could
    // otherwise find the old one.
    KxPumpMessagesUntil([&] { return grid.GetDlgItem(kGridInPlaceEditId) == nullptr; }, 1000);

    ASSERT_TRUE(grid.CreateInPlaceEdit(CRect(50, 20, 110, 40), 0, kGridInPlaceEditId, 1, 1, "old", 'x'));
    grid.GetDlgItem(kGridInPlaceEditId)->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(grid.GetFocusCell().row, 2) << "the arrow that ended the edit moves the focus";
}

TEST_F(GridHooksTest, ChartLinkIconsOpenPagesOnTheActiveFrame)
{
    RecordingWnd frame;
    GetGridHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&frame); };
    TestGrid grid(4, 3, 1, 1);
    CreateGridIn(grid, host, 300, 200);
    grid.SetColumnField(1, 10076);
    grid.SetColumnWidth(1, 40);
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    // Offsets 4 and 20 fall on the first and second icon; 35 is still inside the cell, 40 wide,
    // but past both.
    EXPECT_TRUE(grid.OnClickCellIcon(0, cell.left + 4, cell.top + 5));
    EXPECT_TRUE(grid.OnClickCellIcon(0, cell.left + 20, cell.top + 5));
    EXPECT_FALSE(grid.OnClickCellIcon(0, cell.left + 35, cell.top + 5));
    KxPumpMessagesFor(20);
    // The commands go to the frame that the hook returns, not to the grid's host, in the order of
    // the clicks.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{kIdTechnicalPage, kIdTrendPage}));
}

// A press on the focus row readies dragging its security out: a tremble
// starts nothing, a longer move starts the drag (the owner is told), and a
// press released where it went down is a click that keeps the row.
TEST_F(GridHooksTest, ThePressedFocusRowIsDraggedOutOnceThePointerMoves)
{
    TestGrid grid(4, 3, 1, 1);
    CreateGridIn(grid, host, 300, 200);
    grid.m_nGridStyle |= kGridNotify;
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    // Copies just the six characters of the code, without a terminating zero.
    std::memcpy(stock.code.code, "600000", 6);
    grid.focusStock = &stock;
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(2, 1, &cell));
    const CPoint press(cell.left + 5, (cell.top + cell.bottom) / 2);
    const auto at = [&](int dx) { return MAKELPARAM(press.x + dx, press.y); };

    SendMouse(grid, WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
    SendMouse(grid, WM_LBUTTONUP, press.x, press.y);
    ASSERT_EQ(grid.GetFocusCell().row, 2);
    EXPECT_TRUE(host.notifications.empty()) << "the first press selects the row";

    SendMouse(grid, WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
    EXPECT_EQ(grid.m_nMouseMode, kMousePrepareDrag);
    // A move of exactly kDragStartDistance is still a tremble; the drag needs one pixel more, as
    // the next press shows.
    SendMouse(grid, WM_MOUSEMOVE, press.x + kDragStartDistance, press.y, MK_LBUTTON);
    EXPECT_TRUE(host.notifications.empty()) << "a tremble starts no drag";
    SendMouse(grid, WM_LBUTTONUP, press.x + kDragStartDistance, press.y);
    EXPECT_EQ(grid.GetFocusCell().row, 2);
    EXPECT_TRUE(grid.GetCellState(2, 1) & kCellSelected) << "the click keeps its row selected";

    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(kDragStartDistance + 1));
    // The row is the pressed one, but the column is 0 although the press was in column 1: the drag
    // concerns the whole row.
    EXPECT_EQ(host.notifications, (std::vector<RecordingWnd::Notification>{{kGridNotifyBeginDrag, 2, 0}}));
    EXPECT_EQ(grid.m_nMouseMode, kMouseNone) << "the drag ended";
    grid.SendMessage(WM_LBUTTONUP, 0, at(kDragStartDistance + 1));

    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(0));
    EXPECT_NE(grid.m_nMouseMode, kMousePrepareDrag) << "Ctrl adds to the selection instead";
    grid.SendMessage(WM_LBUTTONUP, 0, at(0));
}

TEST_F(GridHooksTest, FunctionKeysReachThePageActionsWithTheFocusSecurity)
{
    std::vector<std::pair<UINT, std::string>> actions;
    GetGridHostHooks().pageKeyAction = [&](UINT key, const StockCodeInfo& stock) {
        actions.emplace_back(key, stock.code.GetCodeString());
        return true;
    };
    TestGrid grid(4, 3, 1, 1);
    CreateGridIn(grid, host, 300, 200);
    SendKey(grid, VK_F1);
    EXPECT_TRUE(actions.empty()) << "no focus security";
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, "600000", 6);
    grid.focusStock = &stock;
    for (UINT key : {VK_F1, VK_F2, VK_F9, VK_F10, VK_F11})
        SendKey(grid, key);
    // F11 is sent too but is missing here, since it is not one of the page keys.
    EXPECT_EQ(actions, (std::vector<std::pair<UINT, std::string>>{
                           {VK_F1, "600000"}, {VK_F2, "600000"}, {VK_F9, "600000"}, {VK_F10, "600000"}}));
}

}  // namespace

namespace {

TEST_F(GridInputTest, OwnScrollBarsShowWhenNeededAndScrollTheRows)
{
    TestGrid grid(30, 2, 1, 0);
    CreateGridIn(grid, host, 300, 20 + 10 * 20);
    // The bars are child windows of the grid and are found by their ids.
    CScrollBar* vertical = static_cast<CScrollBar*>(grid.GetDlgItem(0x7FF1));
    CWnd* horizontal = grid.GetDlgItem(0x7FF0);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_TRUE(vertical->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(horizontal->GetStyle() & WS_VISIBLE) << "two columns fit";
    RECT area;
    grid.GetGridClientRect(&area);
    EXPECT_EQ(area.right, 300 - GetSystemMetrics(SM_CXVSCROLL));

    grid.SetFocusCell(1, 1);
    // A scroll bar control passes its own handle in lParam, which tells it from a window's
    // built-in bar.
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, static_cast<LPARAM>(vertical->m_hWnd.id));
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 2);
    // The position counts pixels: one line is one row of 20.
    EXPECT_EQ(vertical->GetScrollPos(), 20);
    EXPECT_EQ(grid.GetFocusCell().row, 2) << "the focus follows the rows a bar scrolled";

    // Four data rows need 80 of the 200 pixels, so the bar has to hide again.
    grid.SetRowCount(5);
    EXPECT_FALSE(vertical->GetStyle() & WS_VISIBLE);
}

}  // namespace
