// Qt's events of a window's widget become the window's messages: painting,
// mouse buttons, moves and the wheel with their hit tests, keys with their
// virtual-key codes and characters, closing, activation and dropped files.
#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>

#include "Keyboard.h"
#include "WidgetBackend.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Text.h"

namespace kx::gui {

namespace {

// The values index the client and nonClient arrays of kButtons, so their order must match the
// order of messages in each row: down, up, double click.
enum MouseKind { kDown, kUp, kDoubleClick };

struct ButtonMessages {
    Qt::MouseButton button;
    UINT client[3];
    UINT nonClient[3];
};
constexpr ButtonMessages kButtons[] = {
    {Qt::LeftButton, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
     {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK}},
    {Qt::RightButton, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
     {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK}},
    {Qt::MiddleButton, {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
     {WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK}},
};

// Null for a button without a row, such as the side buttons; mouseButton then sends nothing.
const ButtonMessages* MessagesOf(Qt::MouseButton button)
{
    for (const ButtonMessages& row : kButtons)
        if (row.button == button)
            return &row;
    return nullptr;
}

// Where a mouse event goes: the capture window, or the window whose hit test
// claims the point (a transparent child passes it on to its parent).
struct MouseTarget {
    HWND hwnd;
    int hit = HTNOWHERE;
};

// A live capture window wins without a hit test and counts as HTCLIENT, so it gets client messages
// even for points outside it. Otherwise the window under the mouse is asked through WM_NCHITTEST,
// and the walk up ends at the first answer other than HTTRANSPARENT, at a top-level window, or at
// one without a widget.
MouseTarget TargetOf(HWND hwnd, const QPoint& screen)
{
    if (IsWindow(Input().capture))
        return {Input().capture, HTCLIENT};
    MouseTarget target{hwnd};
    for (;;) {
        target.hit = static_cast<int>(::SendMessage(target.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x(), screen.y())));
        const WidgetBackend* b = WidgetBackend::Of(target.hwnd);
        if (target.hit != HTTRANSPARENT || !b || !b->isChild())
            return target;
        target.hwnd = ::GetParent(target.hwnd);
    }
}

// The result can be negative while the mouse is captured. With the client origin at screen (100,
// 200), a mouse at (90, 210) gives (-10, 10), and x is packed as 0xFFF6; the receiver must read
// each half as a signed 16-bit value.
LPARAM ClientPointParam(HWND hwnd, const QPoint& screen)
{
    POINT pt{screen.x(), screen.y()};
    ::ScreenToClient(hwnd, &pt);
    return MAKELPARAM(pt.x, pt.y);
}

void NotifyLeave(HWND hwnd)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !b->trackingLeave)
        return;
    // One request yields one WM_MOUSELEAVE. The flag is cleared before sending, so a handler that
    // asks for tracking again keeps its new request.
    b->trackingLeave = false;
    ::SendMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

// The screen point of a mouse event, kept inside the cursor clip.
QPoint ScreenPoint(const QPointF& global)
{
    QPoint p = global.toPoint();
    if (const std::optional<QRect>& clip = Input().cursorClip) {
        // QRect::right() and bottom() are the last pixels inside, so clamping to them is
        // inclusive: a clip from x = 100 with width 50 allows 100 to 149.
        p.setX(std::clamp(p.x(), clip->left(), clip->right()));
        p.setY(std::clamp(p.y(), clip->top(), clip->bottom()));
    }
    Input().cursorPos = p;
    return p;
}

// GBK bytes of typed text, one WM_CHAR each (a double-byte character comes
// as its lead byte, then its trail byte).
void SendChars(HWND hwnd, const QString& text, UINT message, LPARAM lParam)
{
    // For example, 中 is D6 D0 in GBK and goes out as 0xD6, then 0xD0. The cast to BYTE below keeps
    // a signed char from widening to 0xFFFFFFD6. Sending stops at the first byte that SendInput
    // reports as not sent, so the rest of the text is dropped with it.
    const std::u16string utf16(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    for (const char byte : kx::Utf16ToGbk(utf16))
        if (!SendInput(hwnd, message, static_cast<BYTE>(byte), lParam))
            return;
}

} // namespace

Widget::Widget(WidgetBackend* backend, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), backend_(backend)
{
    // Qt clears nothing before a paint with these two attributes; paintEvent must therefore cover
    // the whole exposed rectangle itself, which it does from the back buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt reports moves only while a button is held, and hovering would give no
    // WM_MOUSEMOVE or WM_SETCURSOR.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);  // focus moves only by SetFocus, as on the original
    setContextMenuPolicy(Qt::PreventContextMenu);  // WM_CONTEXTMENU follows WM_RBUTTONUP
}

bool Widget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Before QWidget's own handling, which would move the focus on Tab.
        key(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
        // Reported as handled, so that Qt does not offer the same key to the parent widget as
        // well.
        return true;
    case QEvent::WindowActivate:
        if (backend_ && !backend_->isChild() && !backend_->shownInactive)
            FollowPlatformActivation(backend_->hwnd);
        return true;
    case QEvent::WindowDeactivate:
        // When another window of this program takes over, activeWindow() is not null and nothing
        // is done here; that window's own WindowActivate reports the change.
        if (backend_ && !backend_->isChild() && Input().active == backend_->hwnd && !QApplication::activeWindow())
            FollowPlatformActivation(HWND());  // another program took the activation
        return true;
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(event);
        // Only committed text is typed; an event that carries just the composition in progress
        // sends nothing. The lParam of 1 is a repeat count of one with no scan code.
        if (backend_ && !im->commitString().isEmpty())
            SendChars(IsWindow(Input().focus) ? Input().focus : backend_->hwnd, im->commitString(), WM_CHAR, 1);
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void Widget::paintEvent(QPaintEvent* event)
{
    if (backend_)
        backend_->paintPending();  // may destroy the window
    // Tested again because the handlers run by paintPending() may have led to detach(), which
    // nulls backend_.
    if (!backend_)
        return;
    // The painter is opened only after the window's handlers are done. The image includes the
    // frame, so widget and image coordinates are the same and one rectangle serves as both source
    // and target.
    QPainter painter(this);
    painter.drawImage(event->rect(), backend_->buffer()->image, event->rect());
}

void Widget::mouseButton(QMouseEvent* event, int kind)
{
    if (!backend_)
        return;
    SyncModifiers(event->modifiers());
    SyncMouseButtons(event->buttons());
    const QPoint screen = ScreenPoint(event->globalPosition());
    // Checked before the button lookup: during a caption move the release of any button ends the
    // move, and no button message reaches a window.
    if (backend_->movingByCaption()) {
        if (kind == kUp)
            backend_->endCaptionMove();
        return;
    }
    const ButtonMessages* messages = MessagesOf(event->button());
    if (!messages)
        return;
    const MouseTarget target = TargetOf(backend_->hwnd, screen);
    WidgetBackend* targetBackend = WidgetBackend::Of(target.hwnd);
    if (!targetBackend)
        return;
    // Presses and double clicks activate the top-level window before the button message goes out,
    // so its handler already runs in the activated window. A release does not activate.
    if (kind != kUp) {
        const HWND top = TopLevelOf(target.hwnd);
        const WidgetBackend* topBackend = WidgetBackend::Of(top);
        if (top != Input().active && topBackend && !(topBackend->exStyle & WS_EX_NOACTIVATE))
            Activate(top, WA_CLICKACTIVE);
    }
    if (target.hit == HTCLIENT) {
        UINT message = messages->client[kind];
        // A class without CS_DBLCLKS sees a double click as down, up, down, up; with the style the
        // third message is WM_LBUTTONDBLCLK or its counterpart. Non-client double clicks are sent
        // whatever the class style.
        if (kind == kDoubleClick && !(targetBackend->windowClass.style & CS_DBLCLKS))
            message = messages->client[kDown];
        SendInput(target.hwnd, message, MouseKeyFlags(), ClientPointParam(target.hwnd, screen));
    } else if (target.hit != HTNOWHERE && target.hit != HTERROR) {
        // Non-client messages carry the hit code in wParam and the screen point in lParam, where
        // client messages carry the key flags and a client point.
        SendInput(target.hwnd, messages->nonClient[kind], WPARAM(target.hit), MAKELPARAM(screen.x(), screen.y()));
    }
}

void Widget::mousePressEvent(QMouseEvent* event) { mouseButton(event, kDown); }
void Widget::mouseReleaseEvent(QMouseEvent* event) { mouseButton(event, kUp); }
void Widget::mouseDoubleClickEvent(QMouseEvent* event) { mouseButton(event, kDoubleClick); }

void Widget::mouseMoveEvent(QMouseEvent* event)
{
    if (!backend_)
        return;
    SyncModifiers(event->modifiers());
    SyncMouseButtons(event->buttons());
    const QPoint screen = ScreenPoint(event->globalPosition());
    if (backend_->movingByCaption()) {
        backend_->trackCaptionMove(screen);
        return;
    }
    const MouseTarget target = TargetOf(backend_->hwnd, screen);
    // The hit-test handlers have just run and the walk may have ended without a window, so the
    // target is checked before use.
    if (!IsWindow(target.hwnd))
        return;
    if (Input().lastMouse != target.hwnd) {
        NotifyLeave(Input().lastMouse);  // the mouse left that window for this one
        Input().lastMouse = target.hwnd;
    }
    Input().mouseWidget = this;
    // No WM_SETCURSOR goes to the capture window, so the cursor stays as it is during a captured
    // drag. The lParam holds the hit code and the message that caused the request.
    if (Input().capture != target.hwnd)
        ::SendMessage(target.hwnd, WM_SETCURSOR, target.hwnd.id, MAKELPARAM(target.hit, WM_MOUSEMOVE));
    if (target.hit == HTCLIENT)
        SendInput(target.hwnd, WM_MOUSEMOVE, MouseKeyFlags(), ClientPointParam(target.hwnd, screen));
    else if (target.hit != HTNOWHERE && target.hit != HTERROR)
        SendInput(target.hwnd, WM_NCMOUSEMOVE, WPARAM(target.hit), MAKELPARAM(screen.x(), screen.y()));
}

void Widget::wheelEvent(QWheelEvent* event)
{
    if (!backend_)
        return;
    SyncModifiers(event->modifiers());
    SyncMouseButtons(event->buttons());
    const QPoint screen = ScreenPoint(event->globalPosition());
    // Only vertical turning counts. One notch of a common wheel is 120, or -120 towards the user,
    // which is packed into the high word as 0xFF88.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The window under the mouse (or the capture) takes it; unhandled, it goes up to the parents.
    const HWND target = IsWindow(Input().capture) ? Input().capture : backend_->hwnd;
    SendInput(target, WM_MOUSEWHEEL, MAKEWPARAM(int(MouseKeyFlags()), delta), MAKELPARAM(screen.x(), screen.y()));
}

void Widget::leaveEvent(QEvent*)
{
    if (!backend_)
        return;
    // If mouseMoveEvent has already told this window that the mouse left, trackingLeave is false
    // and no second message is sent.
    NotifyLeave(backend_->hwnd);
    if (Input().lastMouse == backend_->hwnd)
        Input().lastMouse = HWND();
}

void Widget::key(QKeyEvent* event, bool down)
{
    if (!backend_)
        return;
    SyncModifiers(event->modifiers());
    const UINT vk = VirtualKeyOf(*event);
    if (vk == 0) {
        // A character with no key code of its own (a layout's or a typing
        // tool's Chinese character) still types.
        if (down && !event->text().isEmpty())
            SendChars(IsWindow(Input().focus) ? Input().focus : backend_->hwnd, event->text(), WM_CHAR, 1);
        return;
    }
    const bool wasDown = SetKeyDown(vk, down);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
        SetKeyDown(vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU, down);

    const bool alt = IsKeyDown(VK_MENU);
    // X11 key codes are the kernel's plus 8. The A key arrives as 38 and becomes 30 (0x1E), so its
    // first press has lParam 0x001E0001 and its release 0xC01E0001. Codes below 8 give 0.
    const UINT scanCode = event->nativeScanCode() >= 8 ? (event->nativeScanCode() - 8) & 0xFF : 0;
    UINT flags = scanCode;
    if (IsExtendedKey(*event, vk))
        flags |= KF_EXTENDED;
    if (alt)
        flags |= KF_ALTDOWN;
    // KF_REPEAT tells that the key was down before this message: true for each release, and for a
    // press only when the key was already held or is auto-repeating.
    if (down ? (wasDown || event->isAutoRepeat()) : true)
        flags |= KF_REPEAT;
    if (!down)
        flags |= KF_UP;
    const LPARAM lParam = MAKELPARAM(1, int(flags));

    // Alt held (without Ctrl) or F10 make the system forms, as the menu keys do.
    const bool system = (alt && !IsKeyDown(VK_CONTROL)) || vk == VK_F10;
    // Ctrl and Alt together stay with the plain forms, so characters typed with that combination
    // arrive as WM_CHAR, not WM_SYSCHAR.
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const HWND target = IsWindow(Input().focus) ? Input().focus : backend_->hwnd;
    // Delete stops here because Qt gives it the text 0x7F, while Windows makes no WM_CHAR for that
    // key.
    if (!SendKeyInput(target, message, vk, lParam) || !down || vk == VK_DELETE)
        return;
    // The target was chosen before the key message, so the characters follow the key to the same
    // window even if its handler moved the focus.
    if (!event->text().isEmpty())
        SendChars(target, event->text(), system ? WM_SYSCHAR : WM_CHAR, lParam);
}

void Widget::keyPressEvent(QKeyEvent* event) { key(event, true); }
void Widget::keyReleaseEvent(QKeyEvent* event) { key(event, false); }

void Widget::closeEvent(QCloseEvent* event)
{
    // The window decides: WM_CLOSE destroys it by default.
    event->ignore();
    // Sent last, since the handler may destroy the window and nothing of it is touched afterwards.
    if (backend_)
        ::SendMessage(backend_->hwnd, WM_CLOSE, 0, 0);
}

void Widget::moveEvent(QMoveEvent* event)
{
    // Only a move the desktop made (the window's own moves are in place already).
    if (backend_ && event->spontaneous() && !backend_->isChild())
        backend_->followDesktop(geometry());
}

void Widget::resizeEvent(QResizeEvent* event)
{
    // A resize made through Qt by the program is not spontaneous, so it is not fed back as a
    // change by the desktop.
    if (backend_ && event->spontaneous() && !backend_->isChild())
        backend_->followDesktop(geometry());
}

void Widget::dragEnterEvent(QDragEnterEvent* event)
{
    if (backend_ && (backend_->exStyle & WS_EX_ACCEPTFILES) && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Widget::dropEvent(QDropEvent* event)
{
    if (!backend_)
        return;
    // Links that are not local files are skipped; if none remain, the drop is not accepted and no
    // message is sent.
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(kx::FromNativePath(url.toLocalFile().toStdString()));  // GBK, Windows form
    if (files.empty())
        return;
    event->acceptProposedAction();
    // The event's position includes the frame. With a client area starting at (4, 24), a drop at
    // (10, 30) becomes (6, 6), and one on the caption at (10, 10) becomes (6, -14), for which
    // inClient is false.
    const QPoint client = event->position().toPoint() - backend_->clientInWindow().topLeft();
    const bool inClient = QRect(QPoint(0, 0), backend_->clientInWindow().size()).contains(client);
    const HDROP drop = MakeDrop(std::move(files), POINT{client.x(), client.y()}, inClient);
    ::SendMessage(backend_->hwnd, WM_DROPFILES, drop.id, 0);
}

} // namespace kx::gui
