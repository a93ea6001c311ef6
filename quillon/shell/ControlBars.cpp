/*
 * Makes, finds and destroys docking bars held in a map by kind, which is also the window id given
 * to a new bar. The map stores plain pointers, while a bar's life is tied to its window.
 */
#include "ControlBars.h"

#include "ShellIds.h"

#include <kxplat/DialogBar.h>
#include <kxplat/Frame.h>

namespace {

// The side each kind of bar docks on.
UINT BarStyle(uint16_t kind)
{
    switch (kind) {
    case kRightPanelBar: return CBRS_RIGHT;
    case kStatusBarId:
    case 4100: return CBRS_BOTTOM;
    case 4101: return CBRS_LEFT;
    default: return CBRS_TOP;
    }
}

}  // namespace

CControlBar* FindControlBarByID(const ControlBarMap& bars, uint16_t kind)
{
    const auto it = bars.find(kind);
    return it == bars.end() ? nullptr : it->second;
}

CControlBar* CreateDialogToolBar(ControlBarMap& bars, CFrameWnd* frame, CWnd*, uint16_t kind)
{
    if (CControlBar* bar = FindControlBarByID(bars, kind); bar && IsWindow(bar->m_hWnd))
        return bar;
    bars.erase(kind);
    if (!frame)
        return nullptr;
    auto* bar = new CDialogBar;
    if (!bar->Create(frame, IDD_EMPTY_BAR, BarStyle(kind), kind)) {
        delete bar;
        return nullptr;
    }
    // Set only once the window exists: a failed Create is cleaned up by the delete above, a
    // successful one by the window's own destruction.
    bar->m_bAutoDelete = TRUE;
    bars[kind] = bar;
    return bar;
}

void DestroyControlBars(ControlBarMap& bars, bool destroy)
{
    if (destroy)
        for (auto& [kind, bar] : bars)
            if (bar && IsWindow(bar->m_hWnd))
                bar->DestroyWindow();  // leaves its frame and deletes itself
    bars.clear();
}
