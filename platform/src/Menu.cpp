// Menu handles and their items; CMenu over them.
#include "MenuModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "kxplat/HandleTable.h"
#include "kxplat/Text.h"

namespace kx::menu {
namespace {

// Maps handles to shared menus, so a caller that has looked one up keeps the Menu alive even if
// its handle is destroyed meanwhile. The local static is built on first use, so it is ready for
// calls made during static initialisation.
HandleTable<HMENU, std::shared_ptr<Menu>>& Table()
{
    static HandleTable<HMENU, std::shared_ptr<Menu>> table(0x00600000u);
    return table;
}

// CMenu objects seen by FromHandle: attached ones, and the layer's own
// stand-ins for menus nobody attached (kept until the menu is destroyed).
struct Wrappers {
    // Guards both maps. It is not recursive, so code that holds it must not call FromHandle,
    // Attach or Detach, which lock it themselves.
    std::mutex mutex;
    // Not owned: each CMenu takes its own entry out in Detach, which its destructor reaches
    // through DestroyMenu.
    std::map<uint32_t, CMenu*> attached;
    std::map<uint32_t, std::unique_ptr<CMenu>> standIns;
    // At exit a stand-in goes without its menu: destroying the menu would
    // reach back into these maps while they are being torn down.
    ~Wrappers()
    {
        for (auto& entry : standIns)
            entry.second->m_hMenu = HMENU();
    }
};
Wrappers& TheWrappers()
{
    static Wrappers wrappers;
    return wrappers;
}

void ForgetWrappers(HMENU menu)
{
    std::unique_ptr<CMenu> standIn;
    {
        auto& w = TheWrappers();
        std::lock_guard lock(w.mutex);
        w.attached.erase(menu.id);
        auto it = w.standIns.find(menu.id);
        if (it != w.standIns.end()) {
            standIn = std::move(it->second);
            w.standIns.erase(it);
        }
    }
    if (standIn)
        standIn->Detach();
}

HMENU Create(bool popup)
{
    auto menu = std::make_shared<Menu>();
    menu->popup = popup;
    return Table().Add(std::move(menu));
}

// An item from the flags of AppendMenu/InsertMenu/ModifyMenu.
Item ItemFromFlags(UINT flags, UINT_PTR newItem, LPCSTR text)
{
    Item item;
    // A separator ignores the id, the text and all other flags.
    if (flags & MF_SEPARATOR) {
        item.type = MFT_SEPARATOR;
        return item;
    }
    // newItem has two meanings: the handle of a sub-menu with MF_POPUP, otherwise a command id.
    if (flags & MF_POPUP)
        item.subMenu = HMENU(static_cast<uint32_t>(newItem));
    else
        item.id = static_cast<UINT>(newItem);
    // The text pointer is read as a string only when neither flag is set; for the other two kinds
    // it carries a plain value and must not be dereferenced.
    if (flags & MF_OWNERDRAW) {
        item.type |= MFT_OWNERDRAW;
        item.data = reinterpret_cast<DWORD_PTR>(text);  // owner-drawn items carry data, not text
    } else if (flags & MF_BITMAP) {
        item.type |= MFT_BITMAP;
        item.bitmap = HBITMAP(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)));
    } else if (text) {
        item.text = text;
    }
    item.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    // Either flag yields the whole MFS_GRAYED state, so a disabled item and a greyed one are
    // treated alike.
    if (item.state & (MF_GRAYED | MF_DISABLED))
        item.state |= MFS_GRAYED;
    return item;
}

void DestroyTree(HMENU handle)
{
    // The handle leaves the table before its items are visited, so a pop-up that is reached a
    // second time is no longer found and the recursion ends.
    auto taken = Table().Take(handle);
    if (!taken || !*taken)
        return;
    for (const Item& item : (*taken)->items)
        if (item.subMenu)
            DestroyTree(item.subMenu);
    ForgetWrappers(handle);
}

HMENU FromResource(const std::vector<KxMenuItem>& items, bool popup)
{
    const HMENU handle = Create(popup);
    for (const KxMenuItem& r : items) {
        if (r.flags & MF_POPUP) {
            // The pop-up is filled completely and then joined to its parent by handle; from then
            // on DestroyTree on the parent takes it along.
            const HMENU sub = FromResource(r.items, true);
            AppendMenu(handle, r.flags, sub.id, r.text.c_str());
        } else {
            AppendMenu(handle, r.flags, r.id, r.text.c_str());
        }
    }
    return handle;
}

// The item an item-addressing call names, in the menu that holds it.
Item* Resolve(HMENU menu, UINT item, UINT flags, std::shared_ptr<Menu>* holderMenu)
{
    HMENU holder;
    // By command, the holder may be a pop-up nested inside the given menu, so the position counts
    // in the holder and not in the menu.
    const int pos = Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder);
    if (pos < 0)
        return nullptr;
    *holderMenu = Find(holder);
    // The pointer leads into the holder's item vector. The shared pointer keeps that menu alive,
    // but inserting or erasing items in it makes the pointer invalid.
    return *holderMenu ? &(*holderMenu)->items[size_t(pos)] : nullptr;
}

}  // namespace

std::shared_ptr<Menu> Find(HMENU menu) { return Table().Find(menu); }

int Locate(HMENU menu, UINT item, bool byPosition, HMENU* holder)
{
    const auto m = Find(menu);
    if (!m)
        return -1;
    // A position counts in this menu alone; nested pop-ups are searched only by command.
    if (byPosition) {
        if (item >= m->items.size())
            return -1;
        *holder = menu;
        return static_cast<int>(item);
    }
    // The menu's own items are tried before any nested pop-up, so with duplicate ids the outer one
    // wins. Pop-ups and separators never match by id.
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        if (!it.IsPopup() && !it.IsSeparator() && it.id == item) {
            *holder = menu;
            return static_cast<int>(i);
        }
    }
    // Depth first, in item order. If the command is item 3 of the second pop-up, the result is 3
    // and the holder is that pop-up.
    for (const Item& it : m->items) {
        if (!it.IsPopup())
            continue;
        const int pos = Locate(it.subMenu, item, false, holder);
        if (pos >= 0)
            return pos;
    }
    // On failure the holder is left untouched, and InsertMenuItem depends on that.
    return -1;
}

std::string PlainText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        // The text ends at the tab, so "&Open\tCtrl+O" becomes "Open".
        if (text[i] == '\t')
            break;
        // A single ampersand marks the next character and is dropped, but one at the very end
        // marks nothing and stays. In "A && B" the first is copied and the second skipped, giving
        // "A & B".
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        out.append(text, i, CharLength(text, i));
        if (text[i] == '&')
            ++i;  // "&&" is one ampersand
    }
    return out;
}

char Mnemonic(const std::string& text)
{
    // Stops one short of the end, since an ampersand needs a character after it; this also keeps
    // text[i + 1] in range.
    for (size_t i = 0; i + 1 < text.size(); i += CharLength(text, i)) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&') {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF. "&open" gives 'O', and "R&&D" runs through to the 0 that means no
            // mnemonic.
            if (text[i + 1] != '&')
                return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            ++i;
        }
    }
    return 0;
}

}  // namespace kx::menu

using namespace kx::menu;

// ---------------------------------------------------------------- flat functions
HMENU CreateMenu() { return Create(false); }
HMENU CreatePopupMenu() { return Create(true); }

HMENU LoadMenu(UINT id)
{
    const KxMenuResource* resource = KxFindMenu(id);
    // The outermost menu is built as a bar, not as a pop-up. An unknown resource gives a null
    // handle.
    return resource ? FromResource(resource->items, false) : HMENU();
}

BOOL DestroyMenu(HMENU menu)
{
    // Unknown and already destroyed handles end here with FALSE. For a valid one the nested
    // pop-ups go too, so their handles become invalid as well.
    if (!Table().Contains(menu))
        return FALSE;
    DestroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Table().Contains(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR newItem, LPCSTR text)
{
    const auto m = Find(menu);
    if (!m)
        return FALSE;
    m->items.push_back(ItemFromFlags(flags, newItem, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR text)
{
    // A command id is first turned into a holder and a position, then the function calls itself
    // once by position. The new item lands directly before the named command, even inside a nested
    // pop-up; an unknown command appends to the given menu.
    if (!(flags & MF_BYPOSITION)) {
        HMENU holder;
        const int pos = Locate(menu, position, false, &holder);
        if (pos < 0)
            return AppendMenu(menu, flags, newItem, text);
        return InsertMenu(holder, UINT(pos), flags | MF_BYPOSITION, newItem, text);
    }
    const auto m = Find(menu);
    if (!m)
        return FALSE;
    const size_t at = std::min<size_t>(position, m->items.size());  // past the end appends
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), ItemFromFlags(flags, newItem, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCSTR text)
{
    std::shared_ptr<Menu> holder;
    Item* item = Resolve(menu, position, flags, &holder);
    if (!item)
        return FALSE;
    Item changed = ItemFromFlags(flags, newItem, text);
    // Passing the same sub-menu handle again keeps that pop-up alive, so an item can be renamed
    // without losing its contents.
    if (item->subMenu && item->subMenu != changed.subMenu)
        DestroyMenu(item->subMenu);  // replacing a pop-up destroys it, as DeleteMenu would
    // The item is rebuilt from the flags, so a check mark not given again is lost. Only the item
    // data carries over, unless an owner-drawn item brings its own.
    changed.data = (changed.type & MFT_OWNERDRAW) ? changed.data : item->data;
    *item = std::move(changed);
    return TRUE;
}

static BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroySubMenu)
{
    HMENU holder;
    const int pos = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder);
    const auto m = pos < 0 ? nullptr : Find(holder);
    if (!m)
        return FALSE;
    // Copied out first, because the erase below destroys the item that holds it.
    const HMENU sub = m->items[size_t(pos)].subMenu;
    m->items.erase(m->items.begin() + pos);
    if (destroySubMenu && sub)
        DestroyMenu(sub);
    return TRUE;
}

// The two differ only for pop-ups: DeleteMenu destroys the sub-menu, while RemoveMenu leaves its
// handle valid for the caller to use again or destroy.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<Menu> holder;
    Item* it = Resolve(menu, item, flags, &holder);
    if (!it)
        return 0xFFFFFFFFu;
    // An unchecked item returns 0, which stays distinct from the 0xFFFFFFFF for a missing one.
    const DWORD previous = it->state & MF_CHECKED;
    // MF_UNCHECKED is zero, so flags without MF_CHECKED simply clear the mark.
    it->state = (it->state & ~MFS_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    const bool byPosition = (flags & MF_BYPOSITION) != 0;
    HMENU holder;
    // The first item decides which menu is worked on; the rest of the group is looked for only
    // there.
    const int anchor = Locate(menu, first, byPosition, &holder);
    const auto m = anchor < 0 ? nullptr : Find(holder);
    if (!m)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        const UINT key = byPosition ? UINT(i) : it.id;
        // Items outside first to last keep their state. With 10, 12 and a check of 11, items 10
        // and 12 lose their mark and 11 gains it.
        if (it.IsSeparator() || it.IsPopup() || key < first || key > last)
            continue;
        const bool on = key == check;
        found = found || on;
        it.state = on ? (it.state | MFS_CHECKED) : (it.state & ~MFS_CHECKED);
        // Set only on the chosen item and not taken back later, so an item keeps the radio type
        // after another one is checked.
        if (on)
            it.type |= MFT_RADIOCHECK;
    }
    // FALSE means nothing matched the requested item, but by then the marks in the range have
    // already been cleared.
    return found ? TRUE : FALSE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<Menu> holder;
    Item* it = Resolve(menu, item, flags, &holder);
    if (!it)
        return 0xFFFFFFFFu;
    // Returns the earlier greyed bits, 0 for an enabled item. Flags with neither MF_GRAYED nor
    // MF_DISABLED enable the item.
    const UINT previous = it->state & MFS_GRAYED;
    it->state = (it->state & ~MFS_GRAYED) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    const auto m = Find(menu);
    if (!m)
        return FALSE;
    // 0xFFFFFFFF asks for no default at all: the loop clears each item and the call succeeds.
    const bool none = item == 0xFFFFFFFFu;
    bool found = none;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        // A pop-up can be the default by position but never by id. Nested menus are not searched.
        const bool on = !none && (byPosition ? i == item : (!it.IsPopup() && it.id == item));
        found = found || on;
        // Runs for each item, so a request that matches nothing returns FALSE and also leaves the
        // menu without a default.
        it.state = on ? (it.state | MFS_DEFAULT) : (it.state & ~MFS_DEFAULT);
    }
    return found ? TRUE : FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT)
{
    const auto m = Find(menu);
    if (!m)
        return 0xFFFFFFFFu;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].state & MFS_DEFAULT)
            return byPosition ? UINT(i) : m->items[i].id;
    return 0xFFFFFFFFu;
}

int GetMenuItemCount(HMENU menu)
{
    const auto m = Find(menu);
    // -1 marks an unknown handle, while an empty menu gives 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    const auto m = Find(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return 0xFFFFFFFFu;
    const Item& it = m->items[size_t(position)];
    return it.IsPopup() ? 0xFFFFFFFFu : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<Menu> holder;
    const Item* it = Resolve(menu, item, flags, &holder);
    if (!it)
        return 0xFFFFFFFFu;
    UINT state = (it->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT)) |
                 (it->type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK));
    // The number of sub-items is placed above the low byte: five items add 0x500. The max turns
    // the -1 of a sub-menu that no longer exists into 0.
    if (it->IsPopup())
        state |= MF_POPUP | (UINT(std::max(GetMenuItemCount(it->subMenu), 0)) << 8);
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    std::shared_ptr<Menu> holder;
    const Item* it = Resolve(menu, item, flags, &holder);
    if (!it)
        return 0;
    // Without a usable buffer the result is the full text length, not counting a terminator.
    if (!buffer || size <= 0)
        return static_cast<int>(it->text.size());
    return static_cast<int>(kx::CopyTruncated(buffer, size_t(size), it->text));
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const auto m = Find(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return HMENU();
    return m->items[size_t(position)].subMenu;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info)
{
    std::shared_ptr<Menu> holder;
    const Item* it = Resolve(menu, item, byPosition ? MF_BYPOSITION : 0u, &holder);
    if (!it || !info)
        return FALSE;
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it->type;
    if (info->fMask & MIIM_STATE)
        info->fState = it->state;
    if (info->fMask & MIIM_ID)
        info->wID = it->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = it->subMenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it->data;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = it->bitmap;
    // MIIM_TYPE asks for the text as well as the type. Without a buffer cch receives the full
    // length, so a caller can ask for the size first and fetch the text in a second call.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0)
            info->cch = static_cast<UINT>(kx::CopyTruncated(info->dwTypeData, info->cch, it->text));
        else
            info->cch = static_cast<UINT>(it->text.size());
    }
    return TRUE;
}

static void ApplyItemInfo(Item& it, const MENUITEMINFO& info)
{
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE))
        it.type = info.fType;
    if (info.fMask & MIIM_STATE)
        it.state = info.fState;
    if (info.fMask & MIIM_ID)
        it.id = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        it.subMenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA)
        it.data = info.dwItemData;
    if (info.fMask & MIIM_BITMAP)
        it.bitmap = info.hbmpItem;
    // Tests the type after the assignment above, so that order matters: for an item that has just
    // become owner-drawn or a separator, dwTypeData is not read as a string.
    if ((info.fMask & (MIIM_STRING | MIIM_TYPE)) && info.dwTypeData && !(it.type & (MFT_OWNERDRAW | MFT_SEPARATOR)))
        it.text = info.dwTypeData;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    std::shared_ptr<Menu> holder;
    Item* it = Resolve(menu, item, byPosition ? MF_BYPOSITION : 0u, &holder);
    if (!it || !info)
        return FALSE;
    ApplyItemInfo(*it, *info);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info)
{
    // Starts as the given menu and stays so if Locate fails, which is where the item is then
    // appended. A command found in a nested pop-up redirects the insertion there.
    HMENU holder = menu;
    int pos = info ? Locate(menu, item, byPosition != FALSE, &holder) : -1;
    const auto m = Find(holder);
    if (!m || !info)
        return FALSE;
    if (pos < 0)
        pos = static_cast<int>(m->items.size());  // past the end, or no such command: appends
    // A fresh item, so fields not named in fMask keep their defaults.
    Item it;
    ApplyItemInfo(it, *info);
    m->items.insert(m->items.begin() + pos, std::move(it));
    return TRUE;
}

// ---------------------------------------------------------------- CMenu
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu)
{
    // Null passes through, so the result of a failed lookup can be handed in directly.
    if (!menu)
        return nullptr;
    auto& w = TheWrappers();
    std::lock_guard lock(w.mutex);
    if (auto it = w.attached.find(menu.id); it != w.attached.end())
        return it->second;
    // The lookup creates an empty slot, filled on the first request. Later calls return the same
    // object until ForgetWrappers drops it, so callers must not delete it or keep it longer than
    // the menu.
    auto& standIn = w.standIns[menu.id];
    if (!standIn) {
        standIn = std::make_unique<CMenu>();
        standIn->m_hMenu = menu;  // not attached: the stand-in never destroys the menu itself
    }
    return standIn.get();
}

BOOL CMenu::Attach(HMENU menu)
{
    // An object that already has a menu refuses a second one. Refusing null is what makes
    // CreateMenu and LoadMenu return FALSE when no menu was made.
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    auto& w = TheWrappers();
    std::lock_guard lock(w.mutex);
    w.attached[menu.id] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU menu = m_hMenu;
    m_hMenu = HMENU();
    if (menu) {
        auto& w = TheWrappers();
        std::lock_guard lock(w.mutex);
        auto it = w.attached.find(menu.id);
        if (it != w.attached.end() && it->second == this)
            w.attached.erase(it);
    }
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nIDResource)); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach runs first and releases the lock, which ::DestroyMenu takes again in ForgetWrappers.
    // It also clears the handle, so a second call returns FALSE.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, UINT(fByPos)); }
// The flat function takes the position flag before the gmdi flags, so the arguments change places
// here.
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) { return ::GetMenuDefaultItem(m_hMenu, UINT(fByPos), gmdiFlags); }
// The -1 for an unknown menu becomes 0xFFFFFFFF here; callers that loop over positions cast it
// back to int.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, std::string& rString, UINT nFlags) const
{
    std::shared_ptr<Menu> holder;
    // Reads the item directly and not through a buffer, so the text is never cut. A missing item
    // gives an empty string and 0.
    const Item* it = Resolve(m_hMenu, nIDItem, nFlags, &holder);
    rString = it ? it->text : std::string();
    return static_cast<int>(rString.size());
}
// An item without a sub-menu, or a position out of range, gives nullptr.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO info, BOOL fByPos)
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, info);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO info, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, info);
}
BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO info, BOOL fByPos)
{
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, info);
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, KxSafeHwnd(pWnd), lpRect);
}
