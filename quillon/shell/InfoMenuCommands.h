// The page frame's information and service menus: the quick information
// entries of the keyboard wizard and the on-line company data menu.
#pragma once

#include "RoutedCommands.h"

#include <InfoCommands.h>

#include <string>
#include <vector>

class CMenu;

// The information-tree entry names the keyboard wizard numbers 71 to 76 open.
const char* QuickInfoEntryName(int negativeCommand);

// The on-line company data items of InfoTree.ini: every key of the sections
// named "网上个股资料..." with a link, numbered from 1 in the menu, and
// separators for "菜单分割条".
struct CompanyDataItem {
    std::string name;
    std::string section;
    std::string link;
};
std::vector<CompanyDataItem> FillCompanyDataMenu(CMenu& menu);

// The rows of CKxChildFrame::RunInfoPageCommand and OnInfoPopupCommand.
std::span<const RoutedCommand> InfoPageCommandRows();
std::span<const RoutedCommand> InfoPopupCommandRows();
