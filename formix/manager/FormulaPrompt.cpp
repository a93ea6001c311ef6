/*
 * Runs two modal prompts that check or convert their input on OK before they close. In the text
 * prompt, OnOK copies the edit into m_text and tests it by mode: a name must not be empty, a new
 * password must equal m_confirmation, and otherwise m_pFormula must accept the password. Refuse
 * leaves the dialog open for another try. The conflict prompt writes its choice straight into the
 * owner's option word, so that word must outlive the dialog.
 */
#include "FormulaPrompt.h"

#include <Expression.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>

CDlgFormulaPrompt::CDlgFormulaPrompt(CWnd* pParent, const std::string& title, const std::string& prompt,
                                     uint8_t mode)
    : CQuorBaseDialog(IDD, pParent), m_title(title), m_prompt(prompt), m_mode(mode)
{
}

void CDlgFormulaPrompt::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kEdit, m_text);
}

BOOL CDlgFormulaPrompt::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Character 0 turns masking off, so a name is typed in plain sight.
    if (m_mode == kNameMode)
        SendDlgItemMessage(kEdit, EM_SETPASSWORDCHAR, 0, 0);
    SetWindowText(m_title.c_str());
    SetDlgItemText(kPrompt, m_prompt.c_str());
    return TRUE;
}

void CDlgFormulaPrompt::Refuse(const char* message)
{
    ::MessageBox(m_hWnd, message, " 提示 ", MB_OK);
    if (CWnd* edit = GetDlgItem(kEdit))
        edit->SetFocus();
}

void CDlgFormulaPrompt::OnOK()
{
    UpdateData(TRUE);
    if (m_mode == kNameMode) {
        // Only the empty text is refused: a name of blanks is taken as it is.
        if (m_text.empty())
            return Refuse(" 名称不能为空，请重新输入... ");
    } else if (!m_confirmation.empty()) {
        if (m_text != m_confirmation)
            return Refuse(" 确认密码输入错误，请重新输入... ");
    } else if (!m_pFormula || !m_pFormula->CheckPassword(m_text)) {
        // The formula keeps a salted hash; the typed text is checked against it.
        return Refuse(" 密码输入不对，请重新输入... ");
    }
    EndDialog(IDOK);
}

CDlgImportConflict::CDlgImportConflict(CWnd* pParent, uint16_t* ownerOptions)
    : CQuorBaseDialog(IDD, pParent), m_pOwnerOptions(ownerOptions)
{
}

void CDlgImportConflict::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstRadio, m_option);
}

void CDlgImportConflict::OnOK()
{
    UpdateData(TRUE);
    static constexpr uint16_t kBits[] = {kBitOverwrite, kBitRename, kBitGoBack};
    // Only the three low bits change: with options 0x15 and m_option 1, 0x15 & ~7 is 0x10, and
    // kBitRename makes it 0x12.
    if (m_pOwnerOptions && m_option >= 0 && m_option < 3)
        *m_pOwnerOptions = uint16_t((*m_pOwnerOptions & ~7u) | kBits[m_option]);
    EndDialog(IDOK);
}
