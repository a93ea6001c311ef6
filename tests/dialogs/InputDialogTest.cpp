// The general input dialog's checks of OK, and the bare name prompt.
#include "DialogResources.h"
#include "DialogTestSupport.h"
#include "DlgPublicInput.h"
#include "ModalLoopDriver.h"

#include <kxplat/CommCtrl.h>

#include <gtest/gtest.h>

#include <functional>

using dialogtest::MessageBoxRecorder;

namespace {

// Runs the dialog, types the text and presses OK once; a dialog that
// refused stays open and is then cancelled.
struct OkOutcome {
    // What the modal run returned; after a refusal this is IDCANCEL, because the driver then
    // cancels the dialog itself.
    INT_PTR result = 0;
    std::vector<std::string> messages;
    // The edit's style, read while the dialog is open, since the control is gone once the run
    // returns.
    DWORD editStyle = 0;
};

// The driver has to be set up before run() is called, because run() blocks in the modal loop until
// the dialog closes. The dialog itself is started by the caller, so one helper serves dialogs with
// different entry calls.
OkOutcome PressOkWith(CDialog& dialog, UINT editId, const std::string& text,
                      const std::function<INT_PTR()>& run)
{
    OkOutcome outcome;
    MessageBoxRecorder boxes;
    // Waits for a window that exists and is visible; before that there are no controls to fill.
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       outcome.editStyle = dialog.GetDlgItem(int(editId))->GetStyle();
                                       // Sets the text directly instead of sending keys, so an
                                       // ES_NUMBER edit still receives "12 3" and the check made
                                       // on OK is what gets tested.
                                       dialog.SetDlgItemText(int(editId), text.c_str());
                                       dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                       // Without this cancel a refused dialog would stay in its
                                       // modal loop and run() would not return.
                                       if (!boxes.texts.empty())  // refused: still open
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    outcome.result = run();
    // Tells a real result from a run in which the driver did not get to act.
    EXPECT_TRUE(driver.Acted());
    outcome.messages = boxes.texts;
    return outcome;
}

// An empty text in a number field passes the digit check and is refused for being empty. Blanks
// alone count as text, and names in use are compared exactly, so "ABC" and "abc " are both free
// although "abc" is taken.
TEST(PublicInputTest, OkChecksDigitsThenEmptinessThenNamesInUse)
{
    const std::vector<std::string> names{"自选一", "abc"};
    struct Case {
        DWORD flags;
        const char* text;
        const std::vector<std::string>* names;
        const char* refusal;  // null: accepted
    } cases[] = {
        {ES_NUMBER, "12 3", nullptr, "请输入数字"},
        {ES_NUMBER, "-5", nullptr, "请输入数字"},
        {ES_NUMBER, "1.5", nullptr, "请输入数字"},
        {ES_NUMBER, "１２", nullptr, "请输入数字"},  // full-width digits are not digits
        {ES_NUMBER, "007", nullptr, nullptr},
        {ES_NUMBER, "", nullptr, "不允许空字符串"},
        {0, "", nullptr, "不允许空字符串"},
        {0, "   ", nullptr, nullptr},
        {0, "abc", &names, "该命名已经存在，请重新输入"},
        {0, "自选一", &names, "该命名已经存在，请重新输入"},
        {0, "ABC", &names, nullptr},
        {0, "abc ", &names, nullptr},
    };
    // A new dialog for each case, as a dialog keeps its texts from one run to the next.
    for (const Case& c : cases) {
        CDlgPublicInput dialog;
        const OkOutcome outcome = PressOkWith(dialog, IDC_PUBLIC_INPUT_EDIT, c.text, [&] {
            return dialog.DoModalInput("标题", "提示", "", c.names, c.flags);
        });
        if (c.refusal) {
            EXPECT_EQ(outcome.result, IDCANCEL) << c.text;
            EXPECT_EQ(outcome.messages, std::vector<std::string>{c.refusal}) << c.text;
        } else {
            EXPECT_EQ(outcome.result, IDOK) << c.text;
            EXPECT_TRUE(outcome.messages.empty()) << c.text;
            // The accepted text comes back unchanged: "007" keeps its zeros and "abc " its
            // trailing blank.
            EXPECT_EQ(dialog.m_strText, c.text);
        }
    }
}

// Two runs on one dialog object. The first passes empty caption and prompt, which leave the
// template's texts standing; the second passes null for everything and must show what the first
// run left behind.
TEST(PublicInputTest, NullTextsKeepTheEarlierRunsAndEmptyOnesKeepTheTemplates)
{
    CDlgPublicInput dialog;
    std::string caption, prompt, shown;
    // Presses OK without typing, so the initial text is the one that gets accepted.
    kxtest::ModalLoopDriver first([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                  [&] { dialog.SendMessage(WM_COMMAND, IDOK, 0); });
    ASSERT_EQ(dialog.DoModalInput("", "", "五日线", nullptr, 0), IDOK);

    // Copies the texts out while the window still exists, then cancels; they are compared after
    // the run.
    kxtest::ModalLoopDriver second([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       dialog.GetWindowText(caption);
                                       dialog.GetDlgItemText(IDC_PUBLIC_INPUT_PROMPT, prompt);
                                       dialog.GetDlgItemText(IDC_PUBLIC_INPUT_EDIT, shown);
                                       dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    EXPECT_EQ(dialog.DoModalInput(nullptr, nullptr, nullptr, nullptr, 0), IDCANCEL);
    EXPECT_EQ(shown, "五日线");
    EXPECT_EQ(caption, "输入");
    EXPECT_EQ(prompt, "请输入");
}

TEST(PublicInputTest, PasswordAndNumberFlagsReachTheEdit)
{
    CDlgPublicInput dialog;
    // "1234" passes the digit check, so the run ends with OK and the style can be judged on an
    // accepted dialog.
    const OkOutcome outcome = PressOkWith(dialog, IDC_PUBLIC_INPUT_EDIT, "1234", [&] {
        return dialog.DoModalInput("密码", "请输入密码", "", nullptr, ES_NUMBER | ES_PASSWORD);
    });
    EXPECT_EQ(outcome.result, IDOK);
    // Masks out the other style bits, which belong to the template.
    EXPECT_EQ(outcome.editStyle & (ES_NUMBER | ES_PASSWORD), DWORD(ES_NUMBER | ES_PASSWORD));
}

TEST(InputNameTest, AnEmptyNameClosesWithOk)
{
    CDlgInputName dialog;
    // Unlike the general input dialog, this one does not refuse an empty text: no message appears,
    // and the result is the OK of the first press.
    const OkOutcome outcome = PressOkWith(dialog, IDC_INPUT_NAME_EDIT, "", [&] { return dialog.DoModal(); });
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(dialog.m_strName, "");
}

}  // namespace
