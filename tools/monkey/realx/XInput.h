// A user's mouse and keyboard on an X display, through the XTest extension:
// the events reach the program as any device's do. Also the screen's picture.
#pragma once

#include <memory>
#include <string>

#include "Geometry.h"

class QImage;
struct _XDisplay;

namespace kxrealx {

class XInput {
public:
    // Null with *error set when the display cannot be opened or lacks XTest.
    static std::unique_ptr<XInput> Open(const std::string& display, std::string* error);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    enum Button { kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5 };

    void MoveTo(Point p);
    // Moves in steps, as a hand does, so that every point between sees the pointer.
    void Glide(Point from, Point to, int steps);
    void Press(Button button);
    void Release(Button button);
    void Click(Point p, Button button = kLeft, int count = 1);
    // Button down at from, glide to to, button up.
    void Drag(Point from, Point to, Button button, int steps);
    // An X key name, with modifiers before it: "F5", "Return", "ctrl+m",
    // "shift+Tab", "Page_Down". False when a name is unknown.
    bool Key(const std::string& combo);
    // Printable ASCII, one key (with shift where it needs one) per character.
    void Type(const std::string& text);
    // The whole screen.
    QImage Grab();
    Point Pointer();

private:
    explicit XInput(_XDisplay* display) : display_(display) {}
    void KeyCode(unsigned code, bool down);
    void Flush();

    _XDisplay* display_;
};

}  // namespace kxrealx
