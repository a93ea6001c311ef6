// Hot-key controls: an edit-like field that shows the key combination last
// pressed in it ("Ctrl + F11") and tells the parent EN_CHANGE when it changes.
#pragma once

#include <string>

#include "kxplat/ControlWnd.h"

#pragma GCC visibility push(default)

// Modifier flags of a hot-key control.
enum : WORD {
    HOTKEYF_SHIFT = 0x01,
    HOTKEYF_CONTROL = 0x02,
    HOTKEYF_ALT = 0x04,
};
enum : UINT {
    HKM_SETHOTKEY = WM_USER + 1,  // wParam: MAKEWORD(virtual key, modifiers)
    HKM_GETHOTKEY = WM_USER + 2,
};

class CHotKeyCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateControl("msctls_hotkey32", "", dwStyle, rect, pParentWnd, nID);
    }
    void SetHotKey(WORD wVirtualKeyCode, WORD wModifiers)
    {
        SendMessage(HKM_SETHOTKEY, MAKEWORD(BYTE(wVirtualKeyCode), BYTE(wModifiers)));
    }
    void GetHotKey(WORD& wVirtualKeyCode, WORD& wModifiers) const
    {
        const auto value = DWORD(SendMessage(HKM_GETHOTKEY));
        wVirtualKeyCode = LOBYTE(LOWORD(value));
        wModifiers = HIBYTE(LOWORD(value));
    }
};

// The text a hot-key control shows for a key: "Ctrl + Shift + F11", "None"
// without a key.
std::string HotKeyText(WORD virtualKey, WORD modifiers);

#pragma GCC visibility pop
