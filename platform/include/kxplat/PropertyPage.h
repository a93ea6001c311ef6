// A page of a property sheet: a child dialog from its own template, made
// when the sheet first shows it. The sheet talks to it with PSN_ notices.
#pragma once

#include <string>

#include "kxplat/Dialog.h"

#pragma GCC visibility push(default)

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The tab shows the caption string nIDCaption, else the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // The page is about to show: FALSE keeps the sheet where it is.
    virtual BOOL OnSetActive();
    // The page is about to be left: FALSE (data that fails to validate) keeps it.
    virtual BOOL OnKillActive();
    // OK or Apply: FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();

    // A changed page enables the sheet's Apply button; Apply clears it.
    void SetModified(BOOL bChanged = TRUE);
    bool IsModified() const { return m_modified; }

    std::string GetTitle() const;
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // Creates the page inside the sheet (the sheet calls it).
    BOOL CreatePage(CWnd* pSheet);
    // The sheet handles the dialog keys for its pages.
    BOOL PreTranslateMessage(MSG* pMsg) override { return CWnd::PreTranslateMessage(pMsg); }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    UINT m_nIDCaption;
    bool m_modified = false;
};

#pragma GCC visibility pop
