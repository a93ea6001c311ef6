// Up-down (spin button) controls. A click on an arrow asks the parent first
// with UDN_DELTAPOS (non-zero keeps the position), then moves, writes the
// number into the buddy with UDS_SETBUDDYINT, and sends WM_VSCROLL (WM_HSCROLL
// with UDS_HORZ) with SB_THUMBPOSITION. UDS_AUTOBUDDY takes the control made
// just before it as the buddy; UDS_ALIGNRIGHT/LEFT move the arrows inside
// the buddy's edge.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CSpinButtonCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("msctls_updown32", "", dwStyle, rect, pParentWnd, nID);
    }
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }
    void GetRange32(int& nLower, int& nUpper) const
    {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
    }
    int GetPos32(BOOL* lpbError = nullptr) const
    {
        return int(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
    }
    int SetPos32(int nPos) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(nPos))); }
    int GetPos() const { return GetPos32(); }
    int SetPos(int nPos) { return SetPos32(nPos); }
    CWnd* SetBuddy(CWnd* pWndBuddy)
    {
        return CWnd::FromHandle(HWND(uint32_t(SendMessage(UDM_SETBUDDY, WPARAM(KxSafeHwnd(pWndBuddy).id)))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(HWND(uint32_t(SendMessage(UDM_GETBUDDY)))); }
};

#pragma GCC visibility pop
