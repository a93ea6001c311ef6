#include "ModalStacking.h"

#include <QApplication>
#include <QEvent>

namespace kx::gui {
namespace {

thread_local KeepModalAbove* t_innermost = nullptr;

}  // namespace

KeepModalAbove::KeepModalAbove(QWidget* modal) : m_modal(modal), m_outer(t_innermost)
{
    t_innermost = this;
    qApp->installEventFilter(this);
}

KeepModalAbove::~KeepModalAbove()
{
    qApp->removeEventFilter(this);
    t_innermost = m_outer;
}

// Only a window the modal one blocks: every window for an application-modal
// box, the disabled owner's windows for a dialog. A window of the modal
// one's own (a drop-down, a tip, a dialog it opened) or another modal window
// belongs above it.
bool KeepModalAbove::Covers(const QWidget& window) const
{
    if (!window.isWindow() || &window == m_modal || m_modal->isAncestorOf(&window))
        return false;
    if (window.windowModality() != Qt::NonModal)
        return false;
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return false;
    return m_modal->windowModality() == Qt::ApplicationModal || !window.isEnabled();
}

bool KeepModalAbove::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::ZOrderChange)
        return false;
    if (t_innermost != this || !m_modal || !watched->isWidgetType() || !Covers(*static_cast<QWidget*>(watched)))
        return false;
    // After the window has come up: a raise now would be undone by its mapping.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (t_innermost == this && m_modal && m_modal->isVisible())
                m_modal->raise();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace kx::gui
