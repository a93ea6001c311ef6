// Acting inside a modal loop that the test is about to start: a dialog shows
// only when its loop first goes idle, which on a loaded machine comes after
// any short timer, so a test acts once the dialog is up, never after a delay.
#pragma once

#include <functional>

#include "kxplat/Types.h"

namespace kxtest {

// From a thread timer that runs inside the loop, polls `ready` and, once it
// holds, runs `act` once. A loop that never gets ready cannot hang the test:
// past the deadline the driver fails the test and ends the active dialog's
// loop, or, when no dialog is active, posts WM_QUIT, which ends a modal loop
// that takes its messages from the queue.
class ModalLoopDriver {
public:
    ModalLoopDriver(std::function<bool()> ready, std::function<void()> act, DWORD deadlineMs = 10000);
    ~ModalLoopDriver();
    ModalLoopDriver(const ModalLoopDriver&) = delete;
    ModalLoopDriver& operator=(const ModalLoopDriver&) = delete;

    bool Acted() const { return m_acted; }

private:
    static void OnTick(HWND, UINT, UINT_PTR id, DWORD);
    void Tick();
    void Stop();

    std::function<bool()> m_ready;
    std::function<void()> m_act;
    ULONGLONG m_deadline;
    UINT_PTR m_timer = 0;
    bool m_acted = false;
};

}  // namespace kxtest
