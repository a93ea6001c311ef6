#include "SkinCaption.h"

#include "SkinBitmap.h"
#include "kxplat/SystemMetrics.h"

void TakeSkinStyle(CWnd& wnd, DWORD removeMask, BOOL& minimizeBox, BOOL& maximizeBox, BOOL& caption)
{
    const DWORD style = wnd.GetStyle();
    maximizeBox = (style & WS_MAXIMIZEBOX) ? TRUE : FALSE;
    minimizeBox = (style & WS_MINIMIZEBOX) ? TRUE : FALSE;
    caption = (style & WS_CAPTION) == WS_CAPTION ? TRUE : FALSE;
    ::SetWindowLong(wnd.m_hWnd, GWL_STYLE, LONG_PTR(int32_t(style & ~removeMask)));
    SetWindowRectRegion(&wnd);
}

void AdjustSkinFrame(const SkinFrameMetrics& m, RECT& proposed, SkinFrameDeltas& deltas)
{
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    const int frame = ::GetSystemMetrics(SM_CYDLGFRAME);
    deltas.left = m.borderLeft - frame;
    deltas.right = m.borderRight - frame;
    deltas.top = m.captionHeight - caption - frame;
    deltas.bottom = m.borderBottom - frame;
    proposed.top += deltas.top;
    proposed.left += deltas.left;
    proposed.bottom -= deltas.bottom;
    proposed.right -= deltas.right;
}

void GetSkinFrameRects(CWnd& wnd, CRect& client, CRect& window)
{
    wnd.GetWindowRect(&window);
    wnd.GetClientRect(&client);
    wnd.ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
}
