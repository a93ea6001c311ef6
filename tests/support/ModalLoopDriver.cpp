/*
 * Polls a condition from inside the message loop the test runs, by way of a thread timer. The
 * constructor arms the timer and enters the driver in a map under the timer's id; OnTick looks it
 * up there, and Tick acts, fails at the deadline or leaves it to the next tick. Stop undoes both
 * steps and can be called again without effect.
 */
#include "ModalLoopDriver.h"

#include <gtest/gtest.h>

#include <map>

#include "kxplat/Dialog.h"
#include "kxplat/Messages.h"
#include "kxplat/Time.h"
#include "kxplat/WidgetWindow.h"

namespace kxtest {
namespace {

constexpr UINT kPollMs = 10;
// ThreadSanitizer runs the program several times slower: dialogs that load
// much (the icon chooser) take longer to show.
#if defined(__SANITIZE_THREAD__)
constexpr DWORD kDeadlineScale = 5;
#else
constexpr DWORD kDeadlineScale = 1;
#endif

// The running drivers by timer: a timer procedure carries no context.
std::map<UINT_PTR, ModalLoopDriver*>& RunningDrivers()
{
    static std::map<UINT_PTR, ModalLoopDriver*> drivers;  // GUI thread only
    return drivers;
}

void EndStrayModalLoop()
{
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(::GetActiveWindow())))
        dialog->EndDialog(IDCANCEL);
    else
        ::PostQuitMessage(0);
}

}  // namespace

ModalLoopDriver::ModalLoopDriver(std::function<bool()> ready, std::function<void()> act, DWORD deadlineMs)
    : m_ready(std::move(ready)),
      m_act(std::move(act)),
      m_deadline(::GetTickCount64() + ULONGLONG(deadlineMs) * kDeadlineScale)
{
    m_timer = ::SetTimer(HWND(), 0, kPollMs, &ModalLoopDriver::OnTick);
    RunningDrivers()[m_timer] = this;
}

ModalLoopDriver::~ModalLoopDriver() { Stop(); }

void ModalLoopDriver::OnTick(HWND, UINT, UINT_PTR id, DWORD)
{
    // A tick that arrives after Stop finds no entry and is dropped.
    const auto found = RunningDrivers().find(id);
    if (found != RunningDrivers().end())
        found->second->Tick();
}

void ModalLoopDriver::Tick()
{
    if (m_ready()) {
        // Stopping comes before acting: act may run a message loop of its own, where further ticks
        // would call it again.
        Stop();
        m_acted = true;
        m_act();
    } else if (::GetTickCount64() >= m_deadline) {
        Stop();
        ADD_FAILURE() << "the modal loop was not ready within the deadline";
        EndStrayModalLoop();
    }
}

void ModalLoopDriver::Stop()
{
    if (!m_timer)
        return;
    ::KillTimer(HWND(), m_timer);
    RunningDrivers().erase(m_timer);
    m_timer = 0;
}

}  // namespace kxtest
