// The message functions of Messages.h over the per-thread queues.
#include "kxplat/Messages.h"

#include <unistd.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "HandlerGuard.h"
#include "MessageQueue.h"
#include "kxplat/Thread.h"
#include "kxplat/Time.h"

using kx::detail::ThreadQueue;
using kx::detail::ThreadQueuePtr;

namespace kx::detail {
bool InCrossThreadSend();
bool HandleOnSenderThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
}

namespace {

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    return m;
}

bool SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, LRESULT* result)
{
    *result = 0;
    ThreadQueuePtr q = kx::detail::WindowQueue(hwnd);
    if (!q)
        return false;
    if (q->IsCurrentThread()) {
        *result = kx::detail::DeliverToWindow(hwnd, message, wParam, lParam, false);
        return true;
    }
    if (kx::detail::HandleOnSenderThread(hwnd, message, wParam, lParam, result))
        return true;
    return q->SendAndWait(hwnd, message, wParam, lParam, timeoutMs, result);
}

// Message names compare without regard to ASCII case. Only single bytes are
// folded: a GBK trail byte can lie in 'A'..'Z' and must stay as it is.
std::string FoldName(LPCSTR name)
{
    std::string key;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (*p >= 0x81 && *p <= 0xFE && p[1] != 0) {
            key += static_cast<char>(p[0]);
            key += static_cast<char>(p[1]);
            ++p;
        } else {
            key += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + ('a' - 'A') : *p);
        }
    }
    return key;
}

} // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : kx::detail::TopLevelWindows())
            SendMessage(h, message, wParam, lParam);
        return 0;
    }
    LRESULT result = 0;
    SendTo(hwnd, message, wParam, lParam, INFINITE, &result);
    return result;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT /*flags*/,
                           UINT timeoutMs, DWORD_PTR* result)
{
    LRESULT r = 0;
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : kx::detail::TopLevelWindows())
            SendTo(h, message, wParam, lParam, timeoutMs, &r);
        if (result)
            *result = 0;
        return 1;
    }
    const bool ok = SendTo(hwnd, message, wParam, lParam, timeoutMs, &r);
    if (ok && result)
        *result = static_cast<DWORD_PTR>(r);
    return ok ? 1 : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return ThreadQueue::Current().Post(MakeMsg(HWND(), message, wParam, lParam)) ? TRUE : FALSE;
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : kx::detail::TopLevelWindows())
            PostMessage(h, message, wParam, lParam);
        return TRUE;
    }
    ThreadQueuePtr q = kx::detail::WindowQueue(hwnd);
    return q && q->Post(MakeMsg(hwnd, message, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadQueuePtr q = ThreadQueue::FromThreadId(threadId);
    if (!q && threadId == GetCurrentThreadId())
        q = ThreadQueue::CurrentPtr();
    return q && q->Post(MakeMsg(HWND(), message, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue::Current().Post(MakeMsg(HWND(), WM_QUIT, static_cast<WPARAM>(exitCode), 0));
}

BOOL InSendMessage() { return kx::detail::InCrossThreadSend() ? TRUE : FALSE; }

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    struct Names {
        std::mutex mutex;
        std::unordered_map<std::string, UINT> numbers;
        UINT next = KX_REGISTERED_MESSAGE_FIRST;
    };
    // Never destroyed: static initialisers of other modules may register late
    // and static destructors may still look names up.
    static Names* names = new Names;
    std::string key = FoldName(name);
    std::lock_guard lock(names->mutex);
    auto it = names->numbers.find(key);
    if (it != names->numbers.end())
        return it->second;
    if (names->next > KX_REGISTERED_MESSAGE_LAST)
        return 0;
    const UINT number = names->next++;
    names->numbers.emplace(std::move(key), number);
    return number;
}

UINT RegisterWindowMessageA(LPCSTR name) { return RegisterWindowMessage(name); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    ThreadQueuePtr q = kx::detail::WindowQueue(hwnd);
    if (!q)
        return 0;
    if (processId)
        *processId = static_cast<DWORD>(getpid());
    return q->ThreadId();
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc)
{
    if (hwnd) {
        ThreadQueuePtr q = kx::detail::WindowQueue(hwnd);
        return q ? q->SetTimer(hwnd, idEvent, elapseMs, proc) : 0;
    }
    return ThreadQueue::Current().SetTimer(HWND(), idEvent, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR idEvent)
{
    if (hwnd) {
        ThreadQueuePtr q = kx::detail::WindowQueue(hwnd);
        return q && q->KillTimer(hwnd, idEvent) ? TRUE : FALSE;
    }
    ThreadQueue* q = ThreadQueue::CurrentIfAny();
    return q && q->KillTimer(HWND(), idEvent) ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    ThreadQueue& q = ThreadQueue::Current();
    if (!(removeFlags & PM_NOYIELD) && kx::detail::QtLoopAvailable()) {
        kx::detail::FrameScope frame(q, {kx::detail::LoopKind::Retrieve});
        kx::detail::ProcessQtEvents(false);
    }
    q.ProcessSent();
    if (q.TakePosted(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0))
        return TRUE;
    int code = 0;
    if (q.TakePendingQuit(&code)) {
        if (!(removeFlags & PM_REMOVE))
            q.Post(MakeMsg(HWND(), WM_QUIT, static_cast<WPARAM>(code), 0));  // still there next time
        *msg = MakeMsg(HWND(), WM_QUIT, static_cast<WPARAM>(code), 0);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return FALSE;
    ThreadQueue& q = ThreadQueue::Current();
    for (;;) {
        if (PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE | PM_NOYIELD))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (kx::detail::QtLoopAvailable()) {
            kx::detail::FrameScope frame(q, {kx::detail::LoopKind::Retrieve});
            kx::detail::ProcessQtEvents(true);
        } else {
            q.WaitForWork(100);
        }
    }
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        ThreadQueuePtr q = msg->hwnd ? kx::detail::WindowQueue(msg->hwnd) : ThreadQueue::CurrentPtr();
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (q && q->IsCurrentThread() && q->IsTimerProc(msg->hwnd, msg->wParam, proc)) {
            kx::detail::CallTimerProc(proc, msg->hwnd, msg->wParam, GetTickCount());
            return 0;
        }
    }
    if (!msg->hwnd)
        return 0;
    return kx::detail::DeliverToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam, false);
}

BOOL WaitMessage()
{
    ThreadQueue& q = ThreadQueue::Current();
    if (q.HasPosted())
        return TRUE;
    if (kx::detail::QtLoopAvailable()) {
        kx::detail::FrameScope frame(q, {kx::detail::LoopKind::Retrieve});
        kx::detail::ProcessQtEvents(true);
    } else {
        q.WaitForWork(INFINITE);
    }
    return TRUE;
}
