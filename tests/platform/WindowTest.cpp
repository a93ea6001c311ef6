// Window objects: message maps, creation and destruction, handles.
#include "MessageTestSupport.h"

#include <set>
#include <string>
#include <thread>

namespace {

UINT RegisteredPing() { return RegisterWindowMessage("KX_TEST_PING"); }
UINT g_msgPing = RegisteredPing();

class BaseWnd : public CWnd {
public:
    std::vector<std::string> calls;

    afx_msg LRESULT OnFirst(WPARAM, LPARAM) { calls.push_back("Base::OnFirst"); return 1; }
    afx_msg LRESULT OnSecond(WPARAM, LPARAM) { calls.push_back("Base::OnSecond"); return 2; }
    afx_msg virtual LRESULT OnVirtual(WPARAM, LPARAM) { calls.push_back("Base::OnVirtual"); return 3; }
    afx_msg LRESULT OnPing(WPARAM w, LPARAM) { calls.push_back("Base::OnPing"); return static_cast<LRESULT>(w) + 1; }
    afx_msg void OnSave() { calls.push_back("Base::OnSave"); }
    afx_msg void OnPage(UINT id) { calls.push_back("Base::OnPage " + std::to_string(id)); }
    afx_msg void OnUpdateSave(CCmdUI*) { calls.push_back("Base::OnUpdateSave"); }
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result)
    {
        calls.push_back("Base::OnItemChanged " + std::to_string(nm->idFrom));
        *result = 77;
    }
    afx_msg void OnTimer(UINT_PTR id) override { calls.push_back("Base::OnTimer " + std::to_string(id)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &BaseWnd::OnFirst)
    ON_MESSAGE(WM_USER + 2, &BaseWnd::OnSecond)
    ON_MESSAGE(WM_USER + 3, &BaseWnd::OnVirtual)
    ON_REGISTERED_MESSAGE(g_msgPing, &BaseWnd::OnPing)
    ON_COMMAND(100, &BaseWnd::OnSave)
    ON_UPDATE_COMMAND_UI(100, &BaseWnd::OnUpdateSave)
    ON_COMMAND_RANGE(200, 299, &BaseWnd::OnPage)
    ON_NOTIFY(0xFFFFFF9Bu, 50, &BaseWnd::OnItemChanged)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    afx_msg LRESULT OnFirstAgain(WPARAM, LPARAM) { calls.push_back("Derived::OnFirstAgain"); return 10; }
    LRESULT OnVirtual(WPARAM, LPARAM) override { calls.push_back("Derived::OnVirtual"); return 30; }
    afx_msg void OnPageSpecial() { calls.push_back("Derived::OnPageSpecial"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(WM_USER + 1, &DerivedWnd::OnFirstAgain)
    ON_COMMAND(250, &DerivedWnd::OnPageSpecial)
END_MESSAGE_MAP()

TEST(MessageMap, SubclassEntryWinsAndTheBaseMapHandlesTheRest)
{
    struct Row {
        UINT message;
        LRESULT result;
        const char* handler;
    };
    const Row rows[] = {
        {WM_USER + 1, 10, "Derived::OnFirstAgain"},  // derived map entry first
        {WM_USER + 2, 2, "Base::OnSecond"},          // not in the derived map: base map
        {WM_USER + 3, 30, "Derived::OnVirtual"},     // base entry, virtual handler overridden
        {g_msgPing, 1, "Base::OnPing"},              // registered message from the base map
    };
    DerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    for (const Row& row : rows) {
        wnd.calls.clear();
        EXPECT_EQ(wnd.SendMessage(row.message), row.result) << row.handler;
        ASSERT_EQ(wnd.calls.size(), 1u) << row.handler;
        EXPECT_EQ(wnd.calls[0], row.handler);
    }
    wnd.calls.clear();
    EXPECT_EQ(wnd.SendMessage(WM_USER + 4), 0);  // no entry: DefWindowProc
    EXPECT_TRUE(wnd.calls.empty());
}

TEST(MessageMap, CommandsAndRangesRouteWithTheirIds)
{
    struct Row {
        UINT id;
        const char* handler;
    };
    const Row rows[] = {
        {100, "Base::OnSave"},
        {200, "Base::OnPage 200"},
        {299, "Base::OnPage 299"},
        {250, "Derived::OnPageSpecial"},  // the derived map's single id beats the base range
        {251, "Base::OnPage 251"},
    };
    DerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    for (const Row& row : rows) {
        wnd.calls.clear();
        EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKELONG(row.id, 0), 0), 1) << row.handler;
        ASSERT_EQ(wnd.calls.size(), 1u) << row.handler;
        EXPECT_EQ(wnd.calls[0], row.handler);
    }
    wnd.calls.clear();
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKELONG(300, 0), 0), 0);  // outside every range
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKELONG(199, 0), 0), 0);
    EXPECT_TRUE(wnd.calls.empty());
}

TEST(MessageMap, UpdateHandlersAndHandlerQueries)
{
    DerivedWnd wnd;
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(wnd.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    EXPECT_TRUE(wnd.calls.empty());  // asked, not called
    EXPECT_FALSE(wnd.OnCmdMsg(101, CN_COMMAND, nullptr, &info));

    EXPECT_TRUE(wnd.OnCmdMsg(100, static_cast<int>(CN_UPDATE_COMMAND_UI), nullptr, nullptr));
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], "Base::OnUpdateSave");
}

TEST(MessageMap, NotificationsReachTheirHandlerWithTheResultSlot)
{
    DerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    NMHDR nm;
    nm.idFrom = 50;
    nm.code = 0xFFFFFF9Bu;  // LVN_ITEMCHANGED
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&nm)), 77);
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], "Base::OnItemChanged 50");
    nm.idFrom = 51;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 51, reinterpret_cast<LPARAM>(&nm)), 0);
}

TEST(MessageMap, StandardHandlersAreVirtual)
{
    // BaseWnd has no ON_WM_TIMER; CWnd's map entry calls the override.
    BaseWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    wnd.SendMessage(WM_TIMER, 12);
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], "Base::OnTimer 12");
}

// ------------------------------------------------------------------ lifetime

class LifeWnd : public CWnd {
public:
    explicit LifeWnd(std::vector<std::string>* log, int createResult = 0) : log_(log), createResult_(createResult) {}
    ~LifeWnd() override { log_->push_back("~LifeWnd"); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override
    {
        log_->push_back(std::string("OnCreate ") + (cs->lpszName ? cs->lpszName : ""));
        return createResult_;
    }
    void OnDestroy() override
    {
        log_->push_back(IsWindow(m_hWnd) ? "OnDestroy (still a window)" : "OnDestroy (gone)");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override { log_->push_back("OnNcDestroy"); }
    void PostNcDestroy() override
    {
        log_->push_back("PostNcDestroy");
        delete this;
    }

private:
    std::vector<std::string>* log_;
    int createResult_;
};

TEST(Window, DestroySendsDestroyThenPostNcDestroyWhichMayDeleteTheObject)
{
    std::vector<std::string> log;
    auto* wnd = new LifeWnd(&log);
    ASSERT_TRUE(wnd->CreateMessageWindow("w"));
    const HWND hwnd = wnd->m_hWnd;
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), wnd);
    EXPECT_TRUE(wnd->IsMessageOnly());
    EXPECT_TRUE(wnd->DestroyWindow());
    const std::vector<std::string> expected = {"OnCreate w", "OnDestroy (still a window)", "OnNcDestroy",
                                               "PostNcDestroy", "~LifeWnd"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
}

TEST(Window, CreateFailsWhenOnCreateReturnsMinusOne)
{
    std::vector<std::string> log;
    auto* wnd = new LifeWnd(&log, -1);
    EXPECT_FALSE(wnd->CreateMessageWindow("bad"));  // destroyed and deleted itself
    const std::vector<std::string> expected = {"OnCreate bad", "OnDestroy (still a window)", "OnNcDestroy",
                                               "PostNcDestroy", "~LifeWnd"};
    EXPECT_EQ(log, expected);
}

TEST(Window, WmCloseDestroysByDefault)
{
    std::vector<std::string> log;
    auto* wnd = new LifeWnd(&log);
    ASSERT_TRUE(wnd->CreateMessageWindow());
    const HWND hwnd = wnd->m_hWnd;
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(log.back(), "~LifeWnd");
}

TEST(Window, ChildWindowsGoWithTheirParent)
{
    CWnd parent, child;
    ASSERT_TRUE(parent.CreateMessageWindow());
    ASSERT_TRUE(child.CreateEx(0, nullptr, nullptr, 0, 0, 0, 0, 0, parent.m_hWnd, 42));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    const HWND childHwnd = child.m_hWnd;
    parent.DestroyWindow();
    EXPECT_FALSE(IsWindow(childHwnd));
    EXPECT_FALSE(child.m_hWnd);
}

TEST(Window, OnlyTheOwningThreadDestroys)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageWindow());
    std::thread([&] { EXPECT_FALSE(wnd.DestroyWindow()); }).join();
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(wnd.m_hWnd, &pid), GetCurrentThreadId());
    EXPECT_EQ(pid, GetCurrentProcessId());
}

CWnd* g_leakedWnd = nullptr;

TEST(Window, WindowsOfAThreadThatEndsAreGone)
{
    HWND hwnd;
    std::thread([&] {
        auto* leaked = new CWnd;  // never destroyed by its thread
        leaked->CreateMessageWindow();
        hwnd = leaked->m_hWnd;
        EXPECT_TRUE(IsWindow(hwnd));
        g_leakedWnd = leaked;  // keep it reachable; the window goes with the thread
    }).join();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(g_leakedWnd->m_hWnd);
    delete g_leakedWnd;  // no window left to destroy
}

TEST(IsWindow, FalseAfterDestroyAndOnStaleOrRandomValues)
{
    std::set<uint32_t> seen;
    HWND last;
    for (int i = 0; i < 100; ++i) {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateMessageWindow());
        EXPECT_TRUE(seen.insert(wnd.m_hWnd.id).second) << "handle reused soon after it was freed";
        EXPECT_NE(wnd.m_hWnd.id, 0u);
        last = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(last));
    EXPECT_FALSE(IsWindow(HWND()));
    EXPECT_FALSE(IsWindow(HWND_BROADCAST));
    EXPECT_FALSE(IsWindow(HWND_MESSAGE));
    EXPECT_FALSE(IsWindow(HWND(0x12345678u)));
    EXPECT_FALSE(IsWindow(HWND(0xFFFFFFFFu)));
    EXPECT_FALSE(IsWindow(NULL));
}

TEST(Window, BackendFactoryGivesNonMessageOnlyWindowsTheirBackend)
{
    struct Backend : kx::WindowBackend {
        int* destroyed;
        explicit Backend(int* d) : destroyed(d) {}
        void OnDestroy() override { ++*destroyed; }
    };
    static int destroyed;
    destroyed = 0;
    kx::SetWindowBackendFactory([](CWnd&, const CREATESTRUCT& cs) -> std::unique_ptr<kx::WindowBackend> {
        EXPECT_EQ(std::string(cs.lpszName), "top");
        return std::make_unique<Backend>(&destroyed);
    });
    {
        CWnd top, headless;
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", 0, 0, 0, 100, 100, HWND(), 0));
        ASSERT_TRUE(headless.CreateMessageWindow());
        EXPECT_NE(top.GetBackend(), nullptr);
        EXPECT_FALSE(top.IsMessageOnly());
        EXPECT_EQ(headless.GetBackend(), nullptr);
    }
    kx::SetWindowBackendFactory(nullptr);
    EXPECT_EQ(destroyed, 1);
}

} // namespace
