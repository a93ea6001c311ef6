// A progress bar that fills in colour steps from a start to an end colour
// and writes the percentage over them.
#pragma once

#include "kxplat/Progress.h"

class CColorProgressCtrl : public CProgressCtrl {
public:
    CColorProgressCtrl();
    ~CColorProgressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // fraction 0 to 1
    void SetPosition(float fraction);
    // The face in the rectangle, as WM_PAINT draws it.
    void DrawFace(CDC* pDC, const CRect& client) const;

    float m_fPosition = 0.0f;
    COLORREF m_crStart = 0x0000FF;
    COLORREF m_crEnd = 0xFF0000;
    COLORREF m_crBack;
    COLORREF m_crText = 0xFFFFFF;
    BOOL m_bShowText = TRUE;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()
};
