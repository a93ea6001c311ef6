// Up-down controls: two arrow buttons side by side or stacked.
#include "kxplat/SpinButton.h"

#include <QBoxLayout>
#include <QToolButton>

#include <charconv>
#include <string>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CControlWnd)

namespace kx::controls {
namespace {

// Two arrow buttons that act as an up-down control. The position lives in pos_ and, with
// UDS_SETBUDDYINT, also as text in the buddy window, which is read first. A click runs Step, which
// asks the parent, stores the new position and then reports it.
class SpinPeer final : public ControlPeer {
public:
    SpinPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        const bool horizontal = style & UDS_HORZ;
        auto* box = new QWidget;
        auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The button for +1 is added first, so it lands on the right in the RightToLeft layout and
        // on top in the stacked one.
        for (const int delta : {1, -1}) {
            auto* arrow = new QToolButton;
            arrow->setArrowType(horizontal ? (delta > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                           : (delta > 0 ? Qt::UpArrow : Qt::DownArrow));
            // Holding a button down repeats clicked, and each repeat is a full Step with its own
            // notifications.
            arrow->setAutoRepeat(true);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // A click on an arrow leaves the keyboard focus where it was, for instance in the
            // buddy's text.
            arrow->setFocusPolicy(Qt::NoFocus);
            QObject::connect(arrow, &QToolButton::clicked, arrow, [this, delta] { Step(delta); });
            layout->addWidget(arrow);
        }
        SetView(box);
        // Takes the sibling just before this window in the window order as the buddy.
        if (style & UDS_AUTOBUDDY)
            SetBuddy(::GetWindow(hwnd, GW_HWNDPREV));
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        // The upper end is in the low word and the lower end in the high word, both signed. The
        // lower may exceed the upper, which reverses the arrows. pos_ is not adjusted here; the
        // next SetPosition clamps it.
        case UDM_SETRANGE: lower_ = SHORT(HIWORD(lParam)), upper_ = SHORT(LOWORD(lParam)); *result = 0; return true;
        case UDM_GETRANGE: *result = MAKELONG(WORD(upper_), WORD(lower_)); return true;
        case UDM_SETRANGE32: lower_ = int(wParam), upper_ = int(lParam); *result = 0; return true;
        // Either pointer may be null when the caller wants just one end.
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = lower_;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = upper_;
            *result = 0;
            return true;
        case UDM_GETPOS: {
            BOOL error = FALSE;
            const int pos = Position(&error);
            *result = MAKELONG(WORD(pos), WORD(error));  // the high word flags a bad buddy number
            return true;
        }
        case UDM_GETPOS32: *result = Position(reinterpret_cast<BOOL*>(lParam)); return true;
        // The 16-bit form reads a signed word, so 40000 would arrive as -25536; UDM_SETPOS32 takes
        // the full number.
        case UDM_SETPOS: *result = SetPosition(SHORT(LOWORD(lParam))); return true;
        case UDM_SETPOS32: *result = SetPosition(int(lParam)); return true;
        case UDM_SETBUDDY: *result = LRESULT(SetBuddy(HWND(uint32_t(wParam))).id); return true;
        case UDM_GETBUDDY: *result = LRESULT(buddy_.id); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    // With UDS_ALIGNRIGHT (UDS_ALIGNLEFT alike) the control moves inside the
    // buddy's edge and the buddy gives up that width. Returns the old buddy.
    HWND SetBuddy(HWND buddy)
    {
        // The link changes even when the new handle is no window, so a null handle detaches the
        // buddy.
        const HWND previous = std::exchange(buddy_, buddy);
        if (!::IsWindow(buddy) || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
            return previous;
        CRect place, own;
        ::GetWindowRect(buddy, &place);
        ::GetWindowRect(hwnd, &own);
        // GetWindowRect gives screen coordinates, but MoveWindow expects the parent's. Only the
        // corner needs converting, as the size stays the same.
        POINT corner{place.left, place.top};
        ::ScreenToClient(::GetParent(hwnd), &corner);
        place.MoveToXY(corner.x, corner.y);
        const int width = own.Width();
        // Right wins when both bits are set. With a buddy from 10 to 110 and a control 20 wide,
        // the control moves to 90 and the buddy shrinks to 80; aligned left, the control sits at
        // 10 and the buddy starts at 30.
        const bool right = style & UDS_ALIGNRIGHT;
        ::MoveWindow(hwnd, right ? place.right - width : place.left, place.top, width, place.Height(), TRUE);
        ::MoveWindow(buddy, right ? place.left : place.left + width, place.top, place.Width() - width, place.Height(), TRUE);
        return previous;
    }

    // A reversed range such as 100 to 0 is allowed, but std::clamp needs its bounds in order, so
    // tests and clamps go through Low and High.
    int Low() const { return std::min(lower_, upper_); }
    int High() const { return std::max(lower_, upper_); }

    // The buddy's number is the position when the buddy holds one.
    int Position(BOOL* error) const
    {
        int value = pos_;
        bool ok = true;
        if ((style & UDS_SETBUDDYINT) && ::IsWindow(buddy_)) {
            char text[32] = {};
            ::GetWindowText(buddy_, text, int(sizeof(text)));
            std::string digits(text);
            // Accepts grouped numbers: "1,234" is read as 1234 unless UDS_NOTHOUSANDS is set.
            if (!(style & UDS_NOTHOUSANDS))
                std::erase(digits, ',');
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The whole text must be a number within the range. "12x" stops before the end and
            // empty text does not parse, so both report an error and yield pos_.
            ok = ec == std::errc() && end == digits.data() + digits.size() && value >= Low() && value <= High();
            if (!ok)
                value = pos_;
        }
        if (error)
            *error = ok ? FALSE : TRUE;
        return value;
    }

    int SetPosition(int pos)
    {
        // Read before pos_ and the buddy's text change, since Position draws on both.
        const int previous = Position(nullptr);
        pos_ = std::clamp(pos, Low(), High());
        if ((style & UDS_SETBUDDYINT) && ::IsWindow(buddy_))
            ::SetWindowText(buddy_, std::to_string(pos_).c_str());
        return previous;
    }

    // One click: the up (right) arrow moves towards the upper end of the range.
    void Step(int arrow)
    {
        NMUPDOWN info;
        // Starts from the buddy's number, so a value the user has typed is what the arrow changes.
        info.iPos = Position(nullptr);
        // The up arrow heads for upper_ even in a reversed range: with lower_ 100 and upper_ 0 it
        // gives -1.
        info.iDelta = upper_ >= lower_ ? arrow : -arrow;
        // The parent is asked before anything changes, and a nonzero answer cancels the step.
        if (Notify(info.hdr, UDN_DELTAPOS))
            return;
        // Both numbers are read back from info after the notification, so a delta altered there is
        // the one applied.
        int next = info.iPos + info.iDelta;
        // In a range of 0 to 100, a step up from 100 gives 101: with UDS_WRAP it becomes 0,
        // otherwise it stays 100.
        if (next > High() || next < Low())
            next = (style & UDS_WRAP) ? (next > High() ? Low() : High()) : std::clamp(next, Low(), High());
        // Stored before the scroll message goes out, so the parent's handler can already query the
        // new position. The message is sent even when a limit kept the position unchanged.
        SetPosition(next);
        ::SendMessage(::GetParent(hwnd), (style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                      MAKEWPARAM(int(SB_THUMBPOSITION), int(WORD(pos_))), LPARAM(hwnd.id));
    }

    UINT ColorMessage() const override { return 0; }

    int lower_ = 0;
    int upper_ = 100;
    // Last position set, and the fallback when the buddy holds no valid number.
    int pos_ = 0;
    HWND buddy_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeSpinButtonPeer(HWND hwnd, DWORD style) { return std::make_unique<SpinPeer>(hwnd, style); }

}  // namespace kx::controls
