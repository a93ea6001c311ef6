// Helpers of the message, window and thread tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Thread.h>
#include <kxplat/Window.h>

namespace kxtest {

// A message-only window that records what reaches its window procedure and
// answers messages through an optional handler.
class RecordingWnd : public CWnd {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        DWORD threadId;
    };

    std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

    std::vector<Seen> Taken(UINT message) const
    {
        std::lock_guard lock(mutex_);
        std::vector<Seen> out;
        for (const Seen& s : seen_)
            if (s.message == message)
                out.push_back(s);
        return out;
    }
    size_t Count(UINT message) const { return Taken(message).size(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({message, wParam, lParam, GetCurrentThreadId()});
        }
        if (onMessage && message >= WM_USER)
            return onMessage(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// Runs the calling thread's message loop until done() or the time-out; a
// deadlock in the code under test fails the test program rather than hanging it.
inline void PumpOrDie(const std::function<bool()>& done, DWORD timeoutMs, const char* what)
{
    if (!KxPumpMessagesUntil(done, timeoutMs)) {
        std::fprintf(stderr, "FATAL: %s did not happen within %u ms\n", what, timeoutMs);
        std::abort();
    }
}

} // namespace kxtest
