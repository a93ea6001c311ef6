// What the page frame's command states and page-type commands ask of the
// page views and server requests built elsewhere, and the market menus the
// frame fills itself.
#pragma once

#include "RoutedCommands.h"

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>

class CCmdUI;
class CMenu;
class CWnd;

struct CommandStateSeams {
    // The cut page's page commands (page-type and index commands).
    std::function<void(CWnd* page, UINT id)> runPageCommand;
    // Asks the server for a block's members.
    std::function<void(const std::string& block, UINT id)> requestServerBlock;
};
CommandStateSeams& CurrentCommandStateSeams();

// The page-type commands the frame handles itself; every other id of the
// range goes to the page.
std::span<const RoutedCommand> PageTypeCommandRows();

// The block a command of the "常用板块" menu (26257-26262) adds to: the key
// of that number in the block definitions; empty for 26257 and past the keys.
std::string FavouriteBlockOfCommand(UINT id);

// One item per named sub-market of every market of the class that has
// stocks (separators between markets when asked); the menu's item count.
int AppendMarketClassItems(CMenu& menu, uint16_t marketClass, bool separators);
