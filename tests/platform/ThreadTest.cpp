// Worker threads, CWinThread worker and user-interface threads, thread ids.
#include "MessageTestSupport.h"

#include <atomic>
#include <set>

#include <kxplat/Sync.h>
#include <kxplat/Time.h>

namespace {

TEST(ThreadId, DistinctPerThreadAndTheMainThreadIsKnown)
{
    const DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    EXPECT_TRUE(KxIsMainThread());
    EXPECT_EQ(KxGetMainThreadId(), mine);
    DWORD other = 0;
    bool otherIsMain = true;
    std::thread([&] {
        other = GetCurrentThreadId();
        otherIsMain = KxIsMainThread();
    }).join();
    EXPECT_NE(other, mine);
    EXPECT_FALSE(otherIsMain);
}

TEST(WorkerThread, StopsAndJoinsWhenDestroyed)
{
    std::atomic<int> rounds{0};
    std::atomic<bool> ended{false};
    DWORD id = 0;
    {
        kx::WorkerThread worker([&](kx::WorkerThread& self) {
            while (!self.WaitForStop(5))
                ++rounds;
            ended = true;
        });
        while (rounds.load() < 3)
            Sleep(1);
        EXPECT_TRUE(worker.IsRunning());
        id = worker.ThreadId();
        EXPECT_FALSE(worker.Start([](kx::WorkerThread&) {}));  // one at a time
    }
    EXPECT_TRUE(ended.load());
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
}

TEST(WorkerThread, AStopWakesALongWaitAtOnce)
{
    kx::WorkerThread worker([](kx::WorkerThread& self) { self.WaitForStop(INFINITE); });
    Sleep(10);
    const DWORD start = GetTickCount();
    worker.RequestStop();
    worker.Join();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(worker.IsRunning());
}

UINT AddOne(LPVOID param)
{
    auto* value = static_cast<std::atomic<int>*>(param);
    ++*value;
    return 41 + static_cast<UINT>(value->load());
}

TEST(AfxBeginThread, RunsTheProcedureAndReportsItsExitCode)
{
    std::atomic<int> value{0};
    CWinThread* thread = AfxBeginThread(AddOne, &value, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    Sleep(20);
    EXPECT_EQ(value.load(), 0);  // suspended
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    thread->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(value.load(), 1);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    delete thread;
}

// A user-interface thread: a window of its own and thread messages in its map.
class UiThread : public CWinThread {
    DECLARE_DYNCREATE(UiThread)
public:
    static std::atomic<int> s_instances;
    static std::vector<WPARAM>* s_got;
    static CEvent* s_ready;
    static CEvent* s_done;

    UiThread() { ++s_instances; }
    ~UiThread() override { --s_instances; }

    BOOL InitInstance() override
    {
        wnd_ = new kxtest::RecordingWnd;
        wnd_->onMessage = [](UINT, WPARAM w, LPARAM) -> LRESULT { return static_cast<LRESULT>(w) + 1; };
        const BOOL ok = wnd_->CreateMessageWindow();
        s_ready->SetEvent();
        return ok;
    }
    int ExitInstance() override
    {
        delete wnd_;
        const int code = CWinThread::ExitInstance();
        s_done->SetEvent();
        return code;
    }
    HWND WindowHandle() const { return wnd_ ? wnd_->m_hWnd : HWND(); }

protected:
    afx_msg void OnWork(WPARAM w, LPARAM) { s_got->push_back(w); }
    afx_msg void OnStop(WPARAM w, LPARAM) { PostQuitMessage(static_cast<int>(w)); }
    DECLARE_MESSAGE_MAP()

private:
    kxtest::RecordingWnd* wnd_ = nullptr;
};

std::atomic<int> UiThread::s_instances{0};
std::vector<WPARAM>* UiThread::s_got = nullptr;
CEvent* UiThread::s_ready = nullptr;
CEvent* UiThread::s_done = nullptr;

IMPLEMENT_DYNCREATE(UiThread, CWinThread)

BEGIN_MESSAGE_MAP(UiThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 1, &UiThread::OnWork)
    ON_THREAD_MESSAGE(WM_APP + 2, &UiThread::OnStop)
END_MESSAGE_MAP()

TEST(CWinThread, UserInterfaceThreadRunsItsLoopUntilQuit)
{
    std::vector<WPARAM> got;
    CEvent ready(FALSE, TRUE), done(FALSE, TRUE);
    UiThread::s_ready = &ready;
    UiThread::s_got = &got;
    UiThread::s_done = &done;

    auto* thread = static_cast<UiThread*>(AfxBeginThread(RUNTIME_CLASS(UiThread)));
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(thread->m_nThreadID, 0u);  // known when AfxBeginThread returns
    // Thread messages posted before InitInstance ends wait in the queue.
    ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 1, 0, 0));
    ASSERT_EQ(WaitForSingleObject(ready, 5000), WAIT_OBJECT_0);
    // The thread owns its window: a send from here runs there.
    const HWND hwnd = thread->WindowHandle();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), thread->m_nThreadID);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 9, 0), 10);

    for (WPARAM i = 1; i < 20; ++i)
        ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 1, i, 0));
    ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 2, 5, 0));
    ASSERT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    // Auto-delete: the object goes when the thread ends.
    for (int i = 0; i < 500 && UiThread::s_instances.load() != 0; ++i)
        Sleep(2);
    EXPECT_EQ(UiThread::s_instances.load(), 0);
    ASSERT_EQ(got.size(), 20u);
    for (WPARAM i = 0; i < 20; ++i)
        EXPECT_EQ(got[i], i);
    EXPECT_FALSE(IsWindow(hwnd));
}

} // namespace
