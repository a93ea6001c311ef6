/*
 * Routes widget input through the control's window and back. Forward remembers the widget's event
 * and sends it to the window's widget; when the resulting message reaches the control's default
 * handling, Replay delivers the remembered event to its first target. The replaying_ flag lets
 * that second delivery pass through the filter. Mouse messages that arrive after Forward has
 * returned are matched with copies in deferred_. Any delivery may destroy the control, so members
 * are touched afterwards only if SendAndSurvive returns true.
 */
#include "ControlInput.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <utility>

#include "MessageQueue.h"
#include "WidgetBackend.h"
#include "kxplat/Messages.h"

namespace kx::controls {

// Limits the copies that wait when their messages are not replayed; beyond it new events are not
// copied.
constexpr size_t kMaxDeferred = 64;

bool ControlInputForwarder::Forward(QObject* watched, QEvent* event, QWidget* mouseArea, QWidget* keyArea)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    QWidget* window = KxWidgetOf(hwnd_);
    if (replaying_ || !window || !((watched == mouseArea && mouse) || (watched == keyArea && key)))
        return false;
    pendingTarget_ = watched;
    // The original event is kept, not the translated one, because the replay goes to the area in
    // its own coordinates.
    pendingEvent_ = event;
    if (mouse) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // Through the screen: the window need not be an ancestor of the area
        // (a list's header window lies beside the list's view).
        const QPointF inWindow = window->mapFromGlobal(mouseArea->mapToGlobal(m->position()));
        QMouseEvent translated(type, inWindow, m->globalPosition(), m->button(), m->buttons(), m->modifiers());
        // The same test the input layer makes before it posts the message.
        if (!kx::detail::ThreadQueue::Current().PumpDispatchesPosted() && deferred_.size() < kMaxDeferred)
            deferred_.push_back(Deferred{watched, std::unique_ptr<QEvent>(event->clone())});
        if (!SendAndSurvive(window, &translated))
            return true;
    } else if (!SendAndSurvive(window, event)) {
        return true;
    }
    pendingEvent_ = nullptr;
    return true;
}

bool ControlInputForwarder::SendAndSurvive(QObject* target, QEvent* event)
{
    // The weak pointer is a local, so it can still be asked after the forwarder and its alive_ are
    // gone.
    const std::weak_ptr<bool> alive = alive_;
    QCoreApplication::sendEvent(target, event);
    return !alive.expired();
}

bool ControlInputForwarder::Replay(UINT message)
{
    // The mouse range ends at the middle double click, so wheel messages are not replayed.
    const bool input = (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) || message == WM_KEYDOWN
                       || message == WM_KEYUP;
    if (!input)
        return false;
    if (!pendingEvent_)
        return ReplayDeferred(message);
    // Taken out before sending, so one event is replayed at most once.
    QEvent* event = std::exchange(pendingEvent_, nullptr);
    replaying_ = true;
    if (SendAndSurvive(pendingTarget_, event))
        replaying_ = false;
    return true;
}

namespace {

QEvent::Type EventTypeOf(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE: return QEvent::MouseMove;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: return QEvent::MouseButtonPress;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: return QEvent::MouseButtonRelease;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: return QEvent::MouseButtonDblClick;
    default: return QEvent::None;
    }
}

}  // namespace

// Messages arrive in order: the oldest copy of the message's kind is its
// own; older copies belong to messages a window kept for itself.
bool ControlInputForwarder::ReplayDeferred(UINT message)
{
    const QEvent::Type type = EventTypeOf(message);
    // With a move and a press waiting, WM_LBUTTONDOWN drops the move and replays the press. Key
    // messages map to None and leave the queue alone.
    while (type != QEvent::None && !deferred_.empty() && deferred_.front().event->type() != type)
        deferred_.pop_front();
    if (type == QEvent::None || deferred_.empty())
        return false;
    // Moved to a local, so the event outlives a forwarder destroyed by its delivery.
    Deferred next = std::move(deferred_.front());
    deferred_.pop_front();
    if (!next.target)
        return true;
    replaying_ = true;
    if (SendAndSurvive(next.target, next.event.get()))
        replaying_ = false;
    return true;
}

}  // namespace kx::controls
