// The application object, its idle processing and its profile functions.
#include "kxplat/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBasicTimer>
#include <QTimerEvent>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Profile.h"
#include "kxplat/Resources.h"
#include "kxplat/Text.h"
#include "kxplat/Window.h"

namespace {

CWinApp* g_app = nullptr;  // the first application object

// Calls OnIdle when the thread has nothing else to do: a zero timer fires once
// the queued events are handled; it keeps firing while OnIdle asks for more,
// and any other event (a message, input) starts the count again at 0.
class IdleDriver final : public QObject {
public:
    explicit IdleDriver(CWinApp& app) : app_(app)
    {
        QCoreApplication::instance()->installEventFilter(this);
        timer_.start(0, this);
    }
    ~IdleDriver() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (target != this && !inIdle_ && IsWork(event->type())) {
            count_ = 0;
            if (!timer_.isActive())
                timer_.start(0, this);
        }
        return false;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != timer_.timerId())
            return;
        inIdle_ = true;
        const bool more = app_.OnIdle(count_++);
        inIdle_ = false;
        if (!more)
            timer_.stop();
    }

private:
    // Painting does not end idleness, as on the original.
    static bool IsWork(QEvent::Type type)
    {
        return type != QEvent::Paint && type != QEvent::UpdateRequest && type != QEvent::UpdateLater;
    }

    CWinApp& app_;
    QBasicTimer timer_;
    LONG count_ = 0;
    bool inIdle_ = false;
};

char* Duplicate(const std::string& text) { return strdup(text.c_str()); }

void FreeString(LPCSTR& text)
{
    std::free(const_cast<char*>(text));
    text = nullptr;
}

// The program file's name without folder and extension.
std::string ExeName()
{
    const std::string file = kx::FileNameOf(kx::GetProgramFilePath());
    const size_t dot = kx::ReverseFindChar(file, '.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = strdup(lpszAppName);
    m_nThreadID = GetCurrentThreadId();
    m_bAutoDelete = FALSE;
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
    FreeString(m_pszAppName);
    FreeString(m_pszExeName);
    FreeString(m_pszProfileName);
}

BOOL CWinApp::InitApplication()
{
    if (!m_pszExeName)
        m_pszExeName = Duplicate(ExeName());
    if (!m_pszAppName)
        m_pszAppName = strdup(m_pszExeName);
    if (!m_pszProfileName)
        m_pszProfileName = Duplicate(kx::GetProgramFolder() + m_pszExeName + ".ini");
    return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    std::optional<IdleDriver> idle;  // idle processing rides on the Qt event loop
    if (QCoreApplication::instance())
        idle.emplace(*this);
    m_nExitCode = KxRunMessageLoop();
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // The first idle call after work lets the main frame update its bars.
    if (lCount == 0 && m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return FALSE;
}

int CWinApp::ExitInstance()
{
    kx::FlushProfileCache();
    return m_nExitCode;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    return WritePrivateProfileString(lpszSection, lpszEntry, std::to_string(nValue).c_str(), m_pszProfileName);
}

std::string CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    // Grows the buffer until the value fits (the function cuts at size - 1).
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD n = GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", buffer.data(),
                                                DWORD(buffer.size()), m_pszProfileName);
        if (n + 1 < buffer.size() || buffer.size() >= (1u << 24))
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    const HICON icon = KxLoadIconResource(nIDResource);
    return icon ? icon : KxLoadStandardIcon(nIDResource);
}

HICON CWinApp::LoadStandardIcon(UINT nIconName) const { return KxLoadStandardIcon(nIconName); }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    const HCURSOR cursor = KxLoadCursorResource(nIDResource);
    return cursor ? cursor : KxLoadStandardCursor(nIDResource);
}

HCURSOR CWinApp::LoadStandardCursor(UINT nCursorName) const { return KxLoadStandardCursor(nCursorName); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    static int s_argc;  // QApplication keeps a reference to it
    s_argc = argc;
    std::unique_ptr<QApplication> widgets;
    if (!QCoreApplication::instance())
        widgets = std::make_unique<QApplication>(s_argc, argv);

    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            app->commandLine_ += ' ';
        app->commandLine_ += kx::Utf8ToGbk(argv[i]);
    }
    app->m_lpCmdLine = app->commandLine_.c_str();

    if (!app->InitApplication() || !app->InitInstance()) {
        if (CWnd* main = app->m_pMainWnd)
            main->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
