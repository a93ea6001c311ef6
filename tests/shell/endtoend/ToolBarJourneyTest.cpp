// The main tool bar through the real program against the synthetic market:
// the labels chosen in its customise dialog, kept across a restart.
#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <ModalLoopDriver.h>

#include <ClientStartup.h>
#include <CommDataManager.h>
#include <QuoteSiteFixture.h>
#include <CustomizeDialog.h>
#include <MainFrame.h>
#include <ToolBarEx.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/ToolBarCustomize.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace toolbarjourney {

// The main tool bar's customise dialog: "无文字标签" takes the labels off the
// bar at once, and the bar of the next start of the program has none either.
TEST(ToolBarJourney, TheLabelOptionChosenInTheCustomiseDialogOutlivesARestart)
{
    kxshelltest::ProgramFolderReset reset;
    kxshelltest::JourneySite site;
    ASSERT_TRUE(site.Ready());
    const auto labels = [](CToolBarEx& bar) {
        std::string texts;
        for (int i = 0; i < bar.GetCount(); ++i)
            texts += bar.GetButtonText(i);
        return texts;
    };
    const auto chooseTextOption = [](CToolBarEx& bar, int option) {
        CDialog* dialog = nullptr;
        kxtest::ModalLoopDriver driver(
            [&dialog] {
                dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandle(::GetActiveWindow()));
                return dialog && dialog->GetDlgItem(IDC_CUSTOMIZE_TEXT_OPTIONS) && dialog->IsWindowVisible();
            },
            [&] {
                dialog->SendDlgItemMessage(IDC_CUSTOMIZE_TEXT_OPTIONS, CB_SETCURSEL, WPARAM(option));
                dialog->SendMessage(WM_COMMAND, WPARAM(MAKELONG(IDC_CUSTOMIZE_TEXT_OPTIONS, CBN_SELENDOK)), 0);
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        bar.Customize();
        return driver.Acted();
    };
    const auto run = [](const std::function<void(CMainFrame&)>& journey) {
        ReleaseAllMarkets();
        ProgramSiteRecord() = SiteCommonRecord{};
        ResetClientStartupForTests();
        kxshelltest::ProgramUnderTest program;
        ASSERT_NE(program.Main(), nullptr);
        journey(*program.Main());
        program.Main()->PostMessage(WM_CLOSE);
        program.App().Run();
    };

    run([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        ASSERT_NE(labels(bar), "") << "the bar starts with its labels";
        ASSERT_TRUE(chooseTextOption(bar, TOOLBAR_TEXT_NONE));
        EXPECT_EQ(labels(bar), "");
        kxshelltest::SaveWindowPicture(main.m_hWnd, "toolbar-without-labels.png");
    });
    run([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        EXPECT_EQ(CToolBarEx::TextOption(), TOOLBAR_TEXT_NONE);
        EXPECT_EQ(labels(bar), "") << "the labels came back after the restart";
        ASSERT_TRUE(chooseTextOption(bar, TOOLBAR_TEXT_LABELS));
        EXPECT_NE(labels(bar), "");
    });
}

}  // namespace toolbarjourney
