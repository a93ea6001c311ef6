#include "DlgPublicInput.h"

#include "DialogResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgPublicInput, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(CDlgInputName, CQuorBaseDialog)

namespace {

constexpr const char* kNotDigits = "请输入数字";
constexpr const char* kEmptyText = "不允许空字符串";
constexpr const char* kNameInUse = "该命名已经存在，请重新输入";

bool IsAllAsciiDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CDlgPublicInput::CDlgPublicInput(CWnd* pParent) : CQuorBaseDialog(IDD_PUBLIC_INPUT, pParent)
{
    RegisterDialogResources();
}

INT_PTR CDlgPublicInput::DoModalInput(const char* caption, const char* prompt, const char* text,
                                      const std::vector<std::string>* namesInUse, DWORD styleFlags)
{
    if (caption)
        m_strCaption = caption;
    if (prompt)
        m_strPrompt = prompt;
    if (text)
        m_strText = text;
    m_pNamesInUse = namesInUse;
    m_dwStyleFlags = styleFlags;
    return DoModal();
}

void CDlgPublicInput::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PUBLIC_INPUT_EDIT, m_strText);
}

BOOL CDlgPublicInput::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (!m_strCaption.empty())
        SetWindowText(m_strCaption.c_str());
    if (!m_strPrompt.empty())
        SetDlgItemText(IDC_PUBLIC_INPUT_PROMPT, m_strPrompt.c_str());
    if (CWnd* edit = GetDlgItem(IDC_PUBLIC_INPUT_EDIT)) {
        edit->ModifyStyle(0, m_dwStyleFlags);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    return TRUE;
}

std::string CDlgPublicInput::RefusalOf(const std::string& text) const
{
    if ((m_dwStyleFlags & ES_NUMBER) && !IsAllAsciiDigits(text))
        return kNotDigits;
    if (text.empty())
        return kEmptyText;
    if (m_pNamesInUse && std::find(m_pNamesInUse->begin(), m_pNamesInUse->end(), text) != m_pNamesInUse->end())
        return kNameInUse;
    return {};
}

void CDlgPublicInput::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const std::string refusal = RefusalOf(m_strText);
    if (refusal.empty())
        return CQuorBaseDialog::OnOK();
    ::MessageBox(m_hWnd, refusal.c_str(), "错误", MB_OK | MB_ICONINFORMATION);
    if (refusal == kNameInUse)
        if (CWnd* edit = GetDlgItem(IDC_PUBLIC_INPUT_EDIT)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
}

CDlgInputName::CDlgInputName(CWnd* pParent) : CQuorBaseDialog(IDD_INPUT_NAME, pParent)
{
    RegisterDialogResources();
}

void CDlgInputName::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INPUT_NAME_EDIT, m_strName);
}
