/*
 * Turns the numeric codes of the page frame into calls that start or stop the background
 * calculations. A start code first fills the shared calculation context from the input and then
 * starts the worker, which takes its request from there. The alarm monitor has its own window and
 * job list in that context but shares the maps with the other runs. The system test starts no
 * worker: it runs inside the call, and its result is the answer.
 */
#include "CalcControl.h"

#include "CalcProcedures.h"

#include <RegisteredMessages.h>

#include <kxplat/Messages.h>

namespace {
enum CalcControlCode : WPARAM {
    kStopWithoutProgress = 9,
    kBlockAnalysisRequest = 11,
    kStopProgress = 13,
    kSenderRequest = 16,
    kStartAlarms = 25,
    kStopAlarms = 26,
    kSystemTest = 66,
};

// The numeric ranges have gaps: 30078 and 30080 start a calculation, 30079 does not.
bool IsStartCode(WPARAM code)
{
    return code == kBlockAnalysisRequest || code == kSenderRequest || (code >= 30074 && code <= 30078) ||
           code == 30080 || code == 30081 || code == 30106 || code == 30107 || (code >= 30123 && code <= 30127);
}

LRESULT StartRequested(const CalcRequest* request, const CalcControlInput& input)
{
    CalcContext& context = GetCalcContext();
    // The context must be complete before StartCalculation is called. It takes the request as a
    // pointer, not as a copy made here.
    context.maps = SharedMapsOf(input.sharedObjects);
    context.window = input.requester;
    context.request = request;
    context.stocks = input.stocks;
    const int result = StartCalculation();
    if (result == -1)
        SendMessage(input.requester, g_msgCompileData, kCalcRefused, 0);
    return result;
}

LRESULT StartAlarms(const std::vector<AlarmRunEntry*>* jobs, const CalcControlInput& input)
{
    if (!jobs)
        return 0;
    CalcContext& context = GetCalcContext();
    // The fields are replaced only while the alarm worker is not running, so a running monitor
    // does not have its job list exchanged underneath it. StartAlarmMonitor is called in both
    // cases, and its result decides the answer.
    if (!context.alarmWorker.IsRunning()) {
        context.maps = SharedMapsOf(input.sharedObjects);
        context.alarmWindow = input.requester;
        context.alarmJobs = jobs;
    }
    return StartAlarmMonitor() == 1 ? 1 : 0;
}
}  // namespace

// A code added to the switch in OnCalcCompileData belongs here too, or a caller that asks first
// will not pass it on.
bool IsCalcControlCode(WPARAM code)
{
    return IsStartCode(code) || code == kStopWithoutProgress || code == kStopProgress || code == kStartAlarms ||
           code == kStopAlarms || code == kSystemTest;
}

LRESULT OnCalcCompileData(WPARAM code, LPARAM argument, const CalcControlInput& input)
{
    if (IsStartCode(code))
        return StartRequested(reinterpret_cast<const CalcRequest*>(argument), input);
    switch (code) {
    case kStopWithoutProgress:
    case kStopProgress:
        RequestCalcStop();
        return 0;
    case kStartAlarms:
        return StartAlarms(reinterpret_cast<const std::vector<AlarmRunEntry*>*>(argument), input);
    case kStopAlarms:
        // With an argument the manager is about to change its run list and
        // sends 25 with the new one afterwards: either way the monitor must
        // be off the list first.
        RequestAlarmStop();
        return 0;
    case kSystemTest:
        // The test does not pass through StartRequested, so the maps have to be set here before it
        // runs.
        GetCalcContext().maps = SharedMapsOf(input.sharedObjects);
        return JupExchCalc(reinterpret_cast<ExchCalcRequest*>(argument));
    default:
        return 0;
    }
}
