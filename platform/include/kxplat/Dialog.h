// Dialogs from templates: modal (DoModal runs its own message loop with the
// parent disabled, EndDialog ends it) and modeless (Create), built from a
// registered template id or a template made at run time. Enter presses the
// default button (OnOK for IDOK), Esc is IDCANCEL (OnCancel), Tab moves
// between the controls with WS_TABSTOP.
#pragma once

#include <memory>
#include <string>

#include "kxplat/ControlWnd.h"
#include "kxplat/Resources.h"

#pragma GCC visibility push(default)

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the dialog from the template id (or the in-memory
    // template) and runs OnInitDialog; shown when the template has WS_VISIBLE.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const KxDialogResource& dialogTemplate, CWnd* pParentWnd = nullptr);
    // A modal dialog from an in-memory template (DoModal afterwards).
    BOOL InitModalIndirect(const KxDialogResource& dialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog modally; returns EndDialog's result, or -1 when the
    // dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Moves data from the controls into the members (TRUE) or back (FALSE);
    // FALSE when a field failed to validate.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, std::string& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    UINT IsDlgButtonChecked(int nIDButton) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnClose() override;
    // The colours of a control (ON_WM_CTLCOLOR): the dialog's own by default.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    const KxDialogResource* FindTemplate() const;
    BOOL CreateFromTemplate(const KxDialogResource& dialogTemplate, CWnd* pParentWnd, bool modal);
    void CreateItems(const KxDialogResource& dialogTemplate);
    void MoveFocus(bool forward) const;
    UINT DefaultButton() const;

    std::unique_ptr<KxDialogResource> m_ownTemplate;  // InitModalIndirect / CreateIndirect
    std::unique_ptr<CFont> m_font;
    UINT m_defaultId = 0;
    bool m_modal = false;
    bool m_ended = false;
    int m_nModalResult = -1;
};

#pragma GCC visibility pop
