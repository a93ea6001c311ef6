// Dragging the gap between two panes of a window: the owner passes its mouse
// messages on; a drag shows an inverted bar and, on release, tells the owner
// how far the gap moved (WM_USER+1001).
#pragma once

#include "kxplat/Geometry.h"
#include "kxplat/Window.h"

inline constexpr UINT WM_DIVIDER_MOVED = WM_USER + 1001;  // wParam 1 across, 0 up or down; lParam the delta

class CPaneDividerTracker {
public:
    enum : int { kSideBySide = 1 };
    enum Edge : int { kNearEdge = 0, kFarEdge = 1, kWholePane = 2 };

    CPaneDividerTracker();
    virtual ~CPaneDividerTracker();
    CPaneDividerTracker(const CPaneDividerTracker&) = delete;
    CPaneDividerTracker& operator=(const CPaneDividerTracker&) = delete;

    void SetFirstPane(CWnd* pPane) { m_pFirst = pPane; }
    void SetSecondPane(CWnd* pPane) { m_pSecond = pPane; }

    // The point is in the client coordinates of pWnd (null: the owner).
    virtual void OnMouseMove(UINT nFlags, POINT* pPoint, CWnd* pWnd = nullptr);
    virtual void OnLButtonUp(UINT nFlags, POINT* pPoint, CWnd* pWnd = nullptr);
    virtual void OnLButtonDown(UINT nFlags, POINT* pPoint, CWnd* pWnd = nullptr);
    virtual void DrawTracker(const RECT* pRect);
    // The gap between the panes in the owner's client coordinates; 0 when a
    // pane or the owner is missing (or, stacked, the gap is empty).
    virtual int GetDividerRect(RECT* pRect);

    // Moves one edge of the pane (or all of it) by delta along the drag.
    void MovePane(CWnd* pPane, int nDelta, int nEdge, BOOL bSideBySide);
    bool IsTracking() const { return m_bTracking; }

    CWnd* m_pFirst = nullptr;
    CWnd* m_pSecond = nullptr;
    int m_nOrientation = 2;  // bit 0: side by side
    CWnd* m_pOwner = nullptr;

private:
    bool SideBySide() const { return (m_nOrientation & kSideBySide) != 0; }
    CPoint OwnerPoint(const POINT* pPoint, CWnd* pWnd) const;
    // The point with its coordinate along the drag kept two gaps inside the owner.
    CPoint Clamp(CPoint point) const;

    bool m_bTracking = false;
    CPoint m_ptStart{-1, -1};
    CPoint m_ptLast{-1, -1};
    int m_nGapWidth = 0;
    int m_nGapHeight = 0;
    HCURSOR m_hCursor;
    CRect m_rcEmpty;
    CRect m_rcTracker;
};
