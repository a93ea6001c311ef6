// Mouse capture, leave tracking, the cursor, its position and its clip.
#include <QCursor>
#include <QPixmap>

#include "PictureCodec.h"
#include "kxplat/SystemMetrics.h"
#include "WidgetBackend.h"

using kx::gui::Input;
using kx::gui::WidgetBackend;

namespace kx::gui {

namespace {

// A null cursor or a negative show count gives a blank cursor. Otherwise a standard shape is
// preferred, then the cursor's own picture with its hot spot, and the arrow if there is no
// picture.
QCursor ToQCursor(HCURSOR cursor)
{
    if (!cursor || Input().cursorCount < 0)
        return QCursor(Qt::BlankCursor);
    const int shape = kxdraw::CursorShape(cursor);
    if (shape >= 0)
        return QCursor(static_cast<Qt::CursorShape>(shape));
    const QImage image = kxdraw::IconImage(cursor);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hot = kxdraw::CursorHotSpot(cursor);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

} // namespace

void ApplyCursor(QWidget* widget)
{
    if (widget)
        widget->setCursor(ToQCursor(Input().cursor));
}

} // namespace kx::gui

HWND SetCapture(HWND hwnd)
{
    kx::gui::InputState& in = Input();
    const HWND old = in.capture;
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || old == hwnd)
        return old;
    // Stored before the message goes out, so a WM_CAPTURECHANGED handler that calls GetCapture
    // sees the new owner.
    in.capture = hwnd;
    if (IsWindow(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.id));
    return old;
}

BOOL ReleaseCapture()
{
    kx::gui::InputState& in = Input();
    const HWND old = in.capture;
    if (!old)
        return TRUE;
    // Cleared first, so a handler that calls ReleaseCapture again finds no capture and returns at
    // once.
    in.capture = HWND();
    if (IsWindow(old))
        ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// A captured window that has since been destroyed is reported as no capture.
HWND GetCapture() { return IsWindow(Input().capture) ? Input().capture : HWND(); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT))
        return FALSE;
    WidgetBackend* b = WidgetBackend::Of(track->hwndTrack);
    if (!b)
        return FALSE;
    // TME_LEAVE alone starts the tracking; TME_LEAVE with TME_CANCEL stops it.
    if (track->dwFlags & TME_LEAVE)
        b->trackingLeave = !(track->dwFlags & TME_CANCEL);
    return TRUE;
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track) { return TrackMouseEvent(track); }

HCURSOR SetCursor(HCURSOR cursor)
{
    kx::gui::InputState& in = Input();
    const HCURSOR old = in.cursor;
    in.cursor = cursor;
    QWidget* shown = in.mouseWidget.data();
    // While a window holds the capture its widget gets the cursor, even if the mouse is over
    // another one.
    if (WidgetBackend* b = WidgetBackend::Of(in.capture); b && b->widget())
        shown = b->widget();
    kx::gui::ApplyCursor(shown);
    return old;
}

HCURSOR GetCursor() { return Input().cursor; }

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = POINT{Input().cursorPos.x(), Input().cursorPos.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QPoint p(x, y);
    // QRect's right() and bottom() are the last pixels inside, so they are valid positions and can
    // be clamp limits.
    if (const std::optional<QRect>& clip = Input().cursorClip) {
        p.setX(std::clamp(p.x(), clip->left(), clip->right()));
        p.setY(std::clamp(p.y(), clip->top(), clip->bottom()));
    }
    Input().cursorPos = p;
    QCursor::setPos(p);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    // A null or empty rectangle lifts the clip.
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) {
        Input().cursorClip.reset();
        return TRUE;
    }
    // RECT's right and bottom lie one past the area, QRect's corner lies inside it: right 100 is
    // stored as 99, and GetClipCursor adds the 1 back.
    Input().cursorClip = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    const QPoint p = Input().cursorPos;
    SetCursorPos(p.x(), p.y());  // pulls the mouse inside
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect)
        return FALSE;
    if (const std::optional<QRect>& clip = Input().cursorClip) {
        *rect = RECT{clip->left(), clip->top(), clip->right() + 1, clip->bottom() + 1};
    } else {
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        *rect = RECT{0, 0, cx, cy};
    }
    return TRUE;
}

// Calls are counted: from 0, two hides give -2, and two shows are needed before the cursor is
// visible again.
int ShowCursor(BOOL show)
{
    kx::gui::InputState& in = Input();
    in.cursorCount += show ? 1 : -1;
    // Sets the same cursor again so that the widget picks up the new count.
    SetCursor(in.cursor);
    return in.cursorCount;
}

DWORD GetMessagePos()
{
    const QPoint p = Input().cursorPos;
    // Each coordinate is cut to 16 bits: x = -5 is packed as 0xFFFB and must be read back as a
    // signed short.
    return MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}
