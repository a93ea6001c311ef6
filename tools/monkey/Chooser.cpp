/*
 * Turns a scene into the next user action or two. Next notes the accelerators in the scene, finds
 * what takes the input, and hands the weight table for that front to Choose, which draws intents
 * until one returns actions. An intent looks for targets, returns an empty vector when there are
 * none, and otherwise builds actions from a verb and text arguments, ready for the log. The draws
 * share rng_, so a seed repeats its actions only while the scenes, the tables and the order of the
 * draws stay the same.
 */
#include "Chooser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace kxmonkey {
namespace {

// Keys a user presses on their own.
const std::array<const char*, 26> kKeys = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Return",
    "Escape", "Prior", "Next", "Up", "Down", "Left", "Right", "Home", "End", "Tab", "Delete", "BackSpace", "space",
};

// Codes as the synthetic market lists them, and some it does not.
struct CodeShape {
    const char* prefix;
    int digits;  // random digits after the prefix
};
// {"6000", 2} gives 600000 to 600099. The "000" shape gives five characters, the other eight give
// six.
const std::array<CodeShape, 9> kCodeShapes = {{
    {"6000", 2}, {"6001", 2}, {"0000", 2}, {"9009", 2}, {"50000", 1},
    {"1A000", 1}, {"3994", 2}, {"000", 2}, {"", 6},
}};

// "Ctrl+M" as a menu shows it, "ctrl+m" as XInput::Key takes it; empty for
// what is not a Ctrl+letter.
std::string CtrlLetter(const std::string& accel)
{
    // Six characters are "Ctrl+" and one more: Ctrl+M gives ctrl+m, while Ctrl+F5 is too long and
    // Ctrl+1 has no letter. The casts matter because isalpha and tolower are undefined for
    // negative chars.
    if (accel.size() != 6 || accel.compare(0, 5, "Ctrl+") != 0 || !std::isalpha(static_cast<unsigned char>(accel[5])))
        return {};
    return std::string("ctrl+") + static_cast<char>(std::tolower(static_cast<unsigned char>(accel[5])));
}

}  // namespace

// The value is rounded to text at once, so the action carries the same three decimals that a log
// keeps. Rounding can reach high itself: 0.9996 becomes 1.000.
std::string Chooser::Fraction(double low, double high)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", std::uniform_real_distribution<double>(low, high)(rng_));
    return text;
}

std::string Chooser::Digits(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + Below(10));
    return text;
}

std::string Chooser::Letters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('A' + Below(26));
    return text;
}

// What a user types into a dialog's field: a number, letters, nothing, or
// far more than the field expects.
std::string Chooser::FieldText()
{
    // Six cases of equal chance. The last adds blocks of eight until there are at least 300
    // characters, so it ends with 38 blocks, or 304.
    switch (Below(6)) {
    case 0: return Digits(1 + static_cast<int>(Below(6)));
    case 1: return "-" + Digits(1 + static_cast<int>(Below(3)));
    case 2: return Digits(1 + static_cast<int>(Below(4))) + "." + Digits(1 + static_cast<int>(Below(3)));
    case 3: return Letters(1 + static_cast<int>(Below(8)));
    case 4: return {};
    default: {
        std::string text;
        while (text.size() < 300)
            text += Chance(0.5) ? Digits(8) : Letters(8);
        return text;
    }
    }
}

// Null means that no leaf target is of the wanted kind; AtWindow turns it into no actions, so the
// two chain without a check between them.
const Window* Chooser::PickSurface(const Scene& scene, const Front& front, Surface surface)
{
    std::vector<const Window*> matching;
    for (const Window* w : LeafTargets(scene, front))
        if (SurfaceOf(*w) == surface)
            matching.push_back(w);
    // Below needs at least one choice: with 0, its n - 1 wraps to the largest size_t. That is why
    // the intents test for an empty list before they draw.
    return matching.empty() ? nullptr : matching[Below(matching.size())];
}

std::vector<Action> Chooser::AtWindow(const char* verb, const Scene& scene, const Window* window)
{
    if (!window)
        return {};
    return {{verb, {NameOf(scene, *window), Fraction(), Fraction()}}};
}

// Runs on each Next and only adds, so a shortcut seen once in a menu can still be pressed after
// the menu is gone. Seeing it again changes nothing.
void Chooser::LearnAccelerators(const Scene& scene)
{
    for (const kxrealx::Menu& menu : scene.menus)
        for (const Item& item : menu.items)
            if (const std::string key = CtrlLetter(item.accel); !key.empty())
                accelerators_.insert(key);
}

std::vector<Action> Chooser::OpenMenu(const Scene& scene, const Front&)
{
    const Window* main = MainFrame(scene);
    for (const Window& w : scene.windows)
        if (main && w.parent == main->handle && !w.menuBar.empty())
            return {{"menu", {w.menuBar[Below(w.menuBar.size())].text}}};
    return {};
}

// Reads front.menu, so it belongs only in the table for menu fronts, as PickRow with front.qt does
// in the one for lists. Items without text are left out because the action names its item by text.
std::vector<Action> Chooser::PickItem(const Scene&, const Front& front)
{
    std::vector<const Item*> items;
    for (const Item& item : front.menu->items)
        if (item.enabled && !item.text.empty() && !Forbidden(item.text))
            items.push_back(&item);
    if (items.empty())
        return {};
    return {{"pick", {items[Below(items.size())]->text}}};
}

std::vector<Action> Chooser::PickRow(const Scene&, const Front& front)
{
    const std::vector<Item>& rows = front.qt->rows;
    if (rows.empty())
        return {};
    return {{"row", {rows[Below(rows.size())].text}}};
}

std::vector<Action> Chooser::CloseWithEscape(const Scene&, const Front&) { return {{"key", {"Escape"}}}; }

std::vector<Action> Chooser::PressEnter(const Scene&, const Front&) { return {{"key", {"Return"}}}; }

std::vector<Action> Chooser::MoveFocus(const Scene&, const Front&)
{
    static const std::array<const char*, 6> keys = {"Tab", "shift+Tab", "Up", "Down", "Left", "Right"};
    return {{"key", {keys[Below(keys.size())]}}};
}

std::vector<Action> Chooser::ToolButton(const Scene& scene, const Front& front)
{
    std::vector<const Item*> buttons;
    for (const Window& w : scene.windows)
        if (front.kind == FrontKind::Main && scene.Live(w))
            for (const Item& b : w.toolButtons)
                if (b.enabled && !Forbidden(b.text))
                    buttons.push_back(&b);
    if (buttons.empty())
        return {};
    const Item& b = *buttons[Below(buttons.size())];
    // A button without text is named by its id, such as #32. The verb stands first in the line, so
    // RunLog::Read does not take it for a comment.
    return {{"tool", {b.text.empty() ? "#" + std::to_string(b.id) : b.text}}};
}

std::vector<Action> Chooser::PressKey(const Scene&, const Front&) { return {{"key", {kKeys[Below(kKeys.size())]}}}; }

std::vector<Action> Chooser::PressAccelerator(const Scene&, const Front&)
{
    if (accelerators_.empty())
        return {};
    auto it = accelerators_.begin();
    // A set has no random access, so the iterator walks to its place. The sorted order makes the
    // pick depend on which shortcuts are known, not on when they were learnt.
    std::advance(it, static_cast<long>(Below(accelerators_.size())));
    return {{"key", {*it}}};
}

std::vector<Action> Chooser::TypeCode(const Scene&, const Front&)
{
    const CodeShape& shape = kCodeShapes[Below(kCodeShapes.size())];
    return {{"type", {shape.prefix + Digits(shape.digits)}}, {"key", {"Return"}}};
}

std::vector<Action> Chooser::TypeInitials(const Scene&, const Front&)
{
    std::string initials = Letters(2 + static_cast<int>(Below(3)));
    if (Chance(0.5))
        std::transform(initials.begin(), initials.end(), initials.begin(), [](char c) { return std::tolower(c); });
    return {{"type", {initials}}, {"key", {"Return"}}};
}

std::vector<Action> Chooser::TypeQuickNumber(const Scene&, const Front&)
{
    // 1 to 99, padded to two digits: 7 is typed as 07.
    std::string number = std::to_string(1 + Below(99));
    if (number.size() == 1)
        number = "0" + number;
    return {{"type", {number}}, {"key", {"Return"}}};
}

// The lambda keeps the verb as a bare pointer and the tables holding it are static, so pass a
// string literal.
Chooser::Intent Chooser::AtSurface(const char* verb, Surface surface)
{
    return [verb, surface](Chooser& self, const Scene& scene, const Front& front) {
        return self.AtWindow(verb, scene, self.PickSurface(scene, front, surface));
    };
}

std::vector<Action> Chooser::RightClick(const Scene& scene, const Front& front)
{
    const auto leaves = LeafTargets(scene, front);
    return leaves.empty() ? std::vector<Action>{} : AtWindow("rclick", scene, leaves[Below(leaves.size())]);
}

std::vector<Action> Chooser::ClickAnywhere(const Scene& scene, const Front& front)
{
    const auto leaves = LeafTargets(scene, front);
    return leaves.empty() ? std::vector<Action>{} : AtWindow("click", scene, leaves[Below(leaves.size())]);
}

Chooser::Intent Chooser::Stroke(StrokeShape shape)
{
    return [shape](Chooser& self, const Scene& scene, const Front& front) -> std::vector<Action> {
        const Window* chart = self.PickSurface(scene, front, Surface::Chart);
        if (!chart)
            return {};
        // Named values fix the order of the draws: height, start, end, then level or not. The
        // sweep, with level 0.7, starts in the first fifth of the width, ends in the last and
        // keeps its height seven times in ten; otherwise the end gets a height of its own.
        const std::string y = self.Fraction();
        const std::string from = self.Fraction(shape.fromLow, shape.fromHigh);
        const std::string to = self.Fraction(shape.toLow, shape.toHigh);
        return {{shape.verb, {NameOf(scene, *chart), from, y, to, self.Chance(shape.level) ? y : self.Fraction()}}};
    };
}

std::vector<Action> Chooser::Wheel(const Scene& scene, const Front& front)
{
    const auto leaves = LeafTargets(scene, front);
    if (leaves.empty())
        return {};
    const Window& w = *leaves[Below(leaves.size())];
    return {{"wheel", {NameOf(scene, w), Fraction(), Fraction(), Chance(0.5) ? "up" : "down",
                       std::to_string(1 + Below(5))}}};
}

std::vector<Action> Chooser::PressDialogButton(const Scene& scene, const Front& front)
{
    // Held by value, unlike the pointers into the scene in ToolButton, so the choice does not
    // depend on how long the list from DialogButtons lives.
    std::vector<Item> buttons;
    for (const Item& b : DialogButtons(scene, front))
        if (b.enabled && !Forbidden(b.text))
            buttons.push_back(b);
    if (buttons.empty())
        return {};
    return {{"button", {buttons[Below(buttons.size())].text}}};
}

std::vector<Action> Chooser::FillEdit(const Scene& scene, const Front& front)
{
    const auto edits = DialogEdits(scene, front);
    if (edits.empty())
        return {};
    // The field is named by its position in the list from DialogEdits, counted from 0.
    return {{"edit", {std::to_string(Below(edits.size())), FieldText()}}};
}

std::vector<Action> Chooser::Choose(const std::vector<Weighted>& table, const Scene& scene, const Front& front)
{
    int total = 0;
    for (const Weighted& w : table)
        total += w.weight;
    // An intent with nothing to aim at gives way to another draw.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The total must be above 0, so a table needs a positive weight.
        int draw = static_cast<int>(Below(static_cast<size_t>(total)));
        for (const Weighted& w : table) {
            // The entry that takes the draw below zero is chosen. With the menu weights 85, 10 and
            // 5, a draw of 90 leaves 5 and then -5, which picks CloseWithEscape.
            if ((draw -= w.weight) >= 0)
                continue;
            if (auto actions = w.intent(*this, scene, front); !actions.empty())
                return actions;
            // The chosen intent had no target. Drawing afresh, rather than moving on to the next
            // entry, keeps that neighbour from gaining the whole share.
            break;
        }
    }
    // After 20 draws without a result, a plain key needs no target and keeps Next from returning
    // nothing.
    return PressKey(scene, front);
}

// The tables are built once and shared by all Choosers, which is why an intent takes its Chooser
// as an argument. The weights of each table add up to 100 and read as percentages, but Choose sums
// them itself, so another total works too.
std::vector<Action> Chooser::Next(const Scene& scene)
{
    LearnAccelerators(scene);
    const Front front = FrontOf(scene);
    // How often each kind of action is chosen, by what takes the input.
    static const std::vector<Weighted> kMenu = {
        {&Chooser::PickItem, 85}, {&Chooser::CloseWithEscape, 10}, {&Chooser::MoveFocus, 5}};
    static const std::vector<Weighted> kList = {
        {&Chooser::PickRow, 70}, {&Chooser::CloseWithEscape, 15}, {&Chooser::MoveFocus, 10}, {&Chooser::PressEnter, 5}};
    static const std::vector<Weighted> kQtDialog = {
        {&Chooser::PressDialogButton, 45}, {&Chooser::FillEdit, 25}, {&Chooser::CloseWithEscape, 10},
        {&Chooser::PressEnter, 8}, {&Chooser::MoveFocus, 7}, {&Chooser::PressKey, 5}};
    static const std::vector<Weighted> kDialog = {
        {&Chooser::PressDialogButton, 35}, {&Chooser::FillEdit, 20}, {&Chooser::ClickAnywhere, 15},
        {&Chooser::CloseWithEscape, 8}, {&Chooser::PressEnter, 5}, {&Chooser::MoveFocus, 8},
        {&Chooser::RightClick, 2}, {AtSurface("dblclick", Surface::Table), 2}, {&Chooser::TypeInitials, 3},
        {&Chooser::PressKey, 2}};
    // A weight is the chance in one draw, not in the result: when no chart shows, the chart
    // entries yield nothing and the redraws spread their share over the others.
    static const std::vector<Weighted> kMain = {
        {&Chooser::OpenMenu, 12}, {&Chooser::ToolButton, 8}, {&Chooser::PressKey, 12},
        {&Chooser::PressAccelerator, 4}, {&Chooser::TypeCode, 6}, {&Chooser::TypeInitials, 3},
        {&Chooser::TypeQuickNumber, 5}, {AtSurface("click", Surface::Table), 8},
        {AtSurface("dblclick", Surface::Table), 5}, {AtSurface("click", Surface::Tabs), 4},
        {&Chooser::RightClick, 6},
        // Across a chart, mostly level, as a user reads a line; a right drag
        // marks a stretch for its statistics.
        {Stroke({"sweep", 0, 0.2, 0.8, 1, 0.7}), 6}, {AtSurface("hover", Surface::Chart), 3},
        {Stroke({"rdrag", 0, 0.5, 0.5, 1, 1}), 3}, {Stroke({"drag", 0, 1, 0, 1, 0}), 2},
        {AtSurface("click", Surface::Chart), 3}, {AtSurface("dblclick", Surface::Chart), 2}, {&Chooser::Wheel, 2},
        {&Chooser::ClickAnywhere, 3}, {&Chooser::PressDialogButton, 2}, {&Chooser::FillEdit, 1}};
    switch (front.kind) {
    case FrontKind::Menu: return Choose(kMenu, scene, front);
    case FrontKind::List: return Choose(kList, scene, front);
    case FrontKind::QtDialog: return Choose(kQtDialog, scene, front);
    case FrontKind::Dialog: return Choose(kDialog, scene, front);
    case FrontKind::Main: break;
    }
    return Choose(kMain, scene, front);
}

}  // namespace kxmonkey
