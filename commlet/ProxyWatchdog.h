// The time limit of a proxy's answer: while a session waits for its proxy, a
// thread timer of the session's thread looks at the library's clock and
// reports to the session once the limit has passed. Destroying the watchdog
// stops it.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>

namespace commlet {

class CExSession;

// How long a proxy may take to answer.
constexpr uint64_t kProxyAnswerLimitMs = 10000;

class CProxyWatchdog {
public:
    CProxyWatchdog(CExSession& session, uint64_t limitMs);
    ~CProxyWatchdog();
    CProxyWatchdog(const CProxyWatchdog&) = delete;
    CProxyWatchdog& operator=(const CProxyWatchdog&) = delete;

private:
    static void OnTick(HWND window, UINT message, UINT_PTR timer, DWORD tickCount);

    CExSession& m_session;
    const uint64_t m_deadlineMs;
    UINT_PTR m_timer = 0;
};

} // namespace commlet
