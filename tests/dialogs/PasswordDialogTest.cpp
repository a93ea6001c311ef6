// The change-password dialog: its refusals, and what OK hands back.
#include "DialogResources.h"
#include "DialogTestSupport.h"
#include "DlgChangePassword.h"
#include "ModalLoopDriver.h"

#include <LetterCodec.h>

#include <gtest/gtest.h>

#include <cstring>

using dialogtest::MessageBoxRecorder;

namespace {

// The four edits in the order they are filled: user name, old password, new password and its
// repetition.
struct Typed {
    std::string user, oldPassword, newPassword, confirm;
};

// A refused run ends with IDCANCEL and the refusal in messages; an accepted one with IDOK and no
// messages.
struct Outcome {
    INT_PTR result = 0;
    std::vector<std::string> messages;
    std::vector<std::string> editsAfterOk;  // the three password edits, when still open
};

// Sets up the driver first, then blocks in DoModal; the driver fills the edits and presses OK from
// inside the modal loop once the window is visible.
Outcome RunWith(CDlgChangePassword& dialog, const Typed& typed, const char* picture = nullptr)
{
    Outcome outcome;
    MessageBoxRecorder boxes;
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       dialog.SetDlgItemText(IDC_PASSWORD_USER, typed.user.c_str());
                                       dialog.SetDlgItemText(IDC_PASSWORD_OLD, typed.oldPassword.c_str());
                                       dialog.SetDlgItemText(IDC_PASSWORD_NEW, typed.newPassword.c_str());
                                       dialog.SetDlgItemText(IDC_PASSWORD_CONFIRM, typed.confirm.c_str());
                                       // Taken before OK, while the window is certain to be open
                                       // and filled.
                                       if (picture)
                                           dialogtest::SaveWindowPicture(dialog.m_hWnd, picture);
                                       dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                       // The recorder notes the refusal while SendMessage is still
                                       // running, so an entry here means the dialog did not close
                                       // and has to be cancelled for DoModal to return.
                                       if (!boxes.texts.empty())  // refused: still open
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    outcome.result = dialog.DoModal();
    outcome.messages = boxes.texts;
    return outcome;
}

// The name is judged first, then the length of the new password, then its repetition. Two empty
// new passwords match each other and are still refused for their length, and the comparison
// respects case, so "NEW1" does not confirm "new1".
TEST(ChangePasswordTest, OkRefusesBadNamesAndPasswordsInOrder)
{
    // 64 bytes is the longest name accepted; the second case adds one more to cross the limit.
    const std::string name64(64, 'u');
    struct Case {
        Typed typed;
        const char* refusal;
    } cases[] = {
        {{"", "a", "b", "b"}, "用户名不能为空或者长度超过最大长度!"},
        {{name64 + "u", "a", "b", "b"}, "用户名不能为空或者长度超过最大长度!"},
        {{"张三", "a", "", ""}, "密码不能为空或者长度超过最大长度!"},
        {{"张三", "a", std::string(65, 'p'), std::string(65, 'p')}, "密码不能为空或者长度超过最大长度!"},
        {{"张三", "a", "new1", "new2"}, "您输入的新密码不匹配,请重新输入!"},
        {{"张三", "a", "new1", "NEW1"}, "您输入的新密码不匹配,请重新输入!"},
    };
    for (const Case& c : cases) {
        CDlgChangePassword dialog;
        const Outcome outcome = RunWith(dialog, c.typed);
        EXPECT_EQ(outcome.result, IDCANCEL) << c.refusal;
        // Exactly one message: the first failed check ends the handling of OK.
        EXPECT_EQ(outcome.messages, std::vector<std::string>{c.refusal});
    }
}

// Against the password of the login, a wrong old password is refused before
// the new one is looked at; the right one, also an empty one, goes through.
TEST(ChangePasswordTest, AWrongOldPasswordIsRefusedAndTheDialogStays)
{
    const struct {
        // The password used at login, which the typed old password has to equal.
        const char* login;
        Typed typed;
        INT_PTR result;
        std::vector<std::string> messages;
    } cases[] = {
        {"旧密码1", {"张三", "旧密码2", "new1", "new1"}, IDCANCEL, {"您输入的旧密码不正确,请重新输入!"}},
        {"旧密码1", {"张三", "", "", ""}, IDCANCEL, {"您输入的旧密码不正确,请重新输入!"}},
        {"旧密码1", {"张三", "旧密码1", "new1", "new1"}, IDOK, {}},
        {"", {"张三", "", "new1", "new1"}, IDOK, {}},
    };
    for (const auto& c : cases) {
        CDlgChangePassword dialog;
        // Has to come before the dialog runs. The other tests leave this call out, and there an
        // arbitrary old password goes through.
        dialog.CheckOldPasswordAgainst(c.login);
        const Outcome outcome = RunWith(dialog, c.typed);
        EXPECT_EQ(outcome.result, c.result) << c.typed.oldPassword;
        // In the second case the new password is empty as well, yet the message is about the old
        // one, which shows the order of the checks.
        EXPECT_EQ(outcome.messages, c.messages) << c.typed.oldPassword;
    }
}

TEST(ChangePasswordTest, OkHandsBackTheNameAndTheScrambledPasswords)
{
    CDlgChangePassword dialog;
    std::memcpy(dialog.m_fields.userName, "张三", 4);
    const Outcome outcome = RunWith(dialog, {"张三", "", "新密码8", "新密码8"}, "change-password.png");
    ASSERT_EQ(outcome.result, IDOK);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(CDlgChangePassword::FieldText(dialog.m_fields.userName), "张三");
    // The field holds the scrambled form, and unscrambling it must give back what was typed.
    EXPECT_EQ(UnscramblePassword(CDlgChangePassword::FieldText(dialog.m_fields.newPassword)), "新密码8");
    EXPECT_EQ(UnscramblePassword(CDlgChangePassword::FieldText(dialog.m_fields.oldPassword)), "");
    // The typed characters must not be readable in the stored field.
    EXPECT_EQ(CDlgChangePassword::FieldText(dialog.m_fields.newPassword).find("新密码"), std::string::npos);
}

TEST(ChangePasswordTest, SixtyFourByteNamesAndLongScramblesFillTheirFieldsExactly)
{
    CDlgChangePassword dialog;
    const std::string name64(64, 'u');
    // Short enough to be accepted as typed, so the length limit applies to the password itself and
    // not to its scrambled form.
    const std::string password(40, 'p');  // scrambled to far more than 64 letters
    ASSERT_EQ(RunWith(dialog, {name64, password, password, password}).result, IDOK);
    // Built with an explicit length, because a name of 64 bytes fills the field and leaves no room
    // for a terminator.
    EXPECT_EQ(std::string(dialog.m_fields.userName, 64), name64);
    const std::string stored(dialog.m_fields.newPassword, 64);
    // No zero among the 64 bytes means the long scramble was cut to the size of the field, without
    // a terminator.
    EXPECT_EQ(stored.find('\0'), std::string::npos);
    // FieldText has to stop at the end of the array when it finds no terminator there.
    EXPECT_EQ(CDlgChangePassword::FieldText(dialog.m_fields.newPassword).size(), 64u);
}

TEST(ChangePasswordTest, CancelLeavesTheFieldsAsTheCallerSetThem)
{
    CDlgChangePassword dialog;
    // Six bytes without a terminator; the field counts as "caller" because the rest of a new
    // dialog's fields is zero.
    std::memcpy(dialog.m_fields.userName, "caller", 6);
    MessageBoxRecorder boxes;
    std::string typedAfterCancel = "?";
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       dialog.SetDlgItemText(IDC_PASSWORD_USER, "other");
                                       dialog.SetDlgItemText(IDC_PASSWORD_NEW, "secret");
                                       dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The typed "other" and "secret" must not reach m_fields, which OK alone may change.
    EXPECT_EQ(CDlgChangePassword::FieldText(dialog.m_fields.userName), "caller");
    EXPECT_EQ(dialog.m_fields.newPassword[0], '\0');
}

}  // namespace
