#include "TrayIcons.h"

#include "ShellIds.h"

#include <CommDataManager.h>
#include <StatusWnd.h>

#include <kxplat/TrayIcon.h>
#include <kxplat/WinApp.h>

#include <array>
#include <cstring>

namespace {

constexpr UINT kTrayIconId = 1;

struct TrayState {
    NOTIFYICONDATA data{};
    bool shown = false;
    float lastState = -1.0f;  // not connected at start
    int blinkPhase = 0;
};
TrayState g_tray;

// The blink cycle of data moving: connected, second, third, connected ...
constexpr std::array<UINT, 3> kBlinkCycle{IDI_TRAY_CONNECTED, IDI_TRAY_BLINK2, IDI_TRAY_BLINK3};

void SetTrayIcon(HICON icon)
{
    if (!g_tray.shown || !icon || icon == g_tray.data.hIcon)
        return;
    g_tray.data.hIcon = icon;
    g_tray.data.uFlags = NIF_ICON;
    Shell_NotifyIcon(NIM_MODIFY, &g_tray.data);
}

}  // namespace

HICON TrayStateIcon(UINT iconId)
{
    CWinApp* app = AfxGetApp();
    return app ? app->LoadIcon(iconId) : HICON();
}

void SetUpTray(CWnd* mainWindow)
{
    if (g_tray.shown || !mainWindow)
        return;
    g_tray.data = NOTIFYICONDATA{};
    g_tray.data.hWnd = mainWindow->m_hWnd;
    g_tray.data.uID = kTrayIconId;
    g_tray.data.uFlags = NIF_ICON | NIF_TIP;
    g_tray.data.hIcon = TrayStateIcon(IDI_TRAY_DISCONNECTED);
    std::strncpy(g_tray.data.szTip, AfxGetAppName() ? AfxGetAppName() : "", sizeof g_tray.data.szTip - 1);
    g_tray.shown = Shell_NotifyIcon(NIM_ADD, &g_tray.data) != FALSE;
}

void RemoveTray()
{
    if (g_tray.shown)
        Shell_NotifyIcon(NIM_DELETE, &g_tray.data);
    g_tray = TrayState{};
}

HICON CurrentTrayIcon() { return g_tray.shown ? g_tray.data.hIcon : HICON(); }

void UpdateTrayIcon(float state)
{
    if (CStatusWnd* status = StatusWndPointer())
        status->SetLinkActivity(state);
    if (state == 0.0f && g_tray.lastState == 0.0f)
        return;
    g_tray.lastState = state;
    int pending = 0;
    const int connections = static_cast<int16_t>(GetCommDataManager().CountConnections(&pending));
    UINT icon = IDI_TRAY_DISCONNECTED;
    if (connections != 0) {
        if (state == 0.0f)
            icon = IDI_TRAY_CONNECTED;
        else if (state == 1.0f)
            icon = IDI_TRAY_BLINK3;
        else if (state > 0.0f)
            icon = kBlinkCycle[size_t(g_tray.blinkPhase++ % int(kBlinkCycle.size()))];
        else
            icon = pending != 0 ? IDI_TRAY_PENDING : IDI_TRAY_IDLE;
    }
    SetTrayIcon(TrayStateIcon(icon));
}

int CountSiteSwitches(const SiteCommonRecord& site)
{
    int count = static_cast<int8_t>(site.mainLogin[0]);
    for (size_t i = 1; i < sizeof site.mainLogin; ++i)
        count += site.mainLogin[i];
    return count;
}

