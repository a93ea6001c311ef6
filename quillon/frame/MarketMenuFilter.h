// The market-menu filter: section 市场菜单 of Setting\FilterMenu.cfg lists
// market types (hexadecimal keys) to hide from the market menus and the
// keyboard wizard. A key with the value 0 hides nothing; the key
// "ERRORFILTER" hides every market. No file hides nothing.
#pragma once

#include <cstdint>
#include <string>

// Loads the filter text; 0 when the file is missing (the filter is then empty).
int ApplyMarketMenuFilter();
// 1 when the loaded filter hides the market (its exact type or its group).
// The code text is not consulted: the file filters whole markets.
int IsMarketFiltered(uint16_t marketKey, const char* codeText);
// The loaded filter: ",1100,2100," style list of upper-case keys, or "ERRORFILTER".
const std::string& MarketFilterText();
