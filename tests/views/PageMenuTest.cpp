// The page's right-click menus: how a table and the own block adapt the page
// menu, the moving-average and favourite submenus, the flattened records.
#include "ViewsTestSupport.h"

#include <BlockLists.h>
#include <FrameTestSupport.h>
#include <KxChildFrame.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>
#include <ViewResources.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <QMenu>

#include <cstring>
#include <fstream>

namespace {

using kxviewstest::HostHooksScope;

// A report window whose grid the test gives it.
class GridTableWindow : public CTableBaseWnd {
public:
    // The grid stays the caller's. The pointer must be set back to null before this window is
    // destroyed, which TearDown does.
    void UseGrid(CKxGridTable* grid) { m_pGrid = grid; }
};

struct MenuLine {
    UINT id;
    std::string text;
    bool operator==(const MenuLine&) const = default;
};

// Catches popup menus through a hook instead of opening them and keeps the lines of the latest one
// in shown. Tests that need the real popup or a submenu put their own hook in its place.
class PageMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"000001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        ASSERT_NE(page.view, nullptr);
        EnsureDirectory(GetBlockFolder(), true);
        std::ofstream(kx::ToNativePath(GetUserBlockDefPath()), std::ios::binary) << "";
        // The definition file was emptied with a plain stream, behind the back of the profile
        // functions, so cached content has to be dropped before the next read.
        kx::FlushProfileCache();
        scope.hooks().trackKitPopupMenu = [this](const KitPopupRecord& record) {
            shown.clear();
            for (UINT i = 0; i < record.menu->GetMenuItemCount(); ++i) {
                std::string text;
                record.menu->GetMenuString(i, text, MF_BYPOSITION);
                shown.push_back({record.menu->GetMenuItemID(static_cast<int>(i)), text});
            }
            // A window in return means that the menu was shown; the hooks that open a real popup
            // give null when it fails.
            return record.owner;
        };
    }
    void TearDown() override
    {
        // Only tests that called ShowReport have a table window. The grid and the view's pointer
        // are detached first, so neither side refers to the window while it is destroyed.
        if (table.GetSafeHwnd()) {
            table.UseGrid(nullptr);
            page.view->SetTableWindow(nullptr);
            table.DestroyWindow();
        }
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    void ShowStock(const char* code, uint16_t marketType)
    {
        PageItem item{};
        item.value0 = 96;
        item.code = MakeCode(marketType, code);
        page.view->SetPageItem(&item);
    }
    // A report table on the page whose grid shows rows of the block kind.
    void ShowReport(int32_t blockKind, int rows)
    {
        ASSERT_TRUE(table.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), page.view, 101));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 200, 100), &table, 102, WS_CHILD));
        grid.SetRowCount(rows);
        // The menu learns the block kind from the grid's own page item, not from the record of the
        // page view.
        grid.m_PageItem.value1 = blockKind;
        table.UseGrid(&grid);
        page.view->SetTableWindow(&table);
        ASSERT_TRUE(page.view->HasTableWindow());
    }
    bool Shows(UINT id) const
    {
        return std::any_of(shown.begin(), shown.end(), [id](const MenuLine& line) { return line.id == id; });
    }
    // An entry that is not in the menu gives an empty string, so comparing it with a label fails
    // for a missing entry too.
    std::string TextOf(UINT id) const
    {
        for (const MenuLine& line : shown)
            if (line.id == id)
                return line.text;
        return {};
    }

    HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    GridTableWindow table;
    CKxGridTable grid;
    std::vector<MenuLine> shown;
};

TEST_F(PageMenus, AUserBlockReportWithRowsOffersRemovalExportAndImport)
{
    ShowReport(0x8300, 5);
    page.view->ShowPageMenu(0, 0, 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(TextOf(30254), "从板块中删除");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the label open.
    EXPECT_EQ(TextOf(30274).rfind("导出", 0), 0u) << TextOf(30274);
    EXPECT_EQ(TextOf(30276), "从文件导入...");
    EXPECT_FALSE(Shows(30207)) << "no 加入到自选板块 in a user block";
    EXPECT_TRUE(Shows(30249));
}

TEST_F(PageMenus, AnEmptyReportOffersImportInsteadOfBatchAdding)
{
    // Both arguments differ from the test above. Import is offered without any rows as well, while
    // batch adding, 30249, is gone.
    ShowReport(0x8100, 0);
    page.view->ShowPageMenu(0, 0, 0);
    EXPECT_TRUE(Shows(30276));
    EXPECT_FALSE(Shows(30249));
    EXPECT_FALSE(Shows(30254));
    EXPECT_TRUE(Shows(30207));
}

TEST_F(PageMenus, ASecurityOfTheOwnBlockOffersItsRemoval)
{
    ShowStock("600000", 0x1101);
    page.view->ShowPageMenu(0, 0, 0);
    EXPECT_EQ(TextOf(30207), "加入到自选板块\tIns");

    const StockCode code = MakeCode(0x1101, "600000");
    // The block has to exist before a stock can be saved into it, hence two calls in this order.
    // The menu entry keeps its id 30207 afterwards and only its label changes.
    ASSERT_TRUE(GetPublicData()->SaveBlock(kOwnBlockName, kCreateBlock, nullptr, nullptr, "", 0));
    ASSERT_TRUE(GetPublicData()->SaveBlock(kOwnBlockName, kSaveSelectedStocks, GetStock(&code, false), nullptr, "", 0));
    page.view->ShowPageMenu(0, 0, 0);
    EXPECT_EQ(TextOf(30207), "从自选板块删除\tIns");
    // Deletes the block's file, so that a later test does not find the stock in the own block.
    kx::DeleteFilePath(GetBlockFolder() + kOwnBlockName + ".blk");
}

TEST_F(PageMenus, WithoutMovingAverageFormulasOnlyNoAverageIsOffered)
{
    CMenu menu;
    menu.CreatePopupMenu();
    // This entry is in the menu beforehand and must be gone afterwards: one item with id 29454
    // means that the call replaced it and did not add to it.
    menu.AppendMenu(MF_STRING, 29443, "MA");
    page.view->AppendMaGroups(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuItemID(0), 29454u);
    std::string text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "无均线");
}

TEST_F(PageMenus, WithoutADefaultFavouriteItIsWrittenBeforeTheMenuIsBuilt)
{
    const std::string profile = AfxGetApp()->m_pszProfileName;
    // A null key deletes the whole section, so the favourite written next is the only one and no
    // default exists.
    WritePrivateProfileString("我的收藏夹", nullptr, nullptr, profile.c_str());
    WritePrivateProfileString("我的收藏夹", "趋势", "MA;MACD", profile.c_str());
    CMenu menu;
    menu.CreatePopupMenu();
    page.view->AppendIndicatorGroups(&menu);
    char value[32] = {};
    // Reads the default back from the profile, which proves that it was stored and not just used
    // for this menu.
    GetPrivateProfileString("我的收藏夹", "缺省", "", value, sizeof value, profile.c_str());
    EXPECT_STREQ(value, "VOL;MACD");
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    // An id of 0 is what a separator gives. The two ids after it stand for the two favourites, the
    // one written above and the added default.
    EXPECT_EQ(menu.GetMenuItemID(0), 0u);
    EXPECT_EQ(menu.GetMenuItemID(1), 29068u);
    EXPECT_EQ(menu.GetMenuItemID(2), 29069u);
    WritePrivateProfileString("我的收藏夹", nullptr, nullptr, profile.c_str());
}

TEST_F(PageMenus, TheRightButtonShowsThePageMenuOfAnEmptyPageAndTheChartMenuOfAChart)
{
    page.view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(Shows(30219) && Shows(30249)) << "an empty page: the page menu";

    // An index chart whose object leaves the click to the page.
    kxviewstest::RecordingObject chart{CRect(0, 0, 100, 100)};
    page.view->RegisterObject(&chart);
    page.view->SetMainObject(&chart);
    page.view->SetPageKind(6);
    PageItem item{};
    item.value0 = 17;
    item.code = MakeCode(0x1100, "000001");
    page.view->SetPageItem(&item);
    CMenu* indexCharts = nullptr;
    // Replaces the fixture's hook so that the submenu is examined while its menu still exists.
    // Texts are not collected here, so TextOf finds nothing after this.
    scope.hooks().trackKitPopupMenu = [&](const KitPopupRecord& record) {
        shown.clear();
        for (UINT i = 0; i < record.menu->GetMenuItemCount(); ++i)
            shown.push_back({record.menu->GetMenuItemID(static_cast<int>(i)), ""});
        indexCharts = record.menu->GetSubMenu(2);
        if (indexCharts) {
            EXPECT_TRUE(indexCharts->GetMenuState(28466, MF_BYCOMMAND) & MF_CHECKED);
        }
        return record.owner;
    };
    page.view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(Shows(30222));
    // The pointer is only compared with null, because the menu it belonged to may be gone by now.
    EXPECT_NE(indexCharts, nullptr);

    // In context-help mode the release only ends the mode.
    shown.clear();
    GetPublicData()->m_dwOptions |= 0x10000000;
    page.view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    // The list was cleared before the message, so it stays empty only if no menu came up at all.
    EXPECT_TRUE(shown.empty());
    GetPublicData()->m_dwOptions &= ~0x10000000u;
    page.view->SetMainObject(nullptr);
    page.view->UnregisterObject(&chart);
}

TEST_F(PageMenus, TheKLineChartMenuAsTheTraderSeesIt)
{
    ShowStock("600000", 0x1101);
    struct KLineChart : kxviewstest::RecordingObject {
        KLineChart() : RecordingObject(CRect(0, 0, 100, 100)) {}
        // The chart names its own menu here, unlike the plain recording object in the test above.
        int GetContextMenuId(int, int, LPARAM) override { return 24400; }
    } chart;
    page.view->RegisterObject(&chart);
    page.view->SetMainObject(&chart);
    page.view->SetPageKind(4);
    // 30135 to 30138 in their order, as the frame carries them out.
    std::vector<std::pair<UINT, std::string>> adjustments;
    scope.hooks().trackKitPopupMenu = [&](const KitPopupRecord& record) -> CWnd* {
        CMenu* prices = FindSubMenuByText(record.menu, "价格复权");
        // When the submenu is missing the loop does not run, and the comparison at the end fails
        // on an empty list instead of a null pointer being used.
        for (UINT i = 0; prices && i < prices->GetMenuItemCount(); ++i) {
            std::string text;
            prices->GetMenuString(i, text, MF_BYPOSITION);
            adjustments.emplace_back(prices->GetMenuItemID(int(i)), text);
        }
        return record.menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, record.x, record.y, record.owner)
                   ? record.owner
                   : nullptr;
    };
    std::vector<kxframetest::ShownItem> items;
    std::string picture;
    // Set up before the menu is shown, because showing it holds up the caller until the popup
    // closes. The callback reads the items, saves the picture and then presses Escape, which lets
    // the call return.
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        items = kxframetest::ShownItems(popup);
        picture = kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "chart-menu.png", popup);
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    CRect frame;
    page.frame->GetWindowRect(&frame);
    page.view->ShowChartMenu(frame.left + 60, frame.top + 40, 0, TRUE);
    KxPumpMessagesFor(50);
    page.view->SetMainObject(nullptr);
    page.view->UnregisterObject(&chart);
    EXPECT_FALSE(picture.empty());
    // Labels as shown, before the accelerator's tab.
    const auto has = [&](const char8_t* text) {
        // Without a tab, find returns npos and substr keeps the whole label, so entries with and
        // without an accelerator compare alike.
        return std::any_of(items.begin(), items.end(), [&](const auto& item) {
            return item.text.substr(0, item.text.find('\t')) == reinterpret_cast<const char*>(text);
        });
    };
    EXPECT_TRUE(has(u8"均线组切换"));
    EXPECT_TRUE(has(u8"个股资料"));
    EXPECT_EQ(adjustments, (std::vector<std::pair<UINT, std::string>>{
                               {30135, "前复权\tF11"}, {30136, "后复权"}, {30137, "高级复权"}, {30138, "不复权"}}));
}

TEST(MinuteChartMenus, OnlyAHongKongSecuritysMenusOfferTheBrokerPages)
{
    RegisterViewResources();
    for (const UINT id : {24301u, 24302u, 24305u, 24311u, 24312u}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id)) << id;
        // The last digit tells the menus apart: 24302 and 24312 count as Hong Kong, while 24301,
        // 24305 and 24311 do not.
        const bool hongKong = id % 10 == 2;
        // A command that is not in the menu has the state 0xFFFFFFFF, so each of the three must be
        // present in a Hong Kong menu and absent from the others.
        for (const UINT command : {30198u, 30199u, 30200u})
            EXPECT_EQ(menu.GetSubMenu(0)->GetMenuState(command, MF_BYCOMMAND) != 0xFFFFFFFFu, hongKong) << id;
    }
}

TEST(MenuRecords, AFlattenedMenuMatchesItsByteImage)
{
    CMenu view;
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING | MF_CHECKED, 28403, "分时走势");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 30219, "返回");
    menu.AppendMenu(MF_SEPARATOR);
    // Detach gives up the handle, so the submenu belongs to its parent and is not destroyed a
    // second time by the local object.
    menu.AppendMenu(MF_POPUP, view.Detach().id, "查看");
    const std::vector<MenuItemRecord> records = FlattenMenuItems(menu);
    // Three entries of the top level come first, then the one inside the submenu, which makes
    // four.
    ASSERT_EQ(records.size(), 4u);

    // Builds 64 bytes of text padded with zeros, followed by the tail. The text must not be longer
    // than 64 bytes, as the copy does not check it.
    const auto image = [](const std::string& text, std::initializer_list<uint8_t> tail) {
        std::vector<uint8_t> bytes(64, 0);
        std::memcpy(bytes.data(), text.data(), text.size());
        bytes.insert(bytes.end(), tail);
        return bytes;
    };
    // The tail opens with the id in little-endian order: 0x0B, 0x76 is 0x760B or 30219, and 0xF3,
    // 0x6E is 0x6EF3 or 28403. The submenu's own entry has all bits set there, the separator 0.
    const std::vector<std::vector<uint8_t>> expected = {
        image("返回", {0x0B, 0x76, 0, 0, 0, 0, 0, 0, 0, 0}),
        image("-", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        image("查看", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),
        image("分时走势", {0xF3, 0x6E, 0, 0, 3, 0, MF_CHECKED, 0, 0, 0}),
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&records[i]);
        // Text and numbers are compared apart. The second comparison runs to the end of the
        // record, so it also fails unless the record is exactly 64 plus 10 bytes long.
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 64), std::vector<uint8_t>(expected[i].begin(), expected[i].begin() + 64));
        EXPECT_EQ(std::vector<int>(bytes + 64, bytes + sizeof(MenuItemRecord)),
                  std::vector<int>(expected[i].begin() + 64, expected[i].end()));
    }
}

TEST_F(PageMenus, ThePageMenuAsTheTraderSeesIt)
{
    ShowReport(0x8300, 5);
    // Opens the popup for real in place of the fixture's hook, so shown stays empty and the checks
    // use the items read from the screen.
    scope.hooks().trackKitPopupMenu = [](const KitPopupRecord& record) -> CWnd* {
        return record.menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, record.x, record.y, record.owner)
                   ? record.owner
                   : nullptr;
    };
    std::vector<kxframetest::ShownItem> items;
    std::string picture;
    CWnd* main = AfxGetMainWnd();
    // The callback reads the window handle through this pointer while the popup is open, so it
    // must not be null.
    ASSERT_NE(main, nullptr);
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        items = kxframetest::ShownItems(popup);
        picture = kxshelltest::SaveWindowPicture(main->m_hWnd, "page-menu.png", popup);
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    CRect frame;
    page.frame->GetWindowRect(&frame);
    page.view->ShowPageMenu(frame.left + 40, frame.top + 40, 0);
    // Lets messages left over from the closed popup run before the results are checked.
    KxPumpMessagesFor(50);
    EXPECT_FALSE(picture.empty());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().text, reinterpret_cast<const char*>(u8"返回\tEsc"));
}

}  // namespace
