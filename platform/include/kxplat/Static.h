// Static controls: text, icons, bitmaps; with SS_NOTIFY clicks reach the
// parent as STN_CLICKED and STN_DBLCLK.
#pragma once

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Creates a "Static" control and exchanges its picture by message: a handle goes out as its
// numeric id, and the answer is cut to 32 bits and wrapped as a handle again.
class CStatic : public CControlWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF)
    {
        return CreateControl("Static", lpszText, dwStyle, rect, pParentWnd, nID);
    }
    HICON SetIcon(HICON hIcon) { return HICON(uint32_t(SendMessage(STM_SETICON, WPARAM(hIcon.id)))); }
    HICON GetIcon() const { return HICON(uint32_t(SendMessage(STM_GETICON))); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        // IMAGE_BITMAP in wParam names the picture kind; GetBitmap has to ask with the same one.
        return HBITMAP(uint32_t(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, LPARAM(hBitmap.id))));
    }
    HBITMAP GetBitmap() const { return HBITMAP(uint32_t(SendMessage(STM_GETIMAGE, IMAGE_BITMAP))); }
};

#pragma GCC visibility pop
