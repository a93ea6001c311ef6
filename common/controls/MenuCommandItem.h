// One item of the static menu tables other parts of the program build
// (table menus, period lists, star ratings).
#pragma once

#include <string>

struct MenuCommandItem {
    std::string text;
    int commandId = 0;
    int flags = 0;
};
