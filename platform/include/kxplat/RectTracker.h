// A rectangle the user moves and resizes with the mouse: its frame, eight
// resize handles, the cursors over them, and the tracking loop that follows
// the mouse until the button is released.
#pragma once

#include "kxplat/Dc.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16, hatchInside = 32,
    };
    enum TrackerHit : int {
        hitNothing = -1, hitTopLeft = 0, hitTopRight = 1, hitBottomRight = 2, hitBottomLeft = 3,
        hitTop = 4, hitRight = 5, hitBottom = 6, hitLeft = 7, hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_rect(*lpSrcRect), m_nStyle(nStyle) {}
    virtual ~CRectTracker() = default;

    // The frame and, with a resize style, the handles.
    void Draw(CDC* pDC) const;
    // hitNothing outside the rectangle and its handles.
    int HitTest(CPoint point) const;
    // The cursor of the handle under the window's cursor; FALSE when none.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    // Moves or resizes the rectangle from the press at point (client
    // coordinates of pWnd) until the button goes up; Escape or the right
    // button restores it. The mouse and keys are the loop's until it ends,
    // also when the capture goes elsewhere or the window is destroyed.
    // TRUE when it changed. The rectangle is normalised.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    void GetTrueRect(LPRECT lpTrueRect) const;

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 7;
    CSize m_sizeMin{1, 1};

    struct Tracking;  // the state of a running Track

protected:
    // After every change of m_rect while tracking.
    virtual void OnChangedRect(const CRect& rectOld);
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
};

#pragma GCC visibility pop
