// A stand-in of the outside trading module: its window is a plain child of
// the parent it is given.
#include <kxplat/Window.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT CWnd* CreateJyWindow(HWND parent, void*)
{
    auto* window = new CWnd;
    if (!window->CreateEx(0, nullptr, "trading", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), CWnd::FromHandle(parent),
                          0)) {
        delete window;
        return nullptr;
    }
    return window;
}
