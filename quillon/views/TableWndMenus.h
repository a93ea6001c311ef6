// The settings-driven menus of the report-table windows, shown by the page
// frame, the table windows and the tab strips: rankings, markets and
// blocks, the indicator list of NewTechList.ini and the custom stock items
// of STockMenu.ini.
#pragma once

#include <RankMenuItem.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <string>
#include <vector>

class CCmdUI;
class CMenu;
class CWnd;

// One user ranking of "排名菜单项目".
using RankingMenuItem = RankMenuItem;
inline constexpr const char* kRankingSection = kRankMenuSection;
inline constexpr UINT kIndicatorMenuFirst = 28858;
inline constexpr UINT kStockMenuFirst = 28953;
inline constexpr UINT kUserBlockMenuFirst = 26237;
inline constexpr UINT kSystemBlockMenuFirst = 26265;

// The user rankings of the application profile, in key order.
std::vector<RankingMenuItem> ReadRankingRecords();
// The command of the first record for the field: its first command, else
// its second; -1 when none.
int FindRankingCommand(int fieldId, const std::vector<RankingMenuItem>& records);
// Mode 1: the built-in rankings that have a record; with an insertion
// record: the numbered user rankings inserted into its menu; otherwise the
// numbered rankings as a popup. 1 when something was shown or inserted.
int ShowRankingMenu(int x, int y, CWnd* frame, CCmdUI* insert, int mode);
int ShowMarketMenu(int selection, int x, int y, CWnd* frame, const std::vector<uint16_t>& marketTypes,
                   const std::vector<uint16_t>& exclude, const std::string& category);
int AppendSubMarketMenu(CMenu& menu, uint16_t marketType, uint16_t current, const std::vector<uint16_t>& exclude);
int AppendMarketClassMenu(CMenu& menu, uint16_t marketClass, bool newColumn, bool separators, bool leading);
int AppendIndicatorListMenu(CMenu& menu, uint16_t marketClass, bool noSeparator, bool leading);
int AppendStockMenuItems(CMenu& menu, uint16_t marketClass, bool noSeparator, bool leading);
