// Keyboard focus, activation and the pre-translation of input messages.
#include "MessageQueue.h"
#include "WidgetBackend.h"
#include "kxplat/WinApp.h"

#include <algorithm>
#include <utility>

namespace kx::gui {

InputState& Input()
{
    static InputState state;  // GUI thread only
    return state;
}

HWND TopLevelOf(HWND hwnd)
{
    for (WidgetBackend* b = WidgetBackend::Of(hwnd); b; b = b->parent())
        if (!b->isChild())
            return b->hwnd;
    return hwnd;
}

void ForgetInputWindow(HWND hwnd)
{
    InputState& in = Input();
    if (in.focus == hwnd || ::IsChild(hwnd, in.focus))
        in.focus = HWND();
    if (in.capture == hwnd || ::IsChild(hwnd, in.capture))
        in.capture = HWND();
    if (in.active == hwnd)
        in.active = HWND();
    if (in.lastMouse == hwnd)
        in.lastMouse = HWND();
    std::erase(in.requestedActive, hwnd);
}

HWND Activate(HWND hwnd, UINT how)
{
    InputState& in = Input();
    const HWND old = in.active;
    if (old == hwnd)
        return old;
    in.active = hwnd;
    if (WidgetBackend::Of(old)) {
        ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);  // the caption shows the change
        ::SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd.id));
    }
    if (WidgetBackend* b = WidgetBackend::Of(hwnd)) {
        b->shownInactive = false;
        ::SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        b = WidgetBackend::Of(hwnd);
        if (!b)
            return old;
        if (QWidget* w = b->widget(); w && w->isVisible()) {
            // A platform that reports nothing keeps only the last few.
            constexpr size_t kKeptRequests = 16;
            if (in.requestedActive.size() == kKeptRequests)
                in.requestedActive.pop_front();
            in.requestedActive.push_back(hwnd);
            in.requestedAt = std::chrono::steady_clock::now();
            w->activateWindow();  // a desktop raises the window it activates
        }
        ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(int(how), (b->style & WS_MINIMIZE) ? 1 : 0),
                      static_cast<LPARAM>(old.id));
    }
    return old;
}

void FollowPlatformActivation(HWND hwnd)
{
    // A window disabled under a modal dialog cannot take the activation; a
    // late report of it would leave the dialog's loop without an active window.
    if (hwnd && !::IsWindowEnabled(hwnd))
        return;
    InputState& in = Input();
    if (!in.requestedActive.empty()) {
        // Reports of our own requests come back late, on a loaded machine
        // later than any moment, and in the order asked: a report of one of
        // them reports that request and those before it, and the latest
        // request holds until its own report. Another report (the desktop's
        // own change) waits a moment after the latest request.
        const auto asked = std::find(in.requestedActive.begin(), in.requestedActive.end(), hwnd);
        if (asked != in.requestedActive.end()) {
            in.requestedActive.erase(in.requestedActive.begin(), asked + 1);
            return;
        }
        if (std::chrono::steady_clock::now() - in.requestedAt < std::chrono::milliseconds(500))
            return;
        in.requestedActive.clear();
    }
    if (hwnd != in.active)
        Activate(hwnd, WA_ACTIVE);
}

bool PreTranslateInput(MSG& msg)
{
    for (HWND hwnd = msg.hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (wnd && wnd->PreTranslateMessage(&msg))
            return true;
        const WidgetBackend* b = WidgetBackend::Of(hwnd);
        if (!b || !b->isChild())
            break;
    }
    CWinApp* app = AfxGetApp();
    return app && app->PreTranslateMessage(&msg);
}

bool SendInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A loop that takes its input with GetMessage (a drag's tracking loop)
    // sees the mouse as the queue brings it, its release too.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && !kx::detail::ThreadQueue::Current().PumpDispatchesPosted())
        return ::PostMessage(hwnd, message, wParam, lParam) != FALSE;
    MSG msg{hwnd, message, wParam, lParam, 0};
    if (RunInputHooks(msg) || PreTranslateInput(msg))
        return false;
    const LRESULT r = ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (result)
        *result = r;
    if (message == WM_KEYDOWN && wParam == VK_F1 && ::IsWindow(hwnd)) {
        MSG f1{hwnd, WM_KEYF1, 0, 0, 0};
        if (!PreTranslateInput(f1))
            ::SendMessage(hwnd, WM_KEYF1, 0, 0);
    }
    return true;
}

bool SendKeyInput(HWND hwnd, UINT message, WPARAM key, LPARAM lParam)
{
    // A key handler may run a loop that delivers other keys: theirs nest.
    InputState& in = Input();
    const MSG outer = std::exchange(in.keyInFlight, MSG{hwnd, message, key, lParam, 0});
    const bool outerTranslated = std::exchange(in.keyTranslated, false);
    const bool sent = SendInput(hwnd, message, key, lParam);
    const bool translated = in.keyTranslated;
    in.keyInFlight = outer;
    in.keyTranslated = outerTranslated;
    return sent || translated;
}

} // namespace kx::gui

using kx::gui::Input;
using kx::gui::WidgetBackend;

HWND SetFocus(HWND hwnd)
{
    kx::gui::InputState& in = Input();
    const HWND old = in.focus;
    if (hwnd == old)
        return old;
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (hwnd && !b)
        return HWND();  // headless windows take no keyboard
    if (b) {
        // Focus lives in the active window: activate it first (which may
        // focus the top-level window on the way).
        const HWND top = kx::gui::TopLevelOf(hwnd);
        if (top != in.active)
            kx::gui::Activate(top, WA_ACTIVE);
        if (in.focus == hwnd)
            return old;
    }
    const HWND previous = in.focus;
    in.focus = hwnd;
    if (IsWindow(previous))
        ::SendMessage(previous, WM_KILLFOCUS, hwnd.id, 0);
    if (b && in.focus == hwnd) {
        if (QWidget* w = b->widget())
            w->setFocus(Qt::OtherFocusReason);
        ::SendMessage(hwnd, WM_SETFOCUS, previous.id, 0);
    }
    return old;
}

// The widget layer sends a key's characters after its key-down message. A
// PreTranslateMessage that takes the key being delivered asks for them still
// by translating it, as on the system; TRUE then, FALSE for other messages.
BOOL TranslateMessage(const MSG* msg)
{
    kx::gui::InputState& in = Input();
    const MSG& key = in.keyInFlight;
    const bool keyDown = key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN;
    if (!msg || !keyDown || msg->hwnd != key.hwnd || msg->message != key.message || msg->wParam != key.wParam)
        return FALSE;
    in.keyTranslated = true;
    return TRUE;
}

HWND GetFocus() { return IsWindow(Input().focus) ? Input().focus : HWND(); }

HWND GetActiveWindow() { return IsWindow(Input().active) ? Input().active : HWND(); }

HWND SetActiveWindow(HWND hwnd)
{
    const HWND top = kx::gui::TopLevelOf(hwnd);
    return WidgetBackend::Of(top) ? kx::gui::Activate(top, WA_ACTIVE) : HWND();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!WidgetBackend::Of(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
