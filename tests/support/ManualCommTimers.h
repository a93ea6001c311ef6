// Connection timers that never fire: the end-to-end tests drive the
// connection's timed work themselves, so the service only keeps which
// timers are armed.
#pragma once

#include <CommThreadData.h>

#include <set>

namespace kxtest {

inline const CommTimerService& ManualCommTimers()
{
    static std::set<UINT_PTR> armed;
    static const CommTimerService service{
        [](HWND, UINT_PTR id, UINT, TIMERPROC) -> UINT_PTR { return armed.insert(id), id; },
        [](HWND, UINT_PTR id) -> BOOL { return armed.erase(id) != 0; },
    };
    return service;
}

}  // namespace kxtest
