// The Qt side of a standard control: the widget that shows it inside the
// control window's client area, the control messages it answers and the
// notifications it sends to the parent. One peer per control window, found
// by the window handle (GUI thread only).
#pragma once

#include <QObject>
#include <QPointer>
#include <QIcon>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "WidgetBackend.h"
#include "kxplat/ControlWnd.h"

namespace kx::controls {

class ControlPeer : public QObject {
public:
    ControlPeer(HWND hwnd, DWORD style);
    ~ControlPeer() override;

    static ControlPeer* Of(HWND hwnd);
    template <class T>
    static T* As(HWND hwnd) { return dynamic_cast<T*>(Of(hwnd)); }
    // Registers the peer of the window (replacing any) and shows its widget.
    static void Attach(std::unique_ptr<ControlPeer> peer);
    static void Detach(HWND hwnd);

    const HWND hwnd;
    DWORD style;
    const uint64_t sequence;  // creation order (radio groups follow it)

    QWidget* view() const { return view_; }
    UINT id() const;
    // A control message: true with *result when the peer took it. Messages it
    // leaves go on to the window's default handling.
    virtual bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The text the control was created with: set without notifying.
    void InitText(const std::string& gbk);

    // Notifications to the parent (none while the control is being set up).
    void Command(UINT code) const;
    LRESULT Notify(NMHDR& header, UINT code) const;

protected:
    // The widget is a child of the window's widget, kept over its client area;
    // null for controls the window draws itself (owner-draw).
    void SetView(QWidget* view);
    virtual void SetText(const std::string& gbk) { (void)gbk; }
    // The text when the widget holds it (edits); nullopt leaves it to the window.
    virtual std::optional<std::string> Text() const { return std::nullopt; }
    // The widget took a new font (controls whose size follows it refit).
    virtual void FontChanged() {}
    // Asks the parent for the control's colours (WM_CTLCOLOR*); called when shown.
    virtual UINT ColorMessage() const { return WM_CTLCOLORSTATIC; }

public:
    void ApplyParentColors();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A button press on the text gives the control's window the focus, as
    // the system's edits take it on a press; false when the change of focus
    // destroyed the control (the peer is gone then too).
    bool FocusOnPress(const QEvent& event) const;

private:
    void Layout();
    QPointer<QWidget> view_;
    bool initializing_ = false;
};

// The object that speaks for a control: the one that subclassed it, else its own.
CControlWnd* SpeakingObject(HWND hwnd);

// The peer of a control of the window class; null for an unknown class.
std::unique_ptr<ControlPeer> MakePeer(const char* className, HWND hwnd, DWORD style);

// Makers of each control kind (each control's source).
std::unique_ptr<ControlPeer> MakeButtonPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeStaticPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeEditPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeComboBoxPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeListBoxPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeListCtrlPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeTreeCtrlPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeTabCtrlPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeScrollBarPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeSpinButtonPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeProgressPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeSliderPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeDateTimePeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeHeaderCtrlPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeRichEditPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeToolTipPeer(HWND hwnd, DWORD style);
std::unique_ptr<ControlPeer> MakeHotKeyPeer(HWND hwnd, DWORD style);

// Appends a picture to an image list, cut into images of the list's width;
// the index of the first, or -1.
int AddImageListPicture(HIMAGELIST images, const QImage& picture);

// An image of an image list as a widget icon (empty for a bad index).
QIcon ImageListIcon(HIMAGELIST images, int index);

// GBK text at the widget boundary.
QString FromGbk(const std::string& gbk);
std::string ToGbk(const QString& text);

// What one byte of a WM_CHAR types into an edit's widget: text, or the key
// (Backspace, Return) without text; nothing for a byte that types nothing,
// or a lead byte, which waits in leadByte for its trail byte.
struct TypedKey {
    int key;
    QString text;
};
std::optional<TypedKey> TypedByte(WPARAM code, char& leadByte);
// Copies text to a caller's buffer of size bytes (NUL-terminated, cut on a
// character boundary); returns the bytes copied.
int CopyText(const std::string& text, char* buffer, size_t size);

}  // namespace kx::controls
