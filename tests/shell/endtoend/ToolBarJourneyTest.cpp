// The main tool bar through the real program against the synthetic market:
// the labels chosen in its customise dialog and the buttons taken off and put
// back there, kept across a restart.
#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <ModalLoopDriver.h>

#include <ClientStartup.h>
#include <CommDataManager.h>
#include <QuoteSiteFixture.h>
#include <CustomizeDialog.h>
#include <MainFrame.h>
#include <ToolBarEx.h>

#include <GuiTestSupport.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/ToolBarCustomize.h>

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <string>
#include <vector>

namespace toolbarjourney {

// One run of the program: the journey on its main window, then the close.
void RunProgram(const std::function<void(CMainFrame&)>& journey)
{
    ReleaseAllMarkets();
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    journey(*program.Main());
    program.Main()->PostMessage(WM_CLOSE);
    program.App().Run();
}

std::vector<UINT> Commands(const CToolBarEx& bar)
{
    std::vector<UINT> commands;
    for (const ToolBarExButton& button : bar.Buttons())
        commands.push_back(button.command);
    return commands;
}

CPoint CentreOf(const CRect& rect) { return rect.CenterPoint(); }

// The user double clicks the bar beside its buttons; `act` runs once the
// customise dialog shows, and the user closes it with 关闭.
bool WhileCustomizing(CToolBarEx& bar, const std::function<void(CDialog&)>& act)
{
    CDialog* dialog = nullptr;
    kxtest::ModalLoopDriver driver(
        [&dialog] {
            dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandle(::GetActiveWindow()));
            return dialog && dialog->GetDlgItem(IDC_CUSTOMIZE_CURRENT) && dialog->IsWindowVisible();
        },
        [&] {
            act(*dialog);
            CRect close;
            dialog->GetDlgItem(IDCANCEL)->GetClientRect(&close);
            kxtest::Click(dialog->GetDlgItem(IDCANCEL)->m_hWnd, CentreOf(close));
        });
    // Beside the buttons: right of the last one when the bar shows room
    // there, else the gap of a separator.
    CRect last, client, gap;
    bar.GetItemRect(bar.GetCount() - 1, &last);
    bar.GetClientRect(&client);
    CPoint beside((last.right + client.right) / 2, client.CenterPoint().y);
    for (int i = 0; last.right >= client.right && i < bar.GetCount(); ++i)
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR) {
            bar.GetItemRect(i, &gap);
            beside = gap.CenterPoint();
            break;
        }
    kxtest::DoubleClick(bar.m_hWnd, beside);
    KxPumpMessagesFor(50);
    return driver.Acted();
}

// A click on the list's line with the text, then on the button.
void ClickLineThenButton(CDialog& dialog, UINT list, const std::string& text, UINT button)
{
    const auto line = int(dialog.SendDlgItemMessage(int(list), LB_FINDSTRINGEXACT, WPARAM(-1),
                                                    reinterpret_cast<LPARAM>(text.c_str())));
    ASSERT_GE(line, 0) << text;
    CRect item, face;
    dialog.SendDlgItemMessage(int(list), LB_GETITEMRECT, WPARAM(line), reinterpret_cast<LPARAM>(&item));
    kxtest::Click(dialog.GetDlgItem(int(list))->m_hWnd, CentreOf(item));
    ASSERT_EQ(dialog.SendDlgItemMessage(int(list), LB_GETCURSEL), line);
    dialog.GetDlgItem(int(button))->GetClientRect(&face);
    kxtest::Click(dialog.GetDlgItem(int(button))->m_hWnd, CentreOf(face));
}

// 删除 in the customise dialog takes a button off the main bar, and the bar
// of the next start lacks it; 添加 there puts it back.
TEST(ToolBarJourney, AButtonTakenOffInTheCustomiseDialogStaysOffUntilItIsAddedAgain)
{
    kxshelltest::ProgramFolderReset reset;
    kxshelltest::JourneySite site;
    ASSERT_TRUE(site.Ready());
    ToolBarExButton removed;
    RunProgram([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        ASSERT_FALSE(bar.Buttons().empty());
        removed = bar.Buttons().front();
        ASSERT_NE(removed.command, UINT(ID_SEPARATOR));
        ASSERT_TRUE(WhileCustomizing(bar, [&](CDialog& dialog) {
            ClickLineThenButton(dialog, IDC_CUSTOMIZE_CURRENT, removed.text, IDC_CUSTOMIZE_REMOVE);
            KxPumpMessagesFor(100);
            kxshelltest::SaveWindowPicture(dialog.m_hWnd, "toolbar-customise.png");
        })) << "no customise dialog beside the buttons";
        const std::vector<UINT> shown = Commands(bar);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), removed.command), 0);
    });
    RunProgram([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        std::vector<UINT> shown = Commands(bar);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), removed.command), 0) << "the button came back at the restart";
        ASSERT_TRUE(WhileCustomizing(bar, [&](CDialog& dialog) {
            ClickLineThenButton(dialog, IDC_CUSTOMIZE_AVAILABLE, removed.text, IDC_CUSTOMIZE_ADD);
        }));
        shown = Commands(bar);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), removed.command), 1) << "添加 did not return the button";
        EXPECT_GE(bar.CommandToIndex(removed.command), 0);
    });
}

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
    RunProgram([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        ASSERT_NE(labels(bar), "") << "the bar starts with its labels";
        ASSERT_TRUE(chooseTextOption(bar, TOOLBAR_TEXT_NONE));
        EXPECT_EQ(labels(bar), "");
        kxshelltest::SaveWindowPicture(main.m_hWnd, "toolbar-without-labels.png");
    });
    RunProgram([&](CMainFrame& main) {
        CToolBarEx& bar = main.ToolBar(CMainFrame::ToolBarKind::Main);
        EXPECT_EQ(CToolBarEx::TextOption(), TOOLBAR_TEXT_NONE);
        EXPECT_EQ(labels(bar), "") << "the labels came back after the restart";
        ASSERT_TRUE(chooseTextOption(bar, TOOLBAR_TEXT_LABELS));
        EXPECT_NE(labels(bar), "");
    });
}

}  // namespace toolbarjourney
