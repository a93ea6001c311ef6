// Pictures of windows: the widget renders itself and its children, which
// makes each window paint what is invalid first.
#include "kxplat/ScreenCapture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "PictureCodec.h"
#include "WidgetBackend.h"

HBITMAP KxCaptureWindow(HWND hwnd)
{
    QWidget* widget = KxWidgetOf(hwnd);
    if (!widget || widget->size().isEmpty())
        return nullptr;
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.isNull() ? nullptr : kxdraw::MakeBitmap(image);
}

HBITMAP KxCaptureScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    // A pop-up just closed leaves its pixels on the screen until the windows
    // under it have painted again: let the window system report what it
    // uncovered and the windows paint it before the picture is taken.
    for (int round = 0; round < 2; ++round) {
        QGuiApplication::sync();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    return image.isNull() ? nullptr : kxdraw::MakeBitmap(image);
}
