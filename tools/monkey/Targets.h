// How the monkey reads a scene: which part of the program takes input now
// (an open menu, a list, a modal dialog, the main window), the windows it can
// aim at and what kind each is, and the names by which the log calls them.
#pragma once

#include <string>
#include <vector>

#include "Scene.h"

namespace kxmonkey {

using kxrealx::Item;
using kxrealx::QtWindow;
using kxrealx::Rect;
using kxrealx::Scene;
using kxrealx::Window;

// What takes the user's input first.
enum class FrontKind {
    Menu,      // a pop-up menu is open
    List,      // a combo box's list is open
    QtDialog,  // a modal dialog of Qt's own (a message box, a file dialog)
    Dialog,    // a modal dialog of the program: its owner is disabled
    Main,      // the main window and the windows beside it
};

// The kinds of windows, by what a user does with them.
enum class Surface { Table, Tabs, Chart, Control, Other };

struct Front {
    FrontKind kind = FrontKind::Main;
    const kxrealx::Menu* menu = nullptr;
    const QtWindow* qt = nullptr;
    const Window* dialog = nullptr;
};

Front FrontOf(const Scene& scene);
const Window* MainFrame(const Scene& scene);
Surface SurfaceOf(const Window& window);

// The windows that take input in front, without children of their own (a
// click on a parent lands on a child anyway), at least a few pixels large,
// and not under another window.
std::vector<const Window*> LeafTargets(const Scene& scene, const Front& front);

// "CGridTableReport" for the first window of its class in the scene,
// "CGridTableReport#2" for the third.
std::string NameOf(const Scene& scene, const Window& window);
const Window* Named(const Scene& scene, const std::string& name);

// The buttons and edits of the front dialog (the program's or Qt's), in scene order.
std::vector<Item> DialogButtons(const Scene& scene, const Front& front);
std::vector<Item> DialogEdits(const Scene& scene, const Front& front);

// Menu items and buttons a monkey never picks: they end the program or
// reach outside it.
bool Forbidden(const std::string& text);

}  // namespace kxmonkey
