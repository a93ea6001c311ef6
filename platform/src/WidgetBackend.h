// The widget layer's side of a window: the QWidget that shows it, its back
// buffer, geometry, styles, update region and the state the window functions
// read and change. Only the layer's sources (and the GUI tests) see this.
//
// Everything here runs on the GUI thread: windows with widgets exist only there.
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kxplat/CommCtrl.h"
#include "kxplat/Window.h"

namespace kx::gui {

class WidgetBackend;

// The pixels of a window. Shared with the window's DCs, so a DC that outlives
// its window draws into a buffer nobody shows instead of freed memory.
struct BackBuffer {
    QImage image;             // the whole window, frame included
    QRect client;             // the client area inside image
    QRegion shape;            // the window region (empty: the whole window)
    QPointer<QWidget> widget; // shows image; null once the window is gone
};

// The QWidget of a window: shows the back buffer and turns Qt's events into
// the window's messages (WidgetEvents.cpp).
class Widget final : public QWidget {
public:
    Widget(WidgetBackend* backend, QWidget* parent, Qt::WindowFlags flags);
    WidgetBackend* backend() const { return backend_; }
    void detach() { backend_ = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void mouseButton(QMouseEvent* event, int kind);
    void key(QKeyEvent* event, bool down);

    WidgetBackend* backend_;
};

// A registered window class (AfxRegisterWndClass).
struct WindowClass {
    UINT style = CS_DBLCLKS;
    HCURSOR cursor;
    HBRUSH background;
};

// The non-client insets of a window of these styles.
QMargins FrameOf(DWORD style, DWORD exStyle);

// The class registered under the name, or the default class.
WindowClass FindWindowClass(LPCSTR name);

// Where a top-level window of the size goes at the wanted top-left so that
// it lies on the work area (its top-left corner first where it is larger).
QPoint KeptOnWorkArea(QPoint wanted, QSize size);

class WidgetBackend final : public kx::WindowBackend {
public:
    // The backend of a window with a widget, or null.
    static WidgetBackend* Of(HWND hwnd);
    static WidgetBackend* Of(const CWnd* wnd);

    WidgetBackend(CWnd& wnd, const CREATESTRUCT& cs);
    ~WidgetBackend() override;

    void OnCreated() override;
    void OnDestroy() override;
    bool DefaultProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnParentChanged() override;

    CWnd& wnd;
    const HWND hwnd;
    DWORD style;
    DWORD exStyle;
    WindowClass windowClass;
    std::string className;  // as created
    std::string text;  // GBK
    HFONT font;
    HWND owner;
    LONG_PTR userData = 0;
    bool trackingLeave = false;
    // Shown without the activation (SW_SHOWNA, SW_SHOWNOACTIVATE,
    // WS_EX_NOACTIVATE) and not activated since: the desktop's report that
    // it took the activation as it showed is not followed, however late.
    bool shownInactive = false;
    SCROLLINFO standardBars[2]{};  // SB_HORZ, SB_VERT

    Widget* widget() const { return widget_; }
    const std::shared_ptr<BackBuffer>& buffer() const { return buffer_; }
    bool isChild() const { return (style & WS_CHILD) != 0; }
    WidgetBackend* parent() const;

    // ---- geometry. The window rectangle is in the parent's client
    // coordinates for a child, in screen coordinates otherwise.
    QRect windowRect() const { return rect_; }
    // The non-client insets: the styles' frame, or what the window's
    // WM_NCCALCSIZE made of it.
    QMargins frame() const { return frame_; }
    // Asks the window for its client area (WM_NCCALCSIZE) after its styles or
    // size changed.
    void recalcFrame();
    QRect clientInWindow() const;  // the client area in window coordinates
    QPoint windowOnScreen() const; // the window's top-left on the screen
    QPoint clientOnScreen() const { return windowOnScreen() + clientInWindow().topLeft(); }
    void setPos(HWND insertAfter, const QRect& rect, UINT flags);
    // The desktop moved or sized the top-level window.
    void followDesktop(const QRect& geometry);
    void applyFrameChange();

    // ---- showing
    bool show(int cmdShow);  // returns whether it was visible
    bool isVisibleTree() const;

    // ---- painting. Regions are in client coordinates.
    void invalidate(const QRegion& region, bool erase);
    void invalidateFrame();
    void validate(const QRegion& region);
    const QRegion& updateRegion() const { return update_; }
    // Sends WM_NCPAINT and WM_PAINT for what is invalid.
    void paintPending();
    // BeginPaint's part: takes the update region, and whether the
    // invalidation asked for erasing; the window is valid afterwards.
    QRegion takeUpdate(bool* eraseRequested);
    void setShape(std::optional<QRegion> shape);
    const std::optional<QRegion>& shape() const { return shape_; }

    // ---- the frame: move tracking by the caption (default of WM_NCLBUTTONDOWN)
    bool movingByCaption() const { return moving_; }
    void beginCaptionMove(const QPoint& screenPoint);
    void trackCaptionMove(const QPoint& screenPoint);
    void endCaptionMove();

    void restack(HWND insertAfter);

private:
    void stackAsNewChild();
    void createWidget();
    void dropWidget();
    Qt::WindowFlags topLevelFlags() const;
    void applyGeometry();
    void resizeBuffer();
    // WM_SIZE and WM_MOVE with the current geometry; false when a handler
    // destroyed the window.
    bool sendSize();
    bool sendMove();
    bool defaultFrameProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool defaultInputProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void drawFrame();
    int hitTest(const QPoint& screenPoint) const;

    QPointer<Widget> widget_;
    std::shared_ptr<BackBuffer> buffer_;
    QRect rect_;
    QMargins frame_;
    QRect restoreRect_;  // while maximised or minimised
    QRegion update_;
    bool erase_ = false;
    bool frameDirty_ = true;
    bool painting_ = false;
    std::optional<QRegion> shape_;
    bool moving_ = false;
    QPoint moveGrab_;  // the caption point held, relative to the window's top-left
};

// Input state of the GUI thread (Cursor.cpp, Keyboard.cpp).
struct InputState {
    HWND focus;
    HWND active;
    HWND capture;
    HWND lastMouse;  // the window the last mouse message went to
    QPointer<QWidget> mouseWidget;  // the widget under the mouse (it shows the cursor)
    QPoint cursorPos; // screen
    std::optional<QRect> cursorClip;
    HCURSOR cursor;
    int cursorCount = 0;
    // The activations asked of the platform that it has not reported yet,
    // oldest first: its reports of earlier requests, which arrive later,
    // must not undo newer ones.
    std::deque<HWND> requestedActive;
    std::chrono::steady_clock::time_point requestedAt;
    // The key message being delivered, and whether a PreTranslateMessage that
    // took it asked for its characters (TranslateMessage), as the system's
    // translation would still make them.
    MSG keyInFlight{};
    bool keyTranslated = false;
};
InputState& Input();

// Walks the window and its parents' PreTranslateMessage, then the
// application's; true when one of them took the message.
bool PreTranslateInput(MSG& msg);
// The thread's keyboard and mouse hooks (InputHooks.cpp); true when one
// swallowed the message.
bool RunInputHooks(const MSG& msg);
// Sends an input message to the window unless a hook or a PreTranslateMessage
// takes it. Returns whether it was sent. F1 going down is followed by
// WM_KEYF1, whose default asks for help (WM_HELP).
bool SendInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
// Sends a key message as SendInput does; true when its characters are to
// follow: it was sent, or the PreTranslateMessage that took it translated it.
bool SendKeyInput(HWND hwnd, UINT message, WPARAM key, LPARAM lParam);
// Shows the current cursor over the widget (the one under the mouse).
void ApplyCursor(QWidget* widget);
// The windows a destroyed window leaves in the input state are forgotten.
void ForgetInputWindow(HWND hwnd);
// A new HDROP of the files (InputDrop.cpp).
HDROP MakeDrop(std::vector<std::string> files, POINT point, bool inClient);
// Top-level activation with WM_ACTIVATE to the old and the new window.
HWND Activate(HWND hwnd, UINT how);
// The platform reports that a window became active (or, null, that the
// program lost the activation): followed unless it answers our own request.
void FollowPlatformActivation(HWND hwnd);
// The top-level window of hwnd (itself when top-level).
HWND TopLevelOf(HWND hwnd);

}  // namespace kx::gui

// For tests: the widget that shows a window (null for a headless one).
QWidget* KxWidgetOf(HWND hwnd);
