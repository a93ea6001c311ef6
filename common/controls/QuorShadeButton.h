// The push button of the skinned dialogs: a vertical gradient face with a
// rounded outline, an orange frame under the mouse and a blue frame while it
// is pushed. It takes over an existing button window (SubclassButton).
#pragma once

#include <string>

#include "kxplat/Button.h"

class CQuorShadeButton : public CButton {
    DECLARE_DYNAMIC(CQuorShadeButton)
public:
    CQuorShadeButton();
    ~CQuorShadeButton() override;

    // Attaches to the button window and makes it owner-drawn.
    BOOL SubclassButton(HWND hWnd);
    HWND UnsubclassButton();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // state 0 resting, 1 hot, 2 focused (pushed look while pressed).
    virtual void DrawFace(HDC hDC, int left, int top, int right, int bottom, int state);
    virtual void DrawGradient(CDC* pDC, RECT* pRect);
    virtual void DrawFrame(CDC* pDC, RECT* pRect);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseLeave() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd) override;
    DECLARE_MESSAGE_MAP()

    // While the left button is held, the pushed look follows whether the
    // mouse is over the button; true when it had to change.
    bool FollowPushedState();
    void Repaint();

    BOOL m_bHot = FALSE;
    BOOL m_bFramed = FALSE;
    BOOL m_bDown = FALSE;
    bool m_bHover = false;
    bool m_bPressed = false;
    CPen m_penOutline;
    CPen m_penHover[4];  // left, right, top, bottom
    CPen m_penFocus[4];
    CBrush m_brushHot;
    CBrush m_brushNormal;
    std::string m_strTipText;
    COLORREF m_crText;
};
