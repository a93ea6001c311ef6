#include "ControlInput.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <utility>

#include "WidgetBackend.h"
#include "kxplat/Messages.h"

namespace kx::controls {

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
    pendingEvent_ = event;
    if (mouse) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // Through the screen: the window need not be an ancestor of the area
        // (a list's header window lies beside the list's view).
        const QPointF inWindow = window->mapFromGlobal(mouseArea->mapToGlobal(m->position()));
        QMouseEvent translated(type, inWindow, m->globalPosition(), m->button(), m->buttons(), m->modifiers());
        QCoreApplication::sendEvent(window, &translated);
    } else {
        QCoreApplication::sendEvent(window, event);
    }
    pendingEvent_ = nullptr;
    return true;
}

bool ControlInputForwarder::Replay(UINT message)
{
    const bool input = (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) || message == WM_KEYDOWN
                       || message == WM_KEYUP;
    if (!input || !pendingEvent_)
        return false;
    QEvent* event = std::exchange(pendingEvent_, nullptr);
    replaying_ = true;
    QCoreApplication::sendEvent(pendingTarget_, event);
    replaying_ = false;
    return true;
}

}  // namespace kx::controls
