// Texts that replace values in the quote grid, per market group: the groups
// listed in Setting\NegativeIndex.ini and their table files in Setting\.
#pragma once

#include <cstdint>
#include <string>

// "%0x" of type AND 0xFFF0, last four digits in capitals (0x1100 -> "1100").
std::string IndexValueGroupKey(uint16_t type);
void LoadIndexValueSettings();
// Loads (load != 0) or unloads the group's table; the number of loaded tables.
int LoadIndexValueTable(uint16_t type, int load);
// The text for a value text of the type's group, or empty.
std::string GetIndexValueText(const std::string& text, uint16_t type);
