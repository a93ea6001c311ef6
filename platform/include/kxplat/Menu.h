// Menus: pop-up and menu-bar menus held by handle (HMENU), built from a menu
// resource or at run time, shown with TrackPopupMenu or as a frame's menu bar.
//
// A menu is a list of items (commands, separators, sub-menus). Destroying a
// menu destroys its sub-menus; RemoveMenu detaches a sub-menu without
// destroying it. While a menu is open its owner window receives
// WM_INITMENUPOPUP before each pop-up shows (so update handlers can gray and
// check items first), WM_MENUSELECT as the selection moves, WM_MENUCHAR for a
// key no item's mnemonic takes, and WM_MEASUREITEM / WM_DRAWITEM for
// owner-drawn items.
#pragma once

#include <string>

#include "kxplat/CommCtrl.h"  // the owner-draw records of WM_MEASUREITEM and WM_DRAWITEM
#include "kxplat/Resources.h"
#include "kxplat/Window.h"

using HMENU = KxHandle<struct HMenuTag>;
static_assert(sizeof(HMENU) == 4);

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// Item flags besides those of the menu resources (MF_STRING, MF_GRAYED, ...).
inline constexpr UINT MF_ENABLED = 0x0;
inline constexpr UINT MF_UNCHECKED = 0x0;
inline constexpr UINT MF_BYCOMMAND = 0x0;
inline constexpr UINT MF_BITMAP = 0x4;
inline constexpr UINT MF_HILITE = 0x80;
inline constexpr UINT MF_OWNERDRAW = 0x100;
inline constexpr UINT MF_USECHECKBITMAPS = 0x200;
inline constexpr UINT MF_BYPOSITION = 0x400;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
// MENUITEMINFO types, states and fields.
inline constexpr UINT MFT_STRING = 0x0;
inline constexpr UINT MFT_BITMAP = 0x4;
inline constexpr UINT MFT_OWNERDRAW = 0x100;
inline constexpr UINT MFT_RADIOCHECK = 0x200;
inline constexpr UINT MFT_SEPARATOR = 0x800;
inline constexpr UINT MFS_ENABLED = 0x0;
inline constexpr UINT MFS_UNCHECKED = 0x0;
inline constexpr UINT MFS_GRAYED = 0x3;
inline constexpr UINT MFS_DISABLED = 0x3;
inline constexpr UINT MFS_CHECKED = 0x8;
inline constexpr UINT MFS_HILITE = 0x80;
inline constexpr UINT MFS_DEFAULT = 0x1000;
inline constexpr UINT MIIM_STATE = 0x1;
inline constexpr UINT MIIM_ID = 0x2;
inline constexpr UINT MIIM_SUBMENU = 0x4;
inline constexpr UINT MIIM_CHECKMARKS = 0x8;
inline constexpr UINT MIIM_TYPE = 0x10;
inline constexpr UINT MIIM_DATA = 0x20;
inline constexpr UINT MIIM_STRING = 0x40;
inline constexpr UINT MIIM_BITMAP = 0x80;
inline constexpr UINT MIIM_FTYPE = 0x100;
// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0;
inline constexpr UINT TPM_RIGHTBUTTON = 0x2;
inline constexpr UINT TPM_LEFTALIGN = 0x0;
inline constexpr UINT TPM_CENTERALIGN = 0x4;
inline constexpr UINT TPM_RIGHTALIGN = 0x8;
inline constexpr UINT TPM_TOPALIGN = 0x0;
inline constexpr UINT TPM_VCENTERALIGN = 0x10;
inline constexpr UINT TPM_BOTTOMALIGN = 0x20;
inline constexpr UINT TPM_NONOTIFY = 0x80;
inline constexpr UINT TPM_RETURNCMD = 0x100;
// WM_MENUCHAR results (in the high word; the low word is an item position).
inline constexpr UINT MNC_IGNORE = 0;
inline constexpr UINT MNC_CLOSE = 1;
inline constexpr UINT MNC_EXECUTE = 2;
inline constexpr UINT MNC_SELECT = 3;

struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    DWORD_PTR dwItemData = 0;
    LPSTR dwTypeData = nullptr;  // the text (GBK); on a read the buffer of cch bytes
    UINT cch = 0;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFO = MENUITEMINFO*;

// ---------------------------------------------------------------- flat functions
HMENU CreateMenu();
HMENU CreatePopupMenu();
// A new menu tree from the menu resource (null when there is none).
HMENU LoadMenu(UINT id);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// newItem is the command id, or with MF_POPUP the sub-menu's handle (its id).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a sub-menu
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a sub-menu alive
// The previous state (MF_CHECKED, MF_GRAYED...), or 0xFFFFFFFF when no item matches.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
int GetMenuItemCount(HMENU menu);  // -1 when menu is not a menu
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a pop-up
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);

// Shows the pop-up at the screen point and runs the thread's message loop
// until it closes. With TPM_RETURNCMD returns the chosen command (0 when none)
// and sends no WM_COMMAND; otherwise posts WM_COMMAND for the chosen command
// to the owner and returns TRUE when the menu was shown. TPM_NONOTIFY keeps
// WM_INITMENUPOPUP and WM_MENUSELECT from the owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* excludeRect);

// The menu bar of a frame window (null when it has none). DrawMenuBar shows
// changes made to the bar's menu since it was set.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);

// ---------------------------------------------------------------- CMenu
class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds (Detach first to keep it).
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu;

    // A CMenu for any menu handle: the attached object, or one the layer
    // keeps until the menu is destroyed. Null for a null handle.
    static CMenu* FromHandle(HMENU menu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, std::string& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

// Menu and tool-bar commands the user picks are delivered to their target
// window through one function the program may replace (to announce each
// command first); the hook returns whether the command was delivered.
using KxCommandDeliveryHook = bool (*)(HWND target, UINT commandId, const std::string& menuText);
// Returns the previous hook; null restores posting WM_COMMAND (lParam 0).
KxCommandDeliveryHook KxSetCommandDeliveryHook(KxCommandDeliveryHook hook);
KxCommandDeliveryHook KxCommandDelivery();
BOOL KxDeliverPickedCommand(HWND target, UINT commandId, const std::string& menuText);

#pragma GCC visibility pop

// ---------------------------------------------------------------- message-map entries
// void OnInitMenu(CMenu*)
#define ON_WM_INITMENU() \
    KX_MSGMAP_ENTRY(WM_INITMENU, 0, 0, 0, nullptr, \
                    self->OnInitMenu(CMenu::FromHandle(HMENU(static_cast<uint32_t>(a.wParam)))); return 0;)
// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP() \
    KX_MSGMAP_ENTRY(WM_INITMENUPOPUP, 0, 0, 0, nullptr, \
                    self->OnInitMenuPopup(CMenu::FromHandle(HMENU(static_cast<uint32_t>(a.wParam))), \
                                          LOWORD(static_cast<uintptr_t>(a.lParam)), \
                                          HIWORD(static_cast<uintptr_t>(a.lParam))); return 0;)
// void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
#define ON_WM_MENUSELECT() \
    KX_MSGMAP_ENTRY(WM_MENUSELECT, 0, 0, 0, nullptr, \
                    self->OnMenuSelect(LOWORD(a.wParam), HIWORD(a.wParam), \
                                       HMENU(static_cast<uint32_t>(a.lParam))); return 0;)
// LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
#define ON_WM_MENUCHAR() \
    KX_MSGMAP_ENTRY(WM_MENUCHAR, 0, 0, 0, nullptr, \
                    return self->OnMenuChar(LOWORD(a.wParam), HIWORD(a.wParam), \
                                            CMenu::FromHandle(HMENU(static_cast<uint32_t>(a.lParam))));)
