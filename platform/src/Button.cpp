// Buttons on QPushButton, QCheckBox, QRadioButton and QGroupBox; owner-drawn
// buttons paint through the window itself.
#include "kxplat/Button.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

#include "ControlPeer.h"
#include "GdiTable.h"
#include "PictureCodec.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNAMIC(CButton, CControlWnd)

namespace kx::controls {
namespace {

// The button types are numbers in the low bits, not flags: BS_AUTOCHECKBOX (3) contains the bit of
// BS_CHECKBOX (2). They must be masked and compared whole.
DWORD TypeOf(DWORD style) { return style & BS_TYPEMASK; }
bool IsRadio(DWORD style) { return TypeOf(style) == BS_RADIOBUTTON || TypeOf(style) == BS_AUTORADIOBUTTON; }
bool IsAuto(DWORD style)
{
    const DWORD type = TypeOf(style);
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

// Check boxes and radio buttons change state themselves only when automatic;
// the control does the rest (radio groups span separate windows).
template <class Base>
class StateButton final : public Base {
public:
    explicit StateButton(bool automatic) : automatic_(automatic) {}

protected:
    // Qt calls this on a click before it emits clicked, so an automatic box already has its new
    // state when Clicked notifies. A manual one stays as it is until BM_SETCHECK. Radio buttons do
    // not advance here; SelectInGroup sets them.
    void nextCheckState() override
    {
        if (automatic_ && !std::is_same_v<Base, QRadioButton>)
            Base::nextCheckState();
    }

private:
    const bool automatic_;
};

// The sibling controls of a radio button's group, in creation order: from the
// nearest earlier WS_GROUP control up to the next one.
std::vector<HWND> RadioGroupOf(HWND button)
{
    std::vector<ControlPeer*> siblings;
    // Windows without a ControlPeer are left out and so cannot start or end a group.
    for (HWND h = ::GetWindow(button, GW_HWNDFIRST); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (ControlPeer* peer = ControlPeer::Of(h))
            siblings.push_back(peer);
    // GetWindow walks the stacking order, which calls such as lower() change; sequence brings back
    // the order that WS_GROUP relies on.
    std::sort(siblings.begin(), siblings.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    const auto self = std::find_if(siblings.begin(), siblings.end(), [&](auto* p) { return p->hwnd == button; });
    if (self == siblings.end())
        return {};
    // With siblings A (WS_GROUP), B, C (WS_GROUP), D, the group of B is A and B, that of C is C
    // and D. The search upwards stops at the button itself if it has the style; the search
    // downwards starts after it.
    auto first = self;
    while (first != siblings.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP))
        ++last;
    std::vector<HWND> group;
    for (auto it = first; it != last; ++it)
        group.push_back((*it)->hwnd);
    return group;
}

// Joins the Win32 button messages to a Qt widget, or to drawing on request when the type is
// BS_OWNERDRAW and there is no widget. Clicks from the widget, from BM_CLICK and from the mouse on
// an owner-drawn button meet in Clicked.
class ButtonPeer final : public ControlPeer {
public:
    ButtonPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style) { Build(); }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case BM_GETCHECK: *result = LRESULT(Check()); return true;
        case BM_SETCHECK: SetCheck(UINT(wParam)); return true;
        // Both states share the result: checked (1) and pushed (4) give 5.
        case BM_GETSTATE: *result = LRESULT(Check() | (pushed_ ? UINT(BST_PUSHED) : 0u)); return true;
        case BM_SETSTATE: SetPushed(wParam != 0); return true;
        case BM_CLICK: Clicked(); return true;
        case BM_SETSTYLE: return true;
        case BM_SETIMAGE: *result = SetImage(UINT(wParam), uint32_t(lParam)); return true;
        case WM_PAINT:
            if (TypeOf(style) == BS_OWNERDRAW) {
                PaintOwnerDrawn();
                return true;
            }
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // An owner-drawn button holds the mouse until the button comes up.
            if (TypeOf(style) == BS_OWNERDRAW) {
                ::SetCapture(hwnd);
                SetPushed(true);
            }
            return false;
        case WM_LBUTTONUP:
            if (TypeOf(style) == BS_OWNERDRAW) {
                // A button-up without an earlier press finds pushed_ false and does not click. The
                // button is released before Clicked, so the handler of the notification finds it
                // up.
                const bool click = pushed_;
                if (::GetCapture() == hwnd)
                    ::ReleaseCapture();
                if (click) {
                    SetPushed(false);
                    Clicked();
                }
            }
            return false;
        case WM_ENABLE:
            ::InvalidateRect(hwnd, nullptr, TRUE);  // a drawn button shows its new state
            return false;
        case WM_SETTEXT:
            // A drawn button has no widget to take the caption: it paints it.
            if (TypeOf(style) == BS_OWNERDRAW)
                ::InvalidateRect(hwnd, nullptr, TRUE);
            return ControlPeer::Handle(message, wParam, lParam, result);
        case WM_STYLECHANGED:
            // Changes of the extended style arrive by the same message and are not for Restyle.
            if (wParam == WPARAM(GWL_STYLE))
                Restyle(reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew);
            return false;
        default:
            return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

    // The group is updated before BN_CLICKED goes out, so a handler that asks for the check state
    // sees the new choice. A BS_RADIOBUTTON just notifies and leaves the check to its owner.
    void Clicked()
    {
        if (TypeOf(style) == BS_AUTORADIOBUTTON)
            SelectInGroup();
        Command(BN_CLICKED);
    }

private:
    // A new button type rebuilds the widget (none for an owner-drawn button).
    void Restyle(DWORD next)
    {
        const DWORD before = TypeOf(style);
        style = next;
        // A widget has to appear or go only on a switch into or out of BS_OWNERDRAW. Other changes
        // end here with the new style stored.
        if (TypeOf(next) == before || (TypeOf(next) != BS_OWNERDRAW && before != BS_OWNERDRAW))
            return;
        delete view();
        Build();
        // The new widget starts without a caption, so the window's text is read back. For "OK" the
        // buffer has 3 bytes with the terminator, and the 2 that GetWindowText returns trims it.
        std::string text(size_t(std::max(0, ::GetWindowTextLength(hwnd))) + 1, '\0');
        text.resize(size_t(std::max(0, ::GetWindowText(hwnd, text.data(), int(text.size())))));
        InitText(text);
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }

    // Runs from the constructor and again from Restyle, and goes by style, which must be up to
    // date before the call.
    void Build()
    {
        switch (TypeOf(style)) {
        case BS_OWNERDRAW: return;  // the window paints it
        case BS_GROUPBOX: {
            auto* box = new QGroupBox;
            SetView(box);
            // Group boxes lie under the controls they frame and let clicks
            // through. Siblings made later stack below the ones before them,
            // so the box goes back under each time one is added.
            if (QWidget* host = KxWidgetOf(hwnd)) {
                host->lower();
                host->setAttribute(Qt::WA_TransparentForMouseEvents);
                if (host->parentWidget())
                    host->parentWidget()->installEventFilter(this);
            }
            return;
        }
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: {
            auto* box = new StateButton<QCheckBox>(IsAuto(style));
            box->setTristate(TypeOf(style) == BS_3STATE || TypeOf(style) == BS_AUTO3STATE);
            Connect(box);
            return;
        }
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: {
            auto* radio = new StateButton<QRadioButton>(IsAuto(style));
            // Qt's own exclusiveness covers radio buttons of one parent widget and refuses to
            // uncheck the checked one, while SetCheck must be able to clear a button.
            radio->setAutoExclusive(false);
            Connect(radio);
            return;
        }
        default: {
            auto* push = new QPushButton;
            push->setDefault(TypeOf(style) == BS_DEFPUSHBUTTON);
            // Otherwise a push button in a QDialog would become the default one when it gets the
            // focus.
            push->setAutoDefault(false);
            Connect(push);
            return;
        }
        }
    }

    void Connect(QAbstractButton* button)
    {
        SetView(button);
        // With the button as context object the connection ends with the widget when Restyle
        // deletes it. setChecked does not emit clicked, so BM_SETCHECK causes no BN_CLICKED.
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
    }

    // Null for an owner-drawn button, which has no widget, and for a group box, which is no
    // QAbstractButton; callers must test for it.
    QAbstractButton* Button() const { return qobject_cast<QAbstractButton*>(view()); }

    // Check boxes are asked first because isChecked cannot tell the third state. Push buttons are
    // not checkable and report BST_UNCHECKED.
    UINT Check() const
    {
        if (auto* box = qobject_cast<QCheckBox*>(view()))
            return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                   : box->isChecked()                       ? BST_CHECKED
                                                            : BST_UNCHECKED;
        if (auto* button = Button(); button && button->isCheckable())
            return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return BST_UNCHECKED;
    }

    // A radio button has no third state: a value other than BST_CHECKED clears it. Types without a
    // check mark ignore the call.
    void SetCheck(UINT check)
    {
        if (auto* box = qobject_cast<QCheckBox*>(view()))
            box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                               : check == BST_CHECKED     ? Qt::Checked
                                                          : Qt::Unchecked);
        else if (auto* radio = qobject_cast<QRadioButton*>(view()))
            radio->setChecked(check == BST_CHECKED);
    }

    void SelectInGroup()
    {
        // The group may hold controls that are not radio buttons; they are passed over. The peers
        // are set directly, so the buttons that lose their mark send no notification.
        for (HWND sibling : RadioGroupOf(hwnd))
            if (auto* peer = As<ButtonPeer>(sibling); peer && IsRadio(peer->style))
                peer->SetCheck(sibling == hwnd ? BST_CHECKED : BST_UNCHECKED);
    }

    // A widget shows the press through setDown, an owner-drawn button through the repaint, where
    // pushed_ becomes ODS_SELECTED.
    void SetPushed(bool pushed)
    {
        pushed_ = pushed;
        if (auto* button = Button())
            button->setDown(pushed);
        ::InvalidateRect(hwnd, nullptr, FALSE);
    }

    // Returns the handle set before, 0 the first time. No handle is freed here, so the replaced
    // image remains the caller's to delete.
    LRESULT SetImage(UINT type, uint32_t handle)
    {
        auto* button = Button();
        if (!button)
            return 0;
        const QImage image = type == IMAGE_ICON ? kxdraw::IconImage(HICON(handle)) : kxdraw::BitmapImage(HBITMAP(handle));
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(image.size());
        const uint32_t previous = image_;
        image_ = handle;
        return LRESULT(previous);
    }

    void PaintOwnerDrawn()
    {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(hwnd, &paint);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.CtlID = id();
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (pushed_ ? UINT(ODS_SELECTED) : 0u) | (::IsWindowEnabled(hwnd) ? 0u : UINT(ODS_DISABLED))
                         | (::GetFocus() == hwnd ? UINT(ODS_FOCUS) : 0u);
        item.hwndItem = hwnd;
        item.hDC = dc;
        ::GetClientRect(hwnd, &item.rcItem);
        // The parent is asked first. If it answers 0, the window's own CButton object draws, when
        // there is one. The item lives on this stack frame, so neither may keep the pointer.
        if (!::SendMessage(::GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)))
            if (auto* button = dynamic_cast<CButton*>(SpeakingObject(hwnd)))
                button->DrawItem(&item);
        ::EndPaint(hwnd, &paint);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* host = KxWidgetOf(hwnd);
        // ChildAdded arrives while the new sibling is still being added, so the lowering waits for
        // the event loop. With host as context the timer does nothing if the box is gone by then.
        if (host && watched == host->parentWidget() && event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, host, [host] { host->lower(); });
        return ControlPeer::eventFilter(watched, event);
    }

    UINT ColorMessage() const override { return WM_CTLCOLORBTN; }

    void SetText(const std::string& gbk) override
    {
        if (auto* box = qobject_cast<QGroupBox*>(view()))
            box->setTitle(FromGbk(gbk));
        else if (auto* button = Button())
            button->setText(FromGbk(gbk));
    }

    bool pushed_ = false;
    uint32_t image_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeButtonPeer(HWND hwnd, DWORD style) { return std::make_unique<ButtonPeer>(hwnd, style); }

}  // namespace kx::controls
