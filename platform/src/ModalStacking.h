// Keeps a modal window above the windows it blocks while its loop runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kx::gui {

// Without a window manager nothing stacks a modal window over a window that
// comes up or is raised after it: the user would see the window that cannot
// answer and not the one that holds the keyboard. While it lives and is the
// innermost of its thread, a window shown or raised that the modal window
// does not own puts the modal window back on top.
class KeepModalAbove : public QObject {
public:
    explicit KeepModalAbove(QWidget* modal);
    ~KeepModalAbove() override;
    KeepModalAbove(const KeepModalAbove&) = delete;
    KeepModalAbove& operator=(const KeepModalAbove&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Covers(const QWidget& window) const;

    QPointer<QWidget> m_modal;
    KeepModalAbove* m_outer;
};

}  // namespace kx::gui
