// CRectTracker: hit tests on the handles, and a tracking loop that takes
// the thread's input while it runs.
#include "kxplat/RectTracker.h"

#include <algorithm>
#include <utility>

#include "kxplat/CommCtrl.h"
#include "kxplat/Input.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Messages.h"
#include "kxplat/Picture.h"
#include "kxplat/Thread.h"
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

// One tracking at a time, on the GUI thread: input reaches windows by
// direct calls, never through the queue, so the loop watches it through the
// thread's input hooks and keeps it from every window while it tracks.
struct CRectTracker::Tracking {
    CRectTracker& tracker;
    HWND window;
    CPoint start;
    CRect startRect;
    int hit;
    BOOL allowInvert;
    bool ended = false, cancelled = false, changed = false;

    void Follow(CPoint screen)
    {
        ::ScreenToClient(window, &screen);
        const CSize delta = screen - start;
        const HandleEdges edges = kHandleEdges[hit];
        const CRect old = tracker.m_rect;
        CRect& rect = tracker.m_rect;
        rect = startRect;
        rect.left += edges.left ? delta.cx : 0;
        rect.top += edges.top ? delta.cy : 0;
        rect.right += edges.right ? delta.cx : 0;
        rect.bottom += edges.bottom ? delta.cy : 0;
        if (!allowInvert && hit != hitMiddle) {
            rect.right = std::max<LONG>(rect.right, rect.left + tracker.m_sizeMin.cx);
            rect.bottom = std::max<LONG>(rect.bottom, rect.top + tracker.m_sizeMin.cy);
        }
        tracker.AdjustRect(hit, &rect);
        if (rect != old) {
            changed = true;
            tracker.OnChangedRect(old);
        }
    }
};

namespace {

CRectTracker::Tracking* g_tracking = nullptr;

LRESULT CALLBACK TrackMouse(int code, WPARAM message, LPARAM info)
{
    if (code != HC_ACTION || !g_tracking || g_tracking->ended)
        return 0;
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info);
    switch (UINT(message)) {
    case WM_MOUSEMOVE: g_tracking->Follow(mouse->pt); break;
    case WM_LBUTTONUP: g_tracking->ended = true; break;
    case WM_RBUTTONDOWN: g_tracking->ended = g_tracking->cancelled = true; break;
    default: break;
    }
    return 1;
}

LRESULT CALLBACK TrackKeys(int code, WPARAM key, LPARAM flags)
{
    if (code != HC_ACTION || !g_tracking || g_tracking->ended)
        return 0;
    const bool down = !(static_cast<uint32_t>(flags) & 0x80000000u);
    if (down && key == VK_ESCAPE)
        g_tracking->ended = g_tracking->cancelled = true;
    return 1;
}

// The hooks for as long as the loop runs.
class TrackingHooks {
public:
    explicit TrackingHooks(CRectTracker::Tracking& tracking)
        : outer_(std::exchange(g_tracking, &tracking)),
          mouse_(::SetWindowsHookEx(WH_MOUSE, &TrackMouse, nullptr, ::GetCurrentThreadId())),
          keys_(::SetWindowsHookEx(WH_KEYBOARD, &TrackKeys, nullptr, ::GetCurrentThreadId()))
    {
    }
    ~TrackingHooks()
    {
        ::UnhookWindowsHookEx(keys_);
        ::UnhookWindowsHookEx(mouse_);
        g_tracking = outer_;
    }
    TrackingHooks(const TrackingHooks&) = delete;
    TrackingHooks& operator=(const TrackingHooks&) = delete;

private:
    CRectTracker::Tracking* outer_;
    HHOOK mouse_, keys_;
};

}  // namespace

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd*)
{
    const int hit = HitTest(point);
    if (hit == hitNothing || !pWnd || !::IsWindow(pWnd->m_hWnd))
        return FALSE;
    const HWND window = pWnd->m_hWnd;
    Tracking tracking{*this, window, point, m_rect, hit, bAllowInvert};
    ::SetCapture(window);
    {
        TrackingHooks hooks(tracking);
        // Whoever takes the mouse away, or the window going, ends it too.
        KxPumpMessagesUntil([&] { return tracking.ended || !::IsWindow(window) || ::GetCapture() != window; },
                            INFINITE);
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();
    if (tracking.cancelled) {
        const CRect old = m_rect;
        m_rect = tracking.startRect;
        OnChangedRect(old);
        return FALSE;
    }
    m_rect.NormalizeRect();
    return tracking.changed ? TRUE : FALSE;
}
