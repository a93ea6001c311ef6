/*
 * Listens for the icon's callback message and, on a left press, double click or right release,
 * restores and raises the main window.
 */
#include "QuorSystemTray.h"

#include "kxplat/WinApp.h"

IMPLEMENT_DYNAMIC(CQuorSystemTray, CWnd)

CQuorSystemTray::CQuorSystemTray()
{
    m_nid = NOTIFYICONDATA{};
}

CQuorSystemTray::~CQuorSystemTray()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CQuorSystemTray::SetIcon(HICON hIcon)
{
    if (!m_bIconAdded)
        return FALSE;
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = hIcon;
    return ::Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

LRESULT CQuorSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero means that no callback message is set; without this test WM_NULL would count as one.
    if (m_nid.uCallbackMessage && message == m_nid.uCallbackMessage)
        return OnTrayNotification(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CQuorSystemTray::OnTrayNotification(WPARAM wParam, LPARAM lParam)
{
    if (UINT(wParam) != m_nid.uID)
        return 0;
    // Looked up at the first notification unless a window was set before.
    if (!m_pRestoreWnd)
        m_pRestoreWnd = AfxGetMainWnd();
    const UINT mouse = UINT(lParam);
    if (m_pRestoreWnd && (mouse == WM_LBUTTONDOWN || mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONUP)) {
        if (m_pRestoreWnd->IsIconic() || !m_pRestoreWnd->IsWindowVisible())
            m_pRestoreWnd->ShowWindow(SW_RESTORE);
        m_pRestoreWnd->SetForegroundWindow();
    }
    // Other mouse messages, such as moves, do nothing but still count as handled.
    return 1;
}
