// Window messages: their numbers (the original platform's values, so that
// numbers written in the system's design, stored or exchanged keep their
// meaning), the message record and the functions that send, post, register
// and time messages.
//
// Threading, as on the original platform: every window belongs to the thread
// that created it and its window procedure only ever runs on that thread.
// SendMessage to a window of another thread blocks until the owning thread
// handles the message in its message loop, or while that thread itself waits
// in a SendMessage of its own (so two threads that send to each other do not
// deadlock). PostMessage and PostThreadMessage deliver in FIFO order.
#pragma once

#include "kxplat/Types.h"

// ---------------------------------------------------------------- numbers
#define WM_NULL                 0x0000
#define WM_CREATE               0x0001
#define WM_DESTROY              0x0002
#define WM_MOVE                 0x0003
#define WM_SIZE                 0x0005
#define WM_ACTIVATE             0x0006
#define WM_SETFOCUS             0x0007
#define WM_KILLFOCUS            0x0008
#define WM_ENABLE               0x000A
#define WM_SETREDRAW            0x000B
#define WM_SETTEXT              0x000C
#define WM_GETTEXT              0x000D
#define WM_GETTEXTLENGTH        0x000E
#define WM_PAINT                0x000F
#define WM_CLOSE                0x0010
#define WM_QUERYENDSESSION      0x0011
#define WM_QUIT                 0x0012
#define WM_ERASEBKGND           0x0014
#define WM_SYSCOLORCHANGE       0x0015
#define WM_ENDSESSION           0x0016
#define WM_SHOWWINDOW           0x0018
#define WM_CTLCOLOR             0x0019
#define WM_SETTINGCHANGE        0x001A
#define WM_WININICHANGE         0x001A
#define WM_ACTIVATEAPP          0x001C
#define WM_FONTCHANGE           0x001D
#define WM_TIMECHANGE           0x001E
#define WM_CANCELMODE           0x001F
#define WM_SETCURSOR            0x0020
#define WM_MOUSEACTIVATE        0x0021
#define WM_CHILDACTIVATE        0x0022
#define WM_GETMINMAXINFO        0x0024
#define WM_DRAWITEM             0x002B
#define WM_MEASUREITEM          0x002C
#define WM_DELETEITEM           0x002D
#define WM_SETFONT              0x0030
#define WM_GETFONT              0x0031
#define WM_WINDOWPOSCHANGING    0x0046
#define WM_WINDOWPOSCHANGED     0x0047
#define WM_COPYDATA             0x004A
#define WM_NOTIFY               0x004E
#define WM_KEYF1                0x004D  // F1 pressed; its default sends WM_HELP
#define WM_HELP                 0x0053
#define WM_CONTEXTMENU          0x007B
#define WM_STYLECHANGING        0x007C
#define WM_STYLECHANGED         0x007D
#define WM_GETICON              0x007F
#define WM_SETICON              0x0080
#define WM_NCCREATE             0x0081
#define WM_NCDESTROY            0x0082
#define WM_NCCALCSIZE           0x0083
#define WM_NCHITTEST            0x0084
#define WM_NCPAINT              0x0085
#define WM_NCACTIVATE           0x0086
#define WM_GETDLGCODE           0x0087
#define WM_NCMOUSEMOVE          0x00A0
#define WM_NCLBUTTONDOWN        0x00A1
#define WM_NCLBUTTONUP          0x00A2
#define WM_NCLBUTTONDBLCLK      0x00A3
#define WM_NCRBUTTONDOWN        0x00A4
#define WM_NCRBUTTONUP          0x00A5
#define WM_NCRBUTTONDBLCLK      0x00A6
#define WM_NCMBUTTONDOWN        0x00A7
#define WM_NCMBUTTONUP          0x00A8
#define WM_NCMBUTTONDBLCLK      0x00A9
#define WM_KEYFIRST             0x0100
#define WM_KEYDOWN              0x0100
#define WM_KEYUP                0x0101
#define WM_CHAR                 0x0102
#define WM_DEADCHAR             0x0103
#define WM_SYSKEYDOWN           0x0104
#define WM_SYSKEYUP             0x0105
#define WM_SYSCHAR              0x0106
#define WM_SYSDEADCHAR          0x0107
#define WM_KEYLAST              0x0109
#define WM_INITDIALOG           0x0110
#define WM_COMMAND              0x0111
#define WM_SYSCOMMAND           0x0112
#define WM_TIMER                0x0113
#define WM_HSCROLL              0x0114
#define WM_VSCROLL              0x0115
#define WM_INITMENU             0x0116
#define WM_INITMENUPOPUP        0x0117
#define WM_SYSTIMER             0x0118  // the system's own timer message (caret blink)
#define WM_MENUSELECT           0x011F
#define WM_MENUCHAR             0x0120
#define WM_ENTERIDLE            0x0121
#define WM_CTLCOLORMSGBOX       0x0132
#define WM_CTLCOLOREDIT         0x0133
#define WM_CTLCOLORLISTBOX      0x0134
#define WM_CTLCOLORBTN          0x0135
#define WM_CTLCOLORDLG          0x0136
#define WM_CTLCOLORSCROLLBAR    0x0137
#define WM_CTLCOLORSTATIC       0x0138
#define WM_MOUSEFIRST           0x0200
#define WM_MOUSEMOVE            0x0200
#define WM_LBUTTONDOWN          0x0201
#define WM_LBUTTONUP            0x0202
#define WM_LBUTTONDBLCLK        0x0203
#define WM_RBUTTONDOWN          0x0204
#define WM_RBUTTONUP            0x0205
#define WM_RBUTTONDBLCLK        0x0206
#define WM_MBUTTONDOWN          0x0207
#define WM_MBUTTONUP            0x0208
#define WM_MBUTTONDBLCLK        0x0209
#define WM_MOUSEWHEEL           0x020A
#define WM_MOUSELAST            0x020A
#define WM_PARENTNOTIFY         0x0210
#define WM_ENTERMENULOOP        0x0211
#define WM_EXITMENULOOP         0x0212
#define WM_SIZING               0x0214
#define WM_CAPTURECHANGED       0x0215
#define WM_MOVING               0x0216
#define WM_MDICREATE            0x0220
#define WM_MDIDESTROY           0x0221
#define WM_MDIACTIVATE          0x0222
#define WM_MDIRESTORE           0x0223
#define WM_MDINEXT              0x0224
#define WM_MDIMAXIMIZE          0x0225
#define WM_MDITILE              0x0226
#define WM_MDICASCADE           0x0227
#define WM_MDIICONARRANGE       0x0228
#define WM_MDIGETACTIVE         0x0229
#define WM_MDISETMENU           0x0230
#define WM_ENTERSIZEMOVE        0x0231
#define WM_EXITSIZEMOVE         0x0232
#define WM_DROPFILES            0x0233
#define WM_MDIREFRESHMENU       0x0234
#define WM_MOUSEHOVER           0x02A1
#define WM_NCMOUSELEAVE         0x02A2
#define WM_MOUSELEAVE           0x02A3
#define WM_CUT                  0x0300
#define WM_COPY                 0x0301
#define WM_PASTE                0x0302
#define WM_CLEAR                0x0303
#define WM_UNDO                 0x0304
// The framework's private messages (same numbers as the original framework).
#define WM_QUERYAFXWNDPROC      0x0360
#define WM_SIZEPARENT           0x0361
#define WM_SETMESSAGESTRING     0x0362
#define WM_IDLEUPDATECMDUI      0x0363
#define WM_INITIALUPDATE        0x0364
#define WM_COMMANDHELP          0x0365
#define WM_HELPHITTEST          0x0366
#define WM_EXITHELPMODE         0x0367
#define WM_RECALCPARENT         0x0368
#define WM_SIZECHILD            0x0369
#define WM_KICKIDLE             0x036A
#define WM_QUERYCENTERWND       0x036B
#define WM_DISABLEMODAL         0x036C
#define WM_FLOATSTATUS          0x036D
#define WM_ACTIVATETOPLEVEL     0x036E
#define WM_SOCKET_NOTIFY        0x0373
#define WM_SOCKET_DEAD          0x0374
#define WM_USER                 0x0400
// Reflected messages: a control's own handling of what it sends its parent
// (ON_NOTIFY_REFLECT) is dispatched under WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE         0xBC00
#define WM_APP                  0x8000

// Registered messages (RegisterWindowMessage) take numbers in this range.
#define KX_REGISTERED_MESSAGE_FIRST 0xC000u
#define KX_REGISTERED_MESSAGE_LAST  0xFFFFu

// WM_GETDLGCODE answers: the keys a control wants for itself.
#define DLGC_WANTARROWS         0x0001
#define DLGC_WANTTAB            0x0002
#define DLGC_WANTCHARS          0x0080

// Command notification codes used by the message maps.
#define CN_COMMAND              0
#define CN_UPDATE_COMMAND_UI    ((UINT)(-1))

// PeekMessage
#define PM_NOREMOVE             0x0000
#define PM_REMOVE               0x0001
#define PM_NOYIELD              0x0002

// SendMessageTimeout
#define SMTO_NORMAL             0x0000
#define SMTO_BLOCK              0x0001
#define SMTO_ABORTIFHUNG        0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008

#define USER_TIMER_MINIMUM      0x0000000A
#define USER_TIMER_MAXIMUM      0x7FFFFFFF

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif
#ifndef CALLBACK
#define CALLBACK
#endif

// Special window handles. Real window handles lie in 0x00010000..0x7FFFFFFF,
// so none of these can name a real window.
inline constexpr HWND HWND_BROADCAST{0x0000FFFFu};   // every top-level window
inline constexpr HWND HWND_MESSAGE{0xFFFFFFFDu};     // parent of message-only windows

// ---------------------------------------------------------------- records
// A queued message. (The original also carries the cursor position; this
// layer leaves it out until a caller needs it.)
struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};
using LPMSG = MSG*;

// Head of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD tickCount);

// ---------------------------------------------------------------- functions
// Calls the window procedure of hwnd and returns its result; 0 when hwnd is not
// a window. HWND_BROADCAST sends to every top-level window and returns 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// As SendMessage, but gives up waiting after timeoutMs when the window belongs
// to another thread (the message is still handled later). Returns nonzero on
// success and stores the result in *result when result is not null; 0 on a
// time-out or when hwnd is not a window.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                           UINT flags, UINT timeoutMs, DWORD_PTR* result);

// Queues the message for the thread that owns hwnd; hwnd NULL queues it for the
// calling thread as a thread message. FALSE when hwnd is not a window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a thread message (hwnd NULL) for the thread; FALSE when that thread has
// no message queue (it never created a window or ran a message function).
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// Posts WM_QUIT to the calling thread. The innermost KxRunMessageLoop (or
// GetMessage loop) of the thread ends with the code; without one, on the main
// thread the Qt application's event loop is asked to exit.
void PostQuitMessage(int exitCode);

// TRUE while the current message was sent from another thread.
BOOL InSendMessage();

// The process-wide number of a message name: the same name (compared without
// regard to ASCII letter case) gives the same number in the program and both
// libraries. Numbers lie in 0xC000..0xFFFF; 0 for an empty name or when full.
UINT RegisterWindowMessage(LPCSTR name);
UINT RegisterWindowMessageA(LPCSTR name);

// TRUE when hwnd names a live window. Safe on any value, also stale handles.
BOOL IsWindow(HWND hwnd);

// Id of the thread that owns the window (0 when hwnd is not a window); the
// process id goes to *processId when not null.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// Starts or restarts a timer. With a window: delivers WM_TIMER (wParam = id) to
// it every elapseMs (at least 10 ms) until KillTimer or DestroyWindow, or calls
// proc(hwnd, WM_TIMER, id, tick count) instead when proc is given; returns the
// id (1 when the id is 0), 0 when hwnd is not a window. Without a window: a
// thread timer of the calling thread with a new id (or the same id when idEvent
// names an existing thread timer), which calls proc or posts WM_TIMER as a
// thread message.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent);

// The message-retrieval functions of explicit message loops (modal loops,
// drag loops). While a thread is inside one of them the layer does not
// dispatch posted messages by itself; they are returned here. Sent messages
// are dispatched before they return, as on the original platform.
// hwnd NULL takes any message of the thread; min/max 0,0 any number.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; FALSE when it is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Keyboard translation happens in the widget layer; this returns FALSE.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd (or the timer procedure of a WM_TIMER
// message that carries one); 0 for thread messages.
LRESULT DispatchMessage(const MSG* msg);
// Blocks until a message or event arrives for the calling thread.
BOOL WaitMessage();
