#include "KxControlApp.h"

#include "ChildFrame.h"
#include "KitChanges.h"
#include "KxDocTemplate.h"
#include "MainFrame.h"
#include "FormulaWiring.h"
#include "ServiceWiring.h"
#include "ShellIds.h"
#include "ShellResources.h"
#include "TableKeyWiring.h"
#include "wiring/Wiring.h"

#include <HotKeys.h>
#include <PublicData.h>
#include <RunLog.h>
#include <ApplicationProfile.h>
#include <SettingsFiles.h>
#include <SettingsResources.h>
#include <SettingsTemplates.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HandlerFault.h>
#include <kxplat/Registry.h>

#include <cstdlib>
#include <cstring>

namespace {

struct PageTemplateEntry {
    int32_t pageType;
    UINT menuId;
    const char* viewClass;
    bool splitFrame;
};

// The system pages; a page whose view class is not in the program yet is left out,
// except the start page, which shows an empty page until its view arrives.
constexpr PageTemplateEntry kPageTemplates[] = {
    {kPageTypeReport, IDR_MENU_REPORT, "CViewReport", false},
    {kPageTypeChart, IDR_MENU_SPLIT, "CViewQuote", false},
    {30109, IDR_MENU_SPLIT, "CViewCompare", false},
    {26023, IDR_MENU_INFO, "CViewDetail", false},
    {26024, IDR_MENU_ANALYSIS, "CViewReportAnalysis", false},
    {30066, IDR_MENU_MULTI, "CViewMulti", false},
    {26041, IDR_MENU_INFO, "CViewSearch", false},
    {26040, IDR_MENU_INFO, "CViewSpecial", false},
    {28491, IDR_MENU_INFO, "CViewInfo", false},
    {28691, IDR_MENU_INFO, "CViewInfo", false},
    {28496, IDR_MENU_INFO, "CInfoTreeDisp", false},
    {kPageTypeSplitFrame, IDR_MENU_SPLIT, "CViewNewSplit", true},
    {kPageTypeSplit, IDR_MENU_SPLIT_PAGE, "CKxSplitViewBase", false},
    {30331, IDR_MENU_MENUPAGE, "CViewMenuPage", false},
    {30859, IDR_MENU_INFO, "CKxGraphicFinanceView", false},
};

constexpr const char* kClientWindowKey = "Software\\KxInfo\\ZudEvUrerov\\";

}  // namespace

CKxControlApp::CKxControlApp() : CWinApp("Quillon") {}
CKxControlApp::~CKxControlApp() = default;

CKxControlApp* GetControlApp() { return dynamic_cast<CKxControlApp*>(AfxGetApp()); }

void CKxControlApp::UseMainSettingsFile()
{
    const std::string profile = kx::GetProgramFolder() + "Setting\\JovixStar.ini";
    std::free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = strdup(profile.c_str());
    // The settings readers below the shell name no file of their own: they use this one.
    SetMainSettingsFile(profile);
    SetApplicationProfile(&GetMainSettingsProfile());
}

void CKxControlApp::LoadDisplaySettings()
{
    RegisterSettingsResources();
    GetPublicData()->InitSettingsSchema();
    GetPublicData()->LoadCurrentStyle();
    ApplySettingsTemplate("", "", kTemplateColours | kTemplateFonts, nullptr);
    ApplyHotKeyScheme();
}

void CKxControlApp::AddPageTemplates()
{
    for (const PageTemplateEntry& entry : kPageTemplates) {
        CRuntimeClass* view = CRuntimeClass::FromName(entry.viewClass);
        if (!view && entry.pageType == kPageTypeReport)
            view = RUNTIME_CLASS(CEmptyPageView);
        if (!view)
            continue;
        CRuntimeClass* frame = entry.splitFrame ? RUNTIME_CLASS(CChildFrameSplit) : RUNTIME_CLASS(CChildFrame);
        m_docManager.AddDocTemplate(
            new CKxMultiDocTemplate(entry.pageType, entry.menuId, RUNTIME_CLASS(CKxDoc), frame, view));
    }
}

bool CKxControlApp::CreateMainWindow()
{
    ConnectShellServices();
    WireFormulaServices();
    ConnectTableKeys();
    auto* main = new CMainFrame;
    if (!main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        return false;  // the frame deleted itself
    }
    m_pMainWnd = main;
    main->ApplySystemOptions();  // the options the templates brought back
    main->ShowWindow(SW_SHOWMAXIMIZED);
    return true;
}

BOOL CKxControlApp::InitInstance()
{
    // A handler's exception costs its message; the platform reports it here.
    KxSetHandlerFaultReporter([](const std::string& text) { WriteRunLog("消息处理异常: " + text); });
    UseMainSettingsFile();
    LoadDisplaySettings();
    RegisterShellResources();
    InstallKitCommandDelivery();
    InstallKitButtonPainting();
    InstallKitDockBarPainting();
    AddPageTemplates();
    if (!CreateMainWindow())
        return FALSE;
    OpenFirstWindows();
    return TRUE;
}

void OpenStartPage()
{
    if (CKxChildFrame* start = shellpages::OpenPageByType(kPageTypeReport, TRUE))
        start->StartLogin();
}

void OpenFirstWindows()
{
    CreateHiddenMessageCenter();
    OpenStartPage();
}

void PublishClientWindow(HWND mainWindow, const std::string& title)
{
    HKEY key;
    if (RegCreateKey(HKEY_CURRENT_USER, kClientWindowKey, &key) != ERROR_SUCCESS)
        return;
    const DWORD window = mainWindow.id;
    const std::string path = kx::GetProgramFilePath();
    RegSetValueEx(key, "hWnd", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&window), sizeof window);
    RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1));
    RegSetValueEx(key, "Title", 0, REG_SZ, reinterpret_cast<const BYTE*>(title.c_str()), DWORD(title.size() + 1));
    RegCloseKey(key);
}
