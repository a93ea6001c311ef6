#include "AlarmFlags.h"

#include <RunLog.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int32_t> g_alarmRunning{-1};
int32_t g_alarmPopUp = 0;

}  // namespace

int32_t GetAlarmRunningFlag() { return g_alarmRunning.load(); }

void WaitForFlagValue(int32_t value)
{
    // Another thread may be switching the flag at the same moment; the value
    // is taken once it has held over one wait.
    for (int attempt = 0; attempt < 100 && g_alarmRunning.load() != value; ++attempt) {
        g_alarmRunning.store(value);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

int32_t& AlarmPopUpFlag() { return g_alarmPopUp; }

AlarmServices& GetAlarmServices()
{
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
