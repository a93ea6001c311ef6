// Sent, posted and thread messages across threads; registered messages.
#include "MessageTestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <kxplat/HandlerFault.h>
#include <kxplat/Sync.h>
#include <kxplat/Time.h>

using kxtest::PumpOrDie;
using kxtest::RecordingWnd;

namespace {

// Must not be below WM_USER: RecordingWnd passes only such messages to onMessage and leaves lower
// ones to CWnd::WindowProc.
constexpr UINT kAsk = WM_USER + 1;

TEST(SendMessage, FromWorkerRunsOnWindowThreadAndReturnsResult)
{
    RecordingWnd wnd;
    std::atomic<bool> inSend{false};
    wnd.onMessage = [&](UINT, WPARAM w, LPARAM) -> LRESULT {
        // InSendMessage has to be asked inside the handler, as it describes the message being
        // handled at that moment.
        inSend = InSendMessage() != FALSE;
        return static_cast<LRESULT>(w) * 2;
    };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    wnd.SendMessage(kAsk, 0, 0);
    EXPECT_FALSE(inSend.load());  // a call on the window's own thread

    std::atomic<bool> returned{false};
    std::atomic<LRESULT> result{0};
    std::thread sender([&] {
        result = SendMessage(wnd.m_hWnd, kAsk, 21, 0);
        returned = true;
    });
    // The sender waits for the window's thread, which is not in a loop yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The flag is still false because the handler can only run on this thread, which has been
    // asleep and not pumping.
    EXPECT_FALSE(returned.load());

    // Pumping here lets the window procedure run, which answers 21 * 2 = 42 and releases the
    // sender.
    PumpOrDie([&] { return returned.load(); }, 5000, "the sent message");
    sender.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_TRUE(inSend.load());
    auto seen = wnd.Taken(kAsk);
    // The window saw the direct call first and the worker's message second, so index 1 below is
    // the one sent across threads.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].threadId, GetCurrentThreadId());
    EXPECT_NE(seen[1].threadId, 0u);
}

TEST(SendMessage, OnOwnThreadIsADirectCall)
{
    RecordingWnd wnd;
    wnd.onMessage = [](UINT, WPARAM, LPARAM l) -> LRESULT { return l + 1; };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    // No loop runs in this test, so the answer 41 + 1 can only come from a direct call of the
    // window procedure.
    EXPECT_EQ(SendMessage(wnd.m_hWnd, kAsk, 0, 41), 42);
    EXPECT_EQ(wnd.SendMessage(kAsk, 0, 9), 10);
}

// A thread that owns a window and runs its message loop until asked to stop.
class WindowThread {
public:
    // Returns only once the new thread has created its window, so Hwnd() can be used straight
    // away. The window is a local of the thread function and is therefore also destroyed on the
    // thread that owns it.
    explicit WindowThread(std::function<LRESULT(UINT, WPARAM, LPARAM)> handler)
    {
        thread_ = std::thread([this, handler] {
            RecordingWnd wnd;
            wnd.onMessage = handler;
            wnd.CreateMessageWindow();
            hwnd_ = wnd.m_hWnd;
            // Signalled after hwnd_ is stored; the constructor's wait on this event is what makes
            // the plain member readable from the other thread.
            ready_.SetEvent();
            KxPumpMessagesUntil([this] { return stop_.load(); }, INFINITE);
        });
        ready_.Lock();
    }
    // The flag has to be set before the join, because the thread's pump has no time-out and ends
    // through stop_.
    ~WindowThread()
    {
        stop_ = true;
        thread_.join();
    }
    HWND Hwnd() const { return hwnd_; }

private:
    // Started in the constructor's body rather than its initialiser list, so that the event and
    // flag declared below already exist when the thread uses them.
    std::thread thread_;
    // Starts unsignalled and is reset by hand, so the wait succeeds even if the thread signals
    // before the constructor gets there.
    CEvent ready_{FALSE, TRUE};
    std::atomic<bool> stop_{false};
    HWND hwnd_;
};

TEST(SendMessage, HandlerThatSendsBackToTheWaitingSenderDoesNotDeadlock)
{
    RecordingWnd mainWnd;
    mainWnd.onMessage = [](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) + 100; };
    ASSERT_TRUE(mainWnd.CreateMessageWindow());
    const HWND mainHwnd = mainWnd.m_hWnd;

    // The worker's handler asks the main window while the main thread is
    // blocked in its SendMessage to the worker.
    WindowThread worker([mainHwnd](UINT, WPARAM w, LPARAM) -> LRESULT {
        return SendMessage(mainHwnd, kAsk, w, 0) * 10;
    });
    // The 5 goes to the worker, whose handler sends it back to the main window: 5 + 100 = 105,
    // then 105 * 10 = 1050.
    EXPECT_EQ(SendMessage(worker.Hwnd(), kAsk, 5, 0), 1050);
    auto seen = mainWnd.Taken(kAsk);
    ASSERT_EQ(seen.size(), 1u);
    // The nested message ran on the main thread although that thread was itself waiting inside
    // SendMessage.
    EXPECT_EQ(seen[0].threadId, GetCurrentThreadId());
}

TEST(SendMessage, TwoThreadsSendingToEachOtherAtOnceBothGetAnswers)
{
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> arrived{0};
        CEvent go(FALSE, TRUE);
        HWND hwnds[2];
        CEvent created[2] = {CEvent(FALSE, TRUE), CEvent(FALSE, TRUE)};
        LRESULT results[2] = {0, 0};
        std::atomic<bool> finished[2] = {false, false};
        std::thread threads[2];
        for (int i = 0; i < 2; ++i) {
            threads[i] = std::thread([&, i] {
                RecordingWnd wnd;
                // The last digit names the window that answered: 7 becomes 70 from window 0 and 71
                // from window 1.
                wnd.onMessage = [i](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) * 10 + i; };
                wnd.CreateMessageWindow();
                hwnds[i] = wnd.m_hWnd;
                // Each thread announces its own window before waiting for the other's. The reverse
                // order would leave both waiting for ever, and hwnds[1 - i] may be read only after
                // the other event.
                created[i].SetEvent();
                created[1 - i].Lock();
                ++arrived;
                go.Lock();
                // Neither thread runs a message loop here: each can only make
                // progress by handling the other's message while it waits.
                results[i] = SendMessage(hwnds[1 - i], kAsk, 7, 0);
                finished[i] = true;
                // Stay alive (and answering) until the other one has its answer.
                KxPumpMessagesUntil([&] { return finished[0].load() && finished[1].load(); }, 10000);
            });
        }
        // The gate opens only when both threads have arrived, so that the two sends start as close
        // together as possible.
        while (arrived.load() < 2)
            std::this_thread::yield();
        go.SetEvent();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(finished[0] && finished[1])) {
            // Aborts instead of failing the test, because joining two deadlocked threads would
            // hang the program.
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "FATAL: two threads sending to each other deadlocked\n");
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(results[0], 71);  // answered by window 1
        EXPECT_EQ(results[1], 70);  // answered by window 0
    }
}

TEST(SendMessage, ToAWindowOfAThreadThatDoesNotAnswerTimesOut)
{
    CEvent release(FALSE, TRUE);
    CEvent created(FALSE, TRUE);
    HWND hwnd;
    std::thread busy([&] {
        RecordingWnd wnd;
        wnd.onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 5; };
        wnd.CreateMessageWindow();
        hwnd = wnd.m_hWnd;
        created.SetEvent();
        release.Lock();  // busy: no message loop
        KxPumpPendingMessages();
    });
    created.Lock();
    // A marker value: a send that times out must leave the result untouched, so 99 has to survive
    // the call.
    DWORD_PTR result = 99;
    const DWORD start = GetTickCount();
    EXPECT_EQ(SendMessageTimeout(hwnd, kAsk, 0, 0, SMTO_NORMAL, 100, &result), 0);
    // Compared with 90 rather than the full 100 ms to allow for the coarse steps of the tick
    // count.
    EXPECT_GE(GetTickCount() - start, 90u);
    EXPECT_EQ(result, 99u);
    // The release must come before the join, since the busy thread waits on this event before it
    // can end.
    release.SetEvent();
    busy.join();
}

TEST(SendMessage, ToADestroyedWindowOrAStaleHandleGivesZero)
{
    auto* wnd = new RecordingWnd;
    wnd->onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; };
    ASSERT_TRUE(wnd->CreateMessageWindow());
    const HWND hwnd = wnd->m_hWnd;
    delete wnd;  // destroys the window with its object
    // The handler would have answered 1, so a 0 shows that it was not reached.
    EXPECT_EQ(SendMessage(hwnd, kAsk, 0, 0), 0);
    // A send from another thread takes the waiting path, and it must return 0 too rather than wait
    // for a window that is gone.
    std::thread([&] { EXPECT_EQ(SendMessage(hwnd, kAsk, 0, 0), 0); }).join();
    EXPECT_FALSE(PostMessage(hwnd, kAsk, 0, 0));
}

TEST(PostMessage, ArrivesInFifoOrderOnTheOwningThread)
{
    RecordingWnd wnd;
    wnd.onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    constexpr int kEach = 500;
    std::thread poster([&] {
        for (int i = 0; i < kEach; ++i)
            ASSERT_TRUE(PostMessage(wnd.m_hWnd, kAsk, i, 1));
    });
    // lParam tells the senders apart, 1 for the worker and 2 for this thread. Their messages may
    // interleave freely; order is promised only within one sender.
    for (int i = 0; i < kEach; ++i)
        ASSERT_TRUE(wnd.PostMessage(kAsk, i, 2));
    poster.join();
    EXPECT_EQ(wnd.Count(kAsk), 0u);  // nothing runs before the thread's loop does

    PumpOrDie([&] { return wnd.Count(kAsk) == 2 * kEach; }, 5000, "the posted messages");
    WPARAM next[3] = {0, 0, 0};
    for (const auto& s : wnd.Taken(kAsk)) {
        EXPECT_EQ(s.threadId, GetCurrentThreadId());
        // next holds the number expected from each sender, so a lost, repeated or swapped message
        // breaks the run at once. Slot 0 stays unused, as no sender has that number.
        EXPECT_EQ(s.wParam, next[s.lParam]) << "sender " << s.lParam;
        next[s.lParam] = s.wParam + 1;
    }
}

TEST(PostMessage, IsDispatchedByAnyQtEventLoopOfTheThread)
{
    RecordingWnd wnd;
    wnd.onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    wnd.PostMessage(kAsk, 1, 0);
    QEventLoop loop;
    // A plain Qt loop stands in for the message pump and ends after 50 ms, by which time the
    // message must have been dispatched.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(wnd.Count(kAsk), 1u);
}

TEST(PostMessage, AHandlerRunningANestedLoopKeepsReceivingInOrder)
{
    RecordingWnd wnd;
    std::vector<WPARAM> order;
    bool nestedDone = false;
    wnd.onMessage = [&](UINT, WPARAM w, LPARAM) -> LRESULT {
        order.push_back(w);
        // Message 4 is posted and its thread joined before the nested pump starts, so it queues
        // behind 2 and 3. The nested pump then handles 2, 3 and 4 while the handler of 1 is still
        // running, which lets its condition of four entries come true.
        if (w == 1) {
            // A modal loop inside a handler, waiting for a later message.
            std::thread([h = wnd.m_hWnd] { PostMessage(h, kAsk, 4, 0); }).join();
            nestedDone = KxPumpMessagesUntil([&] { return order.size() >= 4; }, 5000);
        }
        return 0;
    };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    for (WPARAM i = 1; i <= 3; ++i)
        wnd.PostMessage(kAsk, i);
    PumpOrDie([&] { return order.size() >= 4; }, 5000, "the posted messages");
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3, 4}));
}

TEST(PostMessage, ToAWindowDestroyedBeforeDeliveryIsDropped)
{
    auto* wnd = new RecordingWnd;
    std::atomic<int> handled{0};
    wnd->onMessage = [&](UINT, WPARAM, LPARAM) -> LRESULT { ++handled; return 0; };
    ASSERT_TRUE(wnd->CreateMessageWindow());
    ASSERT_TRUE(wnd->PostMessage(kAsk));
    // The message is still queued here, as no loop has run since it was posted. Delivering it
    // later would reach the object deleted on the next line.
    wnd->DestroyWindow();
    delete wnd;
    KxPumpMessagesFor(30);
    EXPECT_EQ(handled.load(), 0);
}

TEST(PostThreadMessage, FailsForAThreadWithoutQueueAndReachesPeekMessage)
{
    EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0u, kAsk, 0, 0));

    std::atomic<DWORD> workerId{0};
    std::vector<WPARAM> got;
    CEvent ready(FALSE, TRUE);
    std::thread worker([&] {
        MSG msg;
        PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);  // makes the queue, as on the original
        workerId = GetCurrentThreadId();
        ready.SetEvent();
        // GetMessage returns 0 for WM_QUIT, which ends the loop but still fills msg, so the exit
        // code can be read from wParam afterwards.
        while (GetMessage(&msg, HWND(), 0, 0))
            got.push_back(msg.wParam);
        got.push_back(9999 + msg.wParam);  // the WM_QUIT code
    });
    ready.Lock();
    for (WPARAM i = 0; i < 50; ++i)
        ASSERT_TRUE(PostThreadMessage(workerId, kAsk, i, 0));
    ASSERT_TRUE(PostThreadMessage(workerId, WM_QUIT, 3, 0));
    worker.join();
    ASSERT_EQ(got.size(), 51u);
    for (WPARAM i = 0; i < 50; ++i)
        EXPECT_EQ(got[i], i);
    // The quit code 3 is stored as 9999 + 3 = 10002, which keeps it distinct from the ordinary
    // values 0 to 49.
    EXPECT_EQ(got[50], 10002u);
}

TEST(PeekMessage, FiltersByWindowAndRangeAndLeavesTheRestQueued)
{
    RecordingWnd a, b;
    ASSERT_TRUE(a.CreateMessageWindow());
    ASSERT_TRUE(b.CreateMessageWindow());
    a.PostMessage(WM_USER + 5, 1);
    b.PostMessage(WM_USER + 6, 2);
    a.PostMessage(WM_USER + 7, 3);

    MSG msg;
    // The window filter reaches past the message for a at the head of the queue and takes the one
    // for b.
    ASSERT_TRUE(PeekMessage(&msg, b.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // Only looked at, not removed, so the same message with wParam 3 must turn up again after
    // message 1 has been taken.
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // Taking a message off the queue does not run the window procedure; this call does, which is
    // why a has counted one message by the next line.
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(a.Count(WM_USER + 5), 1u);
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
}

TEST(MessageLoop, RunsUntilPostQuitMessageAndReturnsItsCode)
{
    RecordingWnd wnd;
    wnd.onMessage = [](UINT, WPARAM w, LPARAM) -> LRESULT {
        // Quitting from the third handler means that all three posted messages have been handled
        // by the time the loop returns 17.
        if (w == 3)
            PostQuitMessage(17);
        return 0;
    };
    ASSERT_TRUE(wnd.CreateMessageWindow());
    for (int i = 1; i <= 3; ++i)
        wnd.PostMessage(kAsk, i);
    EXPECT_EQ(KxRunMessageLoop(), 17);
    EXPECT_EQ(wnd.Count(kAsk), 3u);
}

TEST(MessageLoop, AQuitAPumpTakesWaitsForTheNextLoopAndLeavesLaterQtLoopsAlone)
{
    PostQuitMessage(4);
    // This pump meets the quit request but is not the loop it is meant for, so the code 4 must be
    // kept for KxRunMessageLoop.
    KxPumpPendingMessages();
    EXPECT_EQ(KxRunMessageLoop(), 4);
    QEventLoop later;
    QTimer::singleShot(0, &later, [&later] { later.exit(5); });
    // A leftover quit would end this loop early or with another code; the 5 shows that it ran
    // until its own timer.
    EXPECT_EQ(later.exec(), 5);
}

TEST(MessageLoop, PumpUntilReturnsFalseAfterTheTimeOut)
{
    const DWORD start = GetTickCount();
    EXPECT_FALSE(KxPumpMessagesUntil([] { return false; }, 60));
    EXPECT_GE(GetTickCount() - start, 55u);
    // The condition is tested even with a time-out of 0, so one that already holds still gives
    // true.
    EXPECT_TRUE(KxPumpMessagesUntil([] { return true; }, 0));
}

// ------------------------------------------------------------------ timers

std::atomic<int> g_procTicks{0};
HWND g_procHwnd;
// Counts only calls with WM_TIMER and a real id, so wrong arguments would leave the counter short
// and the waiting test would abort.
void CALLBACK CountingTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER && id != 0)
        ++g_procTicks;
    g_procHwnd = hwnd;
}

TEST(SetTimer, DeliversWmTimerRepeatedlyUntilKilled)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    EXPECT_EQ(wnd.SetTimer(7, 15), 7u);
    PumpOrDie([&] { return wnd.Count(WM_TIMER) >= 3; }, 5000, "three timer ticks");
    for (const auto& s : wnd.Taken(WM_TIMER))
        EXPECT_EQ(s.wParam, 7u);
    EXPECT_TRUE(wnd.KillTimer(7));
    EXPECT_FALSE(wnd.KillTimer(7));
    // Counted after the kill; the 80 ms that follow would have room for about five more ticks of
    // 15 ms.
    const size_t after = wnd.Count(WM_TIMER);
    KxPumpMessagesFor(80);
    EXPECT_EQ(wnd.Count(WM_TIMER), after);
}

TEST(SetTimer, WithATimerProcedureCallsItInsteadOfTheWindow)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    g_procTicks = 0;
    ASSERT_EQ(SetTimer(wnd.m_hWnd, 8, 15, CountingTimerProc), 8u);
    PumpOrDie([] { return g_procTicks.load() >= 3; }, 5000, "three timer procedure calls");
    EXPECT_EQ(g_procHwnd, wnd.m_hWnd);
    EXPECT_EQ(wnd.Count(WM_TIMER), 0u);
    // Stopped before the counter is reset, or ticks of this timer would be counted for the thread
    // timer below.
    KillTimer(wnd.m_hWnd, 8);

    // A thread timer (no window) gets a fresh id of its own.
    g_procTicks = 0;
    const UINT_PTR id = SetTimer(HWND(), 0, 15, CountingTimerProc);
    ASSERT_NE(id, 0u);
    PumpOrDie([] { return g_procTicks.load() >= 2; }, 5000, "two thread timer calls");
    EXPECT_TRUE(KillTimer(HWND(), id));
    const int after = g_procTicks.load();
    KxPumpMessagesFor(60);
    EXPECT_EQ(g_procTicks.load(), after);
}

TEST(SetTimer, StopsWithTheWindowAndFailsOnAStaleHandle)
{
    auto* wnd = new RecordingWnd;
    ASSERT_TRUE(wnd->CreateMessageWindow());
    const HWND hwnd = wnd->m_hWnd;
    wnd->SetTimer(1, 10);
    wnd->DestroyWindow();
    delete wnd;
    KxPumpMessagesFor(40);  // a tick now would reach a deleted object
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST(SetTimer, SetFromAnotherThreadTicksOnTheWindowThread)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    // Joined at once, so the timer exists before the pump starts and the captured window outlives
    // the thread.
    std::thread([&] { EXPECT_EQ(SetTimer(wnd.m_hWnd, 3, 10, nullptr), 3u); }).join();
    PumpOrDie([&] { return wnd.Count(WM_TIMER) >= 2; }, 5000, "ticks of a timer set from another thread");
    for (const auto& s : wnd.Taken(WM_TIMER))
        EXPECT_EQ(s.threadId, GetCurrentThreadId());
    std::thread([&] { EXPECT_TRUE(KillTimer(wnd.m_hWnd, 3)); }).join();
    // Lets ticks that were already under way at the kill arrive before the count is taken; from
    // then on it may not grow.
    KxPumpMessagesFor(20);
    const size_t after = wnd.Count(WM_TIMER);
    KxPumpMessagesFor(60);
    EXPECT_EQ(wnd.Count(WM_TIMER), after);
}

TEST(SetTimer, TicksReachAGetMessageLoopAsWmTimer)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    wnd.SetTimer(4, 10);
    MSG msg;
    int ticks = 0;
    // This loop takes each message itself, and a tick reaches the window only through
    // DispatchMessage. Two dispatched ticks therefore give a count of exactly 2.
    while (ticks < 2 && GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == wnd.m_hWnd) {
            ++ticks;
            DispatchMessage(&msg);
        }
    }
    wnd.KillTimer(4);
    EXPECT_EQ(wnd.Count(WM_TIMER), 2u);
}

// ------------------------------------------------------------------ registered messages

// The reports of handler faults while a test runs; the previous reporter comes back after it.
class FaultReports {
public:
    // Installing a reporter returns the one it replaces, which is kept for the destructor. The new
    // one captures nothing and writes to a static list, so it does not depend on this object's
    // address.
    FaultReports() : previous_(KxSetHandlerFaultReporter([](const std::string& text) { Lines().push_back(text); }))
    {
        // The list is static and outlives each FaultReports, so lines from an earlier use have to
        // be dropped here.
        Lines().clear();
    }
    ~FaultReports() { KxSetHandlerFaultReporter(previous_); }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    KxHandlerFaultReporter previous_;
};

std::atomic<int> g_throwingTicks{0};
void ThrowingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    // Counted before the throw, so that a faulting tick still shows in the counter the test waits
    // on.
    ++g_throwingTicks;
    throw std::runtime_error("timer fault");
}

// A handler's exception costs its message only: a sent message answers 0 (and
// the handler that sent it carries on), a posted one is dropped, a timer
// procedure ticks again, and each fault is reported once with its message.
TEST(HandlerFault, AnExceptionIsReportedAndTheNextMessageIsHandled)
{
    constexpr UINT kThrow = WM_USER + 2, kForward = WM_USER + 3;
    const FaultReports reports;
    RecordingWnd inner, outer;
    inner.onMessage = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == kThrow)
            throw std::out_of_range("first bar");
        return 7;
    };
    ASSERT_TRUE(inner.CreateMessageWindow());
    // Starts at -1 so that the 0 checked below can only come from the faulty send.
    LRESULT forwarded = -1;
    outer.onMessage = [&](UINT, WPARAM, LPARAM) -> LRESULT {
        // The exception in inner must stop at inner's own message: this call gives 0, and the
        // outer handler goes on to return 5.
        forwarded = inner.SendMessage(kThrow, 0, 0);
        return 5;
    };
    ASSERT_TRUE(outer.CreateMessageWindow());

    EXPECT_EQ(outer.SendMessage(kForward, 0, 0), 5);
    EXPECT_EQ(forwarded, 0);
    ASSERT_TRUE(inner.PostMessage(kThrow, 0, 0));
    ASSERT_TRUE(inner.PostMessage(kAsk, 0, 0));
    // Posted messages arrive in order, so once kAsk has been counted, the faulty one before it has
    // been dealt with.
    PumpOrDie([&] { return inner.Count(kAsk) == 1; }, 5000, "the message posted after the faulty one");
    EXPECT_EQ(inner.SendMessage(kAsk, 0, 0), 7);

    g_throwingTicks = 0;
    ASSERT_NE(SetTimer(inner.m_hWnd, 9, 10, ThrowingTimerProc), 0u);
    PumpOrDie([] { return g_throwingTicks.load() >= 2; }, 5000, "a second tick of a throwing timer procedure");
    KillTimer(inner.m_hWnd, 9);

    const std::vector<std::string>& lines = FaultReports::Lines();
    // One fault from the sent message, one from the posted message and at least two from the
    // timer, in that order.
    ASSERT_GE(lines.size(), 4u);
    char sent[64];
    // WM_USER is 0x0400, so the expected start of the line is "message 0x0402 to ".
    std::snprintf(sent, sizeof sent, "message 0x%04X to ", kThrow);
    for (size_t i = 0; i < 2; ++i) {
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(lines[i].rfind(sent, 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(": first bar"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[2], "timer procedure: timer fault");
}

TEST(RegisterWindowMessage, SameNameInAnyLetterCaseGivesTheSameNumber)
{
    const UINT a = RegisterWindowMessage("QUOR Comm Data");
    // Registered messages lie in the range 0xC000 to 0xFFFF, apart from the WM_USER numbers the
    // other tests use.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("quor comm data"), a);
    EXPECT_EQ(RegisterWindowMessageA("Quor COMM Data"), a);
    EXPECT_NE(RegisterWindowMessage("QUOR Comm Data2"), a);
    // 0 is the failure value: an empty or null name gets no number.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);

    // Registered from another thread, the number is the same.
    UINT fromThread = 0;
    std::thread([&] { fromThread = RegisterWindowMessage("QUOR COMM DATA"); }).join();
    EXPECT_EQ(fromThread, a);
}

TEST(RegisterWindowMessage, GbkTrailBytesAreNotCaseFolded)
{
    // Two GBK characters whose trail bytes are 'A' and 'a'.
    const char upper[] = {'\x81', 'A', 0};
    const char lower[] = {'\x81', 'a', 0};
    // Folding byte by byte would turn both names into the same one, since 'A' and 'a' here are
    // second halves of characters and not letters.
    EXPECT_NE(RegisterWindowMessage(upper), RegisterWindowMessage(lower));
    // A letter that stands on its own after double-byte text is still folded, so X and x give one
    // number.
    EXPECT_EQ(RegisterWindowMessage("行情X"), RegisterWindowMessage("行情x"));
}

} // namespace
