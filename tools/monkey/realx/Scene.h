// What the program shows, as the probe inside it reports it: its windows with
// their C++ types, texts and screen rectangles, menu bars and tool bars, the
// open pop-up menus and Qt's own dialogs (message boxes, file dialogs, lists).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"

namespace kxrealx {

// A menu item, menu-bar entry, tool-bar or dialog button, edit or list row.
struct Item {
    std::string text;   // GBK, without '&' markers
    std::string accel;  // a menu item's accelerator ("Ctrl+M"), if any
    Rect rect;
    bool enabled = true;
    bool submenu = false;
    bool hot = false;   // the menu's highlighted item
    uint32_t id = 0;    // a tool-bar button's command
};

struct Window {
    uint32_t handle = 0;
    uint32_t parent = 0;  // 0: a top-level window
    std::string type;     // the C++ class ("CReportView")
    std::string windowClass;
    std::string text;
    Rect rect;
    bool enabled = true;
    bool onTop = true;  // no other window covers its middle
    int controlId = 0;
    std::vector<Item> menuBar;      // a frame's menu bar entries
    std::vector<Item> toolButtons;  // a tool bar's buttons
};

struct Menu {
    bool active = false;  // the pop-up that takes the keyboard
    Rect rect;
    std::vector<Item> items;
};

// A top-level window of Qt's own.
struct QtWindow {
    std::string type;  // "QMessageBox", "QFileDialog", ...
    std::string title;
    std::string text;  // a message box's message
    int icon = 0;      // a message box's: 1 information, 2 warning, 3 critical, 4 question
    Rect rect;
    bool modal = false;
    bool popup = false;
    std::vector<Item> buttons, edits, rows;
};

struct Scene {
    static constexpr int kCriticalIcon = 3;

    uint32_t active = 0;
    uint32_t focus = 0;
    std::string modal;  // Qt's class of the active modal widget, if any
    std::vector<Window> windows;  // parents before their children
    std::vector<Menu> menus;
    std::vector<QtWindow> dialogs;

    static std::optional<Scene> Parse(const std::string& json);

    const Window* Find(uint32_t handle) const;
    const Window& TopLevelOf(const Window& window) const;
    // The window takes input: it and every window above it are enabled.
    bool Live(const Window& window) const;
    // Windows of the C++ class, in the probe's order.
    std::vector<const Window*> OfType(const std::string& type) const;
    // The first window whose text is the text.
    const Window* Titled(const std::string& text) const;
    const Menu* ActiveMenu() const;
    const QtWindow* MessageBox() const;
};

}  // namespace kxrealx
