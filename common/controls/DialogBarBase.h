// The base of the program's docking dialog bars: the framework's dialog bar
// with its non-client area left unpainted.
#pragma once

#include "kxplat/DialogBar.h"

class CDialogBarBase : public CDialogBar {
    DECLARE_DYNAMIC(CDialogBarBase)
public:
    CDialogBarBase();
    ~CDialogBarBase() override;

protected:
    afx_msg void OnNcPaint() override;
    DECLARE_MESSAGE_MAP()
};
