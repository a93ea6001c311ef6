// Scroll bar controls. As on the original, the bar does not move itself: a
// user's action reaches the parent as WM_HSCROLL or WM_VSCROLL with an SB_
// code (the bar's handle in lParam), and the parent sets the new position.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CScrollBar : public CControlWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("ScrollBar", "", dwStyle, rect, pParentWnd, nID);
    }
    int GetScrollPos() const { return int(SendMessage(SBM_GETPOS)); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return int(SendMessage(SBM_SETPOS, WPARAM(nPos), bRedraw)); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
    {
        SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
    }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        SendMessage(SBM_SETRANGE, WPARAM(nMinPos), LPARAM(nMaxPos));
        (void)bRedraw;
    }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        return SendMessage(SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpScrollInfo)) >= 0;
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const
    {
        lpScrollInfo->fMask = nMask;
        return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpScrollInfo)));
    }
    int GetScrollLimit() const;
};

// The scroll bars a control shows itself (list, edit): SB_HORZ, SB_VERT or
// SB_BOTH always shown, or never; for any other window its WS_HSCROLL and
// WS_VSCROLL; FALSE for a window that is neither.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// A window's standard scroll bars (SB_HORZ, SB_VERT): their range, page and
// position as set, kept with the window, shown by WS_HSCROLL and WS_VSCROLL.
// The window does not draw them (the grids draw bars of their own).
// SetScrollInfo answers the position, -1 for a window without such bars.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);

#pragma GCC visibility pop
