/*
 * Reads a scene without changing it: which part of the program takes input, which windows can be
 * aimed at, and how windows are named in a log. FrontOf decides first, and its result narrows what
 * LeafTargets, DialogButtons and DialogEdits return. NameOf and Named are a pair, one writing the
 * name that the other resolves. Windows are compared by address, so a Front or a window must be
 * used with the very scene it came from and not outlive it.
 */
#include "Targets.h"

#include <array>

namespace kxmonkey {
namespace {

constexpr int kSmallest = 6;  // pixels: a window narrower or lower is no target

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Words of a window's class that tell what it is; the first table that
// names a part of it decides.
struct SurfaceWords {
    Surface surface;
    std::array<const char*, 6> words;
};
const std::array<SurfaceWords, 4> kSurfaceWords = {{
    {Surface::Tabs, {"Tab", nullptr}},
    {Surface::Chart, {"ViewQuote", "CutPage", "Chart", "Trend", "KLine", "Graphic"}},
    {Surface::Table, {"Grid", "Report", "List", "Table", "Tree", "ViewRight"}},
    {Surface::Control, {"Button", "Edit", "Combo", "ScrollBar", "Check", "Spin"}},
}};

// With a menu, a list or a Qt dialog in front no window qualifies, so LeafTargets comes back
// empty.
bool InFront(const Scene& scene, const Front& front, const Window& window)
{
    if (!scene.Live(window))
        return false;
    if (front.kind == FrontKind::Dialog)
        return &scene.TopLevelOf(window) == front.dialog;
    return front.kind == FrontKind::Main;
}

// The top-level windows of the program that are dialogs: neither the main
// frame nor a window of it.
bool IsDialogTop(const Scene& scene, const Window& top) { return top.parent == 0 && &top != MainFrame(scene); }

}  // namespace

// The menu bar is looked for on the direct children of a top-level window, not on the window
// itself. The result is null while no such window shows, for instance before the frame is up.
const Window* MainFrame(const Scene& scene)
{
    for (const Window& w : scene.windows)
        if (w.parent == 0)
            for (const Window& child : scene.windows)
                if (child.parent == w.handle && !child.menuBar.empty())
                    return &w;
    return nullptr;
}

Front FrontOf(const Scene& scene)
{
    Front front;
    if (const kxrealx::Menu* menu = scene.ActiveMenu()) {
        front.kind = FrontKind::Menu;
        front.menu = menu;
        return front;
    }
    // A pop-up list ends the search at once, even after a modal dialog was found, since it lies
    // over the dialog that opened it. Among several modal dialogs the last one in the scene stays.
    for (const QtWindow& d : scene.dialogs) {
        if (d.popup) {
            front.kind = FrontKind::List;
            front.qt = &d;
            return front;
        }
        if (d.modal) {
            front.kind = FrontKind::QtDialog;
            front.qt = &d;
        }
    }
    if (front.qt)
        return front;
    // A live main frame means that no dialog blocks it, and the default kind Main stands.
    const Window* main = MainFrame(scene);
    if (main && scene.Live(*main))
        return front;
    // The main window waits for a modal dialog: the active one, or the last live one.
    for (const Window& w : scene.windows)
        if (IsDialogTop(scene, w) && scene.Live(w) && (!front.dialog || w.handle == scene.active))
            front.dialog = &w;
    // The dialog is now the active live one, or else the first live one in scene order. With none,
    // the kind stays Main.
    if (front.dialog)
        front.kind = FrontKind::Dialog;
    return front;
}

Surface SurfaceOf(const Window& window)
{
    // Shorter word lists are filled up with nulls, which the test passes over. The match is
    // case-sensitive and takes any part of either name: "CTrendView" is a Chart through "Trend".
    for (const SurfaceWords& entry : kSurfaceWords)
        for (const char* word : entry.words)
            if (word && (Contains(window.type, word) || Contains(window.windowClass, word)))
                return entry.surface;
    return Surface::Other;
}

std::vector<const Window*> LeafTargets(const Scene& scene, const Front& front)
{
    std::vector<const Window*> leaves;
    for (const Window& w : scene.windows) {
        if (w.rect.width < kSmallest || w.rect.height < kSmallest || !w.onTop || !InFront(scene, front, w))
            continue;
        // Any child makes a window a parent here, even one that is too small or disabled to be a
        // target itself.
        bool parent = false;
        for (const Window& other : scene.windows)
            parent = parent || other.parent == w.handle;
        if (!parent)
            leaves.push_back(&w);
    }
    return leaves;
}

std::string NameOf(const Scene& scene, const Window& window)
{
    // Counts the windows of the same type before this one, so the name depends on the scene's
    // order.
    int index = 0;
    for (const Window& w : scene.windows) {
        if (&w == &window)
            break;
        index += w.type == window.type;
    }
    return index == 0 ? window.type : window.type + "#" + std::to_string(index);
}

const Window* Named(const Scene& scene, const std::string& name)
{
    const size_t hash = name.find('#');
    const std::string type = name.substr(0, hash);
    // A name without # means index 0. For "#2" two windows of the type are passed and the third is
    // returned; the index moves only on windows whose type matches.
    const int wanted = hash == std::string::npos ? 0 : std::atoi(name.c_str() + hash + 1);
    int index = 0;
    for (const Window& w : scene.windows)
        if (w.type == type && index++ == wanted)
            return &w;
    return nullptr;
}

namespace {

// The front dialog's child windows of one control class, as items.
std::vector<Item> DialogControls(const Scene& scene, const Front& front, const char* windowClass)
{
    // With a program dialog in front only its own controls count; otherwise those of every live
    // dialog do. Controls of the main frame are left out in both cases.
    std::vector<Item> controls;
    for (const Window& w : scene.windows) {
        const Window& top = scene.TopLevelOf(w);
        if (w.windowClass == windowClass && scene.Live(w) && IsDialogTop(scene, top) &&
            (front.kind != FrontKind::Dialog || &top == front.dialog))
            controls.push_back({w.text, {}, w.rect, true});
    }
    return controls;
}

}  // namespace

std::vector<Item> DialogButtons(const Scene& scene, const Front& front)
{
    if (front.kind == FrontKind::QtDialog)
        return front.qt->buttons;
    std::vector<Item> buttons = DialogControls(scene, front, "Button");
    // A log names a button by its text, so one without text could not be found again.
    std::erase_if(buttons, [](const Item& b) { return b.text.empty(); });
    return buttons;
}

// Nothing is filtered by text here, as FillEdit addresses an edit by its position in this list.
std::vector<Item> DialogEdits(const Scene& scene, const Front& front)
{
    return front.kind == FrontKind::QtDialog ? front.qt->edits : DialogControls(scene, front, "Edit");
}

// A word anywhere in the text is enough: "退出系统" is forbidden through "退出".
bool Forbidden(const std::string& text)
{
    static const std::array<const char*, 5> kWords = {"退出", "关机", "关闭系统", "重启", "注销"};
    for (const char* word : kWords)
        if (Contains(text, word))
            return true;
    return false;
}

}  // namespace kxmonkey
