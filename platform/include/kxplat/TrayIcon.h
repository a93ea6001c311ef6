// Icons in the desktop's notification area (the tray). Mouse actions on an
// icon are posted to its window as the callback message, with the icon's id
// in wParam and the mouse message in lParam.
#pragma once

#include "kxplat/GdiObjects.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

inline constexpr DWORD NIM_ADD = 0x0;
inline constexpr DWORD NIM_MODIFY = 0x1;
inline constexpr DWORD NIM_DELETE = 0x2;
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;
inline constexpr UINT NIF_INFO = 0x10;
inline constexpr DWORD NIIF_NONE = 0x0;
inline constexpr DWORD NIIF_INFO = 0x1;
inline constexpr DWORD NIIF_WARNING = 0x2;
inline constexpr DWORD NIIF_ERROR = 0x3;
// lParam of the callback message when the balloon of NIF_INFO is clicked.
inline constexpr UINT NIN_BALLOONUSERCLICK = WM_USER + 5;

struct NOTIFYICONDATA {
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon;
    char szTip[128] = {};  // GBK
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char szInfo[256] = {};
    UINT uTimeout = 0;  // milliseconds the balloon shows
    char szInfoTitle[64] = {};
    DWORD dwInfoFlags = 0;
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;

// NIM_ADD fails for an icon (window, id) that exists, NIM_MODIFY and
// NIM_DELETE for one that does not.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);

#pragma GCC visibility pop
