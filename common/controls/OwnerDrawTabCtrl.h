// Tab controls that paint their tab row themselves: in a background colour
// of their own, and (the skinned strip) with the selected tab as a skin
// picture.
#pragma once

#include <string>

#include "QuorTabCtrl.h"
#include "kxplat/Geometry.h"

class COwnerDrawTabCtrl : public CQuorTabCtrl {
public:
    // 0 the standard look, 1 the owner draws the tabs' faces, 2 the control
    // paints the whole row itself.
    explicit COwnerDrawTabCtrl(int nDrawMode = 0);

    // 0 for a mode outside 0-2 (nothing changes), else 1.
    int SetDrawMode(int nDrawMode);
    int GetDrawMode() const { return m_nDrawMode; }
    void SetBackColor(COLORREF crBack);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void DrawFrameLine(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void DrawSelectedFrame(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual COLORREF GetTabBkColor(BOOL bSelected);
    virtual COLORREF GetTabTextColor(BOOL bSelected);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

protected:
    void PreSubclassWindow() override;
    void ApplyDrawMode();

    COLORREF m_crBack = CLR_INVALID;  // COLOR_BTNFACE
    int m_nDrawMode = 0;
};

class CSkinTabCtrl : public COwnerDrawTabCtrl {
public:
    CSkinTabCtrl() : COwnerDrawTabCtrl(2) {}

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void DrawFrameLine(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    COLORREF GetTabBkColor(BOOL bSelected) override;
    COLORREF GetTabTextColor(BOOL bSelected) override;

protected:
    void PreSubclassWindow() override;
};

// Shortens the text in place with an ellipsis to the width; returns the
// extent of what is left in the DC.
CSize FitTextWithEllipsis(std::string& strText, CDC* pDC, int nWidth);
