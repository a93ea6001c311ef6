#include "OutsideModules.h"

#include <CommDataManager.h>
#include <IniProfile.h>

#include <kxplat/Text.h>

#include <kxplat/WinApp.h>

#include <memory>
#include <utility>

CDownloadModule* g_downloadModule = nullptr;
CKxWinModule* g_kxWinModule = nullptr;
CKxJyModule* g_kxJyModule = nullptr;

namespace {

constexpr char kChatModuleFile[] = "kxwin.dll";

template <class Fn>
void BindExport(HMODULE module, const char* name, Fn& entry)
{
    entry = reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// The proxy kind the chat module takes: 0 none, 1 for type 0, 3 for type 1, 2 otherwise.
int ChatProxyKind(bool useProxy, int proxyType)
{
    if (!useProxy)
        return 0;
    switch (proxyType) {
    case 0: return 1;
    case 1: return 3;
    default: return 2;
    }
}

}  // namespace

int ReadSiteLogin(const char* siteSection, SiteLoginRecord& login, int entry)
{
    CommProfile().ReadUserLogin(siteSection, login, entry);
    return 1;
}

CDownloadModule* GetDownloadModule()
{
    if (g_downloadModule)
        return g_downloadModule;
    auto module = std::make_unique<CDownloadModule>();
    if (!module->Load())
        return nullptr;
    DownloadItem site{};
    kx::CopyTruncated(site.site, sizeof site.site, "资讯站点");
    kx::CopyTruncated(site.kindText, sizeof site.kindText, "资讯");
    site.kind = 0xA0000;
    const CWinApp* app = AfxGetApp();
    kx::CopyTruncated(site.application, sizeof site.application, app && app->m_pszAppName ? app->m_pszAppName : "");
    module->OperatorA(&site);
    g_downloadModule = module.release();
    return g_downloadModule;
}

void ReleaseOutsideModules()
{
    delete std::exchange(g_downloadModule, nullptr);
    delete std::exchange(g_kxWinModule, nullptr);  // the destructor unloads
    delete std::exchange(g_kxJyModule, nullptr);
}

// ---------------------------------------------------------------- Download.dll
CDownloadModule::~CDownloadModule()
{
    if (m_module)
        FreeLibrary(m_module);
}

int CDownloadModule::Load()
{
    if (m_module)
        return 1;
    m_module = LoadLibrary("Download.dll");
    if (!m_module)
        return 0;
    BindExport(m_module, "QuorStart", m_start);
    BindExport(m_module, "QuorEnd", m_end);
    BindExport(m_module, "OperatorA", m_operator);
    BindExport(m_module, "QuorSetOption", m_setOption);
    return 1;
}

int CDownloadModule::OperatorA(void* downloadItem) { return m_operator ? m_operator(downloadItem) : 0; }

// ---------------------------------------------------------------- kxwin.dll
int CKxWinModule::Load()
{
    if (m_module)
        return 1;
    m_module = LoadLibrary(kChatModuleFile);
    if (!m_module) {
        m_errorText = std::string("装载失败,文件") + kChatModuleFile + "不存在或者已损坏!   ";
        return 0;
    }
    BindExport(m_module, "VqRegisterDialog", m_registerDialog);
    BindExport(m_module, "VqAutoLoggin", m_autoLogin);
    BindExport(m_module, "VqUnRegister", m_unregister);
    BindExport(m_module, "VqChannalRoom", m_channelRoom);
    if (!m_autoLogin || !m_unregister) {
        m_errorText = std::string("加载接口函数失败,可能使用了不匹配版本的") + kChatModuleFile + "文件!   ";
        Free();
        return 0;
    }
    return 1;
}

int CKxWinModule::Run()
{
    if (!m_module)
        return 0;
    try {
        SiteLoginRecord login;
        ReadSiteLogin(kQuoteSiteSection, login, -1);
        if (m_registerDialog && (login.user.empty() || login.password.empty())) {
            m_registerDialog();
        } else {
            ProxySettings proxy;
            const bool useProxy = CommProfile().ReadProxySettings(kQuoteSiteSection, &proxy) != 0;
            const std::string port = kx::Format("%d", proxy.port);
            m_autoLogin(login.user.c_str(), login.password.c_str(), ChatProxyKind(useProxy, proxy.type),
                        proxy.address.c_str(), port.c_str(), proxy.user.c_str(), proxy.password.c_str());
        }
        if (m_channelRoom)
            m_channelRoom(1);
        return 1;
    } catch (...) {
        m_errorText = std::string("运行Orvix时出现无法预知的错误,请检查文件") + kChatModuleFile + "的完整性!   ";
        Free();
        return 0;
    }
}

void CKxWinModule::Free()
{
    FreeLibrary(m_module);
    m_module = HMODULE();
    m_registerDialog = nullptr;
    m_autoLogin = nullptr;
    m_unregister = nullptr;
    m_channelRoom = nullptr;
}

void CKxWinModule::Unload()
{
    if (m_module) {
        if (m_unregister)
            m_unregister();
        Free();
    }
    m_errorText.clear();
}

// ---------------------------------------------------------------- kxjy.dll
CKxJyModule::~CKxJyModule()
{
    if (m_module)
        FreeLibrary(m_module);
}

int CKxJyModule::Load()
{
    if (m_module)
        return 1;
    m_module = LoadLibrary("kxjy.dll");
    if (!m_module)
        return 0;
    BindExport(m_module, "CreateJyWindow", m_createWindow);
    return 1;
}

CWnd* CKxJyModule::CreateWindow(HWND parent, void* second)
{
    if (!m_createWindow)
        return nullptr;
    m_window = m_createWindow(parent, second);
    return m_window;
}
