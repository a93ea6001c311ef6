// The list draw object on a test page: its grid in row and column order,
// the arrow keys around the empty cells after the last item, clicks, marks,
// the cell layout and what it paints.
#include "FigureTestSupport.h"

#include <ChartTestPage.h>
#include <DrawList.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kxfigtest::Canvas;

// The arrows and Enter are the Windows virtual key codes; 67 is the letter C in upper case.
constexpr UINT kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kC = 67;
constexpr COLORREF kTextColour = RGB(0, 255, 0);

// The page records the keys its window receives and the cell rectangles
// the list shows it.
class ListPage : public kxtest::ChartTestPage {
public:
    ListPage(int width = 640, int height = 480) : ChartTestPage(width, height) {}
    void OnKeyDown(UINT key, UINT, UINT) override { keys.push_back(key); }
    void ShowObjectRect(const RECT& rect) override { shown.push_back(CRect(rect)); }
    void SetScrollSizes(int width, int height, int mode) override { scrollSizes.push_back({width, height, mode}); }

    std::vector<UINT> keys;
    std::vector<CRect> shown;
    std::vector<std::vector<int>> scrollSizes;
};

// Each text ends in its item's index, so a text also tells the position it was added at.
std::vector<std::string> Items(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back("项目" + std::to_string(i));
    return texts;
}

FontItem* ListFont()
{
    return GetPublicData()->FontMember(2000);
}

// The page must outlive this call only for AddItems, but the list is given the colour by address
// and draws after the return, hence the static.
std::unique_ptr<CDrawList> MakeList(ListPage& page, int columns, int rows, uint32_t options, int count,
                                    const RECT& rect = CRect(0, 0, 600, 400))
{
    static const COLORREF colour = kTextColour;
    auto list = std::make_unique<CDrawList>(rect, columns, rows, ListFont(), &colour, options);
    list->AddItems(Items(count), &page);
    return list;
}

// The cell must hold an item, since SelectItem refuses an index past the last one with -1. A
// failed ASSERT leaves only this helper; the calling test runs on.
void MakeCurrent(CDrawList& list, ListCell cell, ListPage& page)
{
    ASSERT_EQ(list.SelectItem(list.CellToIndex(cell.column, cell.row), &page), list.CellToIndex(cell.column, cell.row));
}

// A setting below 1 is derived from the other and the item count, rounded up: 7 items in 3 columns
// need 3 rows. By rows, item 4 of 3 columns is column 4 % 3 = 1, row 4 / 3 = 1; by columns the two
// results change places, so index 7 moves from {1, 2} to {2, 1}.
TEST(DrawListGrid, RowAndColumnOrderPlaceTheItems)
{
    ListPage page;
    const struct {
        int columns;
        int rows;
        uint32_t options;
        int expectColumns;
        int expectRows;
        ListCell fourth;
        ListCell afterLast;
    } cases[] = {
        {3, 0, 0, 3, 3, {1, 1}, {1, 2}},
        {0, 3, kListByColumns, 3, 3, {1, 1}, {2, 1}},
        {0, 0, 0, 1, 7, {0, 4}, {0, 7}},  // both settings below 1: one column
        {-2, 2, 0, 4, 2, {0, 1}, {3, 1}},
    };
    for (const auto& c : cases) {
        auto list = MakeList(page, c.columns, c.rows, c.options, 7);
        EXPECT_EQ(list->ColumnCount(), c.expectColumns) << c.columns << "," << c.rows;
        EXPECT_EQ(list->RowCount(), c.expectRows) << c.columns << "," << c.rows;
        EXPECT_EQ(list->IndexToCell(4), c.fourth) << c.columns << "," << c.rows;
        EXPECT_EQ(list->IndexToCell(7), c.afterLast) << c.columns << "," << c.rows;
        EXPECT_EQ(list->CellToIndex(c.fourth.column, c.fourth.row), 4);
    }
    auto list = MakeList(page, 3, 0, 0, 7);
    // The index just after the last item, 7, still has a cell, as the table shows; from 8 on and
    // below 0 the default cell comes back. CellToIndex has no such upper limit, so the two are
    // inverses only up to the item count.
    EXPECT_EQ(list->IndexToCell(8), ListCell{});
    EXPECT_EQ(list->IndexToCell(-1), ListCell{});
    EXPECT_EQ(list->CellToIndex(-1, 0), -1);
    EXPECT_EQ(list->CellToIndex(2, 2), 8);  // past the items, unchecked

    // Creatable by name, and a list only of its own kind.
    std::unique_ptr<CObject> named(CRuntimeClass::CreateObject("CDrawList"));
    auto* byName = dynamic_cast<CDrawList*>(named.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->IsKindOfOwnClass());

    // A derived count of an empty list stays 1.
    auto empty = MakeList(page, 1, 0, 0, 0);
    EXPECT_EQ(empty->RowCount(), 1);
    EXPECT_EQ(empty->ColumnCount(), 1);
}

// Seven items in three columns leave {1, 2} and {2, 2} empty. Left from {0, 2} therefore stays
// put, Up from {2, 0} passes over {2, 2} to {2, 1}, and Right from {2, 1} wraps within its own row
// to {0, 1}.
TEST(DrawListKeys, ArrowsWrapAndKeepOffTheCellsAfterTheLastItem)
{
    ListPage page;
    auto list = MakeList(page, 3, 0, 0, 7);
    const struct {
        ListCell from;
        UINT key;
        ListCell to;
    } cases[] = {
        {{0, 2}, kLeft, {0, 2}}, {{0, 2}, kRight, {0, 2}}, {{2, 0}, kUp, {2, 1}},
        {{1, 1}, kDown, {1, 0}}, {{2, 1}, kRight, {0, 1}}, {{0, 0}, kLeft, {2, 0}},
    };
    for (const auto& c : cases) {
        MakeCurrent(*list, c.from, page);
        // Drops whatever the selection itself showed, so that the single rectangle expected below
        // is the key's.
        page.shown.clear();
        EXPECT_EQ(list->OnKeyDown(c.key, 1, 0, &page), 1);
        EXPECT_EQ(list->GetCurrentCell(), c.to) << c.from.column << "," << c.from.row << " key " << c.key;
        ASSERT_EQ(page.shown.size(), 1u);
        CRect cell;
        list->GetCellRect(c.to.column, c.to.row, &cell);
        EXPECT_EQ(page.shown[0], cell);
    }
    // Without a view the cell still moves.
    MakeCurrent(*list, {0, 1}, page);
    EXPECT_EQ(list->OnKeyDown(kDown, 1, 0, nullptr), 1);
    EXPECT_EQ(list->GetCurrentCell(), (ListCell{0, 2}));

    // Five rows: Down reaches an empty cell, which nothing frames.
    auto tall = MakeList(page, 3, 5, 0, 7);
    MakeCurrent(*tall, {0, 2}, page);
    EXPECT_EQ(tall->OnKeyDown(kDown, 1, 0, &page), 1);
    EXPECT_EQ(tall->GetCurrentCell(), (ListCell{0, 3}));
    // The index is 3 * 3 + 0 = 9 with only 7 items: a caller must check GetCurSel against the item
    // count before using it to fetch a text.
    EXPECT_EQ(tall->GetCurSel(), 9);
    // One canvas serves both draws and is not cleared between them, so the unframed draw has to
    // come first; red left by a frame would spoil the count of 0.
    Canvas canvas(640, 480);
    tall->Draw(&canvas.dc, nullptr);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 640, 480), RGB(255, 0, 0)), 0);
    MakeCurrent(*tall, {0, 2}, page);
    tall->Draw(&canvas.dc, nullptr);
    EXPECT_GT(canvas.Count(CRect(0, 0, 640, 480), RGB(255, 0, 0)), 20);
}

TEST(DrawListKeys, EnterAndAltCOnlyServeMultiSelection)
{
    ListPage page;
    auto single = MakeList(page, 3, 0, 0, 7);
    // A return of 0 means the list left the key alone, which lets the page act on Enter itself.
    EXPECT_EQ(single->OnKeyDown(kEnter, 1, 0, &page), 0);
    EXPECT_EQ(single->OnKeyDown(kC, 1, 0, &page), 0);
    {
        // The block ends the simulated Alt before the next key is tried.
        ScopedKeyState alt(VK_MENU, true);
        EXPECT_EQ(single->OnKeyDown(kC, 1, 0, &page), 0);
    }
    EXPECT_EQ(single->OnKeyDown('X', 1, 0, &page), 0);
    EXPECT_EQ(single->GetCurSel(), 0);
    // In a single selection the current item counts as the only mark, found at position 0; -1
    // means not marked.
    EXPECT_EQ(single->FindMark(0), 0);
    EXPECT_EQ(single->FindMark(1), -1);

    auto multiple = MakeList(page, 3, 0, kListMultiple, 7);
    MakeCurrent(*multiple, {1, 0}, page);  // a selection toggles too
    EXPECT_EQ(multiple->GetMarks(), std::vector<uint32_t>{1});
    EXPECT_EQ(multiple->OnKeyDown(kEnter, 1, 0, &page), 1);
    EXPECT_TRUE(multiple->GetMarks().empty());
    EXPECT_EQ(multiple->OnKeyDown(kEnter, 1, 0, &page), 1);
    // FindMark returns the position among the marks, not the item: item 1 is the only mark, so it
    // is found at 0.
    EXPECT_EQ(multiple->FindMark(1), 0);
    // A multiple selection reports no current index even while an item is marked; use GetMarks
    // there.
    EXPECT_EQ(multiple->GetCurSel(), -1);
    EXPECT_EQ(multiple->OnKeyDown(kC, 1, 0, &page), 0);
    ScopedKeyState alt(VK_MENU, true);
    // The lower-case code, 99 rather than 67, clears the marks as well, provided Alt is down.
    EXPECT_EQ(multiple->OnKeyDown('c', 1, 0, &page), 1);
    EXPECT_TRUE(multiple->GetMarks().empty());
    EXPECT_EQ(multiple->SelectItem(7, &page), -1);
    EXPECT_EQ(multiple->SelectItem(-1, &page), -1);
}

TEST(DrawListLayout, CellsStartTenBelowTheTopAndFixedRowsIgnoreTheHeight)
{
    ListPage page;
    auto list = MakeList(page, 2, 4, 0, 8, CRect(20, 100, 420, 400));
    const int height = list->GetCellHeight();
    // The whole height of 300 is shared out, giving 75 a row; the ten pixels above the first cell
    // are not taken off first.
    EXPECT_EQ(height, 300 / 4);
    for (int row = 0; row < 4; ++row) {
        CRect cell;
        ASSERT_TRUE(list->GetCellRect(1, row, &cell));
        EXPECT_EQ(cell.top, 110 + row * height);
        EXPECT_EQ(cell.left, 20 + 200);
    }
    CRect untouched(1, 2, 3, 4);
    // A refused cell leaves the caller's rectangle as it was, so the return value has to be
    // checked.
    EXPECT_FALSE(list->GetCellRect(-1, 0, &untouched));
    EXPECT_EQ(untouched, CRect(1, 2, 3, 4));

    auto fixed = MakeList(page, 1, 2, kListFixedRowHeight, 2, CRect(0, 0, 300, 400));
    // Sharing out the height would give 400 / 2 = 200 for each row.
    EXPECT_EQ(fixed->GetCellHeight(), fixed->GetLineHeight() + 4);
    // Appending keeps the items and makes the first cell current.
    MakeCurrent(*fixed, {0, 1}, page);
    // AddItems returns the new total, 2 + 1 = 3, not the number added.
    EXPECT_EQ(fixed->AddItems({"新增"}, &page), 3);
    EXPECT_EQ(fixed->GetTexts()[0], "项目0");
    EXPECT_EQ(fixed->GetTexts()[2], "新增");
    EXPECT_EQ(fixed->GetCurrentCell(), (ListCell{0, 0}));
}

TEST(DrawListLayout, AListWiderThanTheClientLosesAScrollBarsHeight)
{
    ListPage page(300, 480);
    auto list = MakeList(page, 2, 2, 0, 4, CRect(0, 0, 600, 200));
    // The list is 600 wide on a page of 300, so the horizontal bar's height comes off before the
    // division. With a bar of 17, for example, rows are (200 - 17) / 2 = 91 high and the scroll
    // height is 182, built from the rounded rows.
    EXPECT_EQ(list->GetCellHeight(), (200 - GetSystemMetrics(SM_CYHSCROLL)) / 2);
    ASSERT_FALSE(page.scrollSizes.empty());
    EXPECT_EQ(page.scrollSizes.back(), (std::vector<int>{600, 2 * list->GetCellHeight(), 2}));
}

TEST(DrawListMouse, OnlyTheTextItselfIsHitAndOpenPressesEnter)
{
    ListPage page;
    auto list = MakeList(page, 2, 0, 0, 4);
    CRect cell;
    list->GetCellRect(1, 1, &cell);
    EXPECT_EQ(list->HitTest(cell.right - 3, cell.top + 3, &page, TRUE, 0), 0);  // beside the text
    EXPECT_EQ(list->GetCurrentCell(), (ListCell{0, 0}));
    // HitTest returns the index plus 1, keeping 0 for a miss: the cell {1, 1} holds item 3 and
    // gives 4. A miss leaves the current cell unchanged.
    EXPECT_EQ(list->HitTest(cell.left + 2, cell.top + 3, &page, TRUE, 0), 4);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->HitTest(cell.left + 2, cell.top + 3 - cell.Height(), &page, FALSE, 0), 2);
    EXPECT_EQ(list->GetCurSel(), 1);

    list->OnOpen(FALSE, &page);
    EXPECT_TRUE(page.keys.empty());
    // Opening does not act on the item directly; it sends Enter to the page's window, which has it
    // by the time the call returns.
    list->OnOpen(TRUE, &page);
    EXPECT_EQ(page.keys, std::vector<UINT>{VK_RETURN});
}

TEST(DrawListPaint, CheckerboardTextsAndTheCurrentItemIcon)
{
    ListPage page;
    COLORREF& alternate = GetPublicData()->m_listAlternateColour;
    // The counts below tell the two text colours apart by exact value, so the alternate must still
    // be white and not a setting another test left behind.
    ASSERT_EQ(alternate, RGB(255, 255, 255));
    auto list = MakeList(page, 2, 0, kListInverse | kListCursor, 4);
    Canvas canvas(640, 480);
    list->Draw(&canvas.dc, nullptr);
    // GetTextRect narrows the cell rectangle passed in to the text itself, so GetCellRect has to
    // fill it first.
    const auto textArea = [&](int column, int row) {
        CRect text;
        list->GetCellRect(column, row, &text);
        list->GetTextRect(&text, list->CellToIndex(column, row), &canvas.dc);
        return text;
    };
    EXPECT_GT(canvas.Count(textArea(0, 0), alternate), 10);
    EXPECT_EQ(canvas.Count(textArea(0, 0), kTextColour), 0);
    EXPECT_GT(canvas.Count(textArea(1, 0), kTextColour), 10);
    EXPECT_EQ(canvas.Count(textArea(1, 0), alternate), 0);
    // The icon stands left of the current text, inside the cell.
    const CRect current = textArea(0, 0);
    const int icon = GetSystemMetrics(SM_CXICON);
    const CRect iconArea(current.left - icon, current.top, current.left, current.top + icon);
    // The canvas starts black, so the area less its black pixels is what the icon painted.
    EXPECT_GT(iconArea.Width() * iconArea.Height() - canvas.Count(iconArea, RGB(0, 0, 0)), 20);
    CRect cell;
    list->GetCellRect(0, 0, &cell);
    EXPECT_EQ(cell.left, current.left - icon);
}

TEST(DrawListPaint, MenuPicture)
{
    ListPage page;
    const char* const entries[] = {"1. 沪深行情", "2. 大盘分析", "3. 个股分析", "4. 技术分析", "5. 板块分析",
                                   "6. 自选股",   "7. 条件选股", "8. 资讯中心", "9. 系统设置", "10. 退出系统"};
    const COLORREF* colour = &GetPublicData()->ColorMember(2)->m_color;
    CDrawList list(CRect(40, 40, 600, 400), 2, 5, ListFont(), colour,
                   kListCursor | kListInverse | kListVCentred);
    list.AddItems(std::vector<std::string>(std::begin(entries), std::end(entries)), &page);
    // In row order Down leads from {0, 0} to {0, 1} and Right to {1, 1}, which is index 1 * 2 + 1
    // = 3, the fourth entry.
    EXPECT_EQ(list.OnKeyDown(kDown, 1, 0, &page), 1);
    EXPECT_EQ(list.OnKeyDown(kRight, 1, 0, &page), 1);
    EXPECT_EQ(list.OnKeyDown(kEnter, 1, 0, &page), 0);  // the page runs the entry
    EXPECT_EQ(list.GetCurSel(), 3);

    Canvas canvas(640, 440, GetPublicData()->ColorMember(4)->m_color);
    list.Draw(&canvas.dc, nullptr);
    // The picture is written to the program folder for viewing; the test checks only that saving
    // succeeds, not what was painted.
    const std::string path = kx::GetProgramFolder() + "menu-list.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
}

}  // namespace
