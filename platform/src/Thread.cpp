// Threads of Thread.h.
#include "kxplat/Thread.h"

#include <unistd.h>

#include "MessageQueue.h"
#include "kxplat/MessageLoop.h"

DWORD GetCurrentThreadId()
{
    // The id of a thread doesn't change, so the system call is made once per thread.
    thread_local const DWORD id = static_cast<DWORD>(gettid());
    return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// On Linux the main thread's id equals the process id, so this works from any thread.
DWORD KxGetMainThreadId() { return static_cast<DWORD>(getpid()); }

bool KxIsMainThread() { return GetCurrentThreadId() == KxGetMainThreadId(); }

// ------------------------------------------------------------------ WorkerThread

namespace kx {

WorkerThread::~WorkerThread()
{
    // The body is asked to stop before the join; a body that doesn't watch for the stop request
    // keeps the destructor waiting.
    RequestStop();
    Join();
}

bool WorkerThread::Start(Body body)
{
    // A body that has returned still leaves the thread joinable, so Join must come before another
    // Start.
    if (thread_.joinable())
        return false;
    // Both flags are set before the thread exists: a stop left from an earlier run can't end the
    // new body, and running_ is already true when Start returns.
    stop_.store(false);
    running_.store(true);
    thread_ = std::thread([this, body = std::move(body)] {
        // Stored by the new thread itself, so it may not be set yet when Start returns.
        threadId_.store(GetCurrentThreadId(), std::memory_order_release);
        body(*this);
        running_.store(false, std::memory_order_release);
    });
    return true;
}

void WorkerThread::RequestStop()
{
    {
        // Taking the mutex keeps the stop from falling between a waiter's check and its sleep,
        // where the notification would be lost.
        std::lock_guard lock(mutex_);
        stop_.store(true, std::memory_order_release);
    }
    cv_.notify_all();
}

// Serves as a sleep that a stop cuts short: returns true once a stop was requested and false when
// the time ran out.
bool WorkerThread::WaitForStop(DWORD ms)
{
    std::unique_lock lock(mutex_);
    auto stopped = [&] { return stop_.load(std::memory_order_acquire); };
    if (ms == INFINITE)
        cv_.wait(lock, stopped);
    else
        cv_.wait_for(lock, std::chrono::milliseconds(ms), stopped);
    return stopped();
}

void WorkerThread::Join()
{
    // A thread can't join itself, so a call from within the body does nothing.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

} // namespace kx

// ------------------------------------------------------------------ CWinThread

struct CWinThread::State {
    // Shared by the CWinThread and its running thread, so it outlives an object that deletes
    // itself. The mutex guards the other fields.
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    int quitCode = 0;
};

namespace {
// Set in ThreadMain alone, so AfxGetThread gives null on threads that weren't started through
// CWinThread.
thread_local CWinThread* t_thread = nullptr;
}

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (t_thread == this)
        t_thread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT, void*)
{
    // state_ is kept after the thread ends, so one object can start one thread in its life.
    if (state_)
        return FALSE;
    state_ = std::make_shared<State>();
    // No system thread exists yet in this case; ResumeThread creates it.
    if (dwCreateFlags & CREATE_SUSPENDED) {
        suspended_ = true;
        return TRUE;
    }
    Start();
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    if (!suspended_)
        return 0;
    // Cleared before Start, because an auto-deleting thread may have destroyed this object by the
    // time Start returns.
    suspended_ = false;
    Start();
    return 1;
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    priority_ = nPriority;  // kept for GetThreadPriority; Linux threads of one user share one priority
    return TRUE;
}

void CWinThread::Start()
{
    // The local copy keeps the mutex and condition alive even if the new thread finishes and
    // deletes this object during the wait.
    std::shared_ptr<State> state = state_;
    std::thread(&CWinThread::ThreadMain, this, state).detach();
    std::unique_lock lock(state->mutex);
    // Once this returns, m_nThreadID and the message queue are ready, so the caller can post
    // messages at once.
    state->cv.wait(lock, [&] { return state->started; });
}

void CWinThread::ThreadMain(CWinThread* self, std::shared_ptr<State> state)
{
    t_thread = self;
    auto& queue = kx::detail::ThreadQueue::Current();  // the queue exists before CreateThread returns
    {
        std::lock_guard lock(state->mutex);
        self->m_nThreadID = GetCurrentThreadId();
        state->started = true;
    }
    state->cv.notify_all();

    queue.SetThreadMessageHandler([self](const MSG& msg) {
        // PreTranslateMessage takes a pointer it may write through, so it gets a copy; a nonzero
        // result ends the handling of the message.
        MSG copy = msg;
        if (!self->PreTranslateMessage(&copy))
            self->DispatchMapMessage(copy.message, copy.wParam, copy.lParam, nullptr);
    });
    int code;
    if (self->m_pfnThreadProc)
        code = static_cast<int>(self->m_pfnThreadProc(self->m_pThreadParams));
    else
        code = self->InitInstance() ? self->Run() : self->ExitInstance();
    // The handler holds self, so it is removed before self can be deleted.
    queue.SetThreadMessageHandler(nullptr);

    if (self->m_bAutoDelete)
        delete self;  // the object goes first; nobody may wait on an auto-deleting thread's object
    t_thread = nullptr;
    {
        // Reached after self may be gone, so from here on only state is used.
        std::lock_guard lock(state->mutex);
        state->exitCode = static_cast<DWORD>(code);
        state->finished = true;
    }
    state->cv.notify_all();
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_nThreadID ? ::PostThreadMessage(m_nThreadID, message, wParam, lParam) : FALSE;
}

BOOL CWinThread::WaitForExit(DWORD timeoutMs)
{
    std::shared_ptr<State> state = state_;
    if (!state)
        return TRUE;
    std::unique_lock lock(state->mutex);
    auto finished = [&] { return state->finished; };
    // INFINITE is a marker and not a length of time, so it needs the wait without a limit.
    if (timeoutMs == INFINITE) {
        state->cv.wait(lock, finished);
        return TRUE;
    }
    return state->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished) ? TRUE : FALSE;
}

DWORD CWinThread::GetExitCode() const
{
    std::shared_ptr<State> state = state_;
    if (!state)
        return STILL_ACTIVE;
    std::lock_guard lock(state->mutex);
    return state->exitCode;
}

// With this default the thread skips Run and ends through ExitInstance; a derived class returns
// TRUE to get the message loop.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run()
{
    const int code = KxRunMessageLoop();
    if (state_) {
        std::lock_guard lock(state_->mutex);
        // Kept for ExitInstance, which returns it as the thread's exit code unless overridden.
        state_->quitCode = code;
    }
    return ExitInstance();
}

int CWinThread::ExitInstance()
{
    if (!state_)
        return 0;
    std::lock_guard lock(state_->mutex);
    return state_->quitCode;
}

BOOL CWinThread::PreTranslateMessage(MSG*) { return FALSE; }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, void* lpSecurityAttrs)
{
    // If m_bAutoDelete is set, the thread deletes this object when it ends. A caller that needs
    // the pointer longer creates the thread suspended and clears the flag before ResumeThread.
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    thread->SetThreadPriority(nPriority);
    if (!thread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           void* lpSecurityAttrs)
{
    // The check makes the static_cast below valid for whatever class the caller passes.
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!thread)
        return nullptr;
    thread->SetThreadPriority(nPriority);
    if (!thread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

CWinThread* AfxGetThread() { return t_thread; }

DWORD WaitForSingleObject(CWinThread* thread, DWORD timeoutMs)
{
    if (!thread)
        return WAIT_FAILED;
    // The wait doesn't consume anything: after the thread has ended, further waits succeed at
    // once.
    return thread->WaitForExit(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(CWinThread* thread, DWORD* exitCode)
{
    if (!thread || !exitCode)
        return FALSE;
    *exitCode = thread->GetExitCode();
    return TRUE;
}
