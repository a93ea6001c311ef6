// The per-thread message queue and its pump (see MessageQueue.h).
#include "MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <unordered_set>

#include "HandlerGuard.h"
#include "kxplat/Thread.h"
#include "kxplat/Time.h"

namespace kx::detail {
namespace {

QEvent::Type WakeEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The QObject through which a thread's Qt event loop runs its message queue.
class Pump final : public QObject {
public:
    explicit Pump(ThreadQueue* queue) : queue_(queue) {}

    bool event(QEvent* e) override
    {
        if (e->type() == WakeEventType()) {
            queue_->OnWake();
            return true;
        }
        return QObject::event(e);
    }

protected:
    void timerEvent(QTimerEvent* e) override { queue_->OnTimer(e->timerId()); }

private:
    ThreadQueue* queue_;  // the queue deletes the pump before it goes
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

// Never destroyed: threads may end (and unregister) during static destruction.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

struct Holder {
    ThreadQueuePtr queue;
    ~Holder()
    {
        if (ThreadQueuePtr q = std::move(queue))
            q->Close();
    }
};

thread_local Holder t_holder;

std::atomic<UINT_PTR> g_nextThreadTimerId{0x7FFF0001};

} // namespace

void ThreadQueue::Complete(const std::shared_ptr<SentMessage>& rec, LRESULT result)
{
    std::lock_guard lock(rec->sender->mutex_);
    rec->result = result;
    rec->done = true;
    rec->sender->cv_.notify_all();
}

bool QtLoopAvailable() { return QCoreApplication::instance() != nullptr; }

// Processes the calling thread's Qt events once, optionally waiting for one.
void ProcessQtEvents(bool waitForMore)
{
    if (!QtLoopAvailable())
        return;
    QEventLoop loop;  // makes sure the thread has an event dispatcher
    loop.processEvents(waitForMore ? QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents
                                   : QEventLoop::AllEvents);
}

ThreadQueue::ThreadQueue(DWORD threadId) : threadId_(threadId) { pump_ = new Pump(this); }

ThreadQueue::~ThreadQueue()
{
    // The pump is deleted by Close on the owning thread; a queue that was never
    // closed (its thread still runs) is never destroyed, as its holder keeps it.
}

ThreadQueuePtr ThreadQueue::CurrentPtr()
{
    if (!t_holder.queue) {
        // Qt's data for this thread must exist before our holder, so that it
        // is torn down after the holder closes the queue at thread exit.
        (void)QThread::currentThread();
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        {
            Registry& r = TheRegistry();
            std::lock_guard lock(r.mutex);
            r.queues[queue->threadId_] = queue;
        }
        t_holder.queue = std::move(queue);
    }
    return t_holder.queue;
}

ThreadQueue& ThreadQueue::Current() { return *CurrentPtr(); }

ThreadQueue* ThreadQueue::CurrentIfAny() { return t_holder.queue.get(); }

ThreadQueuePtr ThreadQueue::FromThreadId(DWORD threadId)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(threadId);
    return it == r.queues.end() ? nullptr : it->second.lock();
}

bool ThreadQueue::IsCurrentThread() const { return threadId_ == GetCurrentThreadId(); }

void ThreadQueue::WakeLocked()
{
    cv_.notify_all();
    if (!wakePending_ && pump_ && !closed_) {
        wakePending_ = true;
        QCoreApplication::postEvent(pump_, new QEvent(WakeEventType()));
    }
}

bool ThreadQueue::Post(const MSG& msg)
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return false;
    posted_.push_back(msg);
    WakeLocked();
    return true;
}

bool ThreadQueue::EnqueueSent(const std::shared_ptr<SentMessage>& msg)
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return false;
    sent_.push_back(msg);
    WakeLocked();
    return true;
}

void ThreadQueue::RunOnThread(std::function<void()> fn)
{
    std::lock_guard lock(mutex_);
    if (closed_ || !pump_)
        return;
    QMetaObject::invokeMethod(pump_, std::move(fn), Qt::QueuedConnection);
}

bool ThreadQueue::SendAndWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
                              LRESULT* result)
{
    ThreadQueuePtr me = CurrentPtr();
    auto rec = std::make_shared<SentMessage>();
    rec->hwnd = hwnd;
    rec->message = message;
    rec->wParam = wParam;
    rec->lParam = lParam;
    rec->sender = me;
    if (!EnqueueSent(rec))
        return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(me->mutex_);
    for (;;) {
        if (rec->done) {
            if (result)
                *result = rec->result;
            return true;
        }
        if (!me->sent_.empty()) {
            // Someone sends to us while we wait: handle it, as the original does.
            lock.unlock();
            me->ProcessSent();
            lock.lock();
            continue;
        }
        if (timeoutMs == INFINITE) {
            me->cv_.wait(lock);
        } else if (me->cv_.wait_until(lock, deadline) == std::cv_status::timeout && !rec->done
                   && me->sent_.empty()) {
            return false;
        }
    }
}

void ThreadQueue::ProcessSent()
{
    for (;;) {
        std::shared_ptr<SentMessage> rec;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty())
                return;
            rec = std::move(sent_.front());
            sent_.pop_front();
        }
        LRESULT r = 0;
        try {
            r = DeliverToWindow(rec->hwnd, rec->message, rec->wParam, rec->lParam, true);
        } catch (...) {
            Complete(rec, 0);
            throw;
        }
        Complete(rec, r);
    }
}

static bool PassesFilter(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (m.message == WM_QUIT && !m.hwnd)
        return true;  // WM_QUIT passes every filter
    if (hwnd) {
        if (hwnd.id == 0xFFFFFFFFu) {  // (HWND)-1: thread messages only
            if (m.hwnd)
                return false;
        } else if (m.hwnd != hwnd) {
            return false;
        }
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return m.message >= filterMin && m.message <= filterMax;
}

bool ThreadQueue::TakePosted(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(mutex_);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (PassesFilter(*it, hwnd, filterMin, filterMax)) {
            *msg = *it;
            if (remove)
                posted_.erase(it);
            return true;
        }
    }
    return false;
}

bool ThreadQueue::HasPosted()
{
    std::lock_guard lock(mutex_);
    return !posted_.empty();
}

size_t ThreadQueue::PostedCount()
{
    std::lock_guard lock(mutex_);
    return posted_.size();
}

void ThreadQueue::WaitForWork(DWORD timeoutMs)
{
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !posted_.empty() || !sent_.empty() || closed_; };
    if (timeoutMs == INFINITE)
        cv_.wait(lock, ready);
    else
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

void ThreadQueue::PushFrame(LoopFrame frame)
{
    frames_.push_back(frame);
    if (frame.kind != LoopKind::Retrieve && HasPosted()) {
        std::lock_guard lock(mutex_);
        WakeLocked();
    }
}

void ThreadQueue::PopFrame()
{
    frames_.pop_back();
    if (PumpDispatchesPosted() && HasPosted()) {
        std::lock_guard lock(mutex_);
        WakeLocked();
    }
}

bool ThreadQueue::PumpDispatchesPosted() const
{
    return frames_.empty() || frames_.back().kind != LoopKind::Retrieve;
}

bool ThreadQueue::TakePendingQuit(int* code)
{
    if (!pendingQuit_)
        return false;
    pendingQuit_ = false;
    if (code)
        *code = pendingQuitCode_;
    return true;
}

void ThreadQueue::SetThreadMessageHandler(std::function<void(const MSG&)> handler)
{
    threadMessageHandler_ = std::move(handler);
}

void ThreadQueue::OnWake()
{
    {
        std::lock_guard lock(mutex_);
        wakePending_ = false;
    }
    ProcessSent();
    if (PumpDispatchesPosted())
        ProcessPosted(256);  // then let Qt's other events have a turn
}

void ThreadQueue::ProcessPosted(size_t budget)
{
    while (budget-- > 0) {
        MSG msg;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty())
                return;
            msg = posted_.front();
            posted_.pop_front();
            // Keep a wake pending while messages remain, so that a nested loop
            // started by this message's handler carries on with them.
            if (!posted_.empty())
                WakeLocked();
        }
        DispatchPosted(msg);
        ProcessSent();
        if (!PumpDispatchesPosted())
            return;
    }
}

void ThreadQueue::DispatchPosted(const MSG& msg)
{
    if (msg.hwnd) {
        ::DispatchMessage(&msg);
        return;
    }
    if (msg.message == WM_QUIT) {
        HandleQuit(static_cast<int>(msg.wParam));
        return;
    }
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        ::DispatchMessage(&msg);
        return;
    }
    HandleThreadMessage(msg);
}

void ThreadQueue::HandleThreadMessage(const MSG& msg)
{
    if (!threadMessageHandler_)
        return;
    const auto where = [&msg] { return "thread message " + std::to_string(msg.message); };
    GuardHandler(where, [&] { threadMessageHandler_(msg); });
}

void ThreadQueue::HandleQuit(int code)
{
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->kind == LoopKind::Run && it->eventLoop) {
            it->eventLoop->exit(code);
            return;
        }
        if (it->kind == LoopKind::Retrieve)
            break;
    }
    // Outside every loop of ours only a Qt loop of its own is running, and
    // the application's exit is what ends it. A pump of ours is no such loop:
    // the exit would only leave Qt's quit flag set, ending every later Qt loop
    // the moment it starts, so the quit waits for the next loop instead.
    if (frames_.empty() && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QCoreApplication::exit(code);
        return;
    }
    pendingQuit_ = true;
    pendingQuitCode_ = code;
}

// ------------------------------------------------------------------ timers

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    TimerKey key{hwnd.id, id};
    uint64_t serial = 0;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return 0;
        if (!hwnd && (id == 0 || timers_.count(key) == 0)) {
            do {
                key.second = g_nextThreadTimerId.fetch_add(1);
            } while (key.second == 0 || timers_.count(key) != 0);
        }
        TimerEntry& e = timers_[key];
        e.elapseMs = elapseMs;
        e.proc = proc;
        e.serial = ++timerSerial_;
        serial = e.serial;
    }
    if (IsCurrentThread())
        ApplyTimer(key, serial);
    else
        RunOnThread([self = shared_from_this(), key, serial] { self->ApplyTimer(key, serial); });
    if (hwnd && key.second == 0)
        return 1;
    return key.second;
}

void ThreadQueue::ApplyTimer(TimerKey key, uint64_t serial)
{
    int oldQt = 0;
    UINT ms = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(key);
        if (it == timers_.end() || it->second.serial != serial || !pump_)
            return;
        oldQt = it->second.qtId;
        if (oldQt)
            timerByQtId_.erase(oldQt);
        it->second.qtId = 0;
        ms = it->second.elapseMs;
    }
    if (oldQt)
        pump_->killTimer(oldQt);
    const int qt = pump_->startTimer(std::chrono::milliseconds(ms), Qt::PreciseTimer);
    bool keep = false;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(key);
        if (qt != 0 && it != timers_.end() && it->second.serial == serial) {
            it->second.qtId = qt;
            timerByQtId_[qt] = key;
            keep = true;
        }
    }
    if (qt != 0 && !keep)
        pump_->killTimer(qt);
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    int qt = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(TimerKey{hwnd.id, id});
        if (it == timers_.end())
            return false;
        qt = it->second.qtId;
        if (qt)
            timerByQtId_.erase(qt);
        timers_.erase(it);
        if (qt && !IsCurrentThread())
            zombieTimers_.insert(qt);
    }
    if (qt) {
        if (IsCurrentThread()) {
            if (pump_)
                pump_->killTimer(qt);
        } else {
            RunOnThread([self = shared_from_this(), qt] {
                bool kill;
                {
                    std::lock_guard lock(self->mutex_);
                    kill = self->zombieTimers_.erase(qt) != 0;
                }
                if (kill && self->pump_)
                    self->pump_->killTimer(qt);
            });
        }
    }
    return true;
}

void ThreadQueue::KillTimersOf(HWND hwnd)
{
    std::vector<UINT_PTR> ids;
    {
        std::lock_guard lock(mutex_);
        for (auto& [key, entry] : timers_)
            if (key.first == hwnd.id)
                ids.push_back(key.second);
    }
    for (UINT_PTR id : ids)
        KillTimer(hwnd, id);
}

bool ThreadQueue::IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    std::lock_guard lock(mutex_);
    auto it = timers_.find(TimerKey{hwnd.id, id});
    return it != timers_.end() && it->second.proc == proc;
}

void ThreadQueue::OnTimer(int qtTimerId)
{
    TimerKey key;
    TIMERPROC proc = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = timerByQtId_.find(qtTimerId);
        if (it == timerByQtId_.end()) {
            const bool zombie = zombieTimers_.erase(qtTimerId) != 0;
            if (zombie && pump_)
                pump_->killTimer(qtTimerId);
            return;
        }
        key = it->second;
        proc = timers_[key].proc;
    }
    const HWND hwnd(key.first);
    const MSG msg{hwnd, WM_TIMER, key.second, reinterpret_cast<LPARAM>(proc), GetTickCount()};
    if (!PumpDispatchesPosted()) {
        // An explicit message loop runs: it takes WM_TIMER from the queue, one
        // at a time per timer, as the original does.
        std::lock_guard lock(mutex_);
        const bool queued = std::any_of(posted_.begin(), posted_.end(), [&](const MSG& m) {
            return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == key.second;
        });
        if (!queued)
            posted_.push_back(msg);
        return;
    }
    if (proc)
        CallTimerProc(proc, hwnd, key.second, msg.time);
    else if (hwnd)
        DeliverToWindow(hwnd, WM_TIMER, key.second, 0, false);
    else
        HandleThreadMessage(msg);
}

// ------------------------------------------------------------------ closing

void ThreadQueue::Close()
{
    std::deque<std::shared_ptr<SentMessage>> sent;
    QObject* pump = nullptr;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        sent.swap(sent_);
        posted_.clear();
        timers_.clear();
        timerByQtId_.clear();
        zombieTimers_.clear();
        pump = pump_;
        pump_ = nullptr;
    }
    for (auto& rec : sent)
        Complete(rec, 0);
    ForgetWindowsOf(this);
    delete pump;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.queues.find(threadId_);
    if (it != r.queues.end() && it->second.lock().get() == this)
        r.queues.erase(it);
}

} // namespace kx::detail
