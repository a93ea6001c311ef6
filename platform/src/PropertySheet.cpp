// CPropertySheet: a dialog made from a template built at run time (the tab
// control and the button row), sized in pixels around the largest page.
#include "kxplat/PropertySheet.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

}  // namespace

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_caption(pszCaption ? pszCaption : "")
{
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet() = default;

// ------------------------------------------------------------------ pages

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    if (m_hWnd)
        SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(pPage));
    else
        m_pages.push_back(pPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    if (m_hWnd)
        SendMessage(PSM_REMOVEPAGE, WPARAM(nPage));
    else
        m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_hWnd ? m_active : int(m_psh.nStartPage));
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = UINT(nPage);
        return TRUE;
    }
    return BOOL(SendMessage(PSM_SETCURSEL, WPARAM(nPage)));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCSTR lpszText)
{
    m_caption = lpszText ? lpszText : "";
    if (m_hWnd)
        SetWindowText(m_caption.c_str());
}

// ------------------------------------------------------------------ creation

KxDialogResource CPropertySheet::MakeTemplate() const
{
    KxDialogResource sheet;
    sheet.caption = m_caption;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const KxDialogResource* first = m_pages.empty() ? nullptr : KxFindDialog(m_pages.front()->GetTemplateId());
    sheet.fontFace = first ? first->fontFace : "宋体";
    sheet.pointSize = first ? first->pointSize : 9;
    // Places are set in pixels by LayOut; the template only makes the items.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    sheet.items = {
        {"SysTabControl32", AFX_IDC_TAB_CONTROL, "", 0, 0, 10, 10, child | WS_TABSTOP | WS_CLIPSIBLINGS},
        {"Button", UINT(IDOK), "确定", 0, 0, 10, 10, child | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", UINT(IDCANCEL), "取消", 0, 0, 10, 10, child | WS_TABSTOP | BS_PUSHBUTTON},
    };
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        sheet.items.push_back({"Button", ID_APPLY_NOW, "应用(&A)", 0, 0, 10, 10, child | WS_TABSTOP | WS_DISABLED});
    return sheet;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty())
        return -1;
    InitModalIndirect(MakeTemplate(), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd)
{
    if (m_pages.empty())
        return FALSE;
    KxDialogResource sheet = MakeTemplate();
    sheet.style |= WS_VISIBLE;
    return CreateIndirect(sheet, pParentWnd);
}

BOOL CPropertySheet::OnInitDialog()
{
    m_tab.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    for (CPropertyPage* page : m_pages)
        m_tab.InsertItem(m_tab.GetItemCount(), page->GetTitle().c_str());
    LayOut();
    const int start = int(m_psh.nStartPage) < GetPageCount() ? int(m_psh.nStartPage) : 0;
    if (!Activate(start))
        Activate(0);
    return TRUE;
}

void CPropertySheet::LayOut()
{
    CSize page(0, 0);
    for (CPropertyPage* p : m_pages)
        if (const KxDialogResource* t = KxFindDialog(p->GetTemplateId())) {
            const SIZE size = KxDialogPixelSize(*t);
            page.cx = std::max(page.cx, size.cx);
            page.cy = std::max(page.cy, size.cy);
        }
    CRect tab(0, 0, page.cx, page.cy);
    m_tab.AdjustRect(TRUE, &tab);
    tab.OffsetRect(kMargin - tab.left, kMargin - tab.top);
    m_tab.MoveWindow(tab);

    // The button row under the tabs, right-aligned.
    int right = tab.right;
    for (const int id : {int(ID_APPLY_NOW), int(IDCANCEL), int(IDOK)})
        if (CWnd* button = GetDlgItem(id)) {
            button->MoveWindow(CRect(right - kButtonWidth, tab.bottom + kMargin, right, tab.bottom + kMargin + kButtonHeight));
            right -= kButtonWidth + kButtonGap;
        }
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const CSize wanted(tab.right + kMargin, tab.bottom + 2 * kMargin + kButtonHeight);
    SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + wanted.cx, window.Height() - client.Height() + wanted.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParentWnd);
}

// ------------------------------------------------------------------ page changes

LRESULT CPropertySheet::TellPage(CPropertyPage* pPage, UINT code)
{
    NMHDR header;
    header.hwndFrom = m_hWnd;
    header.idFrom = 0;
    header.code = code;
    return pPage->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

bool CPropertySheet::LeaveActive()
{
    CPropertyPage* page = GetPage(m_active);
    return !page || !page->m_hWnd || !TellPage(page, PSN_KILLACTIVE);
}

bool CPropertySheet::Activate(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return false;
    if (nPage == m_active)
        return true;
    if (!page->m_hWnd) {
        if (!page->CreatePage(this))
            return false;
        CRect area;
        m_tab.GetWindowRect(&area);
        ScreenToClient(&area);
        m_tab.AdjustRect(FALSE, &area);
        ::SetWindowPos(page->m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
    }
    if (TellPage(page, PSN_SETACTIVE) == -1)
        return false;
    if (CPropertyPage* old = GetPage(m_active); old && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    m_active = nPage;
    m_tab.SetCurSel(nPage);
    ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    return true;
}

bool CPropertySheet::ApplyAll(bool changedOnly)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        if (!page->m_hWnd || (changedOnly && !page->IsModified()))
            continue;
        if (TellPage(page, PSN_APPLY) == PSNRET_INVALID) {
            Activate(i);
            RefreshApply();
            return false;
        }
    }
    RefreshApply();
    return true;
}

void CPropertySheet::RefreshApply()
{
    const bool changed = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(changed);
}

void CPropertySheet::OnOK()
{
    if (LeaveActive() && ApplyAll(false))
        EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* page = GetPage(m_active); page && page->m_hWnd && TellPage(page, PSN_QUERYCANCEL))
        return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            TellPage(page, PSN_RESET);
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_APPLY_NOW && HIWORD(wParam) == BN_CLICKED) {
        if (LeaveActive())
            ApplyAll(true);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->hwndFrom == m_tab.m_hWnd && header->code == TCN_SELCHANGING) {
        *pResult = LeaveActive() ? FALSE : TRUE;
        return TRUE;
    }
    if (header->hwndFrom == m_tab.m_hWnd && header->code == TCN_SELCHANGE) {
        if (!Activate(m_tab.GetCurSel()))
            m_tab.SetCurSel(m_active);
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PSM_SETCURSEL:
    case PSM_SETCURSELID: {
        int index = int(wParam);
        if (message == PSM_SETCURSELID) {
            const auto it = std::find_if(m_pages.begin(), m_pages.end(),
                                         [&](CPropertyPage* p) { return p->GetTemplateId() == UINT(lParam); });
            index = it == m_pages.end() ? -1 : int(it - m_pages.begin());
        }
        if (!GetPage(index))
            return FALSE;
        return index == m_active || (LeaveActive() && Activate(index));
    }
    case PSM_ADDPAGE:
        if (auto* page = reinterpret_cast<CPropertyPage*>(lParam)) {
            m_pages.push_back(page);
            m_tab.InsertItem(m_tab.GetItemCount(), page->GetTitle().c_str());
            if (m_active < 0)
                Activate(0);
        }
        return TRUE;
    case PSM_REMOVEPAGE: {
        const int index = lParam ? GetPageIndex(reinterpret_cast<CPropertyPage*>(lParam)) : int(wParam);
        CPropertyPage* page = GetPage(index);
        if (!page)
            return FALSE;
        if (page->m_hWnd)
            page->DestroyWindow();
        m_pages.erase(m_pages.begin() + index);
        m_tab.DeleteItem(index);
        if (index == m_active) {
            m_active = -1;
            Activate(std::min(index, GetPageCount() - 1));
        } else if (index < m_active) {
            --m_active;
        }
        RefreshApply();
        return TRUE;
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: RefreshApply(); return TRUE;
    case PSM_APPLY: return LeaveActive() && ApplyAll(true);
    case PSM_GETTABCONTROL: return LRESULT(m_tab.m_hWnd.id);
    case PSM_GETCURRENTPAGEHWND: return GetPage(m_active) ? LRESULT(GetPage(m_active)->m_hWnd.id) : 0;
    default: return CDialog::DefWindowProc(message, wParam, lParam);
    }
}
