// Item links of the form "#argument#number" call an in-process hook. The
// links can come from a file the server sends, so only hooks the program
// registered here are ever called; any other number does nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

using TickerHook = std::function<void(const std::optional<std::string>& argument)>;

void RegisterTickerHook(int number, TickerHook hook);
void UnregisterTickerHook(int number);

// For a link starting with "#": the hook the number names is called with the
// text between the first two "#", or with no argument when there is no
// second "#". Returns 1 when a registered hook ran.
int RunTickerHookLink(std::string_view link);
