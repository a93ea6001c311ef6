/*
 * Keeps the popup flag and the services object as single process-wide instances; the running flag
 * is only read here, from AlarmWaitFlag.
 */
#include "AlarmFlags.h"

#include <DlgHisBuySellSetDate.h>
#include <RunLog.h>

namespace {

int32_t g_alarmPopUp = 0;

}  // namespace

int32_t GetAlarmRunningFlag() { return AlarmWaitFlag().load(); }

int32_t& AlarmPopUpFlag() { return g_alarmPopUp; }

AlarmServices& GetAlarmServices()
{
    // Created on the first call, with showErrorNotice empty until one is installed.
    static AlarmServices services;
    return services;
}

void ReportAlarmError(const std::string& text)
{
    if (const auto& show = GetAlarmServices().showErrorNotice)
        show(text);
    else
        WriteRunLog(text);
}
