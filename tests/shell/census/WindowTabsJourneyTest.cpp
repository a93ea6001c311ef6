// The main window's window tabs through the program's own start-up: a tab
// per open page with its name, a click brings its page forward, and the
// "页面管理条" switch hides the strip for this run and the next.
#include "LoggedInProgram.h"

#include <DefaultSettings.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <MainFrame.h>
#include <PublicData.h>
#include <SysPath.h>
#include <TabManagerWnd.h>
#include <TableBaseWndDetail.h>

#include <GuiTestSupport.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MdiFrame.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kPageTabBarCommand = 30012;
constexpr int32_t kReportAnalysisPage = 26024;

std::vector<std::string> TabTitles(const CTabManagerWnd& tabs)
{
    std::vector<std::string> titles;
    for (int i = 0; i < tabs.TabCount(); ++i)
        titles.push_back(tabs.TabTitle(i));
    return titles;
}

CKxChildFrame* ActivePage()
{
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    return main ? dynamic_cast<CKxChildFrame*>(main->MDIGetActive()) : nullptr;
}

void ClickTab(CTabManagerWnd& strip, int tab)
{
    CRect rect;
    ASSERT_TRUE(strip.Tabs().GetItemRect(tab, &rect));
    kxtest::Click(strip.Tabs().m_hWnd, rect.CenterPoint());
    KxPumpMessagesFor(50);
}

}  // namespace

TEST(WindowTabsJourney, EachOpenPageHasATabThatBringsItForwardAndTheSwitchHidesTheStripAcrossARestart)
{
    const std::string userPage = "页签页面";
    kxshelltest::ForgetUserPage(userPage);
    // Installed, the program has its page style, which keeps the switch.
    ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
    GetPublicData()->m_style = PageStyle{};
    {
        kxshelltest::LoggedInProgram first;
        CKxChildFrame* start = first.StartPage();
        ASSERT_NE(start, nullptr) << "the program did not log in";
        CTabManagerWnd* strip = CTabManagerWnd::Current();
        ASSERT_NE(strip, nullptr) << "the main window shows no window tabs";

        // New Page adds its tab at once; a page opened by its type gets one
        // with the next refresh.
        kxshelltest::MakeNewPage(*start, userPage);
        CKxChildFrame* made = KxFrame(FindOpenPage(userPage));
        ASSERT_NE(made, nullptr) << "New Page opened no page";
        EXPECT_EQ(strip->TabTitle(strip->Tabs().GetCurSel()), userPage);
        CKxChildFrame* report = KxFrame(OpenPageByType(kReportAnalysisPage, TRUE));
        ASSERT_NE(report, nullptr);
        const std::vector<CKxChildFrame*> pages = {start, made, report};
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return strip->TabCount() == 3; }, 3000))
            << "tabs: " << strip->TabCount();
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(strip->TabFrame(i), pages[size_t(i)]);
            names.push_back(pages[size_t(i)]->GetPageInfo().name);
        }
        EXPECT_EQ(TabTitles(*strip), names);
        EXPECT_EQ(strip->Tabs().GetCurSel(), 2) << "the active page's tab is chosen";
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "window-tabs.png");

        ClickTab(*strip, 0);
        EXPECT_EQ(ActivePage(), start) << "the first tab did not bring the start page forward";
        ClickTab(*strip, 1);
        EXPECT_EQ(ActivePage(), made);

        // A closed page loses its tab.
        report->SendMessage(WM_CLOSE);
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return strip->TabCount() == 2; }, 3000));

        // Ctrl+F4 closes the page in front; a click on another tab and then
        // where its tab was, before the tabs' next refresh, finds it gone and
        // lets the tabs catch up.
        CRect startTab, madeTab;
        ASSERT_TRUE(strip->Tabs().GetItemRect(0, &startTab));
        ASSERT_TRUE(strip->Tabs().GetItemRect(1, &madeTab));
        CWnd* pageView = made->GetCurrentCutPage();
        ASSERT_NE(pageView, nullptr);
        kxtest::KeyDown(pageView->m_hWnd, VK_CONTROL);
        kxtest::KeyDown(pageView->m_hWnd, VK_F4);
        // The keys come up over the main window: the page is gone.
        kxtest::KeyUp(AfxGetMainWnd()->m_hWnd, VK_F4);
        kxtest::KeyUp(AfxGetMainWnd()->m_hWnd, VK_CONTROL);
        ASSERT_EQ(FindOpenPage(userPage), nullptr) << "Ctrl+F4 did not close the page";
        kxtest::Click(strip->Tabs().m_hWnd, startTab.CenterPoint());
        kxtest::Click(strip->Tabs().m_hWnd, madeTab.CenterPoint());
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return strip->TabCount() == 1; }, 3000));
        EXPECT_EQ(ActivePage(), start);

        start->SendMessage(WM_COMMAND, kPageTabBarCommand);
        EXPECT_EQ(CTabManagerWnd::Current(), nullptr) << "the switch left the strip";
        first.KeepSettingsAfterClose();
    }
    // A new process reads the page style afresh.
    GetPublicData()->m_style = PageStyle{};
    {
        kxshelltest::LoggedInProgram second;
        ASSERT_NE(second.StartPage(), nullptr) << "the program did not log in again";
        EXPECT_EQ(CTabManagerWnd::Current(), nullptr) << "the hidden strip came back after the restart";
        second.StartPage()->SendMessage(WM_COMMAND, kPageTabBarCommand);
        CTabManagerWnd* strip = CTabManagerWnd::Current();
        ASSERT_NE(strip, nullptr) << "the switch did not show the strip again";
        EXPECT_EQ(strip->TabCount(), 1);
    }
    GetPublicData()->m_style = PageStyle{};
    kxshelltest::ForgetUserPage(userPage);
}

// While a table window makes or switches a page, the refresh leaves the
// tabs alone; afterwards it catches up.
TEST(WindowTabsJourney, TheRefreshWaitsWhileATableWindowSwitchesPages)
{
    const std::string userPage = "暂停页签";
    kxshelltest::ForgetUserPage(userPage);
    kxshelltest::LoggedInProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    CTabManagerWnd* strip = CTabManagerWnd::Current();
    ASSERT_NE(strip, nullptr);
    kxshelltest::MakeNewPage(*program.StartPage(), userPage);
    CKxChildFrame* made = KxFrame(FindOpenPage(userPage));
    ASSERT_NE(made, nullptr) << "New Page opened no page";
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return strip->TabCount() == 2; }, 3000));

    SetTableWndActive();
    made->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(2 * CTabManagerWnd::kRefreshMs + 200);
    EXPECT_EQ(strip->TabCount(), 2) << "the tabs were rebuilt during the switch";
    ClearTableWndActive();
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return strip->TabCount() == 1; }, 3000));
    kxshelltest::ForgetUserPage(userPage);
}

// "页面管理是否显示" of "Tab设置" turns the strip off whatever the page style says.
TEST(WindowTabsJourney, ThePageManagementSettingTurnsTheStripOff)
{
    kxshelltest::LoggedInProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ASSERT_NE(CTabManagerWnd::Current(), nullptr);
    const std::string& file = GetAdvanceFilePath();
    ASSERT_TRUE(WritePrivateProfileString("Tab设置", "页面管理是否显示", "0", file.c_str()));
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    main->RebuildPageTabBar(1);
    EXPECT_EQ(CTabManagerWnd::Current(), nullptr);
    WritePrivateProfileString("Tab设置", "页面管理是否显示", nullptr, file.c_str());
    main->RebuildPageTabBar(1);
    EXPECT_NE(CTabManagerWnd::Current(), nullptr) << "without the setting the strip shows";
}
