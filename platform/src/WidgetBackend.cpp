// The widget behind a window: creation, geometry, showing, invalidation and
// the default processing of the messages the widget layer owns.
#include "WidgetBackend.h"

#include <QApplication>
#include <QPainter>
#include <QThread>

#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"

namespace kx::gui {

namespace {

// Windows with widgets live on the widget application's thread; elsewhere
// (and under a plain core application) windows stay headless.
std::unique_ptr<kx::WindowBackend> MakeBackend(CWnd& wnd, const CREATESTRUCT& cs)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if ((static_cast<DWORD>(cs.style) & WS_CHILD) && !WidgetBackend::Of(cs.hwndParent))
        return nullptr;  // a child of a headless window is headless too
    return std::make_unique<WidgetBackend>(wnd, cs);
}

[[maybe_unused]] const bool g_factoryInstalled = (kx::SetWindowBackendFactory(&MakeBackend), true);

QRect ScreenArea() { return QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

QRect WorkArea()
{
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    return QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1));
}

}  // namespace

QPoint KeptOnWorkArea(QPoint wanted, QSize size)
{
    const QRect work = WorkArea();
    const int x = std::max(work.left(), std::min(wanted.x(), work.right() + 1 - size.width()));
    const int y = std::max(work.top(), std::min(wanted.y(), work.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

namespace {

// CW_USEDEFAULT places a top-level window the layer's way.
QRect InitialRect(const CREATESTRUCT& cs, bool child)
{
    if (child)
        return QRect(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    // The defaults go in before QRect sees them: CW_USEDEFAULT plus a width overflows.
    const QRect work = WorkArea();
    const QPoint topLeft = cs.x == CW_USEDEFAULT ? work.topLeft() + QPoint(40, 40) : QPoint(cs.x, cs.y);
    const QSize size = cs.cx == CW_USEDEFAULT ? work.size() * 3 / 4 : QSize(std::max(cs.cx, 0), std::max(cs.cy, 0));
    return QRect(topLeft, size);
}

// Whether the window still stands after a message (a handler may destroy it).
bool Alive(HWND hwnd, const WidgetBackend* backend) { return IsWindow(hwnd) && WidgetBackend::Of(hwnd) == backend; }

QColor SysQColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

WidgetBackend* WidgetBackend::Of(HWND hwnd) { return Of(CWnd::FromHandle(hwnd)); }

WidgetBackend* WidgetBackend::Of(const CWnd* wnd)
{
    return wnd ? dynamic_cast<WidgetBackend*>(wnd->GetBackend()) : nullptr;
}

WidgetBackend::WidgetBackend(CWnd& window, const CREATESTRUCT& cs)
    : wnd(window), hwnd(window.m_hWnd), style(static_cast<DWORD>(cs.style)), exStyle(cs.dwExStyle),
      windowClass(FindWindowClass(cs.lpszClass)), className(cs.lpszClass ? cs.lpszClass : ""), text(cs.lpszName ? cs.lpszName : ""),
      owner(isChild() ? HWND() : TopLevelOf(cs.hwndParent)), buffer_(std::make_shared<BackBuffer>()),
      rect_(InitialRect(cs, isChild())), frame_(FrameOf(style, exStyle))
{
    createWidget();
}

WidgetBackend::~WidgetBackend() { dropWidget(); }

// Sibling windows stack in creation order, the first on top; all of them lie
// over the parent's own widgets (a control's view).
void WidgetBackend::stackAsNewChild()
{
    QWidget* lowestSibling = nullptr;
    if (QWidget* qparent = widget_->parentWidget())
        for (QObject* child : qparent->children())  // bottom to top
            if (auto* sibling = dynamic_cast<Widget*>(child); sibling && sibling != widget_) {
                lowestSibling = sibling;
                break;
            }
    if (lowestSibling)
        widget_->stackUnder(lowestSibling);
    else
        widget_->raise();
}

WidgetBackend* WidgetBackend::parent() const { return isChild() ? Of(::GetParent(hwnd)) : nullptr; }

void WidgetBackend::OnParentChanged()
{
    if (!isChild() || !widget_)
        return;
    WidgetBackend* p = parent();
    const bool visible = widget_->isVisibleTo(widget_->parentWidget());
    widget_->setParent(p ? p->widget() : nullptr);
    stackAsNewChild();
    applyGeometry();
    widget_->setVisible(visible);
}

void WidgetBackend::createWidget()
{
    QWidget* qparent = nullptr;
    Qt::WindowFlags flags = Qt::Widget;
    if (isChild()) {
        if (WidgetBackend* p = Of(::GetParent(hwnd)))
            qparent = p->widget();
    } else {
        if (WidgetBackend* o = Of(owner))
            qparent = o->widget();  // an owned window stays above its owner
        flags = topLevelFlags();
    }
    widget_ = new Widget(this, qparent, flags);
    if (isChild())
        stackAsNewChild();
    widget_->setEnabled(!(style & WS_DISABLED));
    widget_->setAcceptDrops(exStyle & WS_EX_ACCEPTFILES);
    buffer_->widget = widget_.data();
    resizeBuffer();
    applyGeometry();
}

void WidgetBackend::dropWidget()
{
    buffer_->widget = nullptr;
    if (!widget_)
        return;
    widget_->detach();
    widget_->hide();
    widget_->deleteLater();  // we may be inside one of its event handlers
    widget_ = nullptr;
}

Qt::WindowFlags WidgetBackend::topLevelFlags() const
{
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    flags |= Qt::FramelessWindowHint;  // every window draws its own frame
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (exStyle & WS_EX_NOACTIVATE)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

// ------------------------------------------------------------------ life

void WidgetBackend::OnCreated()
{
    // The window's own frame is known once WM_CREATE has set its styles.
    recalcFrame();
    resizeBuffer();
    // Creation ends with the size, then the place, as on the original.
    if (!IsWindow(hwnd) || !sendSize() || !sendMove())
        return;
    if (!(style & WS_VISIBLE)) {
        // A child made hidden stays hidden when its parent first shows.
        if (isChild() && widget_)
            widget_->hide();
        return;
    }
    style &= ~WS_VISIBLE;
    show(isChild() ? SW_SHOWNA : SW_SHOW);
}

void WidgetBackend::OnDestroy()
{
    ForgetInputWindow(hwnd);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == &wnd) {
        // The application ends with its main window.
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    dropWidget();
}

// ------------------------------------------------------------------ geometry

QMargins FrameOf(DWORD style, DWORD exStyle)
{
    int border = 0;
    if (style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        border += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        border += GetSystemMetrics(SM_CXBORDER);
    int caption = 0;
    if ((style & WS_CAPTION) == WS_CAPTION)
        caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    return QMargins(border, border + caption, border, border);
}

void WidgetBackend::recalcFrame()
{
    const QRect window = rect_;
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = {window.left(), window.top(), window.left() + window.width(), window.top() + window.height()};
    ::SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    const RECT& client = params.rgrc[0];
    frame_ = QMargins(std::max(0, int(client.left) - window.left()), std::max(0, int(client.top) - window.top()),
                      std::max(0, window.left() + window.width() - int(client.right)),
                      std::max(0, window.top() + window.height() - int(client.bottom)));
}

QRect WidgetBackend::clientInWindow() const
{
    const QMargins m = frame();
    const int width = std::max(0, rect_.width() - m.left() - m.right());
    const int height = std::max(0, rect_.height() - m.top() - m.bottom());
    return QRect(m.left(), m.top(), width, height);
}

QPoint WidgetBackend::windowOnScreen() const
{
    if (const WidgetBackend* p = parent())
        return p->clientOnScreen() + rect_.topLeft();
    return rect_.topLeft();
}

void WidgetBackend::applyGeometry()
{
    if (!widget_)
        return;
    QRect placed = rect_;
    if (const WidgetBackend* p = parent())
        placed.translate(p->clientInWindow().topLeft());
    widget_->setGeometry(placed);
}

void WidgetBackend::resizeBuffer()
{
    const QSize size = rect_.size();
    if (buffer_->image.size() != size) {
        QImage next;
        if (!size.isEmpty()) {
            next = QImage(size, QImage::Format_RGB32);
            next.fill(SysQColor(COLOR_WINDOW));
            if (!buffer_->image.isNull()) {
                QPainter painter(&next);
                painter.drawImage(0, 0, buffer_->image);
            }
        }
        buffer_->image = std::move(next);
    }
    buffer_->client = clientInWindow();
}

bool WidgetBackend::sendSize()
{
    const HWND self = hwnd;
    const QRect client = clientInWindow();
    const UINT type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    ::SendMessage(self, WM_SIZE, type, MAKELPARAM(client.width(), client.height()));
    return Alive(self, this);
}

bool WidgetBackend::sendMove()
{
    const HWND self = hwnd;
    const QPoint origin = rect_.topLeft() + clientInWindow().topLeft();
    ::SendMessage(self, WM_MOVE, 0, MAKELPARAM(origin.x(), origin.y()));
    return Alive(self, this);
}

void WidgetBackend::setPos(HWND insertAfter, const QRect& rect, UINT flags)
{
    const QRect old = rect_;
    if (!(flags & SWP_NOMOVE))
        rect_.moveTopLeft(rect.topLeft());
    if (!(flags & SWP_NOSIZE))
        rect_.setSize(rect.size().expandedTo(QSize(0, 0)));
    const bool moved = rect_.topLeft() != old.topLeft();
    const bool sized = rect_.size() != old.size();
    const QSize oldClient = buffer_->client.size();
    if (sized || (flags & SWP_FRAMECHANGED)) {
        recalcFrame();
        resizeBuffer();
        if (flags & SWP_FRAMECHANGED)
            applyFrameChange();
        if (!(flags & SWP_NOREDRAW)) {
            invalidateFrame();
            invalidate(QRect(QPoint(0, 0), buffer_->client.size()), true);
        }
    }
    applyGeometry();
    if (!(flags & SWP_NOZORDER))
        restack(insertAfter);
    const HWND self = hwnd;
    if (flags & SWP_SHOWWINDOW)
        show(SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        show(SW_HIDE);
    if (!Alive(self, this) || (moved && !sendMove()))
        return;
    if (buffer_->client.size() != oldClient || sized)
        sendSize();
}

void WidgetBackend::followDesktop(const QRect& geometry)
{
    if (geometry != rect_)
        setPos(HWND_TOP, geometry, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WidgetBackend::applyFrameChange()
{
    buffer_->client = clientInWindow();
    invalidateFrame();
    if (!widget_)
        return;
    for (QObject* child : widget_->children())
        if (auto* w = dynamic_cast<Widget*>(child); w && w->backend())
            w->backend()->applyGeometry();
}

void WidgetBackend::restack(HWND insertAfter)
{
    if (!widget_)
        return;
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        const bool topmost = insertAfter == HWND_TOPMOST;
        exStyle = topmost ? (exStyle | WS_EX_TOPMOST) : (exStyle & ~WS_EX_TOPMOST);
        if (!isChild() && widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
            const bool visible = widget_->isVisible();
            widget_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);  // hides a shown window
            if (visible)
                widget_->show();
        }
        widget_->raise();
    } else if (insertAfter == HWND_BOTTOM) {
        widget_->lower();
    } else if (WidgetBackend* sibling = Of(insertAfter); sibling && sibling->widget_) {
        widget_->stackUnder(sibling->widget_);
    } else {
        widget_->raise();
    }
}

// ------------------------------------------------------------------ showing

bool WidgetBackend::show(int cmdShow)
{
    const HWND self = hwnd;
    const bool wasVisible = style & WS_VISIBLE;
    const bool showing = cmdShow != SW_HIDE;
    if (wasVisible != showing) {
        ::SendMessage(self, WM_SHOWWINDOW, showing ? TRUE : FALSE, 0);
        if (!Alive(self, this))
            return wasVisible;
    }
    if (!showing) {
        style &= ~WS_VISIBLE;
        if (widget_)
            widget_->hide();
        ForgetInputWindow(hwnd);
        return wasVisible;
    }

    const bool minimize = cmdShow == SW_MINIMIZE || cmdShow == SW_SHOWMINIMIZED || cmdShow == SW_SHOWMINNOACTIVE;
    const bool maximize = cmdShow == SW_SHOWMAXIMIZED;
    const bool restore = cmdShow == SW_RESTORE || cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOWDEFAULT;
    const bool wasSized = style & (WS_MINIMIZE | WS_MAXIMIZE);
    // A top-level pop-up without caption, maximised, covers the whole screen,
    // as the original platform shows it; the window manager is told so.
    const bool fullScreen = maximize && !parent() && (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
    if (widget_ && !isChild() && (maximize || restore))
        widget_->setWindowState(fullScreen ? (widget_->windowState() | Qt::WindowFullScreen)
                                           : (widget_->windowState() & ~Qt::WindowFullScreen));
    style |= WS_VISIBLE;
    if (!wasVisible) {
        invalidateFrame();
        invalidate(QRect(QPoint(0, 0), buffer_->client.size()), true);
    }
    if (minimize || maximize || (restore && wasSized)) {
        if (!wasSized)
            restoreRect_ = rect_;
        style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        QRect target = restoreRect_;
        if (minimize) {
            style |= WS_MINIMIZE;
            target.setSize(QSize(0, 0));
        } else if (maximize) {
            style |= WS_MAXIMIZE;
            const WidgetBackend* p = parent();
            target = p ? QRect(QPoint(0, 0), p->clientInWindow().size()) : fullScreen ? ScreenArea() : WorkArea();
        }
        // The style may have changed since the last showing (full screen
        // drops the caption and puts it back).
        setPos(HWND_TOP, target, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (!Alive(self, this))
            return wasVisible;
    }
    const bool activate = !isChild() && !(exStyle & WS_EX_NOACTIVATE) && !minimize && cmdShow != SW_SHOWNA
                          && cmdShow != SW_SHOWNOACTIVATE;
    if (!isChild()) {
        if (hwnd != Input().active)
            shownInactive = !activate;
        // A desktop would otherwise give the window the focus as it shows.
        if (widget_)
            widget_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    }
    if (widget_)
        widget_->setVisible(!(style & WS_MINIMIZE));
    if (activate)
        Activate(hwnd, WA_ACTIVE);
    return wasVisible;
}

bool WidgetBackend::isVisibleTree() const
{
    for (const WidgetBackend* b = this; b; b = b->parent()) {
        if (!(b->style & WS_VISIBLE))
            return false;
        if (!b->isChild())
            return true;
    }
    return false;  // a child whose parent has no widget is never seen
}

// ------------------------------------------------------------------ painting

void WidgetBackend::invalidate(const QRegion& region, bool erase)
{
    const QRegion inside = region & QRect(QPoint(0, 0), buffer_->client.size());
    if (inside.isEmpty())
        return;
    update_ += inside;
    erase_ = erase_ || erase;
    if (widget_)
        widget_->update(inside.translated(buffer_->client.topLeft()));
}

void WidgetBackend::invalidateFrame()
{
    frameDirty_ = true;
    if (widget_)
        widget_->update();
}

void WidgetBackend::validate(const QRegion& region)
{
    update_ -= region;
    if (update_.isEmpty())
        erase_ = false;
}

QRegion WidgetBackend::takeUpdate(bool* eraseRequested)
{
    *eraseRequested = erase_;
    erase_ = false;
    return std::exchange(update_, QRegion());
}

void WidgetBackend::paintPending()
{
    if (painting_)
        return;  // a paint handler that updates its own window
    const HWND self = hwnd;
    painting_ = true;
    if (frameDirty_) {
        frameDirty_ = false;
        ::SendMessage(self, WM_NCPAINT, 1, 0);
        if (!Alive(self, this))
            return;
    }
    if (!update_.isEmpty()) {
        ::SendMessage(self, WM_PAINT, 0, 0);
        if (!Alive(self, this))
            return;
    }
    painting_ = false;
}

void WidgetBackend::setShape(std::optional<QRegion> shape)
{
    shape_ = std::move(shape);
    buffer_->shape = shape_ ? *shape_ : QRegion();
    if (!widget_)
        return;
    if (shape_)
        widget_->setMask(shape_->isEmpty() ? QRegion(-1, -1, 1, 1) : *shape_);  // an empty mask would mean none
    else
        widget_->clearMask();
}

// ------------------------------------------------------------------ default processing

bool WidgetBackend::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SETTEXT: {
        text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if ((style & WS_CAPTION) == WS_CAPTION)
            invalidateFrame();
        *result = TRUE;
        return true;
    }
    case WM_GETTEXT: {
        *result = 0;
        if (wParam > 0 && lParam)
            *result = static_cast<LRESULT>(kx::CopyTruncated(reinterpret_cast<char*>(lParam), wParam, text));
        return true;
    }
    case WM_GETTEXTLENGTH:
        *result = static_cast<LRESULT>(text.size());
        return true;
    case WM_SETFONT:
        font = HFONT(static_cast<uint32_t>(wParam));
        if (LOWORD(static_cast<uintptr_t>(lParam)))
            invalidate(QRect(QPoint(0, 0), buffer_->client.size()), true);
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = static_cast<LRESULT>(font.id);
        return true;
    case WM_NCCALCSIZE:
        // The frame of the styles around the proposed window rectangle.
        if (wParam && lParam) {
            RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            const QMargins m = FrameOf(style, exStyle);
            r = {r.left + m.left(), r.top + m.top(), std::max(r.left + m.left(), r.right - m.right()),
                 std::max(r.top + m.top(), r.bottom - m.bottom())};
        }
        *result = 0;
        return true;
    case WM_KEYF1: {
        HELPINFO info;
        info.iCtrlId = ::GetDlgCtrlID(hwnd);
        info.hItemHandle = hwnd;
        ::GetCursorPos(&info.MousePos);
        *result = ::SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return true;
    }
    case WM_HELP:
        // A child passes the request on to its parent.
        *result = isChild() ? ::SendMessage(::GetParent(hwnd), WM_HELP, wParam, lParam) : 0;
        return true;
    case WM_NCACTIVATE:
        invalidateFrame();
        *result = TRUE;
        return true;
    default:
        return defaultFrameProc(message, wParam, lParam, result) || defaultInputProc(message, wParam, lParam, result);
    }
}

bool WidgetBackend::defaultInputProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    const HWND parentHwnd = isChild() ? ::GetParent(hwnd) : HWND();
    switch (message) {
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(hwnd, &pt);
        ::SendMessage(hwnd, WM_CONTEXTMENU, hwnd.id, MAKELPARAM(pt.x, pt.y));
        return true;
    }
    case WM_KEYUP:
        if (wParam == VK_APPS)
            ::SendMessage(hwnd, WM_CONTEXTMENU, hwnd.id, MAKELPARAM(-1, -1));
        return true;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
            ::SendMessage(hwnd, WM_CONTEXTMENU, hwnd.id, MAKELPARAM(-1, -1));
        return true;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Unhandled, they go on to the parent.
        if (parentHwnd)
            *result = ::SendMessage(parentHwnd, message, wParam, lParam);
        return true;
    case WM_SETCURSOR: {
        if (parentHwnd && ::SendMessage(parentHwnd, WM_SETCURSOR, wParam, lParam)) {
            *result = TRUE;
            return true;
        }
        const int hit = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
        if (hit == HTCLIENT && windowClass.cursor) {
            SetCursor(windowClass.cursor);
            *result = TRUE;
        } else if (hit != HTCLIENT) {
            SetCursor(KxLoadStandardCursor(IDC_ARROW));
            *result = TRUE;
        }
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            const HWND focus = GetFocus();
            if (focus != hwnd && !::IsChild(hwnd, focus))
                ::SetFocus(hwnd);
        }
        return true;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return true;
    default:
        return false;
    }
}

} // namespace kx::gui

QWidget* KxWidgetOf(HWND hwnd)
{
    kx::gui::WidgetBackend* backend = kx::gui::WidgetBackend::Of(hwnd);
    return backend ? backend->widget() : nullptr;
}
