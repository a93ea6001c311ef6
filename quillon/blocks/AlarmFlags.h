// The process-wide state the price alarm shares between its list window, its
// engine and its settings sheet, and what the alarm windows ask of the shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// 1 while the price alarm runs; written only through WaitForFlagValue of
// the analysis reports.
int32_t GetAlarmRunningFlag();
// 1: a new alarm shows the alarm list; kept as the last word of HqAlarm.Dat.
int32_t& AlarmPopUpFlag();

// The notice of an unexpected failure (the active page's notice, else a
// message box).
struct AlarmServices {
    std::function<int(const std::string& text)> showErrorNotice;
};
AlarmServices& GetAlarmServices();
// Through the installed notice, else the run log.
void ReportAlarmError(const std::string& text);
