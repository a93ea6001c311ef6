// Progress bars on QProgressBar.
#include "kxplat/Progress.h"

#include <QProgressBar>

#include "ControlPeer.h"
#include "GdiTable.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CControlWnd)

namespace kx::controls {
namespace {

class ProgressPeer final : public ControlPeer {
public:
    ProgressPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* bar = new QProgressBar;
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        SetView(bar);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        QProgressBar* bar = Bar();
        switch (message) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            const int low = message == PBM_SETRANGE ? SHORT(LOWORD(lParam)) : int(wParam);
            const int high = message == PBM_SETRANGE ? SHORT(HIWORD(lParam)) : int(lParam);
            *result = MAKELPARAM(bar->minimum(), bar->maximum());
            bar->setRange(low, std::max(low, high));
            return true;
        }
        case PBM_GETRANGE:
            if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
                *range = PBRANGE{bar->minimum(), bar->maximum()};
            *result = wParam ? bar->minimum() : bar->maximum();
            return true;
        case PBM_GETPOS: *result = bar->value(); return true;
        case PBM_SETPOS: *result = Move(int(wParam)); return true;
        case PBM_DELTAPOS: *result = Move(bar->value() + int(wParam)); return true;
        case PBM_SETSTEP: *result = std::exchange(step_, int(wParam)); return true;
        case PBM_STEPIT: {
            int next = bar->value() + step_;
            if (next > bar->maximum())
                next = bar->minimum() + (next - bar->maximum());
            *result = Move(next);
            return true;
        }
        case PBM_SETBARCOLOR: *result = LRESULT(SetColor(QPalette::Highlight, COLORREF(lParam))); return true;
        case PBM_SETBKCOLOR: *result = LRESULT(SetColor(QPalette::Base, COLORREF(lParam))); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(view()); }

    int Move(int pos)
    {
        const int previous = Bar()->value();
        Bar()->setValue(std::clamp(pos, Bar()->minimum(), Bar()->maximum()));
        return previous;
    }

    COLORREF SetColor(QPalette::ColorRole role, COLORREF color)
    {
        QPalette palette = Bar()->palette();
        const QColor old = palette.color(role);
        palette.setColor(role, kxdraw::ToQColor(color));
        Bar()->setPalette(palette);
        return RGB(old.red(), old.green(), old.blue());
    }

    UINT ColorMessage() const override { return 0; }

    int step_ = 10;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeProgressPeer(HWND hwnd, DWORD style) { return std::make_unique<ProgressPeer>(hwnd, style); }

}  // namespace kx::controls
