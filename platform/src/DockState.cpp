// The saved places of a frame's bars, in the application profile.
#include <string>

#include "kxplat/ControlBar.h"
#include "kxplat/WinApp.h"

namespace {

// Saves and restores where a frame's bars stand, through a CDockState between the frame and the
// application profile. Saving goes from GetDockState to SaveState, and loading from LoadState to
// SetDockState, which matches entries to bars by control id. The profile holds one summary section
// with the number of bars and one section per bar. Values read back are checked or given defaults
// before they reach the docking calls.
constexpr int kMaxBars = 256;  // a damaged profile cannot make us walk forever

bool IsDockBarId(UINT id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_FLOAT; }

// For the name "Main" the sections are "Main-Summary", "Main-Bar0", "Main-Bar1" and so on; saving
// and loading must build them alike.
std::string BarSection(LPCSTR name, size_t index) { return std::string(name) + "-Bar" + std::to_string(index); }
std::string SummarySection(LPCSTR name) { return std::string(name) + "-Summary"; }

}  // namespace

void CDockState::SaveState(LPCSTR lpszProfileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName)
        return;
    // The count bounds the reading, so sections left from an earlier save with more bars are
    // ignored.
    app->WriteProfileInt(SummarySection(lpszProfileName).c_str(), "Bars", static_cast<int>(m_arrBarInfo.size()));
    for (size_t i = 0; i < m_arrBarInfo.size(); ++i) {
        const CControlBarInfo& info = m_arrBarInfo[i];
        const std::string section = BarSection(lpszProfileName, i);
        app->WriteProfileInt(section.c_str(), "BarID", static_cast<int>(info.m_nBarID));
        app->WriteProfileInt(section.c_str(), "Visible", info.m_bVisible);
        app->WriteProfileInt(section.c_str(), "Floating", info.m_bFloating);
        app->WriteProfileInt(section.c_str(), "DockBarID", static_cast<int>(info.m_nDockBarID));
        app->WriteProfileInt(section.c_str(), "XPos", info.m_pointPos.x);
        app->WriteProfileInt(section.c_str(), "YPos", info.m_pointPos.y);
        app->WriteProfileInt(section.c_str(), "DockOrder", info.m_nDockOrder);
    }
}

void CDockState::LoadState(LPCSTR lpszProfileName)
{
    // Clearing comes first, so a null name or a missing application leaves an empty state instead
    // of an old one.
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app || !lpszProfileName)
        return;
    const int count = static_cast<int>(app->GetProfileInt(SummarySection(lpszProfileName).c_str(), "Bars", 0));
    // A stored count of 300 reads 256 entries, and a negative one reads none.
    for (int i = 0; i < count && i < kMaxBars; ++i) {
        const std::string section = BarSection(lpszProfileName, size_t(i));
        CControlBarInfo info;
        info.m_nBarID = app->GetProfileInt(section.c_str(), "BarID", 0);
        // The defaults describe a visible bar docked at the top, for entries with values missing.
        info.m_bVisible = app->GetProfileInt(section.c_str(), "Visible", 1) != 0;
        info.m_bFloating = app->GetProfileInt(section.c_str(), "Floating", 0) != 0;
        info.m_nDockBarID = app->GetProfileInt(section.c_str(), "DockBarID", AFX_IDW_DOCKBAR_TOP);
        info.m_pointPos.x = static_cast<int>(app->GetProfileInt(section.c_str(), "XPos", 0));
        info.m_pointPos.y = static_cast<int>(app->GetProfileInt(section.c_str(), "YPos", 0));
        info.m_nDockOrder = static_cast<int>(app->GetProfileInt(section.c_str(), "DockOrder", 0));
        // Id 0 marks a missing entry; GetDockState never stores it, since it skips bars with that
        // id.
        if (info.m_nBarID == 0)
            continue;
        if (!IsDockBarId(info.m_nDockBarID))
            info.m_nDockBarID = AFX_IDW_DOCKBAR_TOP;
        m_arrBarInfo.push_back(info);
    }
}

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    for (CControlBar* bar : m_listControlBars) {
        if (!bar->m_hWnd || bar->GetDlgCtrlID() == 0)
            continue;
        CControlBarInfo info;
        info.m_nBarID = static_cast<UINT>(bar->GetDlgCtrlID());
        info.m_bVisible = bar->IsVisible();
        info.m_bFloating = bar->IsFloating();
        info.m_nDockBarID = bar->m_nDockBarID;
        info.m_pointPos = bar->m_ptFloat;
        info.m_nDockOrder = bar->m_nDockOrder;
        state.m_arrBarInfo.push_back(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    for (const CControlBarInfo& info : state.m_arrBarInfo) {
        CControlBar* bar = GetControlBar(info.m_nBarID);
        if (!bar)
            continue;  // a bar the program no longer has
        if (info.m_bFloating) {
            FloatControlBar(bar, info.m_pointPos);
        } else {
            // An entry marked as docked but carrying the floating id passes 0, which lets
            // DockControlBar choose a side.
            DockControlBar(bar, info.m_nDockBarID == AFX_IDW_DOCKBAR_FLOAT ? 0 : info.m_nDockBarID);
            // DockControlBar has just put the bar last on its side, so the saved order must be
            // written after it.
            bar->m_nDockOrder = info.m_nDockOrder;
        }
        // Docked bars get their floating point back too, so the next save does not lose it.
        bar->m_ptFloat = info.m_pointPos;
        ShowControlBar(bar, info.m_bVisible, FALSE);
    }
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const
{
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(LPCSTR lpszProfileName)
{
    CDockState state;
    state.LoadState(lpszProfileName);
    SetDockState(state);
}
