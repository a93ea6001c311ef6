// Mouse and key input of a control's widget first becomes the control
// window's messages, so a subclass sees WM_LBUTTONDOWN, WM_KEYDOWN, ... before
// the widget does; the control's default handling of such a message replays
// the widget's own event.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>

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
    // A mouse message posted while a retrieving loop runs arrives after its
    // event is gone: a copy of the event waits for it.
    struct Deferred {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    bool ReplayDeferred(UINT message);
    // Sends the event; false when this forwarder went with its control while
    // the event was handled (an Enter in a list that closed its dialog).
    bool SendAndSurvive(QObject* target, QEvent* event);

    const HWND hwnd_;
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::deque<Deferred> deferred_;
    QObject* pendingTarget_ = nullptr;
    QEvent* pendingEvent_ = nullptr;
    bool replaying_ = false;
};

}  // namespace kx::controls
