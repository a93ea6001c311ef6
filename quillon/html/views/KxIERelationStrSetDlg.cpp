/*
 * Lets the user add, look up and delete name and text pairs kept in one section of the application
 * profile. The combo box holds only names; the text of a picked name is read from the profile each
 * time. A caller may lend a pair through m_pAssociation before the dialog opens: it is saved and
 * shown at the start and filled from the fields on OK.
 */
#include "KxIERelationStrSetDlg.h"

#include <WriteReadStandardConfig.h>

#include <kxplat/MessageBox.h>
#include <kxplat/WinApp.h>

#include "BrowserResources.h"

namespace {

void WriteAssociation(const std::string& name, const std::string& text)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(CKxIERelationStrSetDlg::kSection, name.c_str(), text.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CKxIERelationStrSetDlg, CQuorBaseDialog)
    ON_CONTROL(BN_CLICKED, IDC_ASSOC_ADD, &CKxIERelationStrSetDlg::OnAdd)
    ON_CONTROL(BN_CLICKED, IDC_ASSOC_DELETE, &CKxIERelationStrSetDlg::OnDelete)
    ON_CONTROL(CBN_SELCHANGE, IDC_ASSOC_NAME, &CKxIERelationStrSetDlg::OnNameSelected)
END_MESSAGE_MAP()

CKxIERelationStrSetDlg::CKxIERelationStrSetDlg(CWnd* pParent) : CQuorBaseDialog(IDD_ASSOCIATION, pParent)
{
    RegisterBrowserResources();
}

BOOL CKxIERelationStrSetDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Has to come before any use of m_names, which has no window until then.
    m_names.SubclassDlgItem(IDC_ASSOC_NAME, this);
    // Saved before the names are read below, so a lent name can already be among them.
    if (m_pAssociation) {
        m_names.SetWindowText(m_pAssociation->name.c_str());
        SetDlgItemText(IDC_ASSOC_TEXT, m_pAssociation->text.c_str());
        if (!m_pAssociation->name.empty() && !m_pAssociation->text.empty())
            WriteAssociation(m_pAssociation->name, m_pAssociation->text);
    }
    const CWinApp* app = AfxGetApp();
    std::vector<std::string> names;
    if (app && app->m_pszProfileName)
        ReadProfileSectionNames(kSection, names, app->m_pszProfileName);
    for (const std::string& name : names)
        m_names.AddString(name.c_str());
    return TRUE;
}

std::string CKxIERelationStrSetDlg::NameText() const
{
    std::string text;
    m_names.GetWindowText(text);
    return text;
}

std::string CKxIERelationStrSetDlg::StringText() const
{
    std::string text;
    GetDlgItemText(IDC_ASSOC_TEXT, text);
    return text;
}

void CKxIERelationStrSetDlg::ClearFields()
{
    m_names.SetWindowText("");
    SetDlgItemText(IDC_ASSOC_TEXT, "");
}

void CKxIERelationStrSetDlg::OnAdd()
{
    const std::string name = NameText();
    const std::string text = StringText();
    if (name.empty()) {
        AfxMessageBox("\"关联名称\"不能为空!", MB_OK);
        m_names.SetFocus();
        return;
    }
    if (text.empty()) {
        AfxMessageBox("\"关联字串\"不能为空!", MB_OK);
        if (CWnd* edit = GetDlgItem(IDC_ASSOC_TEXT))
            edit->SetFocus();
        return;
    }
    WriteAssociation(name, text);
    AfxMessageBox("加入成功!", MB_OK);
}

void CKxIERelationStrSetDlg::OnDelete()
{
    // Without a list selection, as after typing a name, no entry is removed and only the fields
    // are cleared.
    const int selected = m_names.GetCurSel();
    if (selected >= 0) {
        std::string name;
        m_names.GetLBText(selected, name);
        // A null value removes the whole entry, where an empty string would keep the name.
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSection, name.c_str(), nullptr);
        m_names.DeleteString(UINT(selected));
    }
    ClearFields();
}

void CKxIERelationStrSetDlg::OnNameSelected()
{
    // Goes by the list index because the edit part still shows the old name while CBN_SELCHANGE is
    // handled.
    const int selected = m_names.GetCurSel();
    std::string name;
    if (selected >= 0)
        m_names.GetLBText(selected, name);
    const CWinApp* app = AfxGetApp();
    const std::string text = app && !name.empty() ? AfxGetApp()->GetProfileString(kSection, name.c_str(), "") : "";
    SetDlgItemText(IDC_ASSOC_TEXT, text.c_str());
}

void CKxIERelationStrSetDlg::OnOK()
{
    // The lent pair takes the fields even when they are empty, but only a complete pair reaches
    // the profile. Without a lent pair, OK saves nothing.
    if (m_pAssociation) {
        m_pAssociation->name = NameText();
        m_pAssociation->text = StringText();
        if (!m_pAssociation->name.empty() && !m_pAssociation->text.empty())
            WriteAssociation(m_pAssociation->name, m_pAssociation->text);
    }
    CQuorBaseDialog::OnOK();
}
