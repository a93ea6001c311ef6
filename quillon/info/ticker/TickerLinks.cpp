/*
 * Maps numbers to callbacks in one process-wide table and turns a link's text into a call on an
 * entry.
 */
#include "TickerLinks.h"

#include <cstdlib>
#include <map>

namespace {

std::map<int, TickerHook>& TickerHookTable()
{
    static std::map<int, TickerHook> table;
    return table;
}

}  // namespace

void RegisterTickerHook(int number, TickerHook hook) { TickerHookTable()[number] = std::move(hook); }

void UnregisterTickerHook(int number) { TickerHookTable().erase(number); }

int RunTickerHookLink(std::string_view link)
{
    if (link.empty() || link.front() != '#')
        return 0;
    const std::string_view rest = link.substr(1);
    const size_t second = rest.find('#');
    std::optional<std::string> argument;
    std::string numberText;
    if (second == std::string_view::npos) {
        numberText = std::string(rest);
    } else {
        argument = std::string(rest.substr(0, second));
        numberText = std::string(rest.substr(second + 1));
    }
    // atoi yields 0 for text with no leading digits, so "#abc" is dropped next, while "#news#12"
    // gives number 12 with argument "news".
    const int number = std::atoi(numberText.c_str());
    if (number == 0)
        return 0;
    const auto found = TickerHookTable().find(number);
    // An entry may hold an empty function, whose call would throw.
    if (found == TickerHookTable().end() || !found->second)
        return 0;
    found->second(argument);
    return 1;
}
