// The main window as a trader sees it at start: 1024 x 768, the page menu in
// the menu bar and the start page 动态显示牌 maximised; then with a menu
// opened by a click. Both are written as PNGs beside the test program.
#include "ShellTestSupport.h"

#include <KxDocTemplate.h>
#include <KxChildFrame.h>
#include <ShellIds.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>

#include <kxplat/MessageLoop.h>

#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(MainFramePicture, StartPageAndAnOpenedMenu)
{
    ResetClientStartupForTests();
    kxshelltest::StartupRecord record;
    const StartupServices saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
    {
        kxshelltest::ProgramUnderTest program;
        CMainFrame* main = program.Main();
        ASSERT_NE(main, nullptr);
        main->ShowWindow(SW_RESTORE);
        main->MoveWindow(0, 0, 1024, 768);
        CKxChildFrame* start = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(start, nullptr);
        KxPumpMessagesFor(50);

        std::string caption;
        main->GetWindowText(caption);
        EXPECT_EQ(caption, "Quillon - 动态显示牌");
        ASSERT_NE(main->GetMenu(), nullptr);
        EXPECT_EQ(main->GetMenu()->m_hMenu, start->m_hMenuShared);  // the page's menu
        EXPECT_TRUE(start->IsMaximized());
        kxshelltest::SaveWindowPicture(main->m_hWnd, "main-frame.png");

        CWnd* menuBar = main->GetDlgItem(AFX_IDW_MENUBAR);
        ASSERT_NE(menuBar, nullptr);
        CRect barRect;
        menuBar->GetClientRect(&barRect);
        std::vector<kxframetest::ShownItem> shown;
        kxframetest::WhenPopupOpens([&](QMenu* popup) {
            shown = kxframetest::ShownItems(popup);
            kxshelltest::SaveWindowPicture(main->m_hWnd, "main-frame-menu.png", popup);
            kxframetest::PressMenuKeys({Qt::Key_Escape});
        });
        kxtest::Click(menuBar->m_hWnd, CPoint(12, barRect.Height() / 2));
        KxPumpMessagesFor(50);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().text, reinterpret_cast<const char*>(u8"连接主站(&C)..."));  // texts come as UTF-8
    }
    CurrentStartupServices() = saved;
}

}  // namespace
