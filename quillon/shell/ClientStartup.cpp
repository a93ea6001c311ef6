#include "ClientStartup.h"

#include "ConfiguredLinks.h"
#include "FormixModule.h"
#include "FormulaWiring.h"
#include "BlockDialogSeams.h"
#include "GridFrameHooks.h"
#include "KxChildFrame.h"
#include "OutsideModules.h"
#include "PageOpening.h"
#include "QuorMainRequests.h"
#include "SharedWindows.h"
#include "TickerWiring.h"
#include "../session/ServerSession.h"

#include <BlockLists.h>
#include <ChartServices.h>
#include <CommDataManager.h>
#include <CutGannAnalysis.h>
#include <CutStarField.h>
#include <CutStockTrend.h>
#include <TechAnalysisCutFactory.h>
#include <IndexCutFactories.h>
#include <TextTool.h>
#include <ToolRegistry.h>
#include <DataInitThread.h>
#include <DrawRCursorTable.h>
#include <ExRights.h>
#include <FinanceData.h>
#include <IndexValueTexts.h>
#include <RequestBatch.h>
#include <KxGridCtrl.h>
#include <KxDiskApi.h>
#include <LocalSessionHandle.h>
#include <MarketRecords.h>
#include <MainDataManager.h>
#include <PinyinTable.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ReportFieldDictionary.h>
#include <SettingsLogs.h>
#include <SharedObjectArray.h>
#include <SkinScheme.h>
#include <SnapshotFile.h>
#include <StockManager.h>

#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <utility>
#include <vector>

namespace {

bool g_startupDone = false;
bool g_firstFrameCreated = false;
bool g_loginStarted = false;
bool g_quoteLoggedIn = false;
HWND g_startupMainWindow;

// The full initialisation request the local session answers from its files.
constexpr uint16_t kFullInitRequest = 0x0101;

void OpenEveryMarketFenFile()
{
    std::vector<MarketRecord*> markets;
    for (uint16_t marketClass = 0; marketClass < 0x10; ++marketClass)
        GetMarketsOfClass(static_cast<uint16_t>(marketClass << 12), markets);
    for (MarketRecord* market : markets)
        OpenMarketFenFile(market, 0);
}

COLORREF SettingsColorItem(int itemId)
{
    CPublicData* settings = GetPublicData();
    const ColorItem* item = settings ? settings->GetColorItem(static_cast<int16_t>(itemId)) : nullptr;
    return item ? item->GetColor() : GetSysColor(itemId % 2 ? COLOR_WINDOW : COLOR_WINDOWTEXT);
}

constexpr int kFirstControlColorItem = 59;

// The worker applies market answers on its own thread: the order is rebuilt
// on the GUI thread, with the page menus that list the markets.
void PostKeyboardOrderRebuild()
{
    if (const HWND main = g_startupMainWindow)
        PostMessage(main, g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainPageMenu, 0);
}

// What the formula library's skinned dialogs take: colour groups 2-9 are
// the eight control colour entries. The library may keep the address.
CSkinScheme& FormixColorScheme()
{
    static CSkinScheme scheme;
    return scheme;
}

}  // namespace

StartupServices DefaultStartupServices()
{
    StartupServices services;
    services.loadPinyinTable = [] { LoadPinyinTable(); };
    services.initChartPrintObjects = [] {
        InitChartFramework(&SendServerRequest);
        RegisterStockTrendCut();
        RegisterIndexCuts();
        RegisterGannAnalysisCut();
        RegisterTechAnalysisCut();
        RegisterStarFieldCut(&GetReportFieldName);
        InitRightPanelTables();
        InstallDrawingTools();
        // The character that ends a text tool's edit must not open the keyboard wizard.
        SetSwallowNextCharacterHook([] { SkipNextWizardCharacter() = true; });
    };
    services.registerBuiltInMarkets = [] { CreateDefaultMarkets(); };
    services.connectLocalSession = [](ConnectParams& params) { KxDiskApiInstance()->Connect(&params); };
    services.openMarketConnections = [](HWND owner, UINT) {
        CCommDataManager& manager = GetCommDataManager();
        manager.SetTimersEnabled(false);
        manager.OpenMarketConnections(owner, true, false, false, false, false, false, false, nullptr);
    };
    services.initSharedObjectArray = [] {
        if (CPublicData* settings = GetPublicData())
            InitSharedObjectArray(*settings);
        CompleteSharedObjects();
    };
    services.loadCodeFiles = [] { LoadAllMarketFiles(""); };
    services.buildBlockMarket = [] { BuildBlockMarket(0); };
    services.loadFormerNames = [] { LoadFormerNames(false); };
    services.prepareMarketStores = [] { OpenEveryMarketFenFile(); };
    services.buildReportFieldDictionary = [] {
        BuildReportFieldDictionary();
        LendReportFieldGroups();
        InstallGridFrameHooks();  // the page frames' grids start with the dictionary
        InstallBlockDialogSeams();
    };
    services.reloadSelfSelectedCodes = [] { CKxGridCtrl::ReloadSelfSelectedCodes(); };
    services.createTicker = [] { CreateStartupTicker(); };
    services.loadFinanceFile = [] { LoadFinanceFile(""); };
    services.loadExRightFile = [] { LoadExRightFile(""); };
    services.loadNegativeIndexList = [] { LoadIndexValueSettings(); };
    services.sendLocalRequest = [](uint32_t handle, const void* packet, int length) {
        LocalDataRequest request;
        request.code = kLocalAnswerRequest;
        request.length = length;
        request.data = packet;
        request.check = 1;  // nothing is connected yet: every class is answered
        KxDiskApiInstance()->SendData(handle, &request, 0);
    };
    return services;
}

StartupServices& CurrentStartupServices()
{
    static StartupServices services = DefaultStartupServices();
    return services;
}

bool IsFirstFrameCreated() { return g_firstFrameCreated; }
void SetFirstFrameCreated() { g_firstFrameCreated = true; }
HWND StartupMainWindow() { return g_startupMainWindow; }
bool TakeLoginStart() { return !std::exchange(g_loginStarted, true); }
bool TakeFirstQuoteLogin() { return !std::exchange(g_quoteLoggedIn, true); }
bool QuoteLoggedIn() { return g_quoteLoggedIn; }

void ResetClientStartupForTests()
{
    g_startupDone = false;
    g_firstFrameCreated = false;
    g_loginStarted = false;
    g_quoteLoggedIn = false;
    g_startupMainWindow = HWND();
}

int InitClientOnce(CKxChildFrame*, HWND)
{
    if (g_startupDone)
        return 0;
    g_startupDone = true;
    // The teardown of a program closed earlier in this process deleted the
    // formula library's binding; this program needs its own.
    if (!g_formixModule)
        g_formixModule = new (std::nothrow) CFormixModule;
    const StartupServices& services = CurrentStartupServices();
    const auto run = [](const std::function<void()>& step) {
        if (step)
            step();
    };
    run(services.loadPinyinTable);
    run(services.registerBuiltInMarkets);
    run(services.initChartPrintObjects);
    run(services.initSharedObjectArray);
    run(services.initLevelColors);
    run(services.loadMoveCostSettings);

    CWnd* main = AfxGetMainWnd();
    g_startupMainWindow = KxSafeHwnd(main);
    SetKeyboardOrderLoader(&PostKeyboardOrderRebuild);

    ConnectParams site{};
    kx::CopyTruncated(site.key, sizeof site.key, "行情站点信息");
    kx::CopyTruncated(site.transports, sizeof site.transports, "Socket/Http/Https");
    site.ownerWindow = g_startupMainWindow;
    site.handleVariable = LocalSessionHandleBlock().id;
    if (services.connectLocalSession)
        services.connectLocalSession(site);
    if (services.openMarketConnections)
        services.openMarketConnections(g_startupMainWindow, g_msgQuorCommData);

    run(services.loadCodeFiles);
    run(services.buildBlockMarket);
    run(services.loadFormerNames);
    run(services.prepareMarketStores);
    run(services.buildReportFieldDictionary);
    run(services.loadFinanceFile);
    run(services.loadExRightFile);
    run(services.loadNegativeIndexList);

    if (const uint32_t local = LocalSessionHandle(); local && services.sendLocalRequest) {
        PacketHeader request{};
        request.type = kFullInitRequest;
        services.sendLocalRequest(local, &request, sizeof request);
    }
    run(services.createTicker);
    run(services.reloadSelfSelectedCodes);
    return 1;
}

// ---------------------------------------------------------------- control colours
ControlColors& GetControlColors()
{
    static ControlColors colors;
    return colors;
}

void ApplyControlColors(int mode)
{
    ControlColors& colors = GetControlColors();
    CSkinScheme& scheme = FormixColorScheme();
    for (int i = 0; i < 8; ++i) {
        ControlColorEntry& entry = colors.entries[i];
        entry.background = SettingsColorItem(kFirstControlColorItem + 2 * i);
        entry.foreground = SettingsColorItem(kFirstControlColorItem + 2 * i + 1);
        if (entry.brush)
            DeleteObject(entry.brush);
        entry.brush = CreateSolidBrush(entry.background);
        scheme.m_colours[i].back = entry.background;
        scheme.m_colours[i].text = entry.foreground;
        CSkinScheme::SetBrushColor(&scheme.m_colours[i].brush, entry.background);
    }
    if (g_formixModule)
        g_formixModule->SetControlColor(mode, &scheme);
}

// ---------------------------------------------------------------- shutdown
void ShutdownClientObjects()
{
    if (g_formixModule) {
        g_formixModule->CloseCompile(0);  // the manager window goes before its library
        delete std::exchange(g_formixModule, nullptr);
    }
    ReleaseOutsideModules();
    FreeLoadedModules();
    ReleaseSharedWindows();
    SetKeyboardOrderLoader(nullptr);
    ClearPinyinTable();
    FreeReportFieldDictionary();  // writes the users' column properties back
    StopInitWorker();  // it applies answers to the tables released next
    DropPendingRequestBatch();
    ReleaseStockTables();
    if (const uint32_t local = LocalSessionHandle()) {
        KxDiskApiInstance()->DeleteHandle(local);
        ClearLocalSessionHandle();
    }
}
