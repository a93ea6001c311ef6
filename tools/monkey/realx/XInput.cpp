/*
 * Plays mouse and keyboard events into an X display through XTest, over a connection that the
 * object owns. Clicks, drags and key combinations are built from single moves, presses and
 * releases, with a sync after each event and pauses between them. Pointer and Grab read back from
 * the same display where the pointer is and what the screen shows.
 */
#include "XInput.h"

// Qt before Xlib, whose macros (None, Bool, KeyPress) would break Qt's headers.
#include <QImage>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace kxrealx {
namespace {

// Pauses that let the program see each event apart, as a hand's would be.
constexpr std::chrono::milliseconds kStepPause{12};
// Click waits this long after the press and after the release, so with a count of 2 the second
// press follows the first by about 120 ms.
constexpr std::chrono::milliseconds kButtonPause{60};
constexpr std::chrono::milliseconds kKeyPause{40};

void Pause(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

// NoSymbol means that the name is no modifier; Key then looks it up as an X key name.
KeySym ModifierKey(const std::string& name)
{
    if (name == "ctrl" || name == "control")
        return XK_Control_L;
    if (name == "shift")
        return XK_Shift_L;
    if (name == "alt")
        return XK_Alt_L;
    return NoSymbol;
}

}  // namespace

std::unique_ptr<XInput> XInput::Open(const std::string& display, std::string* error)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        *error = "cannot open display " + display;
        return nullptr;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &errorBase, &major, &minor)) {
        // No XInput owns the connection yet, so it has to be closed here.
        XCloseDisplay(d);
        *error = "display " + display + " has no XTest extension";
        return nullptr;
    }
    return std::unique_ptr<XInput>(new XInput(d));
}

XInput::~XInput() { XCloseDisplay(display_); }

// Waits until the X server has processed the requests, not until the program has handled the
// events; the pauses give it time for that. False keeps events already queued on this connection.
void XInput::Flush() { XSync(display_, False); }

void XInput::MoveTo(Point p)
{
    // The -1 stands for the screen the pointer is on. The last argument is a delay in
    // milliseconds, and CurrentTime is 0, so the event goes out at once.
    XTestFakeMotionEvent(display_, -1, p.x, p.y, CurrentTime);
    Flush();
    Pause(kStepPause);
}

void XInput::Glide(Point from, Point to, int steps)
{
    // Keeps the division below from dividing by zero. Multiplying before dividing makes the last
    // point exactly the target: x from 10 to 20 in 4 steps gives 10, 12, 15, 17, 20.
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i)
        MoveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
}

void XInput::Press(Button button)
{
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    Flush();
}

void XInput::Release(Button button)
{
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    Flush();
}

void XInput::Click(Point p, Button button, int count)
{
    MoveTo(p);
    for (int i = 0; i < count; ++i) {
        Press(button);
        Pause(kButtonPause);
        Release(button);
        Pause(kButtonPause);
    }
}

void XInput::Drag(Point from, Point to, Button button, int steps)
{
    MoveTo(from);
    Press(button);
    // Lets the program see the press at the start point before the pointer moves; the pause after
    // the glide does the same for the end point before the release.
    Pause(kButtonPause);
    Glide(from, to, steps);
    Pause(kButtonPause);
    Release(button);
}

void XInput::KeyCode(unsigned code, bool down)
{
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    Flush();
    Pause(kKeyPause);
}

// Looks up all names before pressing anything, so an unknown one returns false with no key left
// down. Since '+' separates the parts, the plus key cannot be written as '+'. An empty combo
// returns false.
bool XInput::Key(const std::string& combo)
{
    std::vector<unsigned> codes;
    std::istringstream parts(combo);
    std::string part;
    while (std::getline(parts, part, '+')) {
        KeySym sym = ModifierKey(part);
        if (sym == NoSymbol)
            sym = XStringToKeysym(part.c_str());
        const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
        if (!code)
            return false;
        codes.push_back(code);
    }
    for (unsigned code : codes)
        KeyCode(code, true);
    // Releases in reverse, so for "ctrl+m" the m goes up while ctrl is still held.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        KeyCode(*it, false);
    return !codes.empty();
}

void XInput::Type(const std::string& text)
{
    const unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (const char c : text) {
        // For printable ASCII the keysym equals the character code, so 'A' is 0x41.
        const KeySym sym = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        const unsigned code = XKeysymToKeycode(display_, sym);
        // Characters outside printable ASCII, or without a key in the layout, are skipped
        // silently.
        if (!code || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            continue;
        // Compares with what the key gives unshifted: the key for 'A' gives 'a', so shift is held
        // around it.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
        if (shifted)
            KeyCode(shift, true);
        KeyCode(code, true);
        KeyCode(code, false);
        if (shifted)
            KeyCode(shift, false);
    }
}

Point XInput::Pointer()
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

QImage XInput::Grab()
{
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root, &attributes);
    XImage* shot = XGetImage(display_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!shot)
        return {};
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    // Copies pixel values as they are, which relies on the screen's red, green and blue lying as
    // in QRgb; the OR sets the alpha byte to opaque.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    // The image from XGetImage belongs to the caller, and picture holds its own copy of the
    // pixels.
    XDestroyImage(shot);
    return picture;
}

}  // namespace kxrealx
