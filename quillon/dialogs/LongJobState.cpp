#include "LongJobState.h"

#include <chrono>
#include <thread>

namespace {

std::atomic<int32_t> g_ownLongJobFlag{0};
std::atomic<int32_t>* g_longJobFlag = &g_ownLongJobFlag;

}  // namespace

void SetLongJobFlagAddress(std::atomic<int32_t>* flag) { g_longJobFlag = flag ? flag : &g_ownLongJobFlag; }

std::atomic<int32_t>& LongJobFlag() { return *g_longJobFlag; }

std::atomic<int>& FormulaCalcState()
{
    static std::atomic<int> state{kFormulaCalcStopped};
    return state;
}

void AcknowledgeCalcStop()
{
    int asked = kFormulaCalcStopAsked;
    if (FormulaCalcState().compare_exchange_strong(asked, kFormulaCalcStopped))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::function<void(UINT command)>& ActivePageFrameCommand()
{
    static std::function<void(UINT)> command;
    return command;
}
