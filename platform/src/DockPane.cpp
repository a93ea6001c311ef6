// Docking: bars dock on a side of their frame, float in a small window of
// their own, or hide. A floating bar's window is made again inside the
// floating window (and back in the frame when it docks again).
#include <algorithm>

#include "kxplat/ControlBar.h"

// The small window a floating bar lives in. Closing it hides the bar.
class KxFloatingBarFrame final : public CWnd {
public:
    explicit KxFloatingBarFrame(CControlBar& bar) : bar_(bar) {}

protected:
    void OnClose() override
    {
        // The base handler is not called, so the window survives and the bar can be shown again
        // later. Going through the frame also lays out the other bars.
        if (CFrameWnd* frame = bar_.GetDockingFrame())
            frame->ShowControlBar(&bar_, FALSE, FALSE);
        else
            ShowWindow(SW_HIDE);
    }
    void OnMove(int x, int y) override
    {
        CRect rect;
        GetWindowRect(&rect);
        // Following each move keeps m_ptFloat current, and GetDockState reads the saved position
        // from there.
        bar_.m_ptFloat = rect.TopLeft();
        CWnd::OnMove(x, y);
    }
    void OnSize(UINT nType, int cx, int cy) override
    {
        // The bar may still belong to the main frame, as during CreateEx in FloatControlBar, and
        // must not be resized by this window then.
        if (bar_.m_hWnd && bar_.GetParent() == this)
            bar_.MoveWindow(0, 0, cx, cy);
        CWnd::OnSize(nType, cx, cy);
    }
    void PostNcDestroy() override { delete this; }

private:
    CControlBar& bar_;
};

namespace {

// The order is also the preference order: DockControlBar takes the first side that is allowed.
constexpr UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

DWORD AlignOfSide(UINT side)
{
    switch (side) {
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return CBRS_ALIGN_TOP;
    }
}

// The size a bar wants on its own (floating): its natural length along a row.
CSize FloatingSize(CControlBar& bar)
{
    CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    // 32767 is the length a stretching bar reports, not a real size; 32767 by 30 becomes 200 by
    // 30.
    if (size.cx <= 0 || size.cx >= 32767)
        size.cx = 200;
    if (size.cy <= 0)
        size.cy = 24;
    return size;
}

}  // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

// Puts the bar last on the given side, bringing it back from its floating window if needed. A side
// of 0 or the floating id means that a side is chosen here.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (nDockBarID == 0 || nDockBarID == AFX_IDW_DOCKBAR_FLOAT) {
        const DWORD allowed = pBar->m_dwDockStyle & m_dwDockStyle;
        // Bar and frame must both permit the side. If they share left and right, top and bottom
        // fail the test and left is chosen.
        const auto it = std::find_if(std::begin(kSides), std::end(kSides),
                                     [allowed](UINT side) { return (allowed & AlignOfSide(side)) != 0; });
        // With no shared side, a docked bar stays where it is, and a floating or never docked one
        // goes to the top.
        nDockBarID = it != std::end(kSides) ? *it
                     : pBar->IsFloating() || pBar->m_nDockBarID == 0 ? AFX_IDW_DOCKBAR_TOP
                                                                     : pBar->m_nDockBarID;
    }
    // The bar's window is made again in the frame before the floating window is destroyed, because
    // destroying a parent takes its children with it.
    if (pBar->IsFloating() || pBar->GetParent() != this) {
        CWnd* floating = pBar->m_pFloatingFrame;
        pBar->m_pFloatingFrame = nullptr;
        pBar->Recreate(this, CRect(0, 0, 0, 0));
        if (floating)
            floating->DestroyWindow();
    }
    // Starting at -1 gives the first bar on a side order 0; with orders 0 and 2 present the new
    // bar gets 3.
    int last = -1;
    for (CControlBar* bar : m_listControlBars)
        if (bar != pBar && bar->m_nDockBarID == nDockBarID)
            last = std::max(last, bar->m_nDockOrder);
    pBar->m_nDockBarID = nDockBarID;
    pBar->m_nDockOrder = last + 1;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | AlignOfSide(nDockBarID);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    const CSize size = FloatingSize(*pBar);
    // Read before the bar is recreated and shown below; from then on the floating window carries
    // the visibility.
    const bool visible = pBar->IsVisible() != FALSE;
    CWnd* floating = pBar->m_pFloatingFrame;
    if (!floating) {
        auto* frame = new KxFloatingBarFrame(*pBar);
        CRect rect(0, 0, size.cx, size.cy);
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_TOOLWINDOW);
        // The adjusted rectangle starts at negative coordinates. With left -3, top -20 and point
        // (100, 50), the shift is (103, 70), which puts the outer corner exactly on the point.
        rect.OffsetRect(point.x - rect.left, point.y - rect.top);
        std::string title;
        pBar->GetWindowText(title);
        if (!frame->CreateEx(WS_EX_TOOLWINDOW, nullptr, title.c_str(), style, rect, this, 0)) {
            delete frame;
            return;
        }
        pBar->Recreate(frame, CRect(0, 0, size.cx, size.cy));
        pBar->ShowWindow(SW_SHOWNA);
        pBar->m_pFloatingFrame = frame;
        floating = frame;
    } else {
        CRect rect;
        floating->GetWindowRect(&rect);
        floating->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pBar->m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
    pBar->m_ptFloat = point;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING;
    floating->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    // A floating bar is hidden through its small window, so no empty caption stays on the screen.
    if (pBar->IsFloating() && pBar->m_pFloatingFrame)
        pBar->m_pFloatingFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    else
        pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}
