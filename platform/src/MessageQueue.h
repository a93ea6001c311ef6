// The per-thread message queue behind the message functions (internal).
//
// Each thread that owns windows or receives messages has one ThreadQueue. It
// holds the thread's posted messages, the messages other threads are sending
// to it and its timers, and it owns a small QObject (the pump) living in the
// thread: posting or sending wakes the thread's Qt event loop through that
// object, and the pump then dispatches the messages. So messages run in any
// Qt event loop of the thread (QCoreApplication::exec, QEventLoop, dialogs),
// and Qt events (socket notifiers, widgets) run in the layer's loops.
//
// A thread blocked in SendMessage waits on its queue's condition variable and
// dispatches messages sent to it meanwhile (never posted ones), which is what
// keeps two threads sending to each other from deadlocking.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kxplat/Messages.h"

class QObject;
class QEventLoop;

namespace kx::detail {

class ThreadQueue;
using ThreadQueuePtr = std::shared_ptr<ThreadQueue>;

// A message on its way from one thread to a window of another.
struct SentMessage {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    ThreadQueuePtr sender;  // its condition variable is signalled on completion
    // Guarded by sender->mutex_.
    bool done = false;
    LRESULT result = 0;
};

// Loops running on a thread, innermost last. Posted messages are dispatched by
// the pump unless the innermost loop retrieves them itself (GetMessage).
enum class LoopKind { Pump, Run, Retrieve };
struct LoopFrame {
    LoopKind kind;
    QEventLoop* eventLoop = nullptr;  // Run frames: the loop that WM_QUIT ends
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    ThreadQueue(DWORD threadId);
    ~ThreadQueue();

    // The calling thread's queue, made on first use.
    static ThreadQueue& Current();
    static ThreadQueuePtr CurrentPtr();
    // The calling thread's queue if it has one.
    static ThreadQueue* CurrentIfAny();
    static ThreadQueuePtr FromThreadId(DWORD threadId);

    DWORD ThreadId() const { return threadId_; }
    bool IsCurrentThread() const;

    // ---- any thread
    bool Post(const MSG& msg);                       // false when the queue is closed
    bool EnqueueSent(const std::shared_ptr<SentMessage>& msg);
    // Runs fn on the owning thread from its Qt event loop (not in order with messages).
    void RunOnThread(std::function<void()> fn);

    // Sends from the calling thread to a window of this (other) thread and waits,
    // dispatching messages sent to the caller meanwhile. False on time-out or
    // when this queue closed first; timeoutMs INFINITE waits for ever.
    bool SendAndWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
                     LRESULT* result);

    // Timers (any thread; the Qt timer itself is handled on the owning thread).
    // A thread timer (hwnd NULL) gets a new id unless id names one of its own.
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);

    // ---- owning thread only
    // Dispatches every message other threads are sending to this one.
    void ProcessSent();
    // Takes the first posted message that passes the filter.
    bool TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
    // Dispatches posted messages as the pump does (for loops without Qt).
    void ProcessPosted(size_t budget);
    // Blocks until something is queued for this thread or the time passes.
    void WaitForWork(DWORD timeoutMs);
    bool HasPosted();
    size_t PostedCount();

    void PushFrame(LoopFrame frame);
    void PopFrame();
    bool PumpDispatchesPosted() const;

    // A WM_QUIT that reached the pump while the innermost Run or Retrieve loop
    // was not in a position to see it; GetMessage/PeekMessage take it here.
    bool TakePendingQuit(int* code);

    // A handler for thread messages (hwnd NULL) that reach the pump.
    void SetThreadMessageHandler(std::function<void(const MSG&)> handler);

    // Called by the pump object.
    void OnWake();
    void OnTimer(int qtTimerId);

    // Called at thread exit: answers pending sends with 0, forgets posted
    // messages and timers, and removes the thread's windows from the table.
    void Close();

private:
    struct TimerEntry {
        UINT elapseMs = 0;
        TIMERPROC proc = nullptr;
        int qtId = 0;
        uint64_t serial = 0;
    };
    using TimerKey = std::pair<uint32_t, UINT_PTR>;

    static void Complete(const std::shared_ptr<SentMessage>& rec, LRESULT result);
    void WakeLocked();
    void ApplyTimer(TimerKey key, uint64_t serial);
    void DispatchPosted(const MSG& msg);
    void HandleThreadMessage(const MSG& msg);
    void HandleQuit(int code);

    const DWORD threadId_;
    QObject* pump_ = nullptr;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    bool wakePending_ = false;
    bool closed_ = false;

    std::map<TimerKey, TimerEntry> timers_;
    std::unordered_map<int, TimerKey> timerByQtId_;
    uint64_t timerSerial_ = 0;
    std::unordered_set<int> zombieTimers_;  // killed from another thread, kill pending on the owner

    // Owning thread only.
    std::vector<LoopFrame> frames_;
    std::function<void(const MSG&)> threadMessageHandler_;
    bool pendingQuit_ = false;
    int pendingQuitCode_ = 0;

};

// RAII for a loop frame.
class FrameScope {
public:
    FrameScope(ThreadQueue& q, LoopFrame frame) : q_(q) { q_.PushFrame(frame); }
    ~FrameScope() { q_.PopFrame(); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    ThreadQueue& q_;
};

// True when the calling thread can run a Qt event loop (a QCoreApplication exists).
bool QtLoopAvailable();
// Processes the calling thread's Qt events once, optionally waiting for one.
void ProcessQtEvents(bool waitForMore);

// Window side (Window.cpp): calls the window procedure of hwnd on the calling
// thread, which must own it; 0 when hwnd is no longer a window.
LRESULT DeliverToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread);
// The queue of the thread that owns hwnd, or null.
ThreadQueuePtr WindowQueue(HWND hwnd);
// Forgets the windows of a thread that ends.
void ForgetWindowsOf(const ThreadQueue* queue);
// Top-level windows, for HWND_BROADCAST.
std::vector<HWND> TopLevelWindows();

} // namespace kx::detail
