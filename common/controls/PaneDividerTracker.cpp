/*
 * Follows a drag of the gap between two panes. A press inside the gap captures the mouse and draws
 * an inverted bar, moves shift the bar, and the release sends the distance to the owner. The panes
 * are not moved by the drag itself; MovePane is there for applying a distance. Each mouse handler
 * calls GetDividerRect first, which also refreshes the gap sizes that Clamp relies on.
 */
#include "PaneDividerTracker.h"

#include <algorithm>

#include "ControlResources.h"
#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WindowDc.h"

CPaneDividerTracker::CPaneDividerTracker()
{
    RegisterControlResources();
    m_hCursor = KxLoadCursorResource(kDividerCursorId);
}

// The cursor resource is shared for the run (never destroyed).
CPaneDividerTracker::~CPaneDividerTracker() = default;

namespace panedivider {

// Goes through screen coordinates, so the result is in the owner's client coordinates however the
// pane is placed.
CRect PaneRect(CWnd* pane, CWnd* owner)
{
    CRect rect;
    pane->GetWindowRect(&rect);
    owner->ScreenToClient(&rect);
    return rect;
}

}  // namespace panedivider

int CPaneDividerTracker::GetDividerRect(RECT* pRect)
{
    if (!m_pFirst || !m_pSecond || !m_pOwner || !pRect)
        return 0;
    const CRect first = panedivider::PaneRect(m_pFirst, m_pOwner);
    const CRect second = panedivider::PaneRect(m_pSecond, m_pOwner);
    if (SideBySide()) {
        *pRect = CRect(first.right, first.top, second.left, first.bottom);
        // Kept for Clamp. A first pane ending at 200 and a second starting at 204 give a width of
        // 4. The height is taken from the first pane alone.
        m_nGapWidth = second.left - first.right;
        m_nGapHeight = first.Height();
        return 1;
    }
    *pRect = CRect(first.left, first.bottom, first.right, second.top);
    m_nGapWidth = first.Width();
    m_nGapHeight = second.top - first.bottom;
    return !CRect(*pRect).IsRectEmpty();
}

// Inverts the pixels, so a second call with the same rectangle restores them. Each bar has to be
// removed with exactly the rectangle it was drawn with.
void CPaneDividerTracker::DrawTracker(const RECT* pRect)
{
    if (!m_pOwner || !pRect)
        return;
    CClientDC dc(m_pOwner);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    CBrush* old = dc.SelectObject(&brush);
    const CRect r = *pRect;
    dc.PatBlt(r.left, r.top, r.Width(), r.Height(), PATINVERT);
    dc.SelectObject(old);
    dc.SetROP2(oldRop);
}

CPoint CPaneDividerTracker::OwnerPoint(const POINT* pPoint, CWnd* pWnd) const
{
    CPoint point = *pPoint;
    // The owner's own points, and those given without a window, need no conversion.
    if (pWnd && pWnd != m_pOwner) {
        pWnd->ClientToScreen(&point);
        m_pOwner->ScreenToClient(&point);
    }
    return point;
}

// With a gap of 4 in a client area from 0 to 400, x stays within 8 and 392. In an area only 12
// wide the upper limit would be 4; max raises it to 8, because std::clamp requires limits in
// order.
CPoint CPaneDividerTracker::Clamp(CPoint point) const
{
    CRect client;
    m_pOwner->GetClientRect(&client);
    if (SideBySide())
        point.x = std::clamp(point.x, client.left + 2 * m_nGapWidth, std::max(client.left + 2 * m_nGapWidth, client.right - 2 * m_nGapWidth));
    else
        point.y = std::clamp(point.y, client.top + 2 * m_nGapHeight, std::max(client.top + 2 * m_nGapHeight, client.bottom - 2 * m_nGapHeight));
    return point;
}

void CPaneDividerTracker::OnLButtonDown(UINT, POINT* pPoint, CWnd* pWnd)
{
    CRect divider;
    if (!pPoint || !GetDividerRect(&divider))
        return;
    const CPoint point = OwnerPoint(pPoint, pWnd);
    if (!divider.PtInRect(point))
        return;
    // Moves and the release keep arriving when the pointer leaves the owner.
    m_pOwner->SetCapture();
    ::SetCursor(m_hCursor);
    m_bTracking = true;
    m_ptStart = m_ptLast = point;
    m_rcTracker = divider;
    DrawTracker(&m_rcTracker);
}

void CPaneDividerTracker::OnMouseMove(UINT, POINT* pPoint, CWnd* pWnd)
{
    CRect divider;
    if (!pPoint || !GetDividerRect(&divider))
        return;
    CPoint point = OwnerPoint(pPoint, pWnd);
    // The cursor changes over the gap even when no drag is running.
    if (divider.PtInRect(point))
        ::SetCursor(m_hCursor);
    if (!m_bTracking || point == m_ptLast)
        return;
    point = Clamp(point);
    // Removes the old bar before the rectangle changes. The shift is measured between limited
    // points, so the bar stops at the limit while the pointer runs on.
    DrawTracker(&m_rcTracker);
    if (SideBySide())
        m_rcTracker.OffsetRect(point.x - m_ptLast.x, 0);
    else
        m_rcTracker.OffsetRect(0, point.y - m_ptLast.y);
    DrawTracker(&m_rcTracker);
    m_ptLast = point;
}

void CPaneDividerTracker::OnLButtonUp(UINT, POINT* pPoint, CWnd* pWnd)
{
    CRect divider;
    if (!m_bTracking || !pPoint || !GetDividerRect(&divider))
        return;
    const CPoint point = Clamp(OwnerPoint(pPoint, pWnd));
    // A release at the starting point sends nothing.
    if (point != m_ptStart) {
        const bool across = SideBySide();
        // The distance counts from the press: from x 202 to 250 gives 48. It is sent, not posted,
        // so the owner has handled it before the bar's place is invalidated below.
        m_pOwner->SendMessage(WM_DIVIDER_MOVED, across ? 1 : 0, across ? point.x - m_ptStart.x : point.y - m_ptStart.y);
    }
    // The last bar is removed by this repaint, not by inverting it again.
    m_pOwner->InvalidateRect(&m_rcTracker);
    ::ReleaseCapture();
    m_bTracking = false;
    m_ptStart = m_ptLast = CPoint(-1, -1);
}

void CPaneDividerTracker::MovePane(CWnd* pPane, int nDelta, int nEdge, BOOL bSideBySide)
{
    if (!pPane || !m_pOwner)
        return;
    CRect rect = panedivider::PaneRect(pPane, m_pOwner);
    // The references name the two sides along the drag, so one piece of code serves both
    // directions. Moving both edges keeps the size: 204 to 404 with a delta of 48 becomes 252 to
    // 452.
    LONG& nearEdge = bSideBySide ? rect.left : rect.top;
    LONG& farEdge = bSideBySide ? rect.right : rect.bottom;
    if (nEdge == kNearEdge || nEdge == kWholePane)
        nearEdge += nDelta;
    if (nEdge == kFarEdge || nEdge == kWholePane)
        farEdge += nDelta;
    // The rectangle is in the owner's client coordinates, which is what MoveWindow takes for a
    // child of the owner.
    pPane->MoveWindow(&rect, TRUE);
}
