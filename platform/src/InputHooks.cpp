// Thread keyboard and mouse hooks of the GUI thread, run on every input
// message the widget layer delivers before any window sees it.
#include <QApplication>
#include <QThread>

#include <algorithm>
#include <vector>

#include "HandlerGuard.h"
#include "WidgetBackend.h"
#include "kxplat/Thread.h"

namespace kx::gui {
namespace {

// One installed hook. The handle is what callers pass back to continue the chain or unhook; kind
// is WH_KEYBOARD or WH_MOUSE, and both kinds share one list.
struct HookEntry {
    HHOOK handle;
    int kind;
    HOOKPROC proc;
};

// Newest first; GUI thread only.
std::vector<HookEntry>& Hooks()
{
    static std::vector<HookEntry> hooks;
    return hooks;
}

// Runs only the first hook of `kind` at or after `index`; older ones run when that hook calls
// CallNextHookEx. 0 means none was left.
LRESULT CallFrom(size_t index, int kind, int code, WPARAM wParam, LPARAM lParam)
{
    const std::vector<HookEntry>& hooks = Hooks();
    for (size_t i = index; i < hooks.size(); ++i)
        if (hooks[i].kind == kind)
            return kx::detail::GuardHandler([] { return std::string("input hook"); },
                                            [&] { return hooks[i].proc(code, wParam, lParam); });
    return 0;
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsNonClientMouse(UINT message) { return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK; }

}  // namespace

// True means a hook answered non-zero and so claimed the message; messages that are neither key
// nor mouse return false.
bool RunInputHooks(const MSG& msg)
{
    if (Hooks().empty())
        return false;
    if (IsKeyMessage(msg.message))
        return CallFrom(0, WH_KEYBOARD, HC_ACTION, msg.wParam, msg.lParam) != 0;
    const bool nonClient = IsNonClientMouse(msg.message);
    if (!nonClient && (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST))
        return false;
    MOUSEHOOKSTRUCT info;
    info.pt = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // Hooks expect screen coordinates. Client-area messages carry client ones; wheel and
    // non-client messages already carry screen ones.
    if (!nonClient && msg.message != WM_MOUSEWHEEL)
        ::ClientToScreen(msg.hwnd, &info.pt);
    info.hwnd = msg.hwnd;
    // A non-client mouse message brings its hit-test code in wParam.
    info.wHitTestCode = nonClient ? UINT(msg.wParam) : UINT(HTCLIENT);
    // The hook gets a pointer to a local, valid only during this call.
    return CallFrom(0, WH_MOUSE, HC_ACTION, WPARAM(msg.message), reinterpret_cast<LPARAM>(&info)) != 0;
}

}  // namespace kx::gui

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void*, DWORD threadId)
{
    const auto* app = QCoreApplication::instance();
    // Only hooks of the calling thread are taken, and that must be the GUI thread, because the
    // list has no lock.
    if (!proc || (idHook != WH_KEYBOARD && idHook != WH_MOUSE) || threadId != GetCurrentThreadId() || !app
        || QThread::currentThread() != app->thread())
        return HHOOK();
    static uint32_t next = 0;
    const HHOOK handle(++next);
    auto& hooks = kx::gui::Hooks();
    // Inserting in front makes the latest hook run first.
    hooks.insert(hooks.begin(), {handle, idHook, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& hooks = kx::gui::Hooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& e) { return e.handle == hook; });
    if (it == hooks.end())
        return FALSE;
    hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const auto& hooks = kx::gui::Hooks();
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& e) { return e.handle == hook; });
    if (it == hooks.end())
        return 0;
    // Starts one past the caller's entry. With [mouse B, keyboard K, mouse A], B's call begins at
    // index 1, skips K and runs A.
    return kx::gui::CallFrom(size_t(it - hooks.begin()) + 1, it->kind, code, wParam, lParam);
}
