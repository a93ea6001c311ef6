// The vocabulary of windows that are seen: styles, show states, positions,
// hit-test codes, window classes, the flat window functions over HWND, and
// the message-map entries of the painting, input and focus messages.
//
// A window that is not message-only is a widget of the GUI thread (the thread
// of the widget application). It keeps a back-buffer image of its whole
// window: device contexts of the window draw into it, and the screen shows
// it, so what a window DC draws outside WM_PAINT stays until the next paint.
// Windows created on other threads, or while no widget application runs,
// stay headless: they receive messages but are never shown.
//
// Coordinates are those of the original: a child window's position is in its
// parent's client coordinates, a top-level window's in screen coordinates.
// Every window draws its own frame (border, caption) in its non-client area.
#pragma once

#include "kxplat/Input.h"
#include "kxplat/MessageMap.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// ---------------------------------------------------------------- styles
enum : DWORD {
    WS_OVERLAPPED = 0x00000000u, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u,
    WS_MINIMIZE = 0x20000000u, WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
    WS_CLIPSIBLINGS = 0x04000000u, WS_CLIPCHILDREN = 0x02000000u, WS_MAXIMIZE = 0x01000000u,
    WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u, WS_DLGFRAME = 0x00400000u,
    WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u, WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u,
    WS_MINIMIZEBOX = 0x00020000u, WS_MAXIMIZEBOX = 0x00010000u,
    WS_CHILDWINDOW = WS_CHILD, WS_SIZEBOX = WS_THICKFRAME, WS_TILED = WS_OVERLAPPED,
    WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU,
};
enum : DWORD {
    WS_EX_DLGMODALFRAME = 0x00000001u, WS_EX_NOPARENTNOTIFY = 0x00000004u, WS_EX_TOPMOST = 0x00000008u,
    WS_EX_ACCEPTFILES = 0x00000010u, WS_EX_TRANSPARENT = 0x00000020u, WS_EX_TOOLWINDOW = 0x00000080u,
    WS_EX_WINDOWEDGE = 0x00000100u, WS_EX_CLIENTEDGE = 0x00000200u, WS_EX_CONTEXTHELP = 0x00000400u,
    WS_EX_RIGHT = 0x00001000u, WS_EX_CONTROLPARENT = 0x00010000u, WS_EX_STATICEDGE = 0x00020000u,
    WS_EX_APPWINDOW = 0x00040000u, WS_EX_LAYERED = 0x00080000u, WS_EX_NOACTIVATE = 0x08000000u,
};

// Class styles (AfxRegisterWndClass). Without CS_DBLCLKS a second click is a
// second button-down.
enum : UINT {
    CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020,
    CS_CLASSDC = 0x0040, CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200, CS_SAVEBITS = 0x0800,
};

// ---------------------------------------------------------------- show and position
enum : int {
    SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
    SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8, SW_RESTORE = 9, SW_SHOWDEFAULT = 10,
};
enum : UINT {
    SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080, SWP_NOCOPYBITS = 0x0100, SWP_NOOWNERZORDER = 0x0200,
};
// A top-level window's position or size left to the layer: the position
// cascades from the work area's corner, the size is three quarters of it.
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// WM_SYSCOMMAND commands (the low four bits are the system's own).
enum : UINT { SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060,
              SC_RESTORE = 0xF120 };

// Z-order places of SetWindowPos.
inline constexpr HWND HWND_TOP{0u};
inline constexpr HWND HWND_BOTTOM{1u};
inline constexpr HWND HWND_TOPMOST{0xFFFFFFFFu};
inline constexpr HWND HWND_NOTOPMOST{0xFFFFFFFEu};

// WM_SIZE types, WM_ACTIVATE states, WM_SHOWWINDOW status.
enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : UINT { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : UINT { SW_PARENTCLOSING = 1, SW_PARENTOPENING = 3 };

// Hit-test codes of WM_NCHITTEST.
enum : int {
    HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
    HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTMINBUTTON = 8, HTMAXBUTTON = 9, HTLEFT = 10,
    HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20, HTHELP = 21,
};

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] holds the proposed window rectangle
// (in the parent's client coordinates, the screen's for a top-level window)
// and receives the client rectangle; the default takes off the styles' frame.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// WM_STYLECHANGED (wParam GWL_STYLE or GWL_EXSTYLE), sent by SetWindowLong.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// WM_HELP: what asked for help (F1 sends it to the top-level window of the focus).
enum : int { HELPINFO_WINDOW = 1, HELPINFO_MENUITEM = 2 };
struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    HWND hItemHandle;
    DWORD_PTR dwContextId = 0;
    POINT MousePos{0, 0};
};
using LPHELPINFO = HELPINFO*;

// GetWindow relations.
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
// GetWindowLong indexes.
enum : int { GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_ID = -12, GWLP_USERDATA = -21, GWL_USERDATA = -21 };

// RedrawWindow flags.
enum : UINT {
    RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040, RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400, RDW_NOFRAME = 0x0800,
};

// ---------------------------------------------------------------- window classes
// Registers a class of the framework's kind and returns its name (valid for
// the run): windows created with the name take its class style, cursor and
// background brush. The same arguments give the same name. Windows of an
// unregistered (or null) class get CS_DBLCLKS, the arrow and COLOR_WINDOW.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
// A class under a name of its own (as the framework's AfxRegisterClass);
// FALSE when the name is empty or already registered.
BOOL KxRegisterNamedWndClass(LPCSTR name, UINT classStyle, HCURSOR cursor, HBRUSH background);
BOOL KxIsWndClassRegistered(LPCSTR name);

// ---------------------------------------------------------------- flat functions
// The window's class name: a control's ("Button", "Edit", ...), "#32770" for
// a dialog, else the name it was created with. Returns the bytes copied.
int GetClassName(HWND hwnd, LPSTR buffer, int size);
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents are visible
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// insertAfter: a sibling, HWND_TOP, HWND_BOTTOM, HWND_TOPMOST or HWND_NOTOPMOST.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Grows a client rectangle to the window rectangle the styles give (the
// frame and caption this layer draws; there are no menu bars: menu is ignored).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// From the client coordinates of one window (null: the screen) to another's;
// returns the offset packed as MAKELONG(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE when it was disabled
BOOL IsWindowEnabled(HWND hwnd);
// Keyboard focus of the GUI thread: WM_KILLFOCUS to the old window, then
// WM_SETFOCUS to the new one. Returns the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
HWND GetDesktopWindow();  // stands for the screen (the null window of MapWindowPoints)
BOOL IsChild(HWND parent, HWND hwnd);
// The deepest visible, enabled child of the window at the client point (the
// window itself when no child is there); null outside the window.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND WindowFromPoint(POINT screenPoint);

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // rect null: the whole client area
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);  // WM_PAINT now when the update region is not empty
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// The window region, in window coordinates; the system owns the region once
// it is set (the handle is deleted). Null removes it.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN region);

#pragma GCC visibility pop

// ---------------------------------------------------------------- message-map entries
// Handlers have the framework's fixed names and signatures (declared in CWnd).
#define KX_ON_POINT_MSG(msg, fn) \
    KX_MSGMAP_ENTRY(msg, 0, 0, 0, nullptr, \
                    self->fn(static_cast<UINT>(a.wParam), CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam))); return 0;)
#define KX_ON_KEY_MSG(msg, fn) \
    KX_MSGMAP_ENTRY(msg, 0, 0, 0, nullptr, \
                    self->fn(static_cast<UINT>(a.wParam), LOWORD(static_cast<uintptr_t>(a.lParam)), \
                             HIWORD(static_cast<uintptr_t>(a.lParam))); return 0;)

#define ON_WM_PAINT() KX_MSGMAP_ENTRY(WM_PAINT, 0, 0, 0, nullptr, self->OnPaint(); return 0;)
#define ON_WM_ERASEBKGND() \
    KX_MSGMAP_ENTRY(WM_ERASEBKGND, 0, 0, 0, nullptr, \
                    return self->OnEraseBkgnd(CDC::FromHandle(HDC(static_cast<uint32_t>(a.wParam))));)
#define ON_WM_NCPAINT() KX_MSGMAP_ENTRY(WM_NCPAINT, 0, 0, 0, nullptr, self->OnNcPaint(); return 0;)
#define ON_WM_NCHITTEST() \
    KX_MSGMAP_ENTRY(WM_NCHITTEST, 0, 0, 0, nullptr, \
                    return self->OnNcHitTest(CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)));)
#define ON_WM_NCLBUTTONDOWN() KX_ON_POINT_MSG(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() KX_ON_POINT_MSG(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() KX_ON_POINT_MSG(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() KX_ON_POINT_MSG(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_MOUSEMOVE() KX_ON_POINT_MSG(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() KX_ON_POINT_MSG(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() KX_ON_POINT_MSG(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KX_ON_POINT_MSG(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KX_ON_POINT_MSG(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() KX_ON_POINT_MSG(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() KX_ON_POINT_MSG(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() KX_ON_POINT_MSG(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() KX_ON_POINT_MSG(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() KX_ON_POINT_MSG(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL() \
    KX_MSGMAP_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, nullptr, \
                    return self->OnMouseWheel(GET_KEYSTATE_WPARAM(a.wParam), GET_WHEEL_DELTA_WPARAM(a.wParam), \
                                              CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)));)
#define ON_WM_MOUSELEAVE() KX_MSGMAP_ENTRY(WM_MOUSELEAVE, 0, 0, 0, nullptr, self->OnMouseLeave(); return 0;)
#define ON_WM_SETCURSOR() \
    KX_MSGMAP_ENTRY(WM_SETCURSOR, 0, 0, 0, nullptr, \
                    return self->OnSetCursor(CWnd::FromHandle(HWND(static_cast<uint32_t>(a.wParam))), \
                                             static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(a.lParam))), \
                                             HIWORD(static_cast<uintptr_t>(a.lParam)));)
#define ON_WM_CONTEXTMENU() \
    KX_MSGMAP_ENTRY(WM_CONTEXTMENU, 0, 0, 0, nullptr, \
                    self->OnContextMenu(CWnd::FromHandle(HWND(static_cast<uint32_t>(a.wParam))), \
                                        CPoint(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam))); return 0;)
#define ON_WM_KEYDOWN() KX_ON_KEY_MSG(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() KX_ON_KEY_MSG(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() KX_ON_KEY_MSG(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() KX_ON_KEY_MSG(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() KX_ON_KEY_MSG(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() KX_ON_KEY_MSG(WM_SYSCHAR, OnSysChar)
#define ON_WM_SETFOCUS() \
    KX_MSGMAP_ENTRY(WM_SETFOCUS, 0, 0, 0, nullptr, \
                    self->OnSetFocus(CWnd::FromHandle(HWND(static_cast<uint32_t>(a.wParam)))); return 0;)
#define ON_WM_KILLFOCUS() \
    KX_MSGMAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, nullptr, \
                    self->OnKillFocus(CWnd::FromHandle(HWND(static_cast<uint32_t>(a.wParam)))); return 0;)
#define ON_WM_ACTIVATE() \
    KX_MSGMAP_ENTRY(WM_ACTIVATE, 0, 0, 0, nullptr, \
                    self->OnActivate(LOWORD(a.wParam), CWnd::FromHandle(HWND(static_cast<uint32_t>(a.lParam))), \
                                     HIWORD(a.wParam)); return 0;)
#define ON_WM_ENABLE() \
    KX_MSGMAP_ENTRY(WM_ENABLE, 0, 0, 0, nullptr, self->OnEnable(static_cast<BOOL>(a.wParam)); return 0;)
#define ON_WM_CAPTURECHANGED() \
    KX_MSGMAP_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, nullptr, \
                    self->OnCaptureChanged(CWnd::FromHandle(HWND(static_cast<uint32_t>(a.lParam)))); return 0;)
#define ON_WM_CANCELMODE() KX_MSGMAP_ENTRY(WM_CANCELMODE, 0, 0, 0, nullptr, self->OnCancelMode(); return 0;)
#define ON_WM_DROPFILES() \
    KX_MSGMAP_ENTRY(WM_DROPFILES, 0, 0, 0, nullptr, \
                    self->OnDropFiles(HDROP(static_cast<uint32_t>(a.wParam))); return 0;)
