// The left tool strip's face: the buttons "分时图" and "Ｋ线图", whose
// commands go to the frame.
#pragma once

#include <kxplat/Dialog.h>

class CLeftToolBarDlg : public CDialog {
    DECLARE_DYNAMIC(CLeftToolBarDlg)
public:
    CLeftToolBarDlg();
    // A child of the bar from template 10305.
    BOOL CreateOn(CWnd* bar);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
};
