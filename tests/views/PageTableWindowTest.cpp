// Table windows of a page view: which page shows a table item, the reuse and
// re-creation of the view's windows, and the run-log line of a failure.
#include "PageTestViews.h"
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <StocksTestSupport.h>
#include <TableBaseWnd.h>
#include <TableBaseWndDetail.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Only the kind, the 0x8100 of a table and the market type are set; the code's digits stay empty,
// so an item names a market and no single security.
PageItem TableItem(int32_t kind, uint16_t marketType = 0x1101)
{
    PageItem item{};
    item.value0 = kind;
    item.value1 = 0x8100;
    item.code.marketType = marketType;
    return item;
}

// The chart page is a member, so it is already open when SetUp applies the block and is closed
// after TearDown has released the markets.
class PageTableWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"000001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use chart.view
        // without a null check.
        ASSERT_NE(chart.view, nullptr);
    }
    void TearDown() override
    {
        // Requests are finished first, so that none is still pending when the market data goes.
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }

    // The current cut page of a page type, opened when needed.
    static CViewCutPage* PageView(int32_t pageType)
    {
        // The result is null both when no frame opens and when the frame's current page is not a
        // CViewCutPage.
        CKxChildFrame* frame = shellpages::OpenPageByType(pageType, TRUE);
        return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    }
    // A role's window may exist while another role's is current, so the window must also be the
    // one the view reports as its table window.
    static bool Shows(CViewCutPage* view, TableWindowRole role)
    {
        CTableBaseWnd* window = view->GetRoleTableWindow(role);
        return window && view->HasTableWindow() && view->GetTableWindow() == window;
    }

    kxviewstest::OpenPage chart{RUNTIME_CLASS(CViewCutPage)};
};

TEST_F(PageTableWindows, AReportItemShownTwiceReusesOneWindow)
{
    CViewCutPage* report = PageView(26201);
    ASSERT_TRUE(report && kxviewstest::IsReportStandIn(report));
    const PageItem item = TableItem(130);
    ASSERT_EQ(report->ShowStockPage(&item, true, true, 0, 0, false), 1);
    CTableBaseWnd* first = report->GetRoleTableWindow(TableWindowRole::kReport);
    ASSERT_TRUE(Shows(report, TableWindowRole::kReport));
    EXPECT_EQ(first->GetParent(), report);

    ASSERT_EQ(report->ShowStockPage(&item, true, true, 0, 0, false), 1);
    EXPECT_EQ(report->GetRoleTableWindow(TableWindowRole::kReport), first);
    EXPECT_TRUE(first->IsWindowVisible());
}

// Without split page or changed view flags, the chart view hands the item on: the call still
// returns 1, but the window is made in page 26201 and the chart view keeps none.
TEST_F(PageTableWindows, AReportItemOnAChartPageGoesToTheReportPage)
{
    const PageItem item = TableItem(130);
    ASSERT_EQ(chart.view->ShowStockPage(&item, true, true, 0, 0, false), 1);
    EXPECT_EQ(chart.view->GetRoleTableWindow(TableWindowRole::kReport), nullptr);
    EXPECT_FALSE(chart.view->HasTableWindow());

    CViewCutPage* report = PageView(26201);
    ASSERT_NE(report, chart.view);
    EXPECT_TRUE(Shows(report, TableWindowRole::kReport));
}

TEST_F(PageTableWindows, EachTableKindTakesTheWindowOfItsRoleInAViewThatKeepsItsTables)
{
    // On a split page every table window is made in the view itself.
    chart.frame->SetPageType(26043);
    // Both report roles use CTableBaseWnd, so the class name alone cannot tell kind 130 from 131;
    // the role check does that. Two kinds on one role, such as 97 and 104, must end in the same
    // slot.
    struct Case {
        int32_t kind;
        TableWindowRole role;
        const char* windowClass;
    };
    const Case cases[] = {
        {130, TableWindowRole::kReport, "CTableBaseWnd"},
        {272, TableWindowRole::kReport, "CTableBaseWnd"},
        {131, TableWindowRole::kSecondReport, "CTableBaseWnd"},
        {97, TableWindowRole::kDetail, "CTableBaseWndDetail"},
        {104, TableWindowRole::kDetail, "CTableBaseWndDetail"},
        {135, TableWindowRole::kAnalysis, "CTableBaseWndReportAnalysis"},
        {144, TableWindowRole::kAnalysis, "CTableBaseWndReportAnalysis"},
    };
    // The strength report's history-data notice was silenced earlier: no box comes up.
    const std::string again = GetSysPath(SysPathSetting) + "again.ini";
    // This must be written before the loop shows the items, and the file is deleted at the end so
    // that later tests do not find the setting.
    ASSERT_TRUE(WritePrivateProfileString("强弱排序报价分析", "33554432", "0", again.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const PageItem item = TableItem(c.kind);
        ASSERT_EQ(chart.view->ShowStockPage(&item, true, true, 0, 0, false), 1);
        ASSERT_TRUE(Shows(chart.view, c.role));
        EXPECT_STREQ(chart.view->GetTableWindow()->GetRuntimeClass()->m_lpszClassName, c.windowClass);
    }
    // None of the kinds above belongs to the sort-field role, so its slot must still be empty.
    EXPECT_EQ(chart.view->GetRoleTableWindow(TableWindowRole::kSortField), nullptr);

    // Several roles hold a window by now; both the current window and the role slot must be
    // cleared, or a stale pointer would remain.
    chart.view->DestroyTableWindows();
    EXPECT_EQ(chart.view->GetTableWindow(), nullptr);
    EXPECT_EQ(chart.view->GetRoleTableWindow(TableWindowRole::kReport), nullptr);
    kx::DeleteFilePath(again);
}

TEST_F(PageTableWindows, AWindowDestroyedBehindTheViewsBackIsMadeAgain)
{
    // With this flag setting the view makes the report table itself; otherwise the item would go
    // to the report page, as in the test above.
    chart.view->SetViewFlags(2, false);
    const PageItem item = TableItem(130);
    ASSERT_EQ(chart.view->ShowStockPage(&item, true, true, 0, 0, false), 1);
    // The window is destroyed directly and not through DestroyTableWindows, so the view has to
    // notice by itself that it is gone.
    chart.view->GetRoleTableWindow(TableWindowRole::kReport)->DestroyWindow();
    EXPECT_FALSE(chart.view->HasTableWindow());

    ASSERT_EQ(chart.view->ShowStockPage(&item, true, true, 0, 0, false), 1);
    EXPECT_TRUE(Shows(chart.view, TableWindowRole::kReport));
}

TEST_F(PageTableWindows, AFailedCreationIsWrittenToTheRunLog)
{
    const std::string log = GetRunLogPath();
    // An entry left by an earlier failure would satisfy the search below, so the log starts out
    // absent.
    kx::DeleteFilePath(log);
    // No Create call is made, so the view has no window to be the table's parent and the creation
    // fails with 0.
    CViewCutPage windowless;
    windowless.SetViewFlags(2, false);
    const PageItem item = TableItem(130);
    EXPECT_EQ(windowless.ShowReportTable(&item), 0);

    // Binary mode keeps the \r\n of the entry as written, which the expected text contains.
    std::ifstream in(kx::ToNativePath(log), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("模块：Quillon  文件：ViewCutPageReport 行：300 \r\n\t\t\t描述：创建TabBaseWnd失败！ -父窗口NULL-"),
              std::string::npos)
        << text.str();
}

TEST_F(PageTableWindows, DetailItemsGoToTheDetailPageUnlessADetailViewInASplitterShowsThem)
{
    const PageItem item = TableItem(101);
    // The chart view passes kind 101 to page 26023, whose own page item must then carry that kind.
    ASSERT_TRUE(chart.view->ShowInDetailPage(&item, 0, FALSE));
    CViewCutPage* detail = PageView(26023);
    ASSERT_TRUE(detail && detail != chart.view);
    EXPECT_TRUE(Shows(detail, TableWindowRole::kDetail));
    EXPECT_EQ(detail->GetPageItem()->value0, 101);
}

TEST_F(PageTableWindows, TheInformationPageTakesTheItem)
{
    PageItem item = TableItem(80);
    item.value1 = 96;
    CKxView* shown = chart.view->ShowInfoPage(&item);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, static_cast<CKxView*>(chart.view));
    EXPECT_EQ(shown, static_cast<CKxView*>(PageView(28491)));
    EXPECT_EQ(shown->GetPageItem()->value0, 80);
    // The chart view's own page item must stay untouched: its kind is still 0 after the item went
    // to page 28491.
    EXPECT_EQ(chart.view->GetPageItem()->value0, 0);
}

}  // namespace
