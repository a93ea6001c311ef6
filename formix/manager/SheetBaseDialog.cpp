/*
 * Drives a wizard whose page windows are created on the first visit and then reused. For back and
 * next, the active page says where to go, the target's window is made ready, the old page may
 * refuse to be left, and only then does the new page appear and the buttons change. The sheet
 * keeps no index of the active page: it is the one whose m_bActive is set, so at most one page may
 * carry that flag. Run and cancel put their question to the created pages first, and one refusal
 * ends the operation.
 */
#include "SheetBaseDialog.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>

#include <cstdio>

// ---- the page -----------------------------------------------------------------------------

BOOL CPageBaseDialog::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // A negative lfHeight asks for a character height of 16 pixels instead of a cell height.
    LOGFONT font{};
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "MS Sans Serif");
    m_titleFont.CreateFontIndirect(&font);
    return TRUE;
}

// ---- the sheet ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSheetBaseDialog, CQuorBaseDialog)
    ON_COMMAND(CSheetBaseDialog::kRun, &CSheetBaseDialog::OnRun)
    ON_COMMAND(CSheetBaseDialog::kBack, &CSheetBaseDialog::OnBack)
    ON_COMMAND(CSheetBaseDialog::kNext, &CSheetBaseDialog::OnNext)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSheetBaseDialog::~CSheetBaseDialog()
{
    // The window has to go while m_pages is still alive, because OnDestroy walks the pages; the
    // vector is freed only after this body ends.
    if (m_hWnd)
        DestroyWindow();
}

void CSheetBaseDialog::AddPage(CPageBaseDialog* page, UINT templateId)
{
    // This id replaces the one given to the page's constructor; ActivatePage creates the window
    // from it and FindPageById searches for it.
    page->m_templateId = templateId;
    m_pages.emplace_back(page);
}

std::unique_ptr<CPageBaseDialog> CSheetBaseDialog::TakePage(int index)
{
    // The index must be valid, as nothing checks it here. Later pages move down by one: taking
    // page 1 of 0, 1, 2 makes the old page 2 the new page 1.
    std::unique_ptr<CPageBaseDialog> page = std::move(m_pages[size_t(index)]);
    m_pages.erase(m_pages.begin() + index);
    return page;
}

void CSheetBaseDialog::EnableButton(UINT id, BOOL enable)
{
    if (CWnd* button = GetDlgItem(int(id)))
        button->EnableWindow(enable);
}

void CSheetBaseDialog::SetRunText(const std::string& text) { SetDlgItemText(kRun, text.c_str()); }

CPageBaseDialog* CSheetBaseDialog::GetActivePage() const
{
    const int index = GetActiveIndex();
    return index < 0 ? nullptr : m_pages[size_t(index)].get();
}

int CSheetBaseDialog::GetActiveIndex() const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_bActive)
            return int(i);
    return -1;
}

CPageBaseDialog* CSheetBaseDialog::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].get() : nullptr;
}

CPageBaseDialog* CSheetBaseDialog::FindPageById(UINT templateId) const
{
    for (const auto& page : m_pages)
        if (page->m_templateId == templateId)
            return page.get();
    return nullptr;
}

bool CSheetBaseDialog::LeaveActivePage(int direction)
{
    CPageBaseDialog* active = GetActivePage();
    if (!active)
        return true;
    if (!active->OnKillActive(direction))
        return false;
    active->ShowWindow(SW_HIDE);
    active->m_bActive = 0;
    return true;
}

int CSheetBaseDialog::ActivatePage(CPageBaseDialog* page, int direction)
{
    if (!page)
        return 0;
    if (!page->m_hWnd) {
        if (!page->Create(page->m_templateId, this))
            return 0;
        page->m_bCreated = 1;
        // Set before OnInitPage, which is the first hook that can rely on the sheet pointer.
        page->m_pSheet = this;
        if (!page->OnInitPage())
            return 0;
    }
    CPageBaseDialog* previous = GetActivePage();
    // On the back and next paths the old page is asked only now, so a target that could not be
    // created leaves the current page on view.
    if (!LeaveActivePage(direction))
        return 0;
    CRect place;
    if (CWnd* placeholder = m_placeholderId ? GetDlgItem(int(m_placeholderId)) : nullptr) {
        // GetWindowRect answers in screen coordinates, while MoveWindow needs the sheet's client
        // coordinates.
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        page->MoveWindow(place);
    }
    page->EnableWindow(TRUE);
    page->ShowWindow(SW_SHOW);
    page->Invalidate();
    page->UpdateWindow();
    page->OnShowPage();
    page->OnSetActive(previous, direction);
    // Set last, so GetActivePage still returns null while OnShowPage and OnSetActive run.
    page->m_bActive = 1;
    return 1;
}

BOOL CSheetBaseDialog::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Lets the Tab key move into the controls of the page shown inside the sheet.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    GoFirst();
    return TRUE;
}

void CSheetBaseDialog::GoFirst()
{
    // A refusal returns before any button changes. Once the page is left, ActivatePage finds no
    // active page and hands OnSetActive a null previous page.
    if (!LeaveActivePage(CPageBaseDialog::kJump))
        return;
    EnableBack(FALSE);
    const bool single = m_pages.size() < 2;
    EnableRun(single);
    EnableNext(!single);
    ActivatePage(GetPage(0), CPageBaseDialog::kJump);
}

void CSheetBaseDialog::GoLast()
{
    if (!LeaveActivePage(CPageBaseDialog::kJump))
        return;
    EnableRun(TRUE);
    EnableNext(FALSE);
    EnableBack(m_pages.size() > 1);
    ActivatePage(GetPage(GetPageCount() - 1), CPageBaseDialog::kJump);
}

void CSheetBaseDialog::GoToPage(UINT templateId)
{
    CPageBaseDialog* page = FindPageById(templateId);
    if (page && LeaveActivePage(CPageBaseDialog::kJump))
        ActivatePage(page, CPageBaseDialog::kJump);
}

// With three pages and page 1 active, answer 0 and step 1 give page 2. From page 2 the same answer
// asks for index 3, for which GetPage returns null, so the move is dropped.
CPageBaseDialog* CSheetBaseDialog::TargetOf(int answer, int step) const
{
    if (answer == -1)
        return nullptr;
    return answer == 0 ? GetPage(GetActiveIndex() + step) : FindPageById(UINT(answer));
}

void CSheetBaseDialog::OnNext()
{
    CPageBaseDialog* active = GetActivePage();
    CPageBaseDialog* target = active ? TargetOf(active->OnWizardNext(), 1) : nullptr;
    if (!target || !ActivatePage(target, CPageBaseDialog::kNext))
        return;
    if (GetActiveIndex() == GetPageCount() - 1) {
        EnableNext(FALSE);
        EnableRun(TRUE);
    }
    EnableBack(TRUE);
}

void CSheetBaseDialog::OnBack()
{
    CPageBaseDialog* active = GetActivePage();
    CPageBaseDialog* target = active ? TargetOf(active->OnWizardBack(), -1) : nullptr;
    if (!target || !ActivatePage(target, CPageBaseDialog::kBack))
        return;
    if (GetActiveIndex() == 0) {
        EnableBack(FALSE);
        EnableRun(FALSE);
    }
    EnableNext(TRUE);
}

void CSheetBaseDialog::OnRun()
{
    CPageBaseDialog* active = GetActivePage();
    if (!active || !active->OnKillActive(CPageBaseDialog::kJump))
        return;
    // Pages that were never visited have no window and are not asked.
    for (const auto& page : m_pages)
        if (page->m_bCreated && !page->OnWizardFinish())
            return;
    UpdateData(TRUE);
    EndDialog(kRun);
}

void CSheetBaseDialog::OnCancel()
{
    for (const auto& page : m_pages)
        if (page->m_bCreated && !page->OnQueryCancel())
            return;
    CQuorBaseDialog::OnCancel();
}

void CSheetBaseDialog::OnDestroy()
{
    for (const auto& page : m_pages)
        if (page->m_bCreated && page->OnKillActive(CPageBaseDialog::kJump)) {
            // The page is told before its window goes, so it can still read its controls.
            page->OnDestroyPage();
            if (page->m_hWnd)
                page->DestroyWindow();
            page->m_bCreated = 0;
        }
    CQuorBaseDialog::OnDestroy();
}

// ---- the name prompt ----------------------------------------------------------------------

void CDlgCombinationName::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    // Runs in both directions: m_name fills the control at the start, and the control's text is
    // copied back when the data is saved.
    DDX_Text(pDX, kName, m_name);
}
