// CRectTracker: hit tests on the handles, and a tracking loop on the
// thread's own messages.
#include "kxplat/RectTracker.h"

#include <algorithm>

#include "kxplat/CommCtrl.h"
#include "kxplat/Input.h"
#include "kxplat/Messages.h"
#include "kxplat/Picture.h"
#include "kxplat/WidgetWindow.h"

namespace {

// Which edges each handle moves: left, top, right, bottom.
struct HandleEdges {
    bool left, top, right, bottom;
};
constexpr HandleEdges kHandleEdges[9] = {
    {true, true, false, false},  {false, true, true, false}, {false, false, true, true},
    {true, false, false, true},  {false, true, false, false}, {false, false, true, false},
    {false, false, false, true}, {true, false, false, false}, {true, true, true, true},
};

constexpr UINT kHandleCursors[9] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                    IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};

CPoint PointOf(const MSG& msg, HWND target)
{
    CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    if (msg.hwnd != target) {
        ::ClientToScreen(msg.hwnd, &point);
        ::ScreenToClient(target, &point);
    }
    return point;
}

}  // namespace

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int size = m_nHandleSize;
    const int inset = (m_nStyle & resizeOutside) ? -size : 0;
    const int left = rect.left + inset, top = rect.top + inset;
    const int right = rect.right - size - inset, bottom = rect.bottom - size - inset;
    const int midX = rect.left + (rect.Width() - size) / 2, midY = rect.top + (rect.Height() - size) / 2;
    const POINT corners[8] = {{left, top},  {right, top}, {right, bottom}, {left, bottom},
                              {midX, top},  {right, midY}, {midX, bottom}, {left, midY}};
    *pHandleRect = CRect(corners[nHandle], CSize(size, size));
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & resizeOutside)
        rect.InflateRect(m_nHandleSize, m_nHandleSize);
    *lpTrueRect = rect;
}

int CRectTracker::HitTest(CPoint point) const
{
    if (m_rect.left == -1 && m_rect.right == -1)
        return hitNothing;
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            CRect box;
            GetHandleRect(handle, &box);
            if (box.PtInRect(point))
                return handle;
        }
    CRect rect = m_rect;
    rect.NormalizeRect();
    return rect.PtInRect(point) ? hitMiddle : hitNothing;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    if (nHitTest != HTCLIENT || !pWnd)
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    pWnd->ScreenToClient(&point);
    const int hit = HitTest(point);
    if (hit == hitNothing)
        return FALSE;
    ::SetCursor(KxLoadStandardCursor(kHandleCursors[hit]));
    return TRUE;
}

void CRectTracker::Draw(CDC* pDC) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&white);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            CRect box;
            GetHandleRect(handle, &box);
            pDC->SetROP2(R2_COPYPEN);
            pDC->FillSolidRect(&box, RGB(0, 0, 0));
            pDC->SetROP2(R2_XORPEN);
            pDC->Rectangle(&box);
        }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetROP2(oldRop);
}

void CRectTracker::OnChangedRect(const CRect&) {}

void CRectTracker::AdjustRect(int, LPRECT) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd*)
{
    const int hit = HitTest(point);
    if (hit == hitNothing || !pWnd)
        return FALSE;
    const CRect start = m_rect;
    const HandleEdges edges = kHandleEdges[hit];
    ::SetCapture(pWnd->m_hWnd);
    bool changed = false, cancelled = false;
    MSG msg;
    for (;;) {
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            const CSize delta = PointOf(msg, pWnd->m_hWnd) - point;
            const CRect old = m_rect;
            m_rect = start;
            m_rect.left += edges.left ? delta.cx : 0;
            m_rect.top += edges.top ? delta.cy : 0;
            m_rect.right += edges.right ? delta.cx : 0;
            m_rect.bottom += edges.bottom ? delta.cy : 0;
            if (!bAllowInvert && hit != hitMiddle) {
                m_rect.right = std::max<LONG>(m_rect.right, m_rect.left + m_sizeMin.cx);
                m_rect.bottom = std::max<LONG>(m_rect.bottom, m_rect.top + m_sizeMin.cy);
            }
            AdjustRect(hit, &m_rect);
            if (m_rect != old) {
                changed = true;
                OnChangedRect(old);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            cancelled = true;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::ReleaseCapture();
    if (cancelled) {
        const CRect old = m_rect;
        m_rect = start;
        OnChangedRect(old);
        return FALSE;
    }
    m_rect.NormalizeRect();
    return changed ? TRUE : FALSE;
}
