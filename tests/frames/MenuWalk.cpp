#include "MenuWalk.h"

#include "FrameTestSupport.h"

#include <GuiTestSupport.h>
#include <MenuBar.h>
#include <MenuModel.h>

#include <kxplat/Frame.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <cctype>

namespace kxframetest {
namespace {

CMenu* ModelOf(QMenu* menu) { return CMenu::FromHandle(HMENU(menu->property("kxMenu").toUInt())); }

std::string ItemText(CMenu& menu, int position)
{
    std::string text;
    menu.GetMenuString(UINT(position), text, MF_BYPOSITION);
    return kx::menu::PlainText(text);
}

// The text without its mnemonic group: "另存为..." for "另存为(A)...".
std::string WithoutMnemonic(std::string text)
{
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1))
        if (open + 2 < text.size() && text[open + 2] == ')' && std::isalnum(static_cast<unsigned char>(text[open + 1])))
            return text.erase(open, 3);
    return text;
}

// The item of that text; failing an exact match, the first that matches it
// without its mnemonic, else the first that starts with it ("分析" for "分析(A)").
int PositionOfText(CMenu& menu, const std::string& text)
{
    const std::string wanted = kx::menu::PlainText(text);
    const int count = int(menu.GetMenuItemCount());
    const std::function<bool(const std::string&)> tests[] = {
        [&](const std::string& item) { return item == wanted; },
        [&](const std::string& item) { return WithoutMnemonic(item) == wanted; },
        [&](const std::string& item) { return item.rfind(wanted, 0) == 0; },
    };
    for (const auto& matches : tests)
        for (int pos = 0; pos < count; ++pos)
            if (matches(ItemText(menu, pos)))
                return pos;
    return -1;
}

// Runs the action while a watcher hands each pop-up that opens meanwhile to
// seen, once; watching only then, no later pop-up is taken.
void WhilePopupsOpen(const std::function<void()>& action, const std::function<void(QMenu*)>& seen)
{
    QMenu* last = nullptr;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            last = nullptr;
            return;
        }
        if (menu == last)
            return;
        last = menu;
        seen(menu);
    });
    watcher.start(5);
    action();
}

// One step of a path of item texts in the pop-up that opened for it: the
// item under the pointer, then Right into its sub-menu or Return on the
// last; false (every pop-up closed) when the pop-up lacks it or it is disabled.
bool StepInto(QMenu& menu, const std::string& text, bool last)
{
    CMenu* model = ModelOf(&menu);
    const int pos = model ? PositionOfText(*model, text) : -1;
    const QList<QAction*> actions = menu.actions();
    if (pos < 0 || pos >= actions.size() || !actions[pos]->isEnabled()) {
        CloseOpenMenus();
        return false;
    }
    menu.setActiveAction(actions[pos]);
    PressMenuKeys({last ? Qt::Key_Return : Qt::Key_Right});
    return true;
}

enum class Walk { Reached, Refused, Closed };

// Walks the pop-ups that open while `open` runs by path[from] on. Without
// `shown` the last item is chosen; with it the last item's pop-up is opened,
// its texts read into `shown` and every pop-up closed. Refused when some
// text is missing or disabled; Closed when the pop-ups closed before the
// walk reached its end.
Walk WalkPopupsOnce(const std::function<void()>& open, const std::vector<std::string>& path, size_t from,
                    std::vector<std::string>* shown)
{
    size_t step = from;
    Walk walk = Walk::Closed;
    WhilePopupsOpen(open, [&](QMenu* menu) {
        if (walk != Walk::Closed)
            return;
        if (step == path.size()) {  // the pop-up to read
            *shown = TextsOfOpenMenu(menu);
            walk = Walk::Reached;
            CloseOpenMenus();
            return;
        }
        const bool last = step + 1 == path.size() && !shown;
        if (!StepInto(*menu, path[step], last)) {
            walk = Walk::Refused;
            return;
        }
        ++step;
        if (last)
            walk = Walk::Reached;
    });
    return walk;
}

// The same walk, opened again when the pop-ups closed before it ended: a
// window that shows meanwhile with the activation (a notice the server
// pushed) closes an open menu, the user's too, who then opens it again.
bool WalkPopups(const std::function<void()>& open, const std::vector<std::string>& path, size_t from,
                std::vector<std::string>* shown)
{
    constexpr int kOpenings = 3;
    Walk walk = Walk::Closed;
    for (int opening = 0; opening < kOpenings && walk == Walk::Closed; ++opening)
        walk = WalkPopupsOnce(open, path, from, shown);
    return walk == Walk::Reached;
}

kx::MenuBarWnd* MenuBarOf(CFrameWnd& frame) { return dynamic_cast<kx::MenuBarWnd*>(frame.GetDlgItem(AFX_IDW_MENUBAR)); }

// The place of the bar's item of that text; empty when there is none.
CRect MenuBarItemRect(CFrameWnd& frame, const std::string& text)
{
    kx::MenuBarWnd* bar = MenuBarOf(frame);
    CMenu* model = bar ? CMenu::FromHandle(bar->Menu()) : nullptr;
    const int pos = model ? PositionOfText(*model, text) : -1;
    const std::vector<CRect> rects = bar ? bar->ItemRects() : std::vector<CRect>{};
    return pos >= 0 && size_t(pos) < rects.size() ? rects[size_t(pos)] : CRect();
}

void CollectCommands(QMenu* menu, std::vector<UINT>& out)
{
    CMenu* model = ModelOf(menu);
    if (!model)
        return;
    const QList<QAction*> actions = menu->actions();
    for (int pos = 0; pos < int(model->GetMenuItemCount()) && pos < actions.size(); ++pos) {
        if (QMenu* sub = actions[pos]->menu()) {
            // What opening it does: its owner fills it first.
            emit sub->aboutToShow();
            CollectCommands(sub, out);
        } else if (const UINT id = model->GetMenuItemID(pos); id != 0 && id != UINT(-1)) {
            out.push_back(id);
        }
    }
}

// Clicks the bar's item of path[0] and walks its pop-ups by the rest.
bool WalkMenuBar(CFrameWnd& frame, const std::vector<std::string>& path, std::vector<std::string>* shown)
{
    const CRect item = path.size() >= 2 ? MenuBarItemRect(frame, path.front()) : CRect();
    if (item.IsRectEmpty())
        return false;
    // The user clicks after what is already waiting has run (an activation
    // arriving while the pop-up is open would close it).
    KxPumpMessagesFor(20);
    const bool walked =
        WalkPopups([&] { kxtest::Click(MenuBarOf(frame)->m_hWnd, item.CenterPoint()); }, path, 1, shown);
    // The choice was posted to the frame: it runs now, as the loop would run it.
    KxPumpPendingMessages();
    return walked;
}

}  // namespace

bool ChooseFromMenuBar(CFrameWnd& frame, const std::vector<std::string>& path)
{
    return WalkMenuBar(frame, path, nullptr);
}

std::vector<std::string> MenuBarPopupItems(CFrameWnd& frame, const std::vector<std::string>& path)
{
    std::vector<std::string> shown;
    WalkMenuBar(frame, path, &shown);
    return shown;
}

bool ChooseFromPopup(const std::function<void()>& open, const std::vector<std::string>& path)
{
    return !path.empty() && WalkPopups(open, path, 0, nullptr);
}

bool OpenMenuBarItem(CFrameWnd& frame, const std::string& text, std::function<void(QMenu*)> fn)
{
    const CRect item = MenuBarItemRect(frame, text);
    if (item.IsRectEmpty())
        return false;
    KxPumpMessagesFor(20);
    bool opened = false;
    WhilePopupsOpen([&] { kxtest::Click(MenuBarOf(frame)->m_hWnd, item.CenterPoint()); },
                    [&](QMenu* menu) {
                        if (!opened) {
                            opened = true;
                            fn(menu);
                        }
                    });
    return opened;
}

std::vector<UINT> CommandsOfOpenMenu(QMenu* menu)
{
    std::vector<UINT> commands;
    CollectCommands(menu, commands);
    return commands;
}

std::vector<UINT> CommandsOfMenuOpenedBy(const std::function<void()>& action)
{
    std::vector<UINT> commands;
    WhilePopupsOpen(
        [&] {
            action();
            KxPumpMessagesFor(50);
        },
        [&commands](QMenu* menu) {
            const std::vector<UINT> shown = CommandsOfOpenMenu(menu);
            commands.insert(commands.end(), shown.begin(), shown.end());
            CloseOpenMenus();
        });
    return commands;
}

std::vector<std::string> TextsOfOpenMenu(QMenu* menu)
{
    std::vector<std::string> texts;
    CMenu* model = ModelOf(menu);
    for (int pos = 0; model && pos < int(model->GetMenuItemCount()); ++pos)
        if (!(model->GetMenuState(UINT(pos), MF_BYPOSITION) & MF_SEPARATOR))
            texts.push_back(ItemText(*model, pos));
    return texts;
}

void CloseOpenMenus()
{
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget(); ++guard)
        PressMenuKeys({Qt::Key_Escape});
}

}  // namespace kxframetest
