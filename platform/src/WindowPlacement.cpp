// Window placement: the show state and the normal rectangle of a window.
#include "kxplat/WindowPlacement.h"

#include "kxplat/MdiChild.h"
#include "kxplat/WidgetWindow.h"

namespace {

// The window's rectangle in the coordinates its placement uses.
CRect PlacementRect(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    if (CWnd* parent = wnd.GetParent())
        parent->ScreenToClient(&rect);
    return rect;
}

}  // namespace

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd || !lpwndpl)
        return FALSE;
    *lpwndpl = WINDOWPLACEMENT{};
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, wnd);
    // A maximised MDI child keeps its normal rectangle aside.
    const bool maximized = child ? child->IsMaximized() != FALSE : wnd->IsZoomed() != FALSE;
    lpwndpl->showCmd = wnd->IsIconic() ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    lpwndpl->rcNormalPosition = child && maximized ? child->GetRestoreRect() : PlacementRect(*wnd);
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd || !lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT))
        return FALSE;
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, wnd);
    if (child && child->IsMaximized())
        child->MDIRestore();
    wnd->MoveWindow(&lpwndpl->rcNormalPosition);
    switch (lpwndpl->showCmd) {
    case SW_SHOWMAXIMIZED:
        if (child)
            child->MDIMaximize();
        else
            wnd->ShowWindow(SW_SHOWMAXIMIZED);
        break;
    case SW_HIDE:
        wnd->ShowWindow(SW_HIDE);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        wnd->ShowWindow(child ? SW_SHOW : SW_SHOWMINIMIZED);  // the MDI client shows no icons
        break;
    default:
        wnd->ShowWindow(SW_SHOW);
        break;
    }
    return TRUE;
}
