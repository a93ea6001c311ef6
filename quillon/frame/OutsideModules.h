// The optional outside modules, loaded by file name from the program folder
// when present: the information download module, the chat module and the
// trading window. A missing file only disables the feature.
#pragma once

#include <CommRecords.h>

#include <kxplat/DynamicLibrary.h>

#include <cstdint>
#include <string>

class CWnd;

// The saved login of a site's server entry (-1: the current server).
using SiteLoginRecord = UserLogin;
int ReadSiteLogin(const char* siteSection, SiteLoginRecord& login, int entry);

// What the program asks of Download.dll: one download or one setting.
#pragma pack(push, 1)
struct DownloadItem {
    char site[64];          // a site section of the communication settings
    char kindText[32];
    uint32_t kind;          // 0xA0000 the information site, 0x800000 the page frame's request
    uint32_t ownerWindow;   // the window that hears of the result
    char application[64];
};
#pragma pack(pop)
static_assert(sizeof(DownloadItem) == 168);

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
// Download.dll's binding, made, loaded and told the information site on
// first use; null while the library cannot be loaded.
CDownloadModule* GetDownloadModule();
void ReleaseOutsideModules();
