/*
 * Maps a request number to the alarm or block-analysis window that serves it and returns that
 * window as the result.
 */
#include "AlarmBlockRequests.h"

#include "DlgAlarmMan.h"
#include "DlgAlarmSettings.h"
#include "DlgBlockAnalyse.h"
#include "DlgUniteAnalysis.h"

LRESULT OpenAlarmBlockFeature(int32_t requestType, CWnd* managerWindow, bool& handled)
{
    handled = true;
    // Tested before the switch because the masks overlap: 0x1E00 adds a stock, although its 0xF00
    // part alone would open the alarm manager.
    if ((requestType & 0xF000) == 0x1000) {
        RunAddStockToAlarm(managerWindow);
        return 0;
    }
    switch (requestType & 0xF00) {
    case 0xE00:
        return reinterpret_cast<LRESULT>(OpenAlarmManager(managerWindow));
    case 0xB00:
        return reinterpret_cast<LRESULT>(OpenBlockAnalyse(managerWindow));
    case 0xC00: {
        auto* linked = new CDlgUniteAnalysis(managerWindow);  // deletes itself when closed
        linked->ShowWindow(SW_SHOW);
        return reinterpret_cast<LRESULT>(linked);
    }
    default:
        handled = false;
        return 0;
    }
}

void ReleaseAlarmBlockWindows()
{
    ReleaseAlarmManager();
    ReleaseBlockAnalyse();
}
