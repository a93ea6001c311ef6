// Command ranges of a page view and the report and block commands the page
// frame passes on.
#include "PageTestViews.h"
#include "ViewsTestSupport.h"

#include <BlockLists.h>
#include <ChildFrame.h>
#include <CutStockTrend.h>
#include <KxChildFrame.h>
#include <KxControlApp.h>
#include <KxDocTemplate.h>
#include <PublicData.h>
#include <ShellIds.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using kxviewstest::HostHooksScope;

// Replaces the whole file. Binary mode keeps the \r\n as written, and the temporary stream closes
// the file at the end of its statement, before the profile cache is flushed. Without the flush a
// later read could still see the old entries.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(kx::ToNativePath(path), std::ios::binary) << text;
    kx::FlushProfileCache();
}

class PageCommandRanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"000001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        ASSERT_NE(page.view, nullptr);
        RegisterStockTrendCut();
        EnsureDirectory(GetBlockFolder(), true);
        // The four files are emptied so that blocks and report lines written by one test do not
        // reach the next. A test that needs entries writes them itself.
        WriteFile(GetSysPath(SysPathSetting) + "ReportTabUsr.ini", "");
        WriteFile(GetSysPath(SysPathSetting) + "ReportTab.ini", "");
        WriteFile(GetBlockDefPath(), "");
        WriteFile(GetUserBlockDefPath(), "");
        savedOptions = GetPublicData()->m_dwOptions;
    }
    void TearDown() override
    {
        GetPublicData()->m_dwOptions = savedOptions;
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }

    // Puts the kind, its parameter and the security into a fresh item and shows it on the
    // fixture's page. An empty code names just the market.
    void ShowPage(int32_t kind, int32_t parameter, uint16_t marketType, const char* code)
    {
        PageItem item{};
        item.value0 = kind;
        item.value1 = parameter;
        item.code = MakeCode(marketType, code);
        page.view->ShowStockPage(&item, true, true, 0, 0, false);
    }
    // Tests call this after a command to look at the page the command used, so it has to reach the
    // page already open for that type. It answers null if no frame opens or the frame's current
    // page is not a CViewCutPage.
    static CViewCutPage* PageView(int32_t pageType)
    {
        CKxChildFrame* frame = shellpages::OpenPageByType(pageType, TRUE);
        return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    }
    // The technical-analysis page, which the program's own view class shows.
    static void AddTechnicalPage()
    {
        // The template is registered under page type -1, the value the test later hands to
        // PageView, so this must run before the command that needs the page.
        GetControlApp()->GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(
            -1, IDR_MENU_SPLIT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CViewCutPage)));
    }
    static void Command(CViewCutPage* view, UINT id) { view->SendMessage(WM_COMMAND, id, 0); }

    // Declared before the page, so the hooks are in place when the page opens and are removed
    // after it is destroyed.
    HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    uint32_t savedOptions = 0;
};

TEST_F(PageCommandRanges, MinuteFiguresSwitchTheLowerFigureButNotOnATickChart)
{
    ShowPage(96, 0, 0x1101, "600000");
    auto* trend = dynamic_cast<CCutStockTrend*>(page.view->GetMainObject());
    ASSERT_NE(trend, nullptr);
    Command(page.view, 28404);
    EXPECT_EQ(page.view->GetPageItem()->value1, 50);
    Command(page.view, 28405);
    EXPECT_EQ(page.view->GetPageItem()->value1, 49);
    EXPECT_TRUE(scope.messages.empty());

    // With this flag the chart counts as a tick chart. The command is then refused with a message,
    // and value1 stays at the 49 set by 28405.
    trend->AddFlags(0x400000);
    Command(page.view, 28406);
    EXPECT_EQ(page.view->GetPageItem()->value1, 49);
    ASSERT_EQ(scope.messages.size(), 1u);
    EXPECT_EQ(scope.messages[0], "分笔成交图不能切换,请在分时走势下切换。");
}

TEST_F(PageCommandRanges, IndexChartsShowInAPaneButAReportPageHandsThemToTheTechnicalPage)
{
    // The page must stay empty to be split, whether or not an earlier test
    // started the program and so registered the index regions.
    const kxviewstest::CutFactoryScope noIndexRegion(kCutMajorIndexTrend, nullptr);
    ShowPage(96, 0, 0x1100, "000001");
    ASSERT_TRUE(page.view->SplitView(kSplitRows));
    CViewCutPage* pane = page.view->GetPane1();
    ASSERT_TRUE(pane && pane->IsInSplitter());
    // A pane in a splitter shows the index chart itself, so its own item changes to kind 18.
    Command(pane, 28467);
    EXPECT_EQ(pane->GetPageItem()->value0, 18);

    AddTechnicalPage();
    CViewCutPage* report = PageView(26201);
    ASSERT_TRUE(report && kxviewstest::IsReportStandIn(report));
    PageItem reportItem{};
    reportItem.value0 = 130;
    reportItem.code = MakeCode(0x1100, "000001");
    report->SetPageItem(&reportItem);
    // The report page keeps kind 130 and the chart appears on the technical page, so both items
    // are checked.
    Command(report, 28467);
    EXPECT_EQ(report->GetPageItem()->value0, 130);
    CViewCutPage* tech = PageView(-1);
    ASSERT_TRUE(tech && tech != report);
    EXPECT_EQ(tech->GetPageItem()->value0, 18);
}

TEST_F(PageCommandRanges, CostDistributionWithTheRedrawOptionOnlyMarksItAsShown)
{
    CViewCutPage linked;
    // 0x600000 covers both 0x200000 and 0x400000. With both cleared and 0x200000 then set, a
    // 0x400000 found afterwards can come from the command alone.
    GetPublicData()->ClearOptionBits(0x600000, 0);
    CViewCutPage::LinkViews(page.view, &linked);
    GetPublicData()->SetOptionBits(0x200000, 0);
    Command(page.view, 40008);
    EXPECT_TRUE(GetPublicData()->m_dwOptions & 0x400000);
    // The linked view is a local object, so the link is undone before it goes out of scope.
    CViewCutPage::LinkViews(page.view, nullptr);
}

TEST_F(PageCommandRanges, MovingAverageGroupsNeedTheirFormula)
{
    // No formula map holds ma7: the command sends nothing and changes nothing.
    const PageItem before = *page.view->GetPageItem();
    Command(page.view, 29450);
    EXPECT_EQ(std::memcmp(&before, page.view->GetPageItem(), sizeof before), 0);
}

// One command and the item its report page must hold afterwards.
struct ReportCase {
    UINT command;
    int32_t kind;
    int32_t parameter;
    uint16_t marketType;
};

TEST_F(PageCommandRanges, MarketReportCommandsShowTheirReportOnTheReportPage)
{
    const ReportCase cases[] = {
        {26202, 130, 0x8100, 0x1100},
        {26216, 130, 0x8100, 0x1203},
        {26223, 130, 0x8100, 0xFFFF},
        {26230, 131, 0x8B00, 0x1101},
    };
    // The asking page starts on kind 96, which none of the reports use, so a report shown on the
    // wrong page would be noticed at the end.
    ShowPage(96, 0, 0x1101, "600000");
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(page.view->OpenReportCommand(c.command), 1);
        CViewCutPage* report = PageView(26201);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->GetPageItem()->value0, c.kind);
        EXPECT_EQ(report->GetPageItem()->value1, c.parameter);
        EXPECT_EQ(report->GetPageItem()->code.marketType, c.marketType);
        EXPECT_TRUE(report->HasTableWindow());
    }
    EXPECT_EQ(page.view->GetPageItem()->value0, 96) << "the page that asked keeps its own item";
}

// The third field of a ReportTab.ini line supplies the market: 1102 for 银行 becomes 0x1102. The
// line for 地区板块 lists two, so 北京 keeps the 0x1101 it started with. Blocks of the user's own get
// parameter 0x8300, the others 0x8200.
TEST_F(PageCommandRanges, BlockCommandsOfBothIdSetsNameTheirBlock)
{
    WriteFile(GetUserBlockDefPath(), "[自定义板块]\r\n我的银行=\r\n");
    WriteFile(GetBlockDefPath(), "[地区板块]\r\n北京=\r\n上海=\r\n[行业板块]\r\n银行=\r\n");
    WriteFile(GetSysPath(SysPathSetting) + "ReportTab.ini",
              "[1000]\r\n自选板块=82;100;1101\r\n银行=82;100;1102\r\n行业板块=82;100;1105\r\n地区板块=82;100;1104,1105\r\n");
    ShowPage(130, 0x8100, 0x1101, "");
    struct BlockCase {
        UINT command;
        const char* name;
        int32_t parameter;
        uint16_t marketType;
    };
    const BlockCase cases[] = {
        {26237, "自选板块", 0x8300, 0x1101},
        {27476, "自选板块", 0x8300, 0x1101},
        {26238, "我的银行", 0x8300, 0x1101},  // no line of its own: the own block's
        {26267, "银行", 0x8200, 0x1102},
        {26265, "北京", 0x8200, 0x1101},     // the group's line lists markets: unchanged
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.command);
        // The item is reset for each case, so an unchanged market is known to be 0x1101 and
        // nothing carries over from the case before.
        PageItem start{};
        start.value0 = 130;
        start.value1 = 0x8100;
        start.code.marketType = 0x1101;
        page.view->SetPageItem(&start);
        EXPECT_EQ(page.view->OpenReportCommand(c.command), 1);
        const PageItem& shown = *PageView(26201)->GetPageItem();
        EXPECT_EQ(shown.GetName(), c.name);
        EXPECT_EQ(shown.value1, c.parameter);
        EXPECT_EQ(shown.code.marketType, c.marketType);
    }
}

// The result 0 means the command was not carried out, where the report commands above answer 1.
// The item must also stay the same byte for byte.
TEST_F(PageCommandRanges, SortFieldCommandsNeedTheSortFieldWindow)
{
    ShowPage(96, 0, 0x1101, "600000");
    const PageItem before = *page.view->GetPageItem();
    EXPECT_EQ(page.view->OpenReportCommand(27321), 0);
    EXPECT_EQ(page.view->OpenReportCommand(27331), 0);
    EXPECT_EQ(std::memcmp(&before, page.view->GetPageItem(), sizeof before), 0);
}

TEST_F(PageCommandRanges, TheAddToBlockMenuListsAtMostTwentyUserBlocks)
{
    std::string blocks = "[自定义板块]\r\n";
    // Together with 自选板块 these twenty make 21 candidates, one more than the menu takes.
    for (int i = 1; i <= 20; ++i)
        blocks += "板块" + std::to_string(i) + "=\r\n";
    WriteFile(GetUserBlockDefPath(), blocks);
    CMenu menu;
    menu.CreatePopupMenu();
    // The result counts the block entries, 20, while the menu holds 21 items because position 0
    // has an item with id 0.
    EXPECT_EQ(page.view->BuildBlockMenu(nullptr, &menu, 26258, nullptr, 243, "板块3", 0, "block.def", 0), 20);
    ASSERT_EQ(menu.GetMenuItemCount(), 21u);
    EXPECT_EQ(menu.GetMenuItemID(0), 0u);
    std::string text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "自选板块");
    // Ids run on from 26258 at position 1, so position 20 has 26258 + 19 = 26277.
    EXPECT_EQ(menu.GetMenuItemID(20), 26277u);
    // 自选板块 takes 26258, so 板块1 is 26259 and 板块3, the name passed in, is 26261. Its neighbour 板块2
    // must stay unchecked.
    EXPECT_TRUE(menu.GetMenuState(26261, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu.GetMenuState(26260, MF_BYCOMMAND) & MF_CHECKED);
}

}  // namespace
