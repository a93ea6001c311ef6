// Property sheets: pages under the tabs of a tab control, with OK, Cancel and
// Apply. A page is made when first shown; leaving it asks it (PSN_KILLACTIVE)
// and a refusal keeps it. OK applies every made page and ends the sheet with
// IDOK; Apply applies the changed pages and keeps it open. The sheet answers
// the PSM_ messages, so a derived sheet can replace the tabs (for example by
// a tree that chooses the pages) and keep the page handling.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/PropertyPage.h"
#include "kxplat/TabCtrl.h"

#pragma GCC visibility push(default)

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCSTR pszCaption = "", CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Before the sheet exists this picks the start page; afterwards it
    // switches pages as a click on a tab does (FALSE when refused).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    CTabCtrl* GetTabControl() { return &m_tab; }
    void SetTitle(LPCSTR lpszText);

    INT_PTR DoModal() override;
    // Modeless.
    BOOL Create(CWnd* pParentWnd = nullptr);

    PROPSHEETHEADER m_psh;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    KxDialogResource MakeTemplate() const;
    void LayOut();
    bool Activate(int nPage);
    bool LeaveActive();
    bool ApplyAll(bool changedOnly);
    LRESULT TellPage(CPropertyPage* pPage, UINT code);
    void RefreshApply();

    std::string m_caption;
    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_tab;
    int m_active = -1;
};

#pragma GCC visibility pop
