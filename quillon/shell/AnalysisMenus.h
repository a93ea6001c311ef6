// The analysis commands that pick a market, an indicator, a user menu link
// or a page by number: the quote buttons of the tool bar, the indicator
// menus of TechList.ini and NewTechList.ini, the links of STockMenu.ini, the
// special indicators, the user-page list and the window list.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <string>

class CKxChildFrame;

// The quote report of a tool-bar market button (28753, 28754, 28768-28772):
// the page-opening command of the market's chosen sub-market, or 0 with a
// run-log line when the market or the sub-market is missing.
int QuoteButtonCommand(UINT id);
void OpenMarketQuotes(CKxChildFrame& frame, UINT id);

// TechList.ini's section of 28775-28777 as a popup at the tool bar; the
// chosen indicator is applied.
void TrackTechListMenu(CKxChildFrame& frame, UINT id);
// Line n of NewTechList.ini's numbered lines (those followed by a "[" line),
// empty when there is none.
std::string NewTechListFormula(const std::string& fileText, int n);
// The indicator of that name (kind 1) on the technical page of the stock.
void ApplyIndicator(CKxChildFrame& frame, const std::string& name);
// The names of 29463-29467; null for other ids.
const char* SpecialIndicatorName(UINT id);

// Key number n of [新增菜单] in STockMenu.ini: its third ","-part opened as a link.
void OpenStockMenuLink(CKxChildFrame& frame, int n);

// The user page listed as number n (from 0), opened by name.
void OpenListedUserPage(int n);
// The open page listed as number n (from 0), activated and asked again.
void ActivateListedPage(int n);

// 29004: the quote site's home report when [启用网站] 启用网站 is "1" (the
// value read stays in HomePageSwitch), else the main-menu page at the
// home-page address of the settings.
void OpenHomePage();
std::string& HomePageSwitch();

// 28790: the command of the second sub-market of 0x4500, 0 without it.
int SecondFuturesSubMarketCommand();
