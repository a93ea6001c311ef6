// Sliders on QSlider.
#include "kxplat/Slider.h"

#include <QSlider>

#include "ControlPeer.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CControlWnd)

namespace kx::controls {
namespace {

// Binds a QSlider to the trackbar protocol in both directions. Handle turns TBM_ messages into
// slider calls, and Action and Send turn what the user does into WM_HSCROLL or WM_VSCROLL for the
// parent.
class SliderPeer final : public ControlPeer {
public:
    SliderPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setPageStep(20);
        slider->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        // Interval 1 puts a tick at each position. Interval 0 leaves the spacing to Qt, which
        // derives it from the line and page steps.
        slider->setTickInterval((style & TBS_AUTOTICKS) ? 1 : 0);
        // Qt emits actionTriggered when sliderPosition has already moved but value has not, so
        // Action works from sliderPosition.
        QObject::connect(slider, &QSlider::actionTriggered, slider, [this](int action) { Action(action); });
        QObject::connect(slider, &QSlider::sliderReleased, slider, [this] {
            Send(TB_THUMBPOSITION, Slider()->sliderPosition());
            Send(TB_ENDTRACK, Slider()->sliderPosition());
        });
        SetView(slider);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        QSlider* slider = Slider();
        // Keeps the slider's signals quiet while a message is served, so a change made by the
        // program is not announced like one made by the user.
        const QSignalBlocker quiet(slider);
        *result = 0;
        switch (message) {
        case TBM_GETPOS: *result = slider->value(); return true;
        case TBM_SETPOS: slider->setValue(int(lParam)); return true;
        case TBM_GETRANGEMIN: *result = slider->minimum(); return true;
        case TBM_GETRANGEMAX: *result = slider->maximum(); return true;
        // The low word is the minimum and the high word the maximum, both unsigned: MAKELONG(10,
        // 200) gives 10 to 200. Bounds outside 0 to 65535 need TBM_SETRANGEMIN and
        // TBM_SETRANGEMAX.
        case TBM_SETRANGE: slider->setRange(LOWORD(lParam), HIWORD(lParam)); return true;
        case TBM_SETRANGEMIN: slider->setMinimum(int(lParam)); return true;
        case TBM_SETRANGEMAX: slider->setMaximum(int(lParam)); return true;
        case TBM_SETTICFREQ: slider->setTickInterval(int(wParam)); return true;
        // The old page size is the answer, so it is read before the new one is stored.
        case TBM_SETPAGESIZE: *result = slider->pageStep(); slider->setPageStep(int(lParam)); return true;
        case TBM_GETPAGESIZE: *result = slider->pageStep(); return true;
        case TBM_SETLINESIZE: *result = slider->singleStep(); slider->setSingleStep(int(lParam)); return true;
        case TBM_GETLINESIZE: *result = slider->singleStep(); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QSlider* Slider() const { return static_cast<QSlider*>(view()); }

    // The slider has taken its new position when the parent hears of it.
    void Action(int action)
    {
        static constexpr struct { int action; UINT code; } kCodes[] = {
            {QAbstractSlider::SliderSingleStepAdd, TB_LINEDOWN}, {QAbstractSlider::SliderSingleStepSub, TB_LINEUP},
            {QAbstractSlider::SliderPageStepAdd, TB_PAGEDOWN},   {QAbstractSlider::SliderPageStepSub, TB_PAGEUP},
            {QAbstractSlider::SliderToMinimum, TB_TOP},          {QAbstractSlider::SliderToMaximum, TB_BOTTOM},
            {QAbstractSlider::SliderMove, TB_THUMBTRACK},
        };
        for (const auto& entry : kCodes)
            if (entry.action == action) {
                // Commits the position before the parent is told, so that a TBM_GETPOS from its
                // scroll handler returns the new value. The blocker holds back the valueChanged
                // this would emit.
                const QSignalBlocker quiet(Slider());
                Slider()->setValue(Slider()->sliderPosition());
                Send(entry.code, Slider()->sliderPosition());
                // A step, page or end jump is complete at once and ends the tracking itself. A
                // drag sends many TB_THUMBTRACK codes, and its TB_ENDTRACK comes from the
                // sliderReleased handler.
                if (entry.code != TB_THUMBTRACK)
                    Send(TB_ENDTRACK, Slider()->sliderPosition());
            }
    }

    // The position travels in the high word, cut to 16 bits: 70000 arrives as 4464, while
    // TBM_GETPOS gives the full number.
    void Send(UINT code, int pos) const
    {
        ::SendMessage(::GetParent(hwnd), (style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(int(code), int(WORD(pos))), LPARAM(hwnd.id));
    }

    UINT ColorMessage() const override { return WM_CTLCOLORSTATIC; }
};

}  // namespace

std::unique_ptr<ControlPeer> MakeSliderPeer(HWND hwnd, DWORD style) { return std::make_unique<SliderPeer>(hwnd, style); }

}  // namespace kx::controls
