/*
 * Drives a pop-up menu from inside the call that opened it. WhenPopupOpens is armed before that
 * call blocks, and its timer hands the open menu to a callback, which reads it with ShownItems or
 * sends keys with PressMenuKeys until it closes. ColourView paints a plain background for tests
 * that need a view.
 */
#include "FrameTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace kxframetest {

void WhenPopupOpens(std::function<void(QMenu*)> fn, QMenu* notThis)
{
    auto* timer = new QTimer;
    auto* age = new QElapsedTimer;
    age->start();
    QObject::connect(timer, &QTimer::timeout, [timer, age, fn, notThis] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible() && menu != notThis) {
            // The timer stops before fn because fn may run events itself, and a further tick would
            // use the deleted age.
            timer->stop();
            timer->deleteLater();
            delete age;
            fn(menu);
        } else if (age->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete age;
        }
    });
    timer->start(5);
}

void PressMenuKeys(std::initializer_list<int> keys)
{
    for (int key : keys) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        const QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(popup, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        // The press may have closed the pop-up or opened another, so the release looks up the
        // active one again.
        if (QWidget* still = QApplication::activePopupWidget())
            QApplication::sendEvent(still, &release);
    }
}

std::vector<ShownItem> ShownItems(QMenu* menu)
{
    std::vector<ShownItem> items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            items.push_back({action->text().toStdString(), action->isEnabled(), action->isChecked()});
    return items;
}

IMPLEMENT_DYNCREATE(ColourView, CView)

void ColourView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, colour);
}

}  // namespace kxframetest
