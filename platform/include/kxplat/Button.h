// Buttons: push, default, check, radio, group box and owner-drawn buttons.
// Clicks reach the parent as WM_COMMAND BN_CLICKED; an owner-drawn button
// asks its parent to draw it with WM_DRAWITEM (and draws itself through
// DrawItem when the parent does not).
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

class CButton : public CControlWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
    }
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, WPARAM(nCheck)); }
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, WPARAM(bHighlight)); }
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return HBITMAP(uint32_t(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(hBitmap.id))));
    }
    HICON SetIcon(HICON hIcon) { return HICON(uint32_t(SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(hIcon.id)))); }

    // Draws an owner-drawn button the parent left undrawn.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
};

#pragma GCC visibility pop
