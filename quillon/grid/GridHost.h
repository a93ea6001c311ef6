// What the grid needs of the windows around it that are built elsewhere:
// the page frames and page views, the table window that lends its scroll
// bars and the page actions of the function keys. The shell and the page
// views install these hooks; while a hook is missing the grid takes the
// path it takes when there is no such window.
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <functional>

class CScrollBar;
class CWnd;
class CKxGridCtrl;
class StockCodeInfo;

struct GridHostHooks {
    // The active page frame (GetActiveChildFrame), or null.
    std::function<CWnd*()> activeChildFrame;
    // The first ancestor that is a cut-page view, or a page frame.
    std::function<CWnd*(CWnd* grid)> parentCutPage;
    std::function<CWnd*(CWnd* grid)> parentChildFrame;
    // Moves the page focus of a frame to a window (SwitchFocusView).
    std::function<BOOL(CWnd* frame, CWnd* window)> switchFocusView;
    // The drawing rectangle of a host view's chart-page interface, and
    // whether the view reports a state bit.
    std::function<bool(CWnd* host, RECT* rect)> hostDrawRect;
    std::function<bool(CWnd* host, int state)> hostHasState;
    // Whether the frame is the active page frame.
    std::function<bool(CWnd* frame)> isActiveFrame;
    // F1, F2, F9 and F10 for a security on the active page frame's current
    // page view; false when there is no such view.
    std::function<bool(UINT key, const StockCodeInfo& stock)> pageKeyAction;
    // The table window's skinned bar (0 horizontal, 1 vertical) bound to
    // the grid, or null when the parent is no table window; and its relayout
    // after the grid changed the vertical range.
    std::function<CScrollBar*(CWnd* parent, int bar, CKxGridCtrl* grid)> attachScrollBar;
    std::function<void(CWnd* parent)> relayoutParent;
};

GridHostHooks& GetGridHostHooks();
