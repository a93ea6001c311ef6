// The flat look of popup menus: a light picture column with the command
// pictures of the main menu bar, a highlighted selection, check boxes and
// radio dots in the picture column and right-aligned shortcuts. A window opts
// in by a property and calls these from its own menu message handlers.
#pragma once

#include <string>

#include "kxplat/CommCtrl.h"
#include "kxplat/ImageList.h"
#include "kxplat/Menu.h"
#include "kxplat/Types.h"

class CWnd;
class CToolBar;

// One menu item as the look sees it: its state, and its text and picture
// from the maps kept since the menu was prepared.
class CMenuXPItem {
public:
    CMenuXPItem(HMENU menu, UINT item, BOOL byPosition);

    bool IsSeparator() const { return (m_info.fType & MFT_SEPARATOR) != 0; }
    bool IsDisabled() const { return (m_info.fState & MFS_DISABLED) == MFS_DISABLED; }
    bool IsChecked() const { return (m_info.fState & MFS_CHECKED) != 0; }
    bool IsRadio() const { return (m_info.fType & MFT_RADIOCHECK) != 0; }
    bool IsDefault() const { return (m_info.fState & MFS_DEFAULT) != 0; }
    bool HasImage() const { return m_imageList && m_imageIndex != -1; }
    std::string MainText() const;  // before the tab
    std::string Shortcut() const;  // after the tab

    MENUITEMINFO m_info;
    std::string m_text;
    HIMAGELIST m_imageList;
    int m_imageIndex = -1;
};

class CMenuXP {
public:
    static constexpr const char* kPropertyName = "XPWndProp_MenuXP";

    static void EnableXPLook(CWnd* wnd, BOOL enable);
    static BOOL IsXPLookEnabled(CWnd* wnd);
    // Makes the items owner-drawn and packs their sizes into the item data:
    // popup items height (bits 0-7), widest shortcut (8-15), widest text
    // (16-31); separators their height; menu-bar items their text width
    // (16-31).
    static void OnInitMenuPopup(CWnd* wnd, HMENU menu, BOOL enable, BOOL menuBar);
    static void OnMeasureItem(MEASUREITEMSTRUCT* measure);
    static BOOL OnDrawItem(DRAWITEMSTRUCT* draw, HWND owner);
    static LRESULT OnMenuChar(HMENU menu, UINT character, UINT flags);
    static BOOL IsOwnerDrawnMenu(HMENU menu);
    static void UninitializeHook();

    // The main menu bar whose button pictures the items show (null: none).
    static void SetCommandBar(const CToolBar* bar);
};
