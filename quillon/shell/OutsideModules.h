// The optional outside modules, loaded by file name from the program folder
// when present: the information download module, the chat module and the
// trading window. A missing file only disables the feature.
#pragma once

#include <CommRecords.h>

#include <kxplat/DynamicLibrary.h>

#include <string>

class CWnd;

// The saved login of a site's server entry (-1: the current server).
using SiteLoginRecord = UserLogin;
int ReadSiteLogin(const char* siteSection, SiteLoginRecord& login, int entry);

// Download.dll
class CDownloadModule {
public:
    using StartFn = int (*)();
    using EndFn = int (*)();
    using OperatorFn = int (*)(void* item);
    using SetOptionFn = int (*)(int option, void* value);

    CDownloadModule() = default;
    virtual ~CDownloadModule();
    CDownloadModule(const CDownloadModule&) = delete;
    CDownloadModule& operator=(const CDownloadModule&) = delete;

    int Load();
    // The export's status, 0 when not bound.
    int OperatorA(void* downloadItem);

private:
    HMODULE m_module;
    StartFn m_start = nullptr;  // bound, never called
    EndFn m_end = nullptr;      // bound, never called
    OperatorFn m_operator = nullptr;
    SetOptionFn m_setOption = nullptr;  // bound, never called
};

// kxwin.dll, the chat module "Orvix".
class CKxWinModule {
public:
    using RegisterDialogFn = int (*)();
    using AutoLoginFn = int (*)(const char* user, const char* password, int proxyKind, const char* proxyAddress,
                                const char* proxyPort, const char* proxyUser, const char* proxyPassword);
    using UnregisterFn = int (*)();
    using ChannelRoomFn = int (*)(int room);

    CKxWinModule() = default;
    ~CKxWinModule() { Unload(); }
    CKxWinModule(const CKxWinModule&) = delete;
    CKxWinModule& operator=(const CKxWinModule&) = delete;

    int Load();
    // Logs the chat module in with the saved quote login and proxy; 1, or 0
    // when not loaded or the module failed (then it is unloaded).
    int Run();
    std::string GetErrorText() const { return m_errorText; }
    void Unload();

private:
    void Free();

    HMODULE m_module;
    RegisterDialogFn m_registerDialog = nullptr;
    AutoLoginFn m_autoLogin = nullptr;
    UnregisterFn m_unregister = nullptr;
    ChannelRoomFn m_channelRoom = nullptr;
    std::string m_errorText;
};

// kxjy.dll, the trading window shown inside a page.
class CKxJyModule {
public:
    // CreateJyWindow(parent window, null): the module's window, or null.
    using CreateWindowFn = CWnd* (*)(HWND parent, void* second);

    CKxJyModule() = default;
    virtual ~CKxJyModule();
    CKxJyModule(const CKxJyModule&) = delete;
    CKxJyModule& operator=(const CKxJyModule&) = delete;

    int Load();
    CWnd* CreateWindow(HWND parent, void* second);
    CWnd* GetWindow() const { return m_window; }

private:
    HMODULE m_module;
    void* m_reserved1 = nullptr;
    CreateWindowFn m_createWindow = nullptr;
    void* m_reserved2 = nullptr;
    CWnd* m_window = nullptr;
};

// The process-wide bindings, made on first use; the client teardown deletes them.
extern CDownloadModule* g_downloadModule;
extern CKxWinModule* g_kxWinModule;
extern CKxJyModule* g_kxJyModule;
void ReleaseOutsideModules();
