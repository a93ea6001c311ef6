// Keyboard and mouse input in the original vocabulary: virtual-key codes (the
// original numbers, since hot-key files store them), the key-state flags and
// packing of mouse messages, key state queries, mouse capture, leave tracking,
// the cursor and dropped files.
//
// Input reaches windows as the original messages (WM_KEYDOWN, WM_CHAR,
// WM_LBUTTONDOWN, WM_MOUSEWHEEL, ...) translated from the widget layer's
// events on the GUI thread; the key state below follows those messages.
#pragma once

#include "kxplat/GdiObjects.h"
#include "kxplat/Messages.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// ---------------------------------------------------------------- virtual keys
// Letters and digits are their upper-case ASCII codes ('A', '0').
enum : UINT {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A,
    VK_EXECUTE = 0x2B, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5, VK_NUMPAD6,
    VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9,
    VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
    VK_F13, VK_F14, VK_F15, VK_F16, VK_F17, VK_F18, VK_F19, VK_F20, VK_F21, VK_F22, VK_F23, VK_F24,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
};
static_assert(VK_NUMPAD9 == 0x69 && VK_F12 == 0x7B && VK_F24 == 0x87);

// Key-state flags in wParam of mouse messages (and the low word of WM_MOUSEWHEEL).
enum : UINT { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// The high word of a key message's lParam, as handlers receive it in nFlags.
enum : UINT { KF_EXTENDED = 0x0100, KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000, KF_UP = 0x8000 };

#define WHEEL_DELTA 120

constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lp))); }
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<SHORT>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }
constexpr LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) { return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi))); }

// ---------------------------------------------------------------- key state
// As the input messages handled so far on the GUI thread left the key: the
// high bit (the value is negative) while it is down, bit 0 while a toggle key
// (Caps Lock, Num Lock) is on. VK_SHIFT, VK_CONTROL and VK_MENU are down while
// either of their left or right keys is; the mouse buttons are keys too.
SHORT GetKeyState(int virtualKey);
// The same state: the layer has no channel to the hardware beside its input
// events, which on the GUI thread are the current state.
SHORT GetAsyncKeyState(int virtualKey);
// The whole state, 256 bytes by virtual key (0x80 down, 0x01 toggled on), and
// its replacement (what a handler that fakes a modifier puts back).
BOOL GetKeyboardState(BYTE* keyState);
BOOL SetKeyboardState(const BYTE* keyState);
// Holds one key down or up in that state until the scope ends, then puts
// back what it was (a call that must not see a held modifier, a test).
class ScopedKeyState {
public:
    ScopedKeyState(int virtualKey, bool down);
    ~ScopedKeyState();
    ScopedKeyState(const ScopedKeyState&) = delete;
    ScopedKeyState& operator=(const ScopedKeyState&) = delete;

private:
    int m_key;
    bool m_wasDown;
};

// ---------------------------------------------------------------- capture and tracking
// Mouse capture of the GUI thread: every mouse message over the program's
// windows goes to the window until ReleaseCapture, in its client coordinates
// (while a button is held, moves outside them come too). The window losing
// the capture gets WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

enum : DWORD { TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000u };
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack;
    DWORD dwHoverTime = 0;
};
// TME_LEAVE: one WM_MOUSELEAVE when the mouse leaves the window's client area
// (TME_CANCEL withdraws the request).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track);

// ---------------------------------------------------------------- cursor
// The cursor shown over the windows of the program (the window under the
// mouse, or the capture window); null hides it. Returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Screen coordinates of the mouse as the last input event left it.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Keeps the mouse inside the screen rectangle (null frees it): positions
// outside are moved to the nearest point inside before a message carries them.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
// The display count of the original: the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
// The screen position of the mouse when the current message was made.
DWORD GetMessagePos();

// ---------------------------------------------------------------- dropped files
// WM_DROPFILES carries an HDROP in wParam: the list of dropped files (GBK
// paths in the original form) and the drop point, freed by DragFinish.
using HDROP = KxHandle<struct HDropTag>;
// The window receives WM_DROPFILES when files are dropped on it.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF gives the count; with buffer null the length of the name;
// otherwise copies the name (truncated to size - 1 bytes on a GBK character
// boundary) and returns the bytes copied.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the client coordinates of the window; TRUE when it lies
// in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// ---------------------------------------------------------------- thread hooks
// Keyboard and mouse hooks of the GUI thread: every key message (WM_KEYDOWN to
// WM_SYSKEYUP: wParam the virtual key, lParam the key message's lParam, bit 31
// set on release) and every mouse message (wParam the message, lParam a
// MOUSEHOOKSTRUCT*) the layer delivers passes the hooks first, the newest
// first; a hook that returns non-zero swallows the message. There are no
// system-wide hooks: threadId must be the GUI thread's.
using HHOOK = KxHandle<struct HHookTag>;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
enum : int { WH_KEYBOARD = 2, WH_MOUSE = 7 };
enum : int { HC_ACTION = 0 };
struct MOUSEHOOKSTRUCT {
    POINT pt;  // screen coordinates
    HWND hwnd;
    UINT wHitTestCode = 0;
    DWORD_PTR dwExtraInfo = 0;
};
// module is not used (hooks run in the process that sets them).
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void* module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after this one in its chain; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#pragma GCC visibility pop
