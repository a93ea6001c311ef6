/*
 * Turns one logged action into mouse and keyboard input for the running program. Perform finds the
 * verb's handler in a table, and the handler looks its target up in the scene it is given; a
 * missing target ends it with false before any input goes out. The scene is a snapshot, so it has
 * to be taken shortly before the action. Handlers that may open a menu finish in Await, so that
 * the next look at the program can find the menu.
 */
#include "Performer.h"

#include <array>
#include <thread>

namespace kxmonkey {
namespace {

using namespace std::chrono_literals;
using kxrealx::Point;
using kxrealx::XInput;

// How long a hand rests on a chart, long enough for its tips to open.
constexpr auto kRest = 1500ms;
// A pop-up or sub-menu opens this soon after its click, or not at all.
constexpr auto kOpenWait = 2s;

// Points a sweep or drag passes, about one every few pixels.
int StepsBetween(Point a, Point b) { return std::max(4, (std::abs(b.x - a.x) + std::abs(b.y - a.y)) / 6); }

// The first match wins when texts repeat. The result points into the given vector, which must
// outlive it.
const Item* FindItem(const std::vector<Item>& items, const std::string& text)
{
    for (const Item& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

}  // namespace

bool Performer::Perform(const Action& action, const Scene& scene)
{
    // Verbs that share a handler are told apart inside it by action.verb. The array size must
    // equal the number of entries: a spare one would have a null name, which the comparison below
    // cannot take.
    static const std::array<VerbEntry, 16> kVerbs = {{
        {"menu", &Performer::OpenMenu}, {"pick", &Performer::PickItem}, {"row", &Performer::PickRow},
        {"tool", &Performer::ToolButton}, {"key", &Performer::PressKey}, {"type", &Performer::Type},
        {"click", &Performer::Press}, {"dblclick", &Performer::Press}, {"rclick", &Performer::Press},
        {"hover", &Performer::Rest}, {"sweep", &Performer::Stroke}, {"drag", &Performer::Stroke},
        {"rdrag", &Performer::Stroke}, {"wheel", &Performer::Wheel}, {"button", &Performer::PressDialogButton},
        {"edit", &Performer::FillEdit},
    }};
    for (const VerbEntry& verb : kVerbs)
        if (action.verb == verb.name)
            return (this->*verb.perform)(action, scene);
    return false;
}

// The outcome of the wait is dropped: the input has been sent by then, so an action whose menu
// never opens still counts as performed.
void Performer::Await(const std::function<bool(const Scene&)>& condition)
{
    program_.WaitFor(condition, std::chrono::duration_cast<std::chrono::milliseconds>(kOpenWait));
}

bool Performer::ClickItem(const Item& item)
{
    program_.Input().Click(item.rect.Center());
    return true;
}

// The numbers are applied to the rect the window has in this scene, so a window that has moved
// since the log was written is still hit. With first = 3 the arguments 3 and 4 are read, which is
// how Stroke gets its end point.
std::optional<Point> Performer::PointIn(const Action& action, const Scene& scene, size_t first)
{
    const Window* window = Named(scene, action.Arg(0));
    if (!window || !scene.Live(*window) || window->rect.Empty())
        return std::nullopt;
    return window->rect.At(action.Number(first), action.Number(first + 1));
}

bool Performer::OpenMenu(const Action& action, const Scene& scene)
{
    // A window that is not live is passed over even when its menu bar holds the text, so a later
    // live window can still match.
    for (const Window& w : scene.windows)
        if (const Item* item = FindItem(w.menuBar, action.Arg(0)); item && scene.Live(w)) {
            ClickItem(*item);
            Await([](const Scene& s) { return !s.menus.empty(); });
            return true;
        }
    return false;
}

bool Performer::PickItem(const Action& action, const Scene& scene)
{
    const kxrealx::Menu* menu = scene.ActiveMenu();
    const Item* item = menu ? FindItem(menu->items, action.Arg(0)) : nullptr;
    if (!item)
        return false;
    // The parent menu is open already, so waiting for any menu would end at once. The count before
    // the click is the mark: with one menu open, the wait is for two.
    const size_t open = scene.menus.size();
    ClickItem(*item);
    if (item->submenu)
        Await([open](const Scene& s) { return s.menus.size() > open; });
    return true;
}

bool Performer::PickRow(const Action& action, const Scene& scene)
{
    // Only pop-up lists are searched; rows of other Qt windows are never picked here.
    for (const QtWindow& d : scene.dialogs)
        if (const Item* row = d.popup ? FindItem(d.rows, action.Arg(0)) : nullptr)
            return ClickItem(*row);
    return false;
}

bool Performer::ToolButton(const Action& action, const Scene& scene)
{
    const std::string& name = action.Arg(0);
    for (const Window& w : scene.windows) {
        if (!scene.Live(w))
            continue;
        // A button goes by its text or by its id: "#120" matches the button whose id is 120, which
        // also reaches buttons without text.
        for (const Item& b : w.toolButtons)
            if (b.text == name || (!name.empty() && name[0] == '#' && std::to_string(b.id) == name.substr(1)))
                return ClickItem(b);
    }
    return false;
}

// A false from Key makes the action count as skipped.
bool Performer::PressKey(const Action& action, const Scene&) { return program_.Input().Key(action.Arg(0)); }

bool Performer::Type(const Action& action, const Scene&)
{
    program_.Input().Type(action.Arg(0));
    return true;
}

bool Performer::Press(const Action& action, const Scene& scene)
{
    const auto p = PointIn(action, scene);
    if (!p)
        return false;
    const bool right = action.verb == "rclick";
    program_.Input().Click(*p, right ? XInput::kRight : XInput::kLeft, action.verb == "dblclick" ? 2 : 1);
    if (right)
        Await([](const Scene& s) { return !s.menus.empty(); });
    return true;
}

bool Performer::Rest(const Action& action, const Scene& scene)
{
    const auto p = PointIn(action, scene);
    if (!p)
        return false;
    // The pointer travels from where it is in 8 steps instead of jumping, then stays still for the
    // rest.
    program_.Input().Glide(program_.Input().Pointer(), *p, 8);
    std::this_thread::sleep_for(kRest);
    return true;
}

// A sweep moves without a button; a drag holds the left one, a right drag
// the right one (and may end in a menu).
bool Performer::Stroke(const Action& action, const Scene& scene)
{
    // Both ends lie in the window of argument 0 and are resolved before any input, so a stroke is
    // never left half done.
    const auto from = PointIn(action, scene, 1);
    const auto to = PointIn(action, scene, 3);
    if (!from || !to)
        return false;
    XInput& input = program_.Input();
    if (action.verb == "sweep") {
        input.MoveTo(*from);
        // From 100,100 to 220,160 the distance is 120 + 60 = 180, which gives 30 steps; short
        // strokes get at least 4.
        input.Glide(*from, *to, StepsBetween(*from, *to));
        return true;
    }
    const bool right = action.verb == "rdrag";
    input.Drag(*from, *to, right ? XInput::kRight : XInput::kLeft, StepsBetween(*from, *to));
    if (right)
        Await([](const Scene& s) { return !s.menus.empty(); });
    return true;
}

bool Performer::Wheel(const Action& action, const Scene& scene)
{
    const auto p = PointIn(action, scene);
    if (!p)
        return false;
    program_.Input().MoveTo(*p);
    const auto button = action.Arg(3) == "up" ? XInput::kWheelUp : XInput::kWheelDown;
    // X knows a wheel notch as a press and release of a button. A count of 0 still turns the wheel
    // once.
    for (int i = 0; i < std::max(1, static_cast<int>(action.Number(4))); ++i) {
        program_.Input().Press(button);
        program_.Input().Release(button);
    }
    return true;
}

bool Performer::PressDialogButton(const Action& action, const Scene& scene)
{
    // The list is kept in a variable because FindItem returns a pointer into it.
    const auto buttons = DialogButtons(scene, FrontOf(scene));
    const Item* button = FindItem(buttons, action.Arg(0));
    return button && ClickItem(*button);
}

bool Performer::FillEdit(const Action& action, const Scene& scene)
{
    const auto edits = DialogEdits(scene, FrontOf(scene));
    // Edits are counted from 0 in scene order: with two edits, index 2 is skipped.
    const size_t index = static_cast<size_t>(action.Number(0));
    if (index >= edits.size())
        return false;
    XInput& input = program_.Input();
    input.Click(edits[index].rect.Center());
    // What the field held goes, as a user selects it all and types over it.
    input.Key("End");
    // End has to come first: the selection runs from the caret back to the start, so text to the
    // right of the click would otherwise stay.
    input.Key("shift+Home");
    input.Key("Delete");
    input.Type(action.Arg(1));
    return true;
}

}  // namespace kxmonkey
