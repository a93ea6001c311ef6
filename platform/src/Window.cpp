// CWnd on the message core: the window table, creation and destruction, and
// the window procedure with its message-map dispatch.
#include "kxplat/Window.h"
#include "kxplat/CurrentMessage.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "HandlerGuard.h"
#include "MessageQueue.h"
#include "kxplat/HandleTable.h"
#include "kxplat/SenderThreadHandler.h"

using kx::detail::ThreadQueue;
using kx::detail::ThreadQueuePtr;

namespace {

struct WindowRecord {
    CWnd* wnd = nullptr;
    ThreadQueuePtr queue;  // of the owning thread
    HWND parent;
    int ctrlId = 0;
    bool messageOnly = true;
    bool destroying = false;  // owning thread only
    std::mutex propsLock;  // properties may be set from any thread
    std::map<std::string, void*> props;
    // Messages taken on the sending thread; the flag spares other windows' sends the lock.
    std::mutex senderLock;
    std::map<UINT, KxSenderThreadHandler> senderHandlers;
    std::atomic<bool> hasSenderHandlers{false};
};

void ForgetSenderHandlers(WindowRecord& rec)
{
    std::lock_guard lock(rec.senderLock);  // waits for a handler running on a sender
    rec.senderHandlers.clear();
    rec.hasSenderHandlers = false;
}
using WindowRecordPtr = std::shared_ptr<WindowRecord>;

// Window handles start above 0xFFFF, so that HWND_BROADCAST and the small
// special values of the original (HWND_TOP, HWND_BOTTOM) never name a window.
kx::HandleTable<HWND, WindowRecordPtr>& Windows()
{
    static auto* table = new kx::HandleTable<HWND, WindowRecordPtr>(0x00010000u);
    return *table;
}

std::atomic<kx::WindowBackendFactory> g_backendFactory{nullptr};

// The message being handled on this thread, innermost first (for Default and
// InSendMessage). Kept outside the window object, which a handler may delete.
struct CurrentMessage {
    CWnd* wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool fromOtherThread;
    CurrentMessage* outer;
};
thread_local CurrentMessage* t_current = nullptr;

} // namespace

LRESULT KxCallWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread)
{
    CurrentMessage frame{wnd, message, wParam, lParam, fromOtherThread, t_current};
    t_current = &frame;
    struct Restore {
        CurrentMessage* outer;
        ~Restore() { t_current = outer; }
    } restore{frame.outer};
    // Taken first: the handler may delete its window before it throws.
    const CRuntimeClass* type = wnd->GetRuntimeClass();
    const auto where = [type, message] {
        char text[128];
        std::snprintf(text, sizeof text, "message 0x%04X to %s", message, type ? type->m_lpszClassName : "?");
        return std::string(text);
    };
    return kx::detail::GuardHandler(where, [&] { return wnd->WindowProc(message, wParam, lParam); });
}

namespace kx {

void SetWindowBackendFactory(WindowBackendFactory factory) { g_backendFactory.store(factory); }

namespace detail {

LRESULT DeliverToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread)
{
    WindowRecordPtr rec = Windows().Find(hwnd);
    if (!rec || !rec->wnd || !rec->queue->IsCurrentThread())
        return 0;
    return KxCallWindowProc(rec->wnd, message, wParam, lParam, fromOtherThread);
}

bool HandleOnSenderThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    WindowRecordPtr rec = Windows().Find(hwnd);
    if (!rec || !rec->hasSenderHandlers.load(std::memory_order_acquire))
        return false;
    std::lock_guard lock(rec->senderLock);
    const auto it = rec->senderHandlers.find(message);
    return it != rec->senderHandlers.end() && it->second(wParam, lParam, result);
}

ThreadQueuePtr WindowQueue(HWND hwnd)
{
    WindowRecordPtr rec = Windows().Find(hwnd);
    return rec ? rec->queue : nullptr;
}

void ForgetWindowsOf(const ThreadQueue* queue)
{
    for (auto& [hwnd, rec] : Windows().Snapshot()) {
        if (rec->queue.get() != queue)
            continue;
        Windows().Remove(hwnd);
        ForgetSenderHandlers(*rec);
        // The thread ends without destroying its window: its object (if it is
        // ever deleted) must not try to destroy it again.
        if (rec->wnd && rec->wnd->m_hWnd == hwnd)
            rec->wnd->m_hWnd = HWND();
    }
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> out;
    for (auto& [hwnd, rec] : Windows().Snapshot())
        if (!rec->parent && !rec->messageOnly)
            out.push_back(hwnd);
    return out;
}

bool InCrossThreadSend() { return t_current && t_current->fromOtherThread; }

} // namespace detail
} // namespace kx

// ------------------------------------------------------------------ CWnd

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_SHOWWINDOW()
    // Input and painting (handlers in WidgetWnd.cpp).
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_SYSKEYDOWN()
    ON_WM_SYSKEYUP()
    ON_WM_SYSCHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    WindowRecordPtr rec = Windows().Find(m_hWnd);
    if (rec && rec->wnd == this && rec->queue->IsCurrentThread() && !rec->destroying) {
        // As the framework does: the window goes with its object. Only CWnd's
        // own handlers see the messages now; the subclass parts are gone.
        DestroyWindow();
    } else {
        ReleaseHandle();
    }
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hMenu = nIDorHMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    const kx::WindowBackendFactory factory = g_backendFactory.load();
    auto rec = std::make_shared<WindowRecord>();
    rec->wnd = this;
    rec->queue = ThreadQueue::CurrentPtr();
    rec->messageOnly = cs.hwndParent == HWND_MESSAGE || factory == nullptr;
    rec->parent = cs.hwndParent == HWND_MESSAGE ? HWND() : cs.hwndParent;
    rec->ctrlId = static_cast<int>(cs.hMenu);
    if (rec->parent && !IsWindow(rec->parent))
        return FALSE;
    const HWND hwnd = Windows().Add(rec);
    if (!hwnd)
        return FALSE;
    m_hWnd = hwnd;

    if (!rec->messageOnly)
        m_backend = factory(*this, cs);

    if (::SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0
        || ::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // The object may delete itself in PostNcDestroy: touch nothing after this.
        DestroyWindow();
        return FALSE;
    }
    if (IsWindow(hwnd) && m_backend)  // a WM_CREATE handler may have destroyed it again
        m_backend->OnCreated();
    return TRUE;
}

BOOL CWnd::CreateMessageWindow(LPCSTR lpszWindowName)
{
    return CreateEx(0, nullptr, lpszWindowName, 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
}

BOOL CWnd::DestroyWindow()
{
    const HWND hwnd = m_hWnd;
    if (!hwnd)
        return FALSE;
    WindowRecordPtr rec = Windows().Find(hwnd);
    if (!rec || rec->wnd != this) {
        m_hWnd = HWND();
        return FALSE;
    }
    if (!rec->queue->IsCurrentThread() || rec->destroying)
        return FALSE;
    rec->destroying = true;
    ForgetSenderHandlers(*rec);

    ::SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (auto& [child, childRec] : Windows().Snapshot())
        if (childRec->parent == hwnd)
            ::DestroyWindow(child);
    if (m_backend)
        m_backend->OnDestroy();
    rec->queue->KillTimersOf(hwnd);
    ::SendMessage(hwnd, WM_NCDESTROY, 0, 0);

    ReleaseHandle();
    PostNcDestroy();  // may delete this
    return TRUE;
}

void CWnd::ReleaseHandle()
{
    const HWND hwnd = m_hWnd;
    m_hWnd = HWND();
    if (!hwnd)
        return;
    if (WindowRecordPtr rec = Windows().Find(hwnd); rec && rec->wnd == this) {
        ForgetSenderHandlers(*rec);
        rec->queue->KillTimersOf(hwnd);
        Windows().Remove(hwnd);
    }
    m_backend.reset();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    return rec ? rec->wnd : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return m_hWnd ? ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hWnd ? ::KillTimer(m_hWnd, nIDEvent) : FALSE; }

CWnd* CWnd::GetParent() const { return FromHandle(GetParentHwnd()); }

HWND CWnd::GetParentHwnd() const { return ::GetParent(m_hWnd); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return ::SetDlgCtrlID(m_hWnd, nID); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : HWND()));
}

BOOL CWnd::IsMessageOnly() const
{
    WindowRecordPtr rec = Windows().Find(m_hWnd);
    return rec && rec->messageOnly;
}

void CWnd::SetBackend(std::unique_ptr<kx::WindowBackend> backend) { m_backend = std::move(backend); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    return DispatchMapMessage(message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const HWND hWndCtrl(static_cast<uint32_t>(lParam));
    int nCode = HIWORD(wParam);
    if (!hWndCtrl)
        nCode = CN_COMMAND;  // a menu item or an accelerator
    // The control that sent it may handle it itself (ON_CONTROL_REFLECT).
    CWnd* control = hWndCtrl && hWndCtrl != m_hWnd ? FromHandle(hWndCtrl) : nullptr;
    if (control && control->ReflectCommand(UINT(nCode)))
        return TRUE;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    if (!nmhdr)
        return FALSE;
    AFX_NOTIFY notify{pResult, nmhdr};
    // The control that sent it may handle it itself (ON_NOTIFY_REFLECT).
    CWnd* control = nmhdr->hwndFrom != m_hWnd ? FromHandle(nmhdr->hwndFrom) : nullptr;
    if (control && control->ReflectNotify(notify))
        return TRUE;
    const UINT nID = static_cast<UINT>(nmhdr->idFrom);
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(LOWORD(nmhdr->code), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::ReflectCommand(UINT nCode)
{
    return OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(nCode), KX_WM_REFLECT_COMMAND)), nullptr, nullptr);
}

BOOL CWnd::ReflectNotify(AFX_NOTIFY& notify)
{
    const int code = static_cast<int>(MAKELONG(LOWORD(notify.pNMHDR->code), KX_WM_REFLECT_NOTIFY));
    return OnCmdMsg(0, code, &notify, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_backend && m_backend->DefaultProc(message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return 0;
    }
}

const MSG* KxGetCurrentMessage()
{
    thread_local MSG current;
    current = t_current ? MSG{t_current->wnd ? t_current->wnd->m_hWnd : HWND{}, t_current->message,
                              t_current->wParam, t_current->lParam, 0}
                        : MSG{};
    return &current;
}

LRESULT CWnd::Default()
{
    if (!t_current || t_current->wnd != this)
        return 0;
    return DefWindowProc(t_current->message, t_current->wParam, t_current->lParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PostNcDestroy() {}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }

// ------------------------------------------------------------------ free functions

HWND GetParent(HWND hWnd)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    return rec ? rec->parent : HWND();
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    return rec ? rec->ctrlId : 0;
}

int SetDlgCtrlID(HWND hWnd, int id)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    if (!rec)
        return 0;
    return std::exchange(rec->ctrlId, id);
}

HWND SetParent(HWND child, HWND newParent)
{
    WindowRecordPtr rec = Windows().Find(child);
    if (!rec || (newParent && !Windows().Find(newParent)))
        return HWND();
    const HWND old = std::exchange(rec->parent, newParent);
    if (rec->wnd)
        if (kx::WindowBackend* backend = rec->wnd->GetBackend())
            backend->OnParentChanged();
    return old;
}

BOOL DestroyWindow(HWND hWnd)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd ? wnd->DestroyWindow() : FALSE;
}

BOOL KxSetSenderThreadHandler(HWND hwnd, UINT message, KxSenderThreadHandler handler)
{
    WindowRecordPtr rec = Windows().Find(hwnd);
    if (!rec)
        return FALSE;
    std::lock_guard lock(rec->senderLock);
    if (handler)
        rec->senderHandlers[message] = std::move(handler);
    else
        rec->senderHandlers.erase(message);
    rec->hasSenderHandlers.store(!rec->senderHandlers.empty(), std::memory_order_release);
    return TRUE;
}

BOOL SetProp(HWND hWnd, LPCSTR name, void* data)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    if (!rec || !name)
        return FALSE;
    std::lock_guard lock(rec->propsLock);
    rec->props[name] = data;
    return TRUE;
}

void* GetProp(HWND hWnd, LPCSTR name)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    if (!rec || !name)
        return nullptr;
    std::lock_guard lock(rec->propsLock);
    auto it = rec->props.find(name);
    return it == rec->props.end() ? nullptr : it->second;
}

void* RemoveProp(HWND hWnd, LPCSTR name)
{
    WindowRecordPtr rec = Windows().Find(hWnd);
    if (!rec || !name)
        return nullptr;
    std::lock_guard lock(rec->propsLock);
    auto it = rec->props.find(name);
    if (it == rec->props.end())
        return nullptr;
    void* data = it->second;
    rec->props.erase(it);
    return data;
}

BOOL IsWindow(HWND hwnd) { return hwnd && Windows().Contains(hwnd) ? TRUE : FALSE; }
