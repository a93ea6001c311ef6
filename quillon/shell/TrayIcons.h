// The program's tray icon and its connection states; the site switches count.
#pragma once

#include <CommRecords.h>

#include <kxplat/GdiObjects.h>


class CWnd;

// Puts the program's icon into the tray for the main window (its six state
// icons are loaded once), and takes it out again.
void SetUpTray(CWnd* mainWindow);
void RemoveTray();
// The icon the tray shows (null when there is no tray icon).
HICON CurrentTrayIcon();
HICON TrayStateIcon(UINT iconId);

// The connection state: 0.0 connected, 1.0 and other positive values data
// moving (the latter blink), negative values not connected.
void UpdateTrayIcon(float state);

// The number of market switches of a site record: the six bytes at +776.
int CountSiteSwitches(const SiteCommonRecord& site);

