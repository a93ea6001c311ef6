// The reporter of handler faults (HandlerFault.h).
#include "kxplat/HandlerFault.h"

#include <atomic>
#include <cstdio>

#include "HandlerGuard.h"

namespace {

void WriteToStandardError(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Null means standard error. Being atomic, the reporter can be replaced on one thread while
// another reports.
std::atomic<KxHandlerFaultReporter> g_reporter{nullptr};

}  // namespace

KxHandlerFaultReporter KxSetHandlerFaultReporter(KxHandlerFaultReporter reporter)
{
    // Returns the previous reporter, so a caller can put it back later.
    return g_reporter.exchange(reporter);
}

namespace kx::detail {

void ReportHandlerFault(const std::string& where, const char* what)
{
    // Loaded once, so the null test and the call below use the same pointer even during a swap.
    const KxHandlerFaultReporter reporter = g_reporter.load();
    const std::string text = where + ": " + (what ? what : "unknown exception");
    (reporter ? reporter : WriteToStandardError)(text);
}

void CallTimerProc(TIMERPROC proc, HWND hwnd, UINT_PTR id, DWORD time)
{
    GuardHandler([] { return std::string("timer procedure"); }, [&] { proc(hwnd, WM_TIMER, id, time); });
}

}  // namespace kx::detail
