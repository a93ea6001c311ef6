// The application object: the program's one CWinApp, started by AfxWinMain.
//
//   class CMyApp : public CWinApp {
//   public:
//       BOOL InitInstance() override;   // make and show m_pMainWnd
//       BOOL OnIdle(LONG lCount) override;
//   };
//   CMyApp theApp;
//   int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
//
// Run is the main thread's message loop: it ends with WM_QUIT (PostQuitMessage,
// posted also when the main window is destroyed) and returns ExitInstance's
// code. Between messages, whenever the thread would wait, OnIdle runs with a
// count that starts at 0 after each message and rises while it returns TRUE.
#pragma once

#include <string>

#include "kxplat/Picture.h"
#include "kxplat/Thread.h"

class KXPLAT_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The first application object made in the process is the application
    // (a library's own object, made later, is not).
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The framework's strings, each allocated with malloc (strdup) and freed
    // by the object: a program that replaces one frees the old value first.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;      // the program file's name without extension
    LPCSTR m_pszProfileName = nullptr;  // the .ini of the profile functions (GBK path)
    LPCSTR m_lpCmdLine = "";            // the arguments after the program name, GBK (not freed)
    int m_nCmdShow = 1;                 // SW_SHOWNORMAL

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int Run() override;
    // Idle work; TRUE asks for another call before the thread waits again.
    virtual BOOL OnIdle(LONG lCount);
    int ExitInstance() override;

    // The application profile: the private profile file m_pszProfileName
    // (by default <program folder>\<program name>.ini).
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    std::string GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // Icons and cursors of the resource tables, or the system's.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(UINT nIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(UINT nCursorName) const;

    int m_nExitCode = 0;  // of the WM_QUIT that ended Run

private:
    friend int AfxWinMain(int argc, char** argv);
    std::string commandLine_;  // m_lpCmdLine points here
};

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();

// Starts the application: a widget application when none exists yet, the
// defaults of the names above, InitApplication, InitInstance and Run (or
// ExitInstance when initialisation fails). Returns the exit code.
int AfxWinMain(int argc, char** argv);

#pragma GCC visibility pop
