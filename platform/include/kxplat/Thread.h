// Threads: thread ids, an RAII worker thread with a stop flag, and the
// framework's CWinThread / AfxBeginThread for worker and user-interface threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "kxplat/MessageMap.h"
#include "kxplat/Sync.h"

// The calling thread's id (the system's thread id; the main thread's equals
// the process id). Ids of ended threads may come again, as on the original.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// The id of the process's main thread (the one that runs the GUI) and a test for it.
DWORD KxGetMainThreadId();
bool KxIsMainThread();

namespace kx {

// A worker thread that is asked to stop and joined when it goes out of scope.
//
//   kx::WorkerThread worker([](kx::WorkerThread& self) {
//       while (!self.WaitForStop(1000))   // poll once a second until stopped
//           DoWork();
//   });
class KXPLAT_API WorkerThread {
public:
    using Body = std::function<void(WorkerThread& self)>;

    WorkerThread() = default;
    explicit WorkerThread(Body body) { Start(std::move(body)); }
    ~WorkerThread();  // RequestStop, then Join
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the body on a new thread; false when one is still attached.
    bool Start(Body body);
    void RequestStop();
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }
    // Sleeps up to ms; true (at once) when a stop has been requested.
    bool WaitForStop(DWORD ms);
    // Waits for the body to end (no-op without a thread or on the thread itself).
    void Join();
    // True while the body runs.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // The thread's id once started (0 before).
    DWORD ThreadId() const { return threadId_.load(std::memory_order_acquire); }
    // A flag that the body's helpers can poll (true = keep running).
    const std::atomic<bool>& StopFlag() const { return stop_; }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<DWORD> threadId_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
};

} // namespace kx

using AFX_THREADPROC = UINT (*)(LPVOID);

#define CREATE_SUSPENDED               0x00000004u
#define STILL_ACTIVE                   259u
#define THREAD_PRIORITY_LOWEST         (-2)
#define THREAD_PRIORITY_BELOW_NORMAL   (-1)
#define THREAD_PRIORITY_NORMAL         0
#define THREAD_PRIORITY_ABOVE_NORMAL   1
#define THREAD_PRIORITY_HIGHEST        2
#define THREAD_PRIORITY_IDLE           (-15)
#define THREAD_PRIORITY_TIME_CRITICAL  15

class CWnd;

// A thread of the framework. A worker thread runs a thread procedure; a
// user-interface thread (a subclass created with new and started with
// CreateThread) runs InitInstance, then its message loop (Run) until WM_QUIT,
// then ExitInstance. Thread messages (PostThreadMessage) reach the thread's
// message map (ON_THREAD_MESSAGE) after PreTranslateMessage.
// With m_bAutoDelete (the default) the object deletes itself when the thread
// ends; set it FALSE to wait for the thread and read its exit code.
class KXPLAT_API CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread and returns once it runs and has its message queue
    // (or, with CREATE_SUSPENDED, without starting it).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, void* lpSecurityAttrs = nullptr);
    // Starts a thread created suspended; returns the previous suspend count.
    DWORD ResumeThread();
    BOOL SetThreadPriority(int nPriority);
    int GetThreadPriority() const { return priority_; }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // TRUE when the thread ended within timeoutMs.
    BOOL WaitForExit(DWORD timeoutMs);
    // STILL_ACTIVE while the thread runs, then its exit code.
    DWORD GetExitCode() const;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // A thread message before it goes to the message map; TRUE when handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    CWnd* m_pMainWnd = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    struct State;  // shared with the running thread

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Start();
    static void ThreadMain(CWinThread* self, std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    int priority_ = THREAD_PRIORITY_NORMAL;
    bool suspended_ = false;
};

// Creates an object of a CWinThread subclass by its runtime class (a
// user-interface thread) and starts it.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);

// Starts a worker thread running pfnThreadProc(pParam).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);

// The thread object of the calling thread when it was started as a CWinThread.
CWinThread* AfxGetThread();

// WAIT_OBJECT_0 when the thread ended within the time, WAIT_TIMEOUT otherwise.
DWORD WaitForSingleObject(CWinThread* thread, DWORD timeoutMs);
BOOL GetExitCodeThread(CWinThread* thread, DWORD* exitCode);
