#include "ProxyWatchdog.h"

#include "ExSession.h"
#include "LibraryTime.h"

#include <kxplat/Messages.h>

#include <map>
#include <mutex>

namespace commlet {

namespace {

constexpr UINT kTickMs = 250;

// Timer procedures get only the timer's id; this finds the watchdog by it.
std::mutex g_watchdogsLock;
std::map<UINT_PTR, CProxyWatchdog*> g_watchdogs;

} // namespace

CProxyWatchdog::CProxyWatchdog(CExSession& session, uint64_t limitMs)
    : m_session(session), m_deadlineMs(SteadyNowMs() + limitMs)
{
    std::lock_guard lock(g_watchdogsLock);
    m_timer = ::SetTimer(HWND{}, 0, kTickMs, &CProxyWatchdog::OnTick);
    if (m_timer != 0)
        g_watchdogs[m_timer] = this;
}

CProxyWatchdog::~CProxyWatchdog()
{
    if (m_timer == 0)
        return;
    ::KillTimer(HWND{}, m_timer);
    std::lock_guard lock(g_watchdogsLock);
    g_watchdogs.erase(m_timer);
}

void CProxyWatchdog::OnTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    CExSession* session = nullptr;
    {
        std::lock_guard lock(g_watchdogsLock);
        const auto found = g_watchdogs.find(timer);
        if (found == g_watchdogs.end() || SteadyNowMs() < found->second->m_deadlineMs)
            return;
        session = &found->second->m_session;
    }
    // The session may end this watchdog, and its host the session, meanwhile.
    CSession::CallGuard guard(session->Owner());
    session->OnProxyTimeout();
}

} // namespace commlet
