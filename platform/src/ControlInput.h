// Mouse and key input of a control's widget first becomes the control
// window's messages, so a subclass sees WM_LBUTTONDOWN, WM_KEYDOWN, ... before
// the widget does; the control's default handling of such a message replays
// the widget's own event.
#pragma once

#include <QEvent>
#include <QWidget>

#include "kxplat/Types.h"

namespace kx::controls {

class ControlInputForwarder {
public:
    explicit ControlInputForwarder(HWND hwnd) : hwnd_(hwnd) {}

    // Mouse events of mouseArea and key events of keyArea go to the window
    // first; true when the event was taken.
    bool Forward(QObject* watched, QEvent* event, QWidget* mouseArea, QWidget* keyArea);
    // The default handling of an input message: replays the event it came
    // from; false for other messages.
    bool Replay(UINT message);

private:
    const HWND hwnd_;
    QObject* pendingTarget_ = nullptr;
    QEvent* pendingEvent_ = nullptr;
    bool replaying_ = false;
};

}  // namespace kx::controls
