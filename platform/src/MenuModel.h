// The items behind a menu handle, shared by the menu functions, the pop-up
// tracker and the menu bar. GUI-thread code; the table itself is thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/Menu.h"

namespace kx::menu {

struct Item {
    UINT id = 0;
    std::string text;  // GBK, "&File\tCtrl+F" form
    UINT type = MFT_STRING;   // MFT_*
    UINT state = MFS_ENABLED; // MFS_*
    HMENU subMenu;
    DWORD_PTR data = 0;
    HBITMAP bitmap;

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsPopup() const { return bool(subMenu); }
    bool IsGrayed() const { return (state & MFS_GRAYED) != 0; }
    bool IsChecked() const { return (state & MFS_CHECKED) != 0; }
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

// The menu of a handle, or null.
std::shared_ptr<Menu> Find(HMENU menu);

// The position of an item named by command (searching sub-menus too) or by
// position; the menu that holds it goes to *holder. -1 when none matches.
int Locate(HMENU menu, UINT item, bool byPosition, HMENU* holder);

// The text without '&' markers and without the accelerator part after '\t'.
std::string PlainText(const std::string& text);
// The mnemonic letter (upper case) of a text, or 0.
char Mnemonic(const std::string& text);

// TrackPopupMenu for a pop-up of a menu bar: WM_INITMENUPOPUP carries the
// pop-up's position in the bar.
BOOL TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, int indexInBar);

}  // namespace kx::menu
