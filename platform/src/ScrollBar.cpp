// Scroll bars on QScrollBar. The widget proposes a move; the parent hears it
// and decides, so the widget is put back to the control's position after each
// action (the thumb follows the mouse while dragged, as on the original).
#include "kxplat/ScrollBar.h"

#include <QScrollBar>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CScrollBar, CControlWnd)

int CScrollBar::GetScrollLimit() const
{
    // With a range of 0 to 99 and a page of 10 the limit is 99 - 9 = 90; a page of 0 or 1 leaves
    // it at nMax.
    SCROLLINFO info;
    GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
    return info.nMax - std::max(int(info.nPage) - 1, 0);
}

namespace kx::controls {
namespace {

// pos_ is the position that counts and the QScrollBar only displays it: user actions become
// messages to the parent, and pos_ moves when the parent answers with SBM_SETPOS, SBM_SETRANGE or
// SBM_SETSCROLLINFO.
class ScrollBarPeer final : public ControlPeer {
public:
    ScrollBarPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        // With tracking off the bar's value stays put while the thumb is held, so the dragged
        // place is read from sliderPosition().
        bar->setTracking(false);
        QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this](int action) { Action(action); });
        QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] {
            // The parent may set a new position while this message is handled, so SB_ENDSCROLL
            // already carries the updated pos_. Without an answer Show() puts the thumb back.
            Send(SB_THUMBPOSITION, Bar()->sliderPosition());
            Send(SB_ENDSCROLL, pos_);
            Show();
        });
        // Show() reaches the bar through view(), so the view has to be set first.
        SetView(bar);
        Show();
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case SBM_GETPOS: *result = pos_; return true;
        // Answers with the position held before the change.
        case SBM_SETPOS: *result = std::exchange(pos_, Clamp(int(wParam))); Show(); return true;
        case SBM_GETRANGE:
            // Either end may be skipped by passing null for it.
            if (wParam)
                *reinterpret_cast<int*>(wParam) = min_;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = max_;
            *result = TRUE;
            return true;
        case SBM_SETRANGE:
            min_ = int(wParam);
            // A maximum below the minimum is raised to it: 10 to 5 becomes 10 to 10, a range of
            // one value.
            max_ = std::max(int(lParam), min_);
            pos_ = Clamp(pos_);
            Show();
            *result = pos_;
            return true;
        case SBM_SETSCROLLINFO: *result = SetInfo(*reinterpret_cast<const SCROLLINFO*>(lParam)); return true;
        case SBM_GETSCROLLINFO: *result = GetInfo(*reinterpret_cast<SCROLLINFO*>(lParam)); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(view()); }
    // The highest position the thumb can take: a page shows the last nPage values.
    int Limit() const { return std::max(min_, max_ - std::max(int(page_) - 1, 0)); }
    // std::clamp needs its lower bound not to exceed the upper one, which Limit() ensures by never
    // going below min_.
    int Clamp(int pos) const { return std::clamp(pos, min_, Limit()); }

    int SetInfo(const SCROLLINFO& info)
    {
        if (info.fMask & SIF_RANGE) {
            min_ = info.nMin;
            max_ = std::max(info.nMax, info.nMin);
        }
        // The page is cut to the number of values in the range, so the range has to be stored
        // first: 0 to 9 with a page of 50 keeps 10, and Limit() is 0.
        if (info.fMask & SIF_PAGE)
            page_ = std::min(info.nPage, UINT(max_ - min_ + 1));
        if (info.fMask & SIF_POS)
            pos_ = info.nPos;
        // Runs even without SIF_POS, because a new range or page can leave the old position
        // outside.
        pos_ = Clamp(pos_);
        Show();
        return pos_;
    }

    BOOL GetInfo(SCROLLINFO& info) const
    {
        if (info.fMask & SIF_RANGE)
            info.nMin = min_, info.nMax = max_;
        if (info.fMask & SIF_PAGE)
            info.nPage = page_;
        if (info.fMask & SIF_POS)
            info.nPos = pos_;
        if (info.fMask & SIF_TRACKPOS)
            info.nTrackPos = Bar()->isSliderDown() ? Bar()->sliderPosition() : pos_;
        return TRUE;
    }

    void Show()
    {
        // Keeps the bar from signalling while the control's own state is written into it.
        const QSignalBlocker quiet(Bar());
        // The range goes first, since setValue() confines the value to the range in force.
        Bar()->setRange(min_, Limit());
        Bar()->setPageStep(std::max(int(page_), 1));
        Bar()->setValue(pos_);
        Bar()->setSliderPosition(pos_);
    }

    void Action(int action)
    {
        UINT code = SB_ENDSCROLL;
        switch (action) {
        // The horizontal codes have the same values as these, so one mapping serves both
        // directions.
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: Send(SB_THUMBTRACK, Bar()->sliderPosition()); return;
        default: return;
        }
        // The parent gets the current position and works out the new one. At 20, SB_LINEDOWN
        // carries 20; if the parent sets 21, SB_ENDSCROLL carries 21.
        Send(code, pos_);
        Send(SB_ENDSCROLL, pos_);
        // The slider applies its own proposal after this signal; the parent's
        // answer (SBM_SETPOS during the notification) wins instead.
        Bar()->setSliderPosition(pos_);
    }

    // Only 16 bits of the position fit in wParam: 70000 arrives as 4464, while SBM_GETSCROLLINFO
    // returns the full value.
    void Send(UINT code, int pos) const
    {
        ::SendMessage(::GetParent(hwnd), (style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(int(code), int(WORD(pos))), LPARAM(hwnd.id));
    }

    UINT ColorMessage() const override { return 0; }

    // After each change min_ <= max_ and min_ <= pos_ <= Limit() hold.
    int min_ = 0;
    int max_ = 100;
    UINT page_ = 0;
    int pos_ = 0;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeScrollBarPeer(HWND hwnd, DWORD style) { return std::make_unique<ScrollBarPeer>(hwnd, style); }

}  // namespace kx::controls
