// The window behind a notification-area icon: the icon's mouse actions bring
// the main window back. The program never adds the icon itself.
#pragma once

#include "kxplat/TrayIcon.h"
#include "kxplat/Window.h"

class CQuorSystemTray : public CWnd {
    DECLARE_DYNAMIC(CQuorSystemTray)
public:
    CQuorSystemTray();
    ~CQuorSystemTray() override;

    // 0 while the icon has not been added.
    BOOL SetIcon(HICON hIcon);
    // The callback message of the icon: 1 when it was this icon's, 0 otherwise.
    virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

    BOOL m_bIconAdded = FALSE;
    NOTIFYICONDATA m_nid;
    DWORD m_dwReserved[2] = {0, 1};
    CWnd* m_pRestoreWnd = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
