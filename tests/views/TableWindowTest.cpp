// The report-table window: tab sets from the settings files, the spare
// tab, layout and splitter, archives, its menus and its pictures.
#include "ViewsTestSupport.h"

#include <KxGridTable.h>
#include <PublicData.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <TableWindowHooks.h>
#include <TableWndMenus.h>
#include <IniProfile.h>
#include <SettingsFiles.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before the cache
// is flushed. Without the flush, a later read could still return the old settings.
void WriteSetting(const std::string& name, const std::string& text)
{
    std::ofstream(kx::ToNativePath(GetSysPath(SysPathSetting) + name), std::ios::binary) << text;
    kx::FlushProfileCache();
}

// Starts from an all-zero item, so fields a test doesn't set can't hold leftovers. The defaults
// describe a report page of market type 0x1101 in mode 0x100.
PageItem ReportItem(uint16_t marketType = 0x1101, int32_t mode = 0x100)
{
    PageItem item{};
    item.value0 = kPageReport;
    item.value1 = mode;
    item.code.marketType = marketType;
    return item;
}

// Lists the tabs proper; left items sit in a list of their own and don't show up here.
std::vector<std::string> TabTexts(CTableBaseWnd& table)
{
    std::vector<std::string> texts;
    for (int i = 0; i < table.GetTabStrip().GetItemCount(); ++i)
        texts.push_back(table.GetTabStrip().GetItem(i)->Text);
    return texts;
}

class TableWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings files stay on disk from test to test, so the user's tab file and the filter
        // menu start empty each time.
        WriteSetting("ReportTabUsr.ini", "");
        WriteSetting("FilterMenu.cfg", "");
        // The market list outlives a single test, so the market is added only when it isn't there
        // yet. The count of 1 matches the one sub-market entry filled in.
        if (!GetMarketInfo(0x1100)) {
            auto market = std::make_unique<MarketRecord>(0x1100);
            market->subMarketCount = 1;
            strcpy(market->subMarkets[0].name, "上证A股");
            market->subMarkets[0].marketType = 0x1101;
            AddMarketInfo(std::move(market));
        }
    }
    void TearDown() override { GetTableWindowHooks() = TableWindowHooks{}; }

    // A table window over the given section of ReportTab.ini.
    void Open(const std::string& tabFile, PageItem item = ReportItem(), int width = 760, int height = 360)
    {
        // The file must be written before Create, since the window builds its tabs from it. The
        // page item's market type picks the section: 0x1000 reads [1000].
        WriteSetting("ReportTab.ini", tabFile);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(table.Create(&item, CRect(0, 0, width, height), &host, 101));
    }

    // Order matters on the way out: the table goes first, then its host window, then the hooks.
    HostHooksScope scope;
    HostWindow host{800, 400};
    CTableBaseWnd table;
};

TEST_F(TableWindowTest, TabLinesMakeTabsLeftItemsOrNothing)
{
    Open("[1000]\r\n"
         "上证A股=82;100;1101;缺省\r\n"
         "短=82;100\r\n"
         "上证a股=82;100;1102\r\n"
         "功能=82;100;1101;;0\r\n"
         "功能=82;100;1101;;0\r\n"
         "市场名1=82;100;1100\r\n"
         "市场名2=82;100;1102\r\n"
         "外盘=82;100;5110,5120\r\n"
         "长=82;100;1,2,3,4,5,6,7,8,9,A,B,C,D,E\r\n"
         "链接=82;100;1101;;40000000;网站;url;http://a\r\n",
         ReportItem(0x1000));
    // The line with just two fields makes no tab, nor does the name that differs from the first
    // only in letter case. The link line and the lines with a fifth field of 0 go to the left
    // side.
    EXPECT_EQ(TabTexts(table), (std::vector<std::string>{"上证A股", "外盘", "长"}));
    ASSERT_EQ(table.GetTabStrip().LeftItems().size(), 2u);  // one left item, one link item
    EXPECT_EQ(table.GetTabStrip().LeftItems()[0]->Text, "功能");
    EXPECT_EQ(table.GetTabStrip().LeftItems()[1]->Kind, kTabKindLink);

    // Five table items against three tabs: the line that repeats a left item's name still gets an
    // item of its own at index 2, though the strip shows that name once.
    const auto& items = table.GetTabItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1]->flags, kTabItemNoUniqueName);
    EXPECT_EQ(items[2]->flags, kTabItemNoUniqueName);  // never a duplicate of the one before
    EXPECT_EQ(items[0]->ColumnSet(), "缺省");
    const PageItem& foreign = items[3]->page;
    // A list of market types goes into values as hexadecimal numbers and leaves the single market
    // type at 0; slots behind the list stay 0.
    EXPECT_EQ(foreign.code.marketType, 0);
    EXPECT_EQ(foreign.values[0], 0x5110);
    EXPECT_EQ(foreign.values[1], 0x5120);
    EXPECT_EQ(foreign.values[2], 0);
    const PageItem& longList = items[4]->page;
    // The list runs from 1 to E, so its twelfth entry, C, lands at index 11.
    EXPECT_EQ(longList.values[11], 0xC);
    // The lines are kept as read, all ten of them, including those that made no item.
    EXPECT_EQ(table.GetTabLines().size(), 10u);
}

TEST_F(TableWindowTest, AMarketNameKeyTakesTheSubMarketsName)
{
    // The key isn't used as the caption: market type 1100 leads to the market record, whose
    // sub-market name labels the tab.
    Open("[1000]\r\n市场名=82;100;1100\r\n", ReportItem(0x1000));
    EXPECT_EQ(TabTexts(table), std::vector<std::string>{"上证A股"});
}

TEST_F(TableWindowTest, ASectionMissingFromTheUserFileIsReadWholeFromTheShippedOne)
{
    // The user file isn't empty but lacks [1000], so the fallback must be decided for the section
    // and not for the file.
    WriteSetting("ReportTabUsr.ini", "[2000]\r\n港股=82;100;2101\r\n");
    Open("[1000]\r\n上证A股=82;100;1101\r\n深证A股=82;100;1201\r\n", ReportItem(0x1000));
    EXPECT_EQ(TabTexts(table), (std::vector<std::string>{"上证A股", "深证A股"}));
}

TEST_F(TableWindowTest, AnUnmatchedPageItemShowsTheSpareTabLastAndTheNextReusesIt)
{
    Open("[1000]\r\n上证A股=82;100;1101\r\n深证A股=82;100;1201\r\n", ReportItem(0x1000));
    // Both tab lines have mode 100 and this item has mode 0x300, so neither tab matches and the
    // spare tab is needed.
    PageItem block = ReportItem(0x1101, 0x300);
    block.SetName("我的股票");
    table.ShowPageItem(&block, nullptr, TRUE);
    EXPECT_EQ(TabTexts(table), (std::vector<std::string>{"上证A股", "深证A股", "我的股票"}));
    EXPECT_EQ(table.GetTabStrip().GetItem(2)->Kind, kTableSpareTab);
    EXPECT_EQ(table.GetTabStrip().GetCurSel(), 2);

    block.SetName("另一板块");
    table.ShowPageItem(&block, nullptr, TRUE);
    // Still three tabs: the spare one has changed its caption, and no second spare is added.
    EXPECT_EQ(TabTexts(table), (std::vector<std::string>{"上证A股", "深证A股", "另一板块"}));
    ASSERT_NE(table.GetGrid(), nullptr);
}

TEST_F(TableWindowTest, AClickOnAnotherTabShowsItsPageInTheSameGrid)
{
    Open("[1000]\r\n上证A股=82;100;1101\r\n深证A股=82;100;1201\r\n", ReportItem(0x1000), 600, 300);
    PageItem item = ReportItem();
    // Shows a page first, since the test needs an existing grid to compare with after the click.
    table.ShowPageItem(&item, nullptr, TRUE);
    table.RecalcLayout();
    CKxGridTable* grid = table.GetGrid();
    ASSERT_NE(grid, nullptr);
    // Gives the click a frame to work with; the cast makes the lambda return a CWnd pointer.
    scope.hooks().activeChildFrame = [this] { return static_cast<CWnd*>(&host); };
    CQuorCoolTab& strip = table.GetTabStrip();
    {
        CClientDC dc(&strip);
        // Painting lays out the tab rectangles, from which the click position is taken.
        strip.PaintStrip(&dc);
    }
    const RECT second = strip.GetItem(1)->Rect;
    strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2));
    EXPECT_EQ(strip.GetCurSel(), 1);
    // The page changes inside the existing grid. The same pointer with a new market type and tab
    // name shows that no new grid was made.
    EXPECT_EQ(table.GetGrid(), grid);
    EXPECT_EQ(grid->m_PageItem.code.marketType, 0x1201);
    EXPECT_EQ(grid->GetTabName(), "深证A股");
}

TEST_F(TableWindowTest, TheSplitterKeepsTheBarBetweenTwiceTheStripHeightAndTheClientWidthLessFifty)
{
    Open("[1000]\r\n上证A股=82;100;1101\r\n", ReportItem(0x1000), 600, 300);
    PageItem item = ReportItem();
    table.ShowPageItem(&item, nullptr, TRUE);
    table.RecalcLayout();
    const int strip = table.GetTabStrip().GetBarSize();
    ASSERT_FALSE(table.GetSplitterRect().IsRectEmpty());
    EXPECT_EQ(table.GetSplitterRect().right, 600 - kTableHScrollWidth);

    // A drag to the right narrows the bar, down to twice the strip's height; a drag to the left
    // widens it, up to 600 - 50 = 550.
    table.DragSplitter(0, 1000);
    EXPECT_EQ(table.GetHScrollWidth(), 2 * strip);
    table.DragSplitter(1000, 0);
    EXPECT_EQ(table.GetHScrollWidth(), 550);
    // At a width of 40 the upper limit is -10, far below the lower limit, which tells that the
    // upper limit is applied last.
    table.MoveWindow(0, 0, 40, 300);
    table.DragSplitter(0, 1);
    EXPECT_EQ(table.GetHScrollWidth(), 40 - 50);  // a narrow window: the width less 50 wins
}

TEST_F(TableWindowTest, HtmlQuoteModeGivesTheGridTheLeftHalf)
{
    // Written before the window opens, over the empty file that SetUp left.
    WriteSetting("FilterMenu.cfg", "[选项]\r\n报价是否使用超文本=1\r\n");
    Open("[1000]\r\n上证A股=82;100;1101\r\n", ReportItem(0x1000), 600, 300);
    PageItem item = ReportItem();
    table.ShowPageItem(&item, nullptr, TRUE);
    table.RecalcLayout();
    CRect grid;
    table.GetGrid()->GetWindowRect(&grid);
    // GetWindowRect gives screen coordinates, so the rectangle is brought into the table's client
    // area before its edges are compared.
    table.ScreenToClient(&grid);
    EXPECT_EQ(grid.left, 0);
    // Half of 600 is 300; the check is an upper bound, so the grid may end short of the middle.
    EXPECT_LE(grid.right, 300);
}

// The strip above the grid: the horizontal bar has no width and the
// splitter sits at the strip's right end.
class TopStripTable : public CTableBaseWnd {
public:
    // Set in the constructor, so the flag already holds when Create builds the window.
    TopStripTable() { m_bTabsOnTop = 1; }
};

TEST_F(TableWindowTest, WithTheStripOnTopTheHorizontalBarHasNoWidth)
{
    // Open works on the fixture's own table, so this test writes the file and creates its window
    // by itself.
    WriteSetting("ReportTab.ini", "[1000]\r\n上证A股=82;100;1101\r\n");
    TopStripTable top;
    PageItem item = ReportItem(0x1000);
    ASSERT_TRUE(top.Create(&item, CRect(0, 0, 600, 300), &host, 102));
    // The item with 0x1000 chose the tab section; this one, with 0x1101, matches the tab in it and
    // is the page to show.
    item = ReportItem();
    top.ShowPageItem(&item, nullptr, TRUE);
    top.RecalcLayout();
    CRect bar;
    top.GetHScroll().GetWindowRect(&bar);
    EXPECT_EQ(bar.Width(), 0);
    const int h = top.GetTabStrip().GetBarSize();
    EXPECT_EQ(top.GetSplitterRect(), CRect(600 - kTableSplitterWidth, 0, 600, h));
    top.DestroyWindow();
}

TEST_F(TableWindowTest, TheTabArchiveIsReadWholeAndAppliedToTheTabsThatExist)
{
    Open("[1000]\r\n上证A股=82;100;1101\r\n", ReportItem(0x1000));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Announces two tabs while the window has one. The surplus entry must still be read in
        // full, or the marker behind it would come out wrong.
        ar << int32_t{2};
        for (const char* text : {"改名", "多余"}) {
            ar << std::string(text);
            PageItem page = ReportItem(0x1201);
            page.Serialize(ar);
        }
        ar << int32_t{0x5A5A};
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    table.Serialize(ar);
    int32_t after = 0;
    ar >> after;
    EXPECT_EQ(after, 0x5A5A);
    // The first entry renames the tab and replaces its page; the second has no tab to go to and is
    // dropped.
    EXPECT_EQ(TabTexts(table), std::vector<std::string>{"改名"});
    EXPECT_EQ(table.GetTabItems()[0]->page.code.marketType, 0x1201);
}

// A report grid that lays its columns out from its set.
class SetReportGrid : public CKxGridTable {
public:
    // The picture test ends up with five columns, as many as its set lists, and not with the three
    // ids given here.
    void SetupColumns(const std::string& setName) override { BuildColumnsFromSet(setName, {10058, 10047, 10049}); }
};

TEST_F(TableWindowTest, Pictures)
{
    GetPublicData()->InitSettingsSchema();  // the display colours the grid and the hint use
    // The factory must be in place before the first page is shown, because that is when the grid
    // is made.
    CTableBaseWnd::s_makeReportGrid = [] { return static_cast<CKxGridTable*>(new SetReportGrid); };
    host.ShowWindow(SW_SHOW);
    Open("[1000]\r\n上证A股=82;100;1101\r\n深证A股=82;100;1201\r\n自选板块=82;300;1101\r\n", ReportItem(0x1000),
         780, 180);
    host.MoveWindow(0, 0, 780, 180);
    // The column set has to exist on disk before the grid is told its name below.
    WriteSetting("TableColGroup.cfg", "[行情]\r\n1=10058\r\n2=10047\r\n3=10049\r\n4=10057\r\n5=10051\r\n");
    PageItem item = ReportItem();
    table.ShowPageItem(&item, nullptr, TRUE);
    CKxGridTable* grid = table.GetGrid();
    ASSERT_NE(grid, nullptr);
    grid->SetColumnSetName("行情");
    const struct {
        const char* code;
        const char* name;
        const char* price;
        const char* change;
        const char* volume;
    } rows[] = {{"600000", "蒲帆银行", "+10.25", "+1.38%", "152340"},
                {"600004", "碧源机场", "-13.02", "-0.61%", "48211"},
                {"600009", "松禾机场", " 45.10", " 0.00%", "30125"}};
    // One vector owns the records and the other holds plain pointers for the grid. Moving a
    // unique_ptr leaves its object in place, so the pointers stay good while the vector grows. The
    // owner outlives the table window, which is destroyed at the end of the test.
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    std::vector<StockCodeInfo*> list;
    for (const auto& row : rows) {
        auto stock = std::make_unique<StockCodeInfo>();
        stock->code.marketType = 0x1101;
        memcpy(stock->code.code, row.code, 6);
        strcpy(stock->name, row.name);
        list.push_back(stock.get());
        stocks.push_back(std::move(stock));
    }
    grid->SetRowStocks(list.data(), static_cast<int>(list.size()));
    grid->ApplyTableState(TableStateInfo{});
    for (int i = 0; i < 3; ++i) {
        // Rows are counted from the top of the grid, so the heading must be skipped: one fixed row
        // and three stocks give the four rows checked below.
        const int row = grid->GetFixedRowCount() + i;
        // Columns are looked up by id and not by position, because their order comes from the
        // column set.
        grid->SetItemText(row, grid->FindColumnById(10049), rows[i].price);
        grid->SetItemText(row, grid->FindColumnById(10057), rows[i].change);
        grid->SetItemText(row, grid->FindColumnById(10051), rows[i].volume);
    }
    table.RecalcLayout();
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetColumnCount(), 5);
    EXPECT_TRUE(grid->IsWindowVisible());
    grid->Invalidate();
    grid->UpdateWindow();
    table.GetTabStrip().UpdateWindow();
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(host.GetSafeHwnd(), "report-window.png").empty());

    // Without a grid: the hint over the background and the strip at the bottom.
    HostWindow other(780, 190);
    other.ShowWindow(SW_SHOW);
    CTableBaseWnd empty;
    PageItem none = ReportItem(0x1000);
    // No page is shown in this window, so it has no grid and paints its empty state.
    ASSERT_TRUE(empty.Create(&none, CRect(0, 0, 780, 190), &other, 102));
    empty.RecalcLayout();
    empty.UpdateWindow();
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(other.GetSafeHwnd(), "report-window-empty.png").empty());
    empty.DestroyWindow();
    table.DestroyWindow();
    // The factory is static and would otherwise serve the tests that run after this one.
    CTableBaseWnd::s_makeReportGrid = nullptr;
}

// ---------------------------------------------------------------- menus

std::vector<std::string> Texts(CMenu& menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        // Read by position, because entries that open a submenu have no command id to ask for.
        menu.GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

TEST_F(TableWindowTest, TheIndicatorListShowsGroupsClosedByATitleLine)
{
    WriteSetting("NewTechList.ini", "[常用]\r\nMACD\r\nKDJ\r\n[趋势]\r\nDMI\r\n[结束]\r\nRSI\r\n");
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(AppendIndicatorListMenu(menu, 0x1000, true, false), 1);
    // The last title closes the group before it and makes no entry itself, so RSI below it isn't
    // listed either.
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"常用", "趋势"}));
    CMenu* trend = menu.GetSubMenu(1);
    ASSERT_NE(trend, nullptr);
    // Commands number the indicators across all groups: MACD is 0, KDJ 1 and DMI 2, so the second
    // group doesn't start again at 0.
    EXPECT_EQ(trend->GetMenuItemID(0), kIndicatorMenuFirst + 2);
}

TEST_F(TableWindowTest, StockMenuValuesNeedMoreThanTwoFields)
{
    // The middle value has just two fields and is skipped, while the fourth field of the last one
    // does no harm.
    WriteSetting("STockMenu.ini", "[新增菜单]\r\na=资料,1,http://x\r\nb=短,2\r\nc=公告,3,http://y,more\r\n");
    CMenu menu;
    menu.CreatePopupMenu();
    EXPECT_EQ(AppendStockMenuItems(menu, 0x1000, true, false), 1);
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"资料", "公告"}));
    // The second entry shown comes from the third line, so its command keeps the line's index 2
    // and not its place in the menu.
    EXPECT_EQ(menu.GetMenuItemID(1), kStockMenuFirst + 2);
}

TEST_F(TableWindowTest, RankingRecordsDecideWhichBuiltInRankingsShowAndTheirCommands)
{
    // The record is written to the main settings file by name, so that name must be set first.
    if (GetMainSettingsFile().empty())
        InitMainSettingsFile();
    // The structure is stored as raw bytes over its full size, so it is zeroed before a few of its
    // fields are filled.
    RankingMenuItem record{};
    record.fieldId = 10051;
    record.ascendingCommand = 31001;
    strcpy(record.ascendingText, "量升序");
    ASSERT_TRUE(WriteProfileStruct(kRankingSection, "r1", &record, sizeof record, GetMainSettingsFile().c_str()));
    kx::FlushProfileCache();
    const std::vector<RankingMenuItem> records = ReadRankingRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(FindRankingCommand(10051, records), 31001);
    // A field without a record has no command, which the lookup reports as -1.
    EXPECT_EQ(FindRankingCommand(10057, records), -1);

    std::vector<std::string> shown;
    // Copies the texts while the menu still exists, in place of showing it.
    scope.hooks().trackKitPopupMenu = [&](const KitPopupRecord& popup) {
        shown = Texts(*popup.menu);
        return popup.owner;
    };
    EXPECT_EQ(ShowRankingMenu(0, 0, &host, nullptr, 1), 1);
    // The one record, for field 10051, brings up a single ranking. It appears under its built-in
    // caption and not under the text stored in the record.
    EXPECT_EQ(shown, std::vector<std::string>{"成交量排名"});
}

}  // namespace
