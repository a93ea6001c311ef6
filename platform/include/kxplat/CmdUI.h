// Command state: ON_UPDATE_COMMAND_UI handlers receive a CCmdUI for the menu
// item, tool-bar button, status pane or control that shows a command, and set
// its enabled, checked and text state through it. Frames run the handlers
// when a pop-up menu opens and, for their control bars, when the program idles.
#pragma once

#include "kxplat/Menu.h"

#pragma GCC visibility push(default)

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;            // the menu item's position, the button's or pane's index
    CMenu* m_pMenu = nullptr;     // set when the item is in a menu
    CMenu* m_pSubMenu = nullptr;  // set for a pop-up's item
    CWnd* m_pOther = nullptr;     // set when the item is a window (a control)
    UINT m_nIndexMax = 0;         // the number of items being updated
    BOOL m_bEnableChanged = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked in menus).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);

    // Runs the update handler for m_nID through the target's command routing;
    // with bDisableIfNoHndler an item that has neither an update handler nor a
    // command handler is disabled. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Runs the update handlers of every command item of a menu (not of its
// sub-menus, which are updated when they open).
void KxUpdateMenuCmdUI(CMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

#pragma GCC visibility pop
