// The bottom indicators of the daily chart: the indicator objects by formula
// key in the order they were added, and the list of their names kept in the
// application profile (section "日线分析", key "底部技术指标列表").
#pragma once

#include "ChartLinks.h"

#include <cstdint>

class CValue;
#include <string>
#include <vector>

// Operations: '+' adds the object's indicator, '-' removes it, '!' deletes
// the profile section, '&' moves the object's name to the end of the stored
// list, 'd' empties the list. 0 when '&' has no object, else 1.
int EditBottomIndicatorList(IIndicatorObject* object, int32_t, int32_t, char operation);
// The same operations as the formula library asks for them through the shared
// object array: a formula's map entry and the operation's character code
// (43 '+' and 45 '-' as it becomes or stops being a common indicator, 100 'd'
// as an import of formula files starts).
int NotifyBottomIndicators(CValue* entry, int flag, CExpression* formula, int code);
// The formulas of the list in its order (entries without one are left out).
std::vector<CExpression*> GetBottomIndicatorFormulas();
// The name of the indicator at that position; empty outside the list.
std::string GetBottomIndicatorName(int index);
enum BottomIndicatorDirection : int { kPreviousIndicator = 0, kNextIndicator = 1 };
// The indicator before or after the named one, wrapping round; for a name
// not in the list the first (previous) or the last (next).
std::string GetAdjacentBottomIndicator(const std::string& name, int direction);
