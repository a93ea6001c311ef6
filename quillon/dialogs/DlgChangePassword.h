// "修改密码": the user name, the old password and the new one twice. On OK
// the passwords are handed back only in their scrambled storage form.
#pragma once

#include <QuorBaseDialog.h>

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct PasswordChangeFields {
    static constexpr size_t kFieldSize = 64;
    char userName[kFieldSize];     // NUL-terminated when shorter than 64 bytes
    char oldPassword[kFieldSize];  // scrambled; no terminator when 64 long
    char newPassword[kFieldSize];
};
#pragma pack(pop)
static_assert(sizeof(PasswordChangeFields) == 192);

class CDlgChangePassword : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgChangePassword)
public:
    explicit CDlgChangePassword(CWnd* pParent = nullptr);
    ~CDlgChangePassword() override;

    // Each field read as at most 64 bytes.
    static std::string FieldText(const char (&field)[PasswordChangeFields::kFieldSize]);

    PasswordChangeFields m_fields{};

    // The password the user logged in with: a typed old password that
    // differs is refused. Without one the old password is not checked.
    void CheckOldPasswordAgainst(const std::string& loginPassword);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Shows the refusal, selects the edit's text and gives it the focus.
    void Refuse(const char* text, UINT editId);
    void ClearEdits();

    std::string m_loginPassword;
    bool m_checkOld = false;
};
