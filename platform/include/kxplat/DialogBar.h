// Dialog bars: a control bar whose face is a dialog template's controls.
// The controls' commands and notifications go to the frame like a tool bar's,
// and update handlers enable, check and name them when the program idles.
// The bar is as thick as its template. When the bar floats or docks again
// its controls are made anew from the template.
#pragma once

#include <memory>

#include "kxplat/ControlBar.h"

class CDialog;

#pragma GCC visibility push(default)

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // nStyle: CBRS_TOP and the other sides; nID the bar's id.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    // The template's controls (they sit on the bar's face).
    CWnd* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, std::string& rString) const;

    // A command of a face control, offered to the bar before the frame;
    // TRUE when the bar took it.
    virtual BOOL OnFaceCommand(WPARAM wParam, LPARAM lParam);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    void OnRecreated() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    BOOL MakeFace();

    UINT m_nIDTemplate = 0;
    CSize m_sizeTemplate;
    std::unique_ptr<CDialog> m_face;
};

#pragma GCC visibility pop
