// The page classes as the user meets them, in the program logged in to the
// synthetic market: the browser page with its address bar and tabs, the
// download dialog's check tree, a report page's skinned scroll bars and the
// research reports of the current security in the browser page.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <CheckTreeCtrl.h>
#include <DataDownload.h>
#include <HtmlAddressBar.h>
#include <InfoSite.h>
#include <KxHtmlManView.h>
#include <KxIEView.h>
#include <SkinScrollBar.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>
#include <ViewInfo.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/HtmlDocument.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace pageclasses {

CMainFrame& Main() { return *DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }

// The browser of the information page in front, or null.
CKxHtmlManView* FrontBrowser()
{
    auto* page = dynamic_cast<CViewInfo*>(kxshelltest::ActiveCutPage());
    return page ? page->GetHtmlManView() : nullptr;
}

class PageClassesJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        Main().ShowWindow(SW_RESTORE);
        Main().MoveWindow(0, 0, 1024, 768);
    }

    kxshelltest::MarketProgram program;
};

TEST_F(PageClassesJourney, TheBrowserPageHasItsAddressBarAndTabs)
{
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(), {"资讯", "浏览器"}));
    ASSERT_TRUE(KxPumpMessagesUntil([] { return FrontBrowser() && FrontBrowser()->GetCurrentPage(); }, 5000))
        << "浏览器 shows no browser page";
    CKxHtmlManView* browser = FrontBrowser();
    KxPumpMessagesFor(200);
    kxshelltest::SaveWindowPicture(Main().m_hWnd, "browser-manager.png");
    EXPECT_STREQ(browser->GetRuntimeClass()->m_lpszClassName, "CKxHtmlManView");
    CHtmlAddressBar* bar = browser->GetAddressBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd()) << "the browser has no address bar";
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(browser->GetTabCount(), 1);
    // The bar spans the browser and the page fills the rest below it.
    CRect browserRect, barRect, pageRect;
    browser->GetWindowRect(&browserRect);
    bar->GetWindowRect(&barRect);
    browser->GetCurrentPage()->GetWindowRect(&pageRect);
    EXPECT_EQ(barRect.Width(), browserRect.Width());
    EXPECT_EQ(pageRect.top, barRect.bottom);
    EXPECT_EQ(pageRect.bottom, browserRect.bottom);
}

TEST_F(PageClassesJourney, TheDownloadDialogListsItsMarketsInACheckTree)
{
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(), {"系统", "数据下载"}));
    CDataDownload* dialog = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] { return (dialog = dynamic_cast<CDataDownload*>(kxshelltest::ActiveWindowTitled("数据下载"))) != nullptr; },
        10000))
        << "数据下载 did not open";
    const CCheckTreeCtrl& tree = dialog->GetMarketTree();
    ASSERT_EQ(tree.GetSafeHwnd(), dialog->GetDlgItem(IDC_DOWNLOAD_MARKETS)->GetSafeHwnd());
    EXPECT_TRUE(tree.GetStyle() & TVS_CHECKBOXES);
    const HTREEITEM first = tree.GetRootItem();
    ASSERT_TRUE(first) << "the tree lists no market";
    EXPECT_EQ(tree.GetItemText(first).rfind("沪深行情：", 0), 0u) << kx::GbkToUtf8(tree.GetItemText(first));
    EXPECT_TRUE(tree.IsTicked(first));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 10000));
}

TEST_F(PageClassesJourney, AReportPageScrollsWithSkinnedBars)
{
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(), {"报价", "沪深报价"}));
    CTableBaseWnd* table = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            CViewCutPage* page = kxshelltest::ActiveCutPage();
            table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
            return table && table->GetGrid() && table->GetVScroll().IsWindowVisible();
        },
        10000))
        << "沪深报价 shows no report table";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(Main().m_hWnd, "report-scrollbars.png");
    for (CScrollBar* bar : {&table->GetVScroll(), &table->GetHScroll()}) {
        EXPECT_TRUE(bar->IsKindOf(RUNTIME_CLASS(CSkinScrollBar))) << bar->GetRuntimeClass()->m_lpszClassName;
        CRect rect;
        bar->GetClientRect(&rect);
        EXPECT_FALSE(rect.IsRectEmpty()) << "a bar of the table has no room";
    }
    // The table's rows are more than a page: the bar has a thumb, and a
    // click on the track below it pages the table down.
    auto& vertical = static_cast<CSkinScrollBar&>(table->GetVScroll());
    EXPECT_FALSE(vertical.GetPartRect(CSkinScrollBar::kThumb).IsRectEmpty());
    const int before = vertical.GetScrollPos();
    kxtest::Click(vertical.m_hWnd, vertical.GetPartRect(CSkinScrollBar::kPageDown).CenterPoint());
    KxPumpMessagesFor(100);
    EXPECT_GT(vertical.GetScrollPos(), before) << "the table did not page down";
}

TEST_F(PageClassesJourney, TheResearchReportsOfTheSecurityShowInTheBrowserPage)
{
    ASSERT_NE(kxshelltest::OpenChartPage(105, "600000"), nullptr);
    KxPumpMessagesFor(300);
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(), {"资讯", "研究报告"}));
    // The worker fetches the list, writes the page and the browser page shows it.
    const auto reportRows = [] {
        CKxHtmlManView* browser = FrontBrowser();
        CKxIEView* page = browser ? browser->GetCurrentPage() : nullptr;
        kx::html::Document* document = page ? page->GetHtmlDocument() : nullptr;
        return document ? int(document->GetElementsByTagName("tr").size()) : 0;
    };
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return reportRows() == 1 + kxtest::kFixtureReportsPerSecurity; }, 20000))
        << "the browser page shows " << reportRows() << " rows";
    kxshelltest::SaveWindowPicture(Main().m_hWnd, "research-reports.png");
}

}  // namespace pageclasses
