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

// Flags of a dialog's window-flags word that its modal loop watches.
enum : UINT { WF_MODALLOOP = 0x08, WF_CONTINUEMODAL = 0x10 };
// wParam of WM_ENTERIDLE and WM_KICKIDLE: a dialog box's loop is idle.
enum : UINT { MSGF_DIALOGBOX = 0 };
// Flags of a modal loop: no WM_ENTERIDLE to the parent, no WM_KICKIDLE to the
// dialog, show the dialog when the loop first goes idle.
enum : DWORD { MLF_NOIDLEMSG = 0x1, MLF_NOKICKIDLE = 0x2, MLF_SHOWONIDLE = 0x4 };
// Template style: the dialog's loop sends no WM_ENTERIDLE.
enum : DWORD { DS_NOIDLEMSG = 0x100 };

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
    // Ends the modal loop (the dialog's own or one a subclass runs) with the result.
    void EndDialog(int nResult);

    // The modal loop runs while this holds: while WF_CONTINUEMODAL is set.
    virtual BOOL ContinueModal();
    // Clears WF_CONTINUEMODAL with the result and wakes the loop.
    virtual void EndModalLoop(int nResult);

    // The window-flags word (WF_MODALLOOP, WF_CONTINUEMODAL).
    UINT m_nFlags = 0;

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

    // The template by id, or the one given at run time; null when none.
    const KxDialogResource* FindTemplate() const;
    // DoModal's parts around its loop, for dialogs that run their own:
    // CreateModal disables the owner, sets WF_CONTINUEMODAL and creates the
    // window centred (shown at once only when the template has WS_VISIBLE);
    // FALSE without template or window. DestroyModal clears the loop flags,
    // gives the owner back its input and the activation and destroys the window.
    BOOL CreateModal();
    void DestroyModal();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

private:
    BOOL CreateFromTemplate(const KxDialogResource& dialogTemplate, CWnd* pParentWnd, bool modal);
    void CreateItems(const KxDialogResource& dialogTemplate);
    void MoveFocus(bool forward) const;
    UINT DefaultButton() const;

    std::unique_ptr<KxDialogResource> m_ownTemplate;  // InitModalIndirect / CreateIndirect
    std::unique_ptr<CFont> m_font;
    UINT m_defaultId = 0;
    bool m_modal = false;
    bool m_ended = false;
    HWND m_modalOwner;
    bool m_ownerDisabled = false;
};

#pragma GCC visibility pop
