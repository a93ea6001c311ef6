// The status window's connection menu and the menu copy the page frame's
// unit-split menu uses.
#include "StatusWnd.h"

#include "BarServices.h"

#include <CommDataManager.h>
#include <QuorControls.h>

#include <kxplat/Menu.h>
#include <kxplat/Messages.h>

namespace {

constexpr UINT kCommSettingsCommand = 30232;

// Builds one menu level and calls itself for popups. pageFrame is handed down unchanged, so the
// two commands that need a page frame are greyed at any depth.
void AppendConnectItems(CMenu& menu, const std::vector<ConnectMenuItem>& items, bool pageFrame)
{
    for (const ConnectMenuItem& item : items) {
        switch (item.kind) {
        case ConnectMenuItem::Separator:
            menu.AppendMenu(MF_SEPARATOR);
            break;
        case ConnectMenuItem::Popup: {
            CMenu popup;
            popup.CreatePopupMenu();
            AppendConnectItems(popup, item.items, pageFrame);
            // Detach gives the handle to the parent menu, which then owns it. Without it the local
            // popup would destroy the sub-menu at the end of this block.
            menu.AppendMenu(MF_POPUP, popup.Detach().id, item.text.c_str());
            break;
        }
        case ConnectMenuItem::Command: {
            const bool needsPage = item.id == kMenuCommSettings || item.id == kMenuReconnectAll;
            UINT flags = MF_STRING | (item.checked ? UINT(MF_CHECKED) : 0u);
            if (needsPage && !pageFrame)
                flags |= MF_GRAYED;
            menu.AppendMenu(flags, item.id, item.text.c_str());
            break;
        }
        }
    }
}

}  // namespace

// Builds the menu afresh from the communication manager's items, shows it and carries out the
// choice before returning. point is in client coordinates.
void CStatusWnd::TrackConnectionMenu(CPoint point)
{
    const BarServices& services = GetBarServices();
    CWnd* pageFrame = services.activePageFrame ? services.activePageFrame() : nullptr;
    CCommDataManager& manager = GetCommDataManager();
    std::vector<ConnectMenuItem> items;
    manager.BuildConnectMenu(items, true);
    CMenu menu;
    menu.CreatePopupMenu();
    AppendConnectItems(menu, items, pageFrame != nullptr);
    // TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    // TPM_RETURNCMD makes the call return the chosen id and TPM_NONOTIFY keeps menu messages from
    // the window, so the switch below is where a choice is handled. 0 means nothing was chosen.
    const UINT chosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                 point.x, point.y, this));
    switch (chosen) {
    case 0:
        return;
    case kMenuDisconnectAll:
        manager.EnableTimers(false, -1, true);
        manager.ChangeServer(-1, nullptr);
        return;
    case kMenuCommSettings:
        if (pageFrame)
            pageFrame->SendMessage(WM_COMMAND, kCommSettingsCommand, 0);
        return;
    case kMenuReconnectAll:
        if (services.connectServer)
            services.connectServer();
        return;
    default: {
        std::string server;
        // Other ids stand for servers, whose name is the item's own text; it is read while the
        // menu still exists.
        menu.GetMenuString(chosen, server, MF_BYCOMMAND);
        // The low four bits of the id go to EnableTimers and the whole id to ChangeServer: an id
        // of 0x123 passes 3 here.
        manager.EnableTimers(false, int(chosen & 0xF), false);
        manager.ChangeServer(int(chosen), server.c_str());
    }
    }
}

namespace {

// The sub-menus of a skinned menu are skinned too: the filter carries down.
void CopyMenuItems(std::vector<UINT>* items, CMenu& target, CMenu& source, bool skipFutures)
{
    const UINT count = source.GetMenuItemCount();
    // Walked by position, since separators and popups have no command id to ask for.
    for (UINT position = 0; position < count; ++position) {
        std::string text;
        source.GetMenuString(position, text, MF_BYPOSITION);
        if (source.GetMenuState(position, MF_BYPOSITION) & MF_SEPARATOR) {
            target.AppendMenu(MF_SEPARATOR);
            continue;
        }
        // Tested before the sub-menu branch, so a popup whose text contains the word is left out
        // with everything in it.
        if (skipFutures && text.find("期货") != std::string::npos)
            continue;
        if (CMenu* sub = source.GetSubMenu(int(position))) {
            CMenu popup;
            popup.CreatePopupMenu();
            // Sub-menus are rebuilt item by item, so source and target never share a handle and
            // can be destroyed independently.
            CopyMenuItems(items, popup, *sub, skipFutures);
            target.AppendMenu(MF_POPUP, popup.Detach().id, text.c_str());
            continue;
        }
        const UINT id = source.GetMenuItemID(int(position));
        target.AppendMenu(MF_STRING, id, text.c_str());
        // Collects command ids in depth-first order; separators and popups add nothing.
        if (items)
            items->push_back(id);
    }
}

}  // namespace

// With mode -1 the id list starts empty; with other modes new ids are added behind those already
// there. Returns 0 when either menu is missing, before the list is touched.
int CopyMenuTree(std::vector<UINT>* items, CMenu* target, CMenu* source, int mode, int keepFutures)
{
    if (!target || !source)
        return 0;
    if (items && mode == -1)
        items->clear();
    // The filter needs both keepFutures at 0 and a source that is a CQuorMenu; a plain menu is
    // copied whole.
    CopyMenuItems(items, *target, *source, !keepFutures && dynamic_cast<CQuorMenu*>(source));
    return 1;
}
