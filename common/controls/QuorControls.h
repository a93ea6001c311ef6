// The small framework controls of the library: static and edit bases that
// leave their colours to the parent, and the menu class.
#pragma once

#include <string>

#include "kxplat/Edit.h"
#include "kxplat/Menu.h"
#include "kxplat/Static.h"

class CQuorStatic : public CStatic {
    DECLARE_DYNAMIC(CQuorStatic)
};

class CQuorEdit : public CEdit {
    DECLARE_DYNAMIC(CQuorEdit)
};

// (The layer's menus are not framework objects: no runtime class.)
class CQuorMenu : public CMenu {
public:
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL LoadMenu(UINT nID);
    // A temporary object for the pop-up at the position; null when none.
    CQuorMenu* GetSubMenu(int nPos) const;
    BOOL ModifyMenuText(UINT nUnused, UINT nID, LPCSTR lpszText);
    // An item id of -1 is passed as 0.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem);
    // The main frame hands its item texts here while it updates its menus.
    BOOL SetItemTexts(UINT nValue, LPCSTR lpszFirst, LPCSTR lpszSecond, LPCSTR lpszThird);
};
