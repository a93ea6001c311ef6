// Device contexts of windows. They draw into the window's back buffer: a
// client DC over the client area, a window DC over the whole window (frame
// included), a paint DC over the part of the client area that needs painting.
// What they draw shows at once and stays until the window paints it over.
#pragma once

#include "kxplat/Dc.h"

class CWnd;

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;  // TRUE when WM_ERASEBKGND left the background to the painter
    RECT rcPaint{};       // bounds of the update region, client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The update region becomes the DC's visible region and the window is valid
// again; WM_ERASEBKGND goes first when the invalidation asked for erasing.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A client DC; hwnd null gives a DC of the screen that measures and draws
// nowhere. Give it back with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// The framework's DC classes: each opens its DC in the constructor and gives
// it back in the destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

protected:
    HWND m_hWnd;
};

#pragma GCC visibility pop
