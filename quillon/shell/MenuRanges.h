// Menus the page frame fills when they are shown, the window-style commands
// and what the analysis menu commands ask of windows built elsewhere.
#pragma once

#include "RoutedCommands.h"

#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMenu;
class CWnd;

struct MenuRangeSeams {
    // CKxSplitViewBase::OnUnitCommand of the split page view.
    std::function<void(CWnd* splitView, UINT id)> unitCommand;
};
MenuRangeSeams& CurrentMenuRangeSeams();

// The rows of CKxChildFrame::OnAnalysisCommand.
std::span<const RoutedCommand> AnalysisCommandRows();

constexpr UINT kStarFieldXBase = 29400;
constexpr UINT kStarFieldYBase = 29421;
constexpr UINT kFirstWindowStyleCommand = 40613;
// Later styles are listed but cannot be chosen.
constexpr UINT kLastWindowStyleCommand = 40633;

// Writes the style of the window-style command as the current one and loads
// it: 1 when it loaded. Past the list: a run-log line and 0.
int ChooseWindowStyle(UINT id);

// "180分钟线" stays in the period menu only for forex securities.
bool PeriodMenuKeeps180Minutes(uint16_t marketType);
void PrunePeriodMenu(CMenu& menu, uint16_t marketType);
