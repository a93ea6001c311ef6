// Menus as the user goes through them: a click on an item of a frame's menu
// bar, then the pop-ups walked by their items' texts (the item under the
// pointer, Right into a sub-menu, Return on the last). The texts are the
// program's own (GBK), compared without their '&' markers and accelerators.
#pragma once

#include <kxplat/Types.h>

#include <functional>
#include <string>
#include <vector>

class CFrameWnd;
class CWnd;
class QMenu;

namespace kxframetest {

// Chooses the item at the end of the path ({"分析", "板块分析"}) from the
// frame's menu bar and runs what the choice posted; false (every pop-up
// closed) when some text of the path is not there.
bool ChooseFromMenuBar(CFrameWnd& frame, const std::vector<std::string>& path);
// The texts of the pop-up that the last item of the path opens, read with
// every pop-up closed again; empty when some text of the path is not there.
std::vector<std::string> MenuBarPopupItems(CFrameWnd& frame, const std::vector<std::string>& path);
// The same walk in the pop-up that the action opens (a right click, a
// button), from the path's first text; the action returns once it closed.
bool ChooseFromPopup(const std::function<void()>& open, const std::vector<std::string>& path);

// Clicks the item of the frame's menu bar and calls fn with its pop-up while
// it is open (fn must close it); false when the bar has no such item.
bool OpenMenuBarItem(CFrameWnd& frame, const std::string& text, std::function<void(QMenu*)> fn);

// Every command of an open pop-up and of its sub-menus, each sub-menu filled
// by its owner as when it opens; separators and pop-ups themselves left out.
std::vector<UINT> CommandsOfOpenMenu(QMenu* menu);
// The commands of the pop-up the action opens (a right click, a button),
// read as CommandsOfOpenMenu does and closed; empty when none opened.
std::vector<UINT> CommandsOfMenuOpenedBy(const std::function<void()>& action);
// The texts of the items of an open pop-up (GBK), in order, separators left out.
std::vector<std::string> TextsOfOpenMenu(QMenu* menu);
// Closes every open pop-up, innermost first.
void CloseOpenMenus();

}  // namespace kxframetest
