// The picture push button: a caption with an icon, a bitmap or a check-box
// image beside it, four frame styles and a hover look. Always owner-drawn.
#pragma once

#include <string>

#include "kxplat/Button.h"
#include "kxplat/ToolTip.h"

class CFont;

enum : int {
    kButtonRaised = 0,      // raised frame
    kButtonFlat = 1,        // frame only under the mouse
    kButtonHoverInner = 2,  // raised outer frame, inner frame under the mouse
    kButtonNoFrame = 3,
};

class CQuorButton : public CButton {
    DECLARE_DYNAMIC(CQuorButton)
public:
    CQuorButton();
    ~CQuorButton() override;

    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetBitmaps(HBITMAP hIn, BOOL bOwn, HBITMAP hOut);
    // Bitmaps of the resources; a first one that does not exist hides the button.
    void SetBitmapIDs(UINT nIDIn, UINT nIDOut);
    void SetBkColorPtr(COLORREF* pColor) { m_pBkColor = pColor; }
    void SetTooltipText(LPCSTR lpszText);

    virtual void FreeImages();
    virtual SIZE SizeToContent(SIZE* pSize, BOOL bNoResize);
    virtual void DrawFocus(CDC* pDC, RECT* pRect);
    virtual void DrawContent(CDC* pDC, RECT* pRect, UINT nItemState);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nBorderStyle = kButtonRaised;
    BOOL m_bImageRight = FALSE;
    CFont* m_pFont;
    BOOL m_bPressed = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bInside = FALSE;
    int m_cxImage = 0;
    int m_cyImage = 0;
    HICON m_hIconIn;
    HBITMAP m_hBitmapIn;
    HICON m_hIconOut;
    HBITMAP m_hBitmapOut;
    BOOL m_bOwnImages = FALSE;
    int m_nImageIndex = -1;
    CToolTipCtrl m_toolTip;
    HCURSOR m_hCursor;
    int m_nPushOffsetX = 2;
    int m_nPushOffsetY = 2;
    COLORREF* m_pBkColor;
    COLORREF* m_pTextColor;

protected:
    // Attached to an existing button, it becomes owner-drawn.
    void PreSubclassWindow() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) override;
    afx_msg void OnCancelMode() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) override;
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    DECLARE_MESSAGE_MAP()

    void Repaint();
    bool CursorInClient() const;
};
