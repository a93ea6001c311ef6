// A window's show state and its normal (restored) rectangle as one 44-byte
// record, the form pages store in their files. The rectangle is in the
// coordinates of the parent's client area for child windows (an MDI child's
// is the MDI client's), in screen coordinates for top-level windows.
#pragma once

#include "kxplat/Geometry.h"

#pragma GCC visibility push(default)

inline constexpr UINT WPF_SETMINPOSITION = 0x0001;
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

#pragma pack(push, 1)
struct WINDOWPLACEMENT {
    UINT length;  // sizeof(WINDOWPLACEMENT); SetWindowPlacement refuses any other value
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
#pragma pack(pop)
static_assert(sizeof(WINDOWPLACEMENT) == 44);

// False when hWnd is no window (or, for Set, the length is wrong).
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);

#pragma GCC visibility pop
