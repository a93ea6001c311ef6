// The application object: its run loop with idle processing, its end with the
// main window, the profile functions over the program's .ini, and threads
// with their own message loops beside the GUI thread.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GuiTestSupport.h"
#include "WidgetBackend.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Profile.h"
#include "kxplat/WinApp.h"

namespace {

// Records each idle count so that the test can check the sequence after the loop has ended.
class IdleApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;

    BOOL OnIdle(LONG lCount) override
    {
        idleCounts.push_back(lCount);
        // Counts 0 and 1 ask for more and 2 declines, so an undisturbed idle time records 0, 1, 2.
        return lCount < 2;  // three calls per idle time
    }
};

TEST(App, RunIdlesBetweenMessagesAndEndsWithTheMainWindow)
{
    IdleApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    auto* main = new CWnd;
    ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), 0));
    app.m_pMainWnd = main;
    EXPECT_EQ(AfxGetMainWnd(), main);

    size_t countsBeforeMessage = 0;
    // By 50 ms the first idle calls should be over. The number of calls is stored before posting,
    // so it is also the index of the first call made after the message.
    QTimer::singleShot(50, [&] {
        countsBeforeMessage = app.idleCounts.size();
        PostMessage(main->m_hWnd, WM_USER, 0, 0);
    });
    // Destroying the main window is what ends Run here. The CWnd object itself outlives its window
    // and is deleted by hand afterwards.
    QTimer::singleShot(100, [&] { main->DestroyWindow(); });
    EXPECT_EQ(app.Run(), 0);
    delete main;

    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // Each idle time counts up from 0 while OnIdle asks for more, and stops after it declines.
    const std::vector<LONG>& counts = app.idleCounts;
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts[0], 0);
    // A message may cut an idle time short, so a restart at 0 is allowed at any point: 0, 1, 0, 1,
    // 2 passes, but 0, 2 fails.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_TRUE(counts[i] == 0 || counts[i] == counts[i - 1] + 1) << testing::PrintToString(counts);
    // search_n takes the count before the value: this looks for one 2, the last call of a complete
    // idle time.
    EXPECT_NE(std::search_n(counts.begin(), counts.end(), 1, 2), counts.end()) << "a whole idle time ran";
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 2) << "idle stops when OnIdle says so";
    ASSERT_LT(countsBeforeMessage, app.idleCounts.size()) << "the posted message wakes idle processing again";
    EXPECT_EQ(app.idleCounts[countsBeforeMessage], 0);
}

TEST(App, RunReturnsTheQuitCode)
{
    CWinApp app;
    // The timer fires once Run is dispatching events, so the quit message arrives inside the loop
    // and its code 7 becomes the result.
    QTimer::singleShot(0, [] { PostQuitMessage(7); });
    EXPECT_EQ(app.Run(), 7);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppProfile, ValuesGoToTheProgramsIni)
{
    CWinApp app;
    ASSERT_TRUE(app.InitApplication());
    EXPECT_STREQ(app.m_pszExeName, "gui_tests");
    const std::string defaultProfile = app.m_pszProfileName;
    // 14 is the length of "\gui_tests.ini": the backslash, nine letters of the name and four for
    // the extension.
    EXPECT_EQ(defaultProfile.substr(defaultProfile.size() - 14), "\\gui_tests.ini");

    const std::string path = (std::filesystem::path(::testing::TempDir()) / "quillon-app-profile.ini").string();
    std::filesystem::remove(path);
    // The name is a malloc'd string, so it is released with free and replaced with a strdup copy,
    // which can be released the same way.
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = strdup(path.c_str());

    EXPECT_TRUE(app.WriteProfileInt("Main", "Count", -5));
    EXPECT_TRUE(app.WriteProfileString("Main", "Name", "上证指数"));
    const std::string longValue(1000, 'x');
    EXPECT_TRUE(app.WriteProfileString("Main", "Long", longValue.c_str()));
    // The file is read directly further down, past the profile functions, so cached writes must be
    // out by then.
    kx::FlushProfileCache();

    // Section and key differ in case from those written and must still match. The result is
    // unsigned, so -5 comes back as 4294967291.
    EXPECT_EQ(app.GetProfileInt("main", "count", 0), static_cast<UINT>(-5));
    EXPECT_EQ(app.GetProfileInt("Main", "Missing", 42), 42u);
    EXPECT_EQ(app.GetProfileString("Main", "Name"), "上证指数");
    EXPECT_EQ(app.GetProfileString("Main", "Missing", "默认"), "默认");
    EXPECT_EQ(app.GetProfileString("Main", "Long"), longValue);
    const std::string file = ReadFile(path);
    EXPECT_NE(file.find("[Main]"), std::string::npos);
    EXPECT_NE(file.find("Name=上证指数"), std::string::npos);
}

class CountingWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answers with the id of the thread that runs the handler, which tells the sender where
        // the message was handled.
        if (message == WM_USER)
            return static_cast<LRESULT>(GetCurrentThreadId());
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(AppThreads, UserInterfaceThreadsRunTheirOwnLoopWithHeadlessWindows)
{
    struct Thread : CWinThread {
        CountingWnd wnd;
        // The window is created here, on the new thread, so it belongs to that thread's loop. A
        // zero result would keep the loop from starting.
        BOOL InitInstance() override { return wnd.CreateEx(0, nullptr, "ui", WS_POPUP, 0, 0, 10, 10, HWND(), 0); }
        int ExitInstance() override
        {
            // A window can be destroyed only by the thread that created it, so this happens before
            // the thread ends.
            wnd.DestroyWindow();
            return CWinThread::ExitInstance();
        }
    } thread;
    // The thread object lives on the stack and must not delete itself when it finishes.
    thread.m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return IsWindow(thread.wnd.m_hWnd) != FALSE; }, 5000));

    EXPECT_TRUE(KxIsMainThread());
    // SendMessage to another thread's window blocks until that thread has handled it, so the
    // returned id is ready here.
    const DWORD handledOn = static_cast<DWORD>(SendMessage(thread.wnd.m_hWnd, WM_USER, 0, 0));
    EXPECT_EQ(handledOn, thread.m_nThreadID);
    EXPECT_NE(handledOn, KxGetMainThreadId());
    EXPECT_EQ(KxWidgetOf(thread.wnd.m_hWnd), nullptr) << "widgets belong to the GUI thread";

    // The 3 travels as the quit message's wParam and must come back as the thread's exit code.
    thread.PostThreadMessage(WM_QUIT, 3, 0);
    ASSERT_TRUE(thread.WaitForExit(5000));
    EXPECT_EQ(thread.GetExitCode(), 3u);
}

}  // namespace
