// What the formula, selection and alarm journeys share: a fresh formula set,
// clicks on dialog controls and tree items, and the day package installed
// through 系统→数据维护 as a user installs it.
#pragma once

#include <SyntheticMarket.h>

#include <kxplat/TreeCtrl.h>
#include <kxplat/Window.h>

#include <functional>
#include <string>
#include <vector>

namespace formulajourney {

// The four trees of a fresh installation, as the build wrote them.
bool InstallFreshFormulaSet();

CWnd* Active();

std::string TextOf(CWnd& window);
std::string TextOf(CWnd& dialog, int id);

// A click at the middle of the control, delivered where the mouse is:
// whichever window lies on top there gets it.
void ClickAt(CWnd& dialog, int id, int pumpMs = 50);

// A click at the middle of the control, on the control itself, as the window
// system delivers it: queued, and taken by whichever loop fetches messages.
void ClickControl(CWnd& dialog, int id, int pumpMs = 0);

// The first visible tree among the window's descendants.
CTreeCtrl* TreeIn(CWnd* window);

// A click on the item, as the mouse picks it: the press runs the tree's
// drag loop, which the release, already queued, ends.
void ClickItem(CTreeCtrl& tree, HTREEITEM item);

std::vector<std::string> ItemTexts(CTreeCtrl& tree, HTREEITEM first);
// The first of the item and its later siblings whose text starts with the text.
HTREEITEM ItemStarting(CTreeCtrl& tree, HTREEITEM first, const std::string& text);
// The group picked and opened with the right arrow; its children's texts.
std::vector<std::string> OpenGroup(CTreeCtrl& tree, HTREEITEM group);
// The formula of the tree's group, picked with a click.
void PickFormula(CWnd& dialog, const char* group, const char* name);

// The visible child of the window (a sheet's page) holding the control.
CWnd* PageHolding(CWnd* window, int control);

// The sheet in front whose page holds the control.
CWnd* SheetWithPage(int control);

// 系统→数据维护→数据安装 with the market's day package, its path typed into
// 数据文件; true once the first and the last share have their day bars.
// Whoever asks may look at the sheet first.
bool InstallDayPackage(const kxtest::SyntheticMarket& market, const std::function<void(CWnd&)>& seeSheet = {});

}  // namespace formulajourney
