// CPropertyPage: a dialog made as a child of its sheet, answering the
// sheet's PSN_ notices through its virtual handlers.
#include "kxplat/PropertyPage.h"

#include "kxplat/Resources.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::CreatePage(CWnd* pSheet)
{
    const KxDialogResource* found = KxFindDialog(m_nIDTemplate);
    if (!found)
        return FALSE;
    // A page is a borderless child whatever its template says.
    KxDialogResource page = *found;
    page.style = (page.style & ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | DS_CENTER))
                 | WS_CHILD | DS_CONTROL;
    page.x = page.y = 0;
    return CreateIndirect(page, pSheet);
}

std::string CPropertyPage::GetTitle() const
{
    if (std::string text; m_nIDCaption && KxLoadString(m_nIDCaption, text))
        return text;
    const KxDialogResource* found = KxFindDialog(m_nIDTemplate);
    return found ? found->caption : std::string();
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

// Pages do not end dialogs: the sheet does.
void CPropertyPage::OnOK() { m_modified = false; }
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_modified = bChanged;
    if (CWnd* sheet = GetParent())
        sheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(m_hWnd.id));
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *pResult = OnKillActive() ? FALSE : TRUE; return TRUE;
    case PSN_APPLY: *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID; return TRUE;
    case PSN_RESET: OnReset(); *pResult = 0; return TRUE;
    case PSN_QUERYCANCEL: *pResult = OnQueryCancel() ? FALSE : TRUE; return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
}
