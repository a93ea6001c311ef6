// The one catch of the platform's dispatch: every call into a handler of the
// program passes through GuardHandler, so no exception reaches Qt's frames.
#pragma once

#include <cxxabi.h>

#include <exception>
#include <string>

#include "kxplat/Messages.h"

namespace kx::detail {

void ReportHandlerFault(const std::string& where, const char* what);

// handler(), or when it throws, a report naming where() and a value-initialised
// result. where() is only called for a report.
template <class Where, class Handler>
auto GuardHandler(Where&& where, Handler&& handler) -> decltype(handler())
{
    try {
        return handler();
    } catch (abi::__forced_unwind&) {
        throw;  // a cancelled thread must unwind to its end
    } catch (const std::exception& error) {
        ReportHandlerFault(where(), error.what());
    } catch (...) {
        ReportHandlerFault(where(), nullptr);
    }
    return decltype(handler())();
}

// A timer procedure of the program, guarded.
void CallTimerProc(TIMERPROC proc, HWND hwnd, UINT_PTR id, DWORD time);

}  // namespace kx::detail
