// The process-wide job states the wait dialog's stop button acts on: the
// page frame's long-job flag and the formula calculation's stop request.
#pragma once

#include <atomic>
#include <cstdint>

#include <kxplat/Types.h>

// The page frame's long-job flag: set while a long job runs, which stops
// when it is cleared. The page frame hands its flag's address in at start-up
// (until then a flag of this module's own stands in).
void SetLongJobFlagAddress(std::atomic<int32_t>* flag);
std::atomic<int32_t>& LongJobFlag();

// The formula calculation's state word: 2 asks the running calculation to
// stop, 0 is stopped.
enum : int { kFormulaCalcStopped = 0, kFormulaCalcStopAsked = 2 };
std::atomic<int>& FormulaCalcState();

// When a stop was asked, marks the calculation stopped and gives its thread
// 100 ms to see it; otherwise nothing.
void AcknowledgeCalcStop();

#include <functional>

// Hands a command to the active page frame; the shell fills it at start-up.
std::function<void(UINT command)>& ActivePageFrameCommand();
