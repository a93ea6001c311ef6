// The program's base for the docking bars of the main window (the
// information tree and the trading container): sizes for docked and
// floating, a creation hook and the layout of what the bar hosts.
#pragma once

#include "BarServices.h"

#include <kxplat/ControlBar.h>

class CExtControlBarQuor : public CControlBar {
    DECLARE_DYNCREATE(CExtControlBarQuor)
public:
    // Makes the bar with the definition's style and sizes, docked on the
    // side its style names; the object deletes itself with its window.
    BOOL CreateDockingBar(CFrameWnd* frame, const DockingBarDef& def);

    // What the bar makes once its window exists; -1 fails the creation.
    virtual int OnCreateBar() { return 0; }
    virtual void LayoutChildren() {}

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    CSize m_sizeDockedHorz;
    CSize m_sizeDockedVert;
    CSize m_sizeFloating;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    void OnRecreated() override { LayoutChildren(); }
    DECLARE_MESSAGE_MAP()
};
