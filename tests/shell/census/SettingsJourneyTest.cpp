// 系统设置 as the user goes through it: the values changed on its pages are
// back after 系统→退出 and a new start, and in force; the exit asks first
// while "关闭系统时候显示提示" is ticked. Beside it the password dialog
// refuses a wrong old password and the stock calculator shows no loss
// before anything is typed.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <DialogResources.h>
#include <DlgChangePassword.h>
#include <DlgInvestCalc.h>
#include <PublicData.h>
#include <SettingsSheetResources.h>
#include <SystemSetProSheet.h>

#include <GuiTestSupport.h>
#include <KxDataTip.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TabCtrl.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <WidgetBackend.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settingsjourney {

constexpr int kPageTurnEdit = 26165;
constexpr int kTipLinesEdit = 26175;
constexpr int kMultiDayEdit = 26170;
constexpr int kBigOrderEdit = 26177;
constexpr int kAskOnExitBox = 26211;

template <class Window>
Window* ActiveWindowOf()
{
    return dynamic_cast<Window*>(CWnd::GetActiveWindow());
}

CFrameWnd& MainWindow() { return *dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

void ClickControl(CWnd* control)
{
    ASSERT_NE(control, nullptr);
    CRect client;
    control->GetClientRect(&client);
    kxtest::Click(control->m_hWnd, client.CenterPoint());
}

// The Qt widget of the control's kind inside its window.
template <class Widget>
Widget* QtOf(CWnd* control)
{
    QWidget* widget = control ? KxWidgetOf(control->m_hWnd) : nullptr;
    auto* own = qobject_cast<Widget*>(widget);
    return own ? own : widget ? widget->findChild<Widget*>() : nullptr;
}

void PressQtKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

// Clicks into the edit, selects what it holds (Ctrl+A) and types the text
// (GBK) over it.
void TypeOver(CWnd* edit, const std::string& text)
{
    ClickControl(edit);
    auto* line = QtOf<QLineEdit>(edit);
    ASSERT_NE(line, nullptr);
    PressQtKey(line, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(kx::GbkToUtf8(text)));
    QCoreApplication::sendEvent(line, &commit);
    std::string typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(typed, text);
}

// Goes along the sheet's tabs with the arrow keys to the page with that
// template (the strip is too narrow to show every tab) and gives the page.
CPropertyPage* ShowPage(CSystemSetProSheet& sheet, UINT pageTemplate)
{
    int wanted = -1;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.GetPage(i)->GetTemplateId() == pageTemplate)
            wanted = i;
    auto* bar = QtOf<QTabBar>(sheet.GetTabControl());
    if (wanted < 0 || !bar) {
        ADD_FAILURE() << "no page " << pageTemplate;
        return nullptr;
    }
    for (int step = 0; step < sheet.GetPageCount() && sheet.GetActiveIndex() != wanted; ++step)
        PressQtKey(bar, sheet.GetActiveIndex() < wanted ? Qt::Key_Right : Qt::Key_Left);
    KxPumpMessagesFor(50);
    EXPECT_EQ(sheet.GetActiveIndex(), wanted) << "the tabs did not show page " << pageTemplate;
    return sheet.GetActivePage();
}

std::string TextOf(CWnd* page, int control)
{
    std::string text;
    if (CWnd* shown = page->GetDlgItem(control))
        shown->GetWindowText(text);
    return text;
}

// Opens 工具→系统设置 and runs the act on the sheet, which the act ends.
void InSettingsSheet(const std::function<void(CSystemSetProSheet&)>& act)
{
    kxtest::ModalLoopDriver driver([] { return ActiveWindowOf<CSystemSetProSheet>() != nullptr; },
                                   [&] { act(*ActiveWindowOf<CSystemSetProSheet>()); });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"工具", "系统设置"}));
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return driver.Acted(); }, 10000)) << "系统设置 did not open";
}

// The values a new process starts with: the display settings live in one
// object for the process, which the next start of the program in this
// test would otherwise find already changed.
void ForgetOptionsInMemory()
{
    CPublicData& settings = *GetPublicData();
    for (const auto& original : settings.m_optionDefaults)
        if (OptionItem* item = settings.GetOptionItem(original->m_id))
            item->m_text = original->m_text;
    CKxDataTip::s_nMaxLines = 8;
}

// 系统→退出 with the user's answer to any question; the questions asked.
std::vector<std::string> ExitAnswering(kxshelltest::MarketProgram& program, int answer)
{
    std::vector<std::string> asked;
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        asked.push_back(request.text);
        return answer;
    });
    const bool chosen = kxshelltest::ChooseFromMenuBar({"系统", "退出"});
    EXPECT_TRUE(chosen);
    KxPumpMessagesFor(200);
    // Not chosen, nothing would end the program's loop.
    if (chosen && (answer == IDYES || asked.empty()))
        EXPECT_EQ(program.Program().App().Run(), 0) << "the program did not end";
    return asked;
}

TEST(SettingsJourney, ChangedSystemSettingsAreBackAfterTheExitAndANewStart)
{
    kxshelltest::ProgramFolderReset reset;
    ForgetOptionsInMemory();
    {
        kxshelltest::MarketProgram program(kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        InSettingsSheet([](CSystemSetProSheet& sheet) {
            CPropertyPage* basic = ShowPage(sheet, IDD_SYSTEM_BASIC);
            TypeOver(basic->GetDlgItem(kPageTurnEdit), "5");
            TypeOver(basic->GetDlgItem(kTipLinesEdit), "20");
            CPropertyPage* advanced = ShowPage(sheet, IDD_SYSTEM_ADVANCED);
            TypeOver(advanced->GetDlgItem(kMultiDayEdit), "15");
            TypeOver(advanced->GetDlgItem(kBigOrderEdit), "800");
            EXPECT_TRUE(advanced->IsDlgButtonChecked(kAskOnExitBox)) << "ticked at first";
            ClickControl(advanced->GetDlgItem(kAskOnExitBox));
            EXPECT_FALSE(advanced->IsDlgButtonChecked(kAskOnExitBox));
            CPropertyPage* programs = ShowPage(sheet, IDD_EXTERNAL_PROGRAMS);
            ClickControl(programs->GetDlgItem(IDC_EXTERNAL_ADD));
            TypeOver(programs->GetDlgItem(IDC_EXTERNAL_TITLE), "终端");
            TypeOver(programs->GetDlgItem(IDC_EXTERNAL_COMMAND), "/usr/bin/xterm");
            ClickControl(sheet.GetDlgItem(IDOK));
        });
        EXPECT_EQ(CKxDataTip::s_nMaxLines, 20) << "the tip lines are not in force";
        EXPECT_TRUE(ExitAnswering(program, IDNO).empty()) << "unticked, the exit asked";
    }
    ForgetOptionsInMemory();
    {
        kxshelltest::MarketProgram again(kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(again.StartPage(), nullptr) << "the program did not log in again";
        EXPECT_EQ(CKxDataTip::s_nMaxLines, 20) << "the tip lines are not in force after the restart";
        InSettingsSheet([](CSystemSetProSheet& sheet) {
            CPropertyPage* basic = ShowPage(sheet, IDD_SYSTEM_BASIC);
            EXPECT_EQ(TextOf(basic, kPageTurnEdit), "5");
            EXPECT_EQ(TextOf(basic, kTipLinesEdit), "20");
            CPropertyPage* programs = ShowPage(sheet, IDD_EXTERNAL_PROGRAMS);
            auto* list = static_cast<CListBox*>(programs->GetDlgItem(IDC_EXTERNAL_LIST));
            ASSERT_EQ(list->GetCount(), 1);
            EXPECT_EQ(TextOf(programs, IDC_EXTERNAL_COMMAND), "/usr/bin/xterm") << "the path as typed";
            EXPECT_EQ(TextOf(programs, IDC_EXTERNAL_FOLDER), "/usr/bin/");
            CPropertyPage* advanced = ShowPage(sheet, IDD_SYSTEM_ADVANCED);
            EXPECT_EQ(TextOf(advanced, kMultiDayEdit), "15");
            EXPECT_EQ(TextOf(advanced, kBigOrderEdit), "800");
            EXPECT_FALSE(advanced->IsDlgButtonChecked(kAskOnExitBox));
            kxshelltest::SaveWindowPicture(sheet.m_hWnd, "settings-after-restart.png");
            ClickControl(advanced->GetDlgItem(kAskOnExitBox));
            ClickControl(sheet.GetDlgItem(IDOK));
        });
        // Ticked, the exit asks; No keeps the program, Yes ends it.
        const std::vector<std::string> question{"是否退出系统？"};
        EXPECT_EQ(ExitAnswering(again, IDNO), question);
        ASSERT_NE(again.Program().Main(), nullptr) << "No ended the program";
        EXPECT_EQ(ExitAnswering(again, IDYES), question);
    }
    ForgetOptionsInMemory();
}

TEST(SettingsJourney, AWrongOldPasswordIsRefusedWithAMessageAndTheDialogStays)
{
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    std::vector<std::string> messages;
    bool stayed = false;
    // The dialog shows when its loop first goes idle, which may come after it is active.
    kxtest::ModalLoopDriver change([] {
        const auto* shown = ActiveWindowOf<CDlgChangePassword>();
        return shown && shown->IsWindowVisible();
    }, [&] {
        CDlgChangePassword* dialog = ActiveWindowOf<CDlgChangePassword>();
        TypeOver(dialog->GetDlgItem(IDC_PASSWORD_OLD), "not-the-login");
        TypeOver(dialog->GetDlgItem(IDC_PASSWORD_NEW), "new-secret");
        TypeOver(dialog->GetDlgItem(IDC_PASSWORD_CONFIRM), "new-secret");
        {
            KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
                messages.push_back(request.text);
                return IDOK;
            });
            ClickControl(dialog->GetDlgItem(IDOK));
        }
        KxPumpMessagesFor(50);
        stayed = ::IsWindow(dialog->m_hWnd) && dialog->IsWindowVisible();
        if (stayed)
            kxshelltest::SaveWindowPicture(dialog->m_hWnd, "change-password-refused.png");
        // Whatever happened, the dialog's loop ends, so the test cannot hang in it.
        if (::IsWindow(dialog->m_hWnd))
            dialog->EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "修改密码"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return change.Acted(); }, 10000)) << "修改密码 did not open";
    EXPECT_EQ(messages, std::vector<std::string>{"您输入的旧密码不正确,请重新输入!"});
    EXPECT_TRUE(stayed) << "the dialog closed";
}

TEST(SettingsJourney, TheStockCalculatorShowsNoLossBeforeAnythingIsTyped)
{
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"工具", "股市计算器"}));
    CDlgInvestCalc* calculator = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (calculator = ActiveWindowOf<CDlgInvestCalc>()) != nullptr; }, 5000));
    kxshelltest::SaveWindowPicture(calculator->m_hWnd, "stock-calculator-empty.png");
    // 投入资金, 回收资金, 总手续费, 盈亏金额, 盈亏比率 and 保本价位.
    for (const int result : {10236, 10043, 10044, 10045, 10046, 10235})
        EXPECT_EQ(TextOf(calculator, result), "") << result;
    EXPECT_EQ(TextOf(calculator, 10232), "5.5") << "the rate in per mille";
    ClickControl(calculator->GetDlgItem(IDCANCEL));
    EXPECT_TRUE(KxPumpMessagesUntil([] { return ActiveWindowOf<CDlgInvestCalc>() == nullptr; }, 5000));
}

}  // namespace settingsjourney
