// The message loops of MessageLoop.h.
#include "kxplat/MessageLoop.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "MessageQueue.h"

using kx::detail::FrameScope;
using kx::detail::LoopFrame;
using kx::detail::LoopKind;
using kx::detail::ThreadQueue;

bool KxPumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    ThreadQueue& q = ThreadQueue::Current();
    FrameScope frame(q, LoopFrame{LoopKind::Pump});
    const auto start = Clock::now();
    // Milliseconds left, capped at the 10 ms re-check period.
    auto slice = [&]() -> int64_t {
        if (timeoutMs == INFINITE)
            return 10;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return std::min<int64_t>(10, int64_t(timeoutMs) - elapsed);
    };

    if (!kx::detail::QtLoopAvailable()) {
        for (;;) {
            q.ProcessSent();
            q.ProcessPosted(SIZE_MAX);
            if (done && done())
                return true;
            const int64_t ms = slice();
            if (ms <= 0)
                return done && done();
            q.WaitForWork(static_cast<DWORD>(ms));
        }
    }

    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    for (;;) {
        if (done && done())
            return true;
        const int64_t ms = slice();
        if (ms <= 0)
            return done && done();
        tick.start(static_cast<int>(ms));  // wakes the wait below in time to re-check
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

void KxPumpPendingMessages()
{
    ThreadQueue& q = ThreadQueue::Current();
    FrameScope frame(q, LoopFrame{LoopKind::Pump});
    kx::detail::ProcessQtEvents(false);
    q.ProcessSent();
    q.ProcessPosted(q.PostedCount());  // what is there now, not what handlers post meanwhile
}

void KxPumpMessagesFor(DWORD timeoutMs)
{
    KxPumpMessagesUntil([] { return false; }, timeoutMs);
}

int KxRunMessageLoop()
{
    ThreadQueue& q = ThreadQueue::Current();
    int code = 0;
    if (!kx::detail::QtLoopAvailable()) {
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0))
            DispatchMessage(&msg);
        return static_cast<int>(msg.wParam);
    }
    if (q.TakePendingQuit(&code))
        return code;
    QEventLoop loop;
    FrameScope frame(q, LoopFrame{LoopKind::Run, &loop});
    return loop.exec();
}
