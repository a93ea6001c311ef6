#include "DlgChangePassword.h"

#include "DialogResources.h"

#include <LetterCodec.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cstring>
#include <string.h>

IMPLEMENT_DYNAMIC(CDlgChangePassword, CQuorBaseDialog)

namespace {

using Field = char[PasswordChangeFields::kFieldSize];

// Up to 64 bytes; the terminator only when there is room for it.
void StoreField(Field& field, const std::string& text)
{
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), std::min(text.size(), sizeof(field)));
}

bool FitsField(const std::string& text) { return !text.empty() && text.size() <= PasswordChangeFields::kFieldSize; }

// Wipes the password texts on every way out of the scope, refusals included.
class PasswordTexts {
public:
    PasswordTexts() = default;
    PasswordTexts(const PasswordTexts&) = delete;
    PasswordTexts& operator=(const PasswordTexts&) = delete;
    ~PasswordTexts()
    {
        for (std::string* text : {&oldText, &newText, &confirmText, &scrambledOld, &scrambledNew})
            explicit_bzero(text->data(), text->size());
    }
    std::string oldText, newText, confirmText, scrambledOld, scrambledNew;
};

}  // namespace

CDlgChangePassword::CDlgChangePassword(CWnd* pParent) : CQuorBaseDialog(IDD_CHANGE_PASSWORD, pParent)
{
    RegisterDialogResources();
}

CDlgChangePassword::~CDlgChangePassword()
{
    // The typed passwords never outlive the dialog in the clear.
    if (m_hWnd)
        ClearEdits();
    explicit_bzero(m_loginPassword.data(), m_loginPassword.size());
}

void CDlgChangePassword::CheckOldPasswordAgainst(const std::string& loginPassword)
{
    m_loginPassword = loginPassword;
    m_checkOld = true;
}

std::string CDlgChangePassword::FieldText(const Field& field)
{
    return std::string(field, strnlen(field, sizeof(field)));
}

BOOL CDlgChangePassword::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetDlgItemText(IDC_PASSWORD_USER, FieldText(m_fields.userName).c_str());
    if (CWnd* old = GetDlgItem(IDC_PASSWORD_OLD))
        old->SetFocus();
    return FALSE;
}

void CDlgChangePassword::Refuse(const char* text, UINT editId)
{
    ::MessageBox(m_hWnd, text, "提示", MB_OK | MB_ICONWARNING);
    if (CWnd* edit = GetDlgItem(int(editId))) {
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SetFocus();
    }
}

void CDlgChangePassword::ClearEdits()
{
    for (UINT id : {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM})
        SetDlgItemText(int(id), "");
}

void CDlgChangePassword::OnOK()
{
    std::string user;
    PasswordTexts typed;
    GetDlgItemText(IDC_PASSWORD_USER, user);
    GetDlgItemText(IDC_PASSWORD_OLD, typed.oldText);
    GetDlgItemText(IDC_PASSWORD_NEW, typed.newText);
    GetDlgItemText(IDC_PASSWORD_CONFIRM, typed.confirmText);
    if (!FitsField(user))
        return Refuse("用户名不能为空或者长度超过最大长度!", IDC_PASSWORD_USER);
    StoreField(m_fields.userName, user);
    if (m_checkOld && typed.oldText != m_loginPassword)
        return Refuse("您输入的旧密码不正确,请重新输入!", IDC_PASSWORD_OLD);
    if (!FitsField(typed.newText))
        return Refuse("密码不能为空或者长度超过最大长度!", IDC_PASSWORD_NEW);
    if (typed.confirmText != typed.newText)
        return Refuse("您输入的新密码不匹配,请重新输入!", IDC_PASSWORD_NEW);
    typed.scrambledNew = ScramblePassword(typed.newText);
    typed.scrambledOld = ScramblePassword(typed.oldText);
    StoreField(m_fields.newPassword, typed.scrambledNew);
    StoreField(m_fields.oldPassword, typed.scrambledOld);
    ClearEdits();
    CQuorBaseDialog::OnOK();
}

void CDlgChangePassword::OnCancel()
{
    ClearEdits();
    CQuorBaseDialog::OnCancel();
}
