// What a command handler of the page frame routes: its rows, each an id or a
// range of ids with the feature it opens. A range the frame fills into a
// menu when the menu is shown names the item that lists it (the menu's
// placeholder, or the tool-bar button whose drop-down holds it). The
// handlers take only the ids of their rows, so the rows say all they do.
#pragma once

#include <kxplat/Types.h>

#include <algorithm>
#include <span>

struct RoutedCommand {
    UINT first = 0;
    UINT last = 0;
    const char* feature = "";
    UINT listedBy = 0;

    bool Holds(UINT id) const { return id >= first && id <= last; }
};

inline bool RoutesCommand(std::span<const RoutedCommand> rows, UINT id)
{
    return std::any_of(rows.begin(), rows.end(), [id](const RoutedCommand& row) { return row.Holds(id); });
}
