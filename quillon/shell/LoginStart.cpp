// The page frame's login start and the main window's work area.
#include "KxChildFrame.h"

#include "ClientStartup.h"
#include "MainFrame.h"
#include "SharedWindows.h"
#include "ShellIds.h"

#include <ControlBarFactory.h>
#include <TableWndMenus.h>

#include <kxplat/ControlBar.h>
#include <kxplat/DialogBar.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WinApp.h>

namespace {

constexpr uint16_t kLoginInfoTreeBar = 4101;

bool IsShownBar(CWnd* bar) { return bar && IsWindow(bar->m_hWnd) && bar->IsWindowVisible(); }

}  // namespace

void CKxChildFrame::StartLogin()
{
    if (!TakeLoginStart())
        return;
    RecalcLayout();
    SiteCommonRecord& site = ProgramSiteRecord();
    if (CommProfile().ReadSiteCommon(site, CommSettingsPath().c_str()) && site.autoConnect)
        GetCommDataManager().EnableTimers(true, -1, true);
    else
        PostMessage(WM_COMMAND, ID_LOGIN_SHEET);
}

int CKxChildFrame::FillRankingMenu(CCmdUI* placeholder)
{
    return ShowRankingMenu(0, 0, this, placeholder, 0);
}

void GetMainWorkRect(RECT* out)
{
    auto* main = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    if (!main || !out)
        return;
    CRect rect;
    main->GetWindowRect(&rect);
    const int frameWidth = GetSystemMetrics(SM_CXFRAME);
    rect.DeflateRect(frameWidth, 0);
    if (CControlBar* status = FindControlBarByID(&main->ControlBars(), kStatusBarId); IsShownBar(status)) {
        CRect bar;
        status->GetWindowRect(&bar);
        rect.bottom -= bar.Height() + GetSystemMetrics(SM_CYFRAME) * 3 / 2;
    }
    // The main frame docks no side bars of its own here; the left-hand bars
    // take their width.
    for (CWnd* left : {static_cast<CWnd*>(GetNavigationBar(false)),
                       static_cast<CWnd*>(FindControlBarByID(&main->ControlBars(), kLoginInfoTreeBar))})
        if (IsShownBar(left)) {
            CRect bar;
            left->GetWindowRect(&bar);
            rect.left += bar.Width();
        }
    *out = rect;
}

int CreateTabBarTicker(CWnd* mainFrame)
{
    auto* main = DYNAMIC_DOWNCAST(CMainFrame, mainFrame ? mainFrame : AfxGetMainWnd());
    if (!main)
        return 0;
    CreateDialogToolBar(&main->ControlBars(), main, nullptr, kStatusBarId);
    return 1;
}
