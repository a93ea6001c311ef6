#include "LongJobState.h"

#include <chrono>
#include <thread>

int32_t JobContinueFlag = 0;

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
