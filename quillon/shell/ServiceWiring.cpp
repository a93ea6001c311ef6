#include "ServiceWiring.h"

#include "ChartToolWiring.h"
#include "DataJobWorker.h"
#include "FormixModule.h"
#include "FrameSeams.h"
#include "FrameServices.h"
#include "InfoMenuCommands.h"
#include "KxChildFrame.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "SharedWindows.h"
#include "ShellIds.h"
#include "StatusAlarmFrame.h"
#include "TabManagerWnd.h"
#include "ClientStartup.h"
#include "wiring/Wiring.h"

#include <MoveCost.h>

#include <BarServices.h>
#include <DlgFuturesCalc.h>
#include <DlgInvestCalc.h>
#include <DlgSelectStock.h>
#include <DlgUniteAnalysis.h>
#include <NweQZReportDlg.h>
#include <ProfitCalcDlg.h>
#include <DlgToolBarInfoTree.h>
#include <DlgToolBarInfoXiaDan.h>
#include <DlgToolBarNavigate.h>
#include <TableWndMenus.h>
#include <ExchangeRecords.h>
#include <ServerSession.h>
#include <TableBaseWnd.h>
#include <TableWindowHooks.h>
#include <TabRight.h>
#include <ViewCutPage.h>
#include <ViewRight.h>
#include <BlockSubTypeSelect.h>
#include <DlgSelectRange.h>
#include <GridBlockReport.h>
#include <DlgColumnFormat.h>
#include <DlgDisplayFields.h>
#include <FieldDialogResources.h>
#include <GridTableKeys.h>
#include <GridTableReport.h>
#include <ReportFieldDictionary.h>
#include <PageOpening.h>
#include <ControlBarFactory.h>
#include <DlgFqZiXunInfo.h>
#include <HtmlServices.h>
#include <InfoSend.h>
#include <VlmStockYjbg.h>
#include <WebFetch.h>
#include <MemoInfoDataBrowseDlg.h>
#include <DlgInfoSearch.h>
#include <ControlRoutines.h>
#include <InfoTextCtrl.h>
#include <KeyboardWizard.h>
#include <InfoBrowserServices.h>
#include <InfoTreeDisp.h>
#include <LongJobState.h>
#include <RegisteredMessages.h>
#include <SettingsSheetServices.h>
#include <ServerSession.h>
#include <SettingsTemplates.h>
#include <ZiXunUserGrade.h>

#include <kxplat/DialogBar.h>
#include <kxplat/Frame.h>
#include <kxplat/Messages.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <HtmlInfoSendEditor.h>
#include "CommandStates.h"
#include <QuoteWindowServices.h>
#include <Stock2HKDlg.h>
#include <VlmDlgSrvCondition.h>
#include <InfoSendEditor.h>

#include "MenuRanges.h"
#include <InfoModuleMessage.h>
#include <KxSplitViewBase.h>
#include <ViewInfo.h>

namespace {

constexpr UINT kStockCalculatorCommand = 30025;
constexpr UINT kFuturesCalculatorCommand = 30028;
constexpr UINT kProfitCalculatorCommand = 30269;
// The formula library's tree for a window of the program.
constexpr int32_t kFormulaTreeRequest = 1024;
// "Compile Drag Data" with this command opens the record's security in the page.
constexpr WPARAM kOpenStockDragCommand = 4096;

void SendToActivePageFrame(UINT command)
{
    if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
        frame->SendMessage(WM_COMMAND, command, 0);
}

ControlBarMap* BarMapOfFrame(CWnd* frame)
{
    if (auto* page = dynamic_cast<CKxChildFrame*>(frame))
        return &page->ControlBars();
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
        return &main->ControlBars();
    return nullptr;
}

CWnd* ActivateActivePageView()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    CWnd* view = frame ? frame->GetCurrentView() : nullptr;
    if (auto* asView = dynamic_cast<CView*>(view))
        frame->SetActiveView(asView, FALSE);
    return view;
}

// The right bar's view: the panel manager with its tab strip of panel kinds.
CWnd* CreateRightCutPage(CWnd* bar, UINT id)
{
    auto* view = new CViewRight;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, id, nullptr)) {
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    view->OnInitialUpdate();
    if (CTabRight* tabs = view->GetTabStrip())
        tabs->AttachView(view, nullptr);
    return view;
}

// The page view runs its page command, then the page frame opens the security.
void ShowStockInActivePage(StockCodeInfo* stock, UINT pageCommand)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    CWnd* view = frame ? ActivateActivePageView() : nullptr;
    if (!view || !stock)
        return;
    view->SendMessage(WM_COMMAND, pageCommand, 0);
    DragDataRecord record;
    record.command = kOpenStockDragCommand;
    record.stock = stock->code;
    frame->SendMessage(g_msgCompileDragData, kOpenStockDragCommand, reinterpret_cast<LPARAM>(&record));
}

// The trading bar's securities while it shows.
void CollectTradingBarItems(std::vector<StockCodeInfo*>& items)
{
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    auto* bar = main ? dynamic_cast<CDlgToolBarInfoXiaDan*>(FindControlBarByID(&main->ControlBars(), kBarKindTrading))
                     : nullptr;
    if (bar && bar->IsVisible())
        bar->CollectListItems(items, 0);
}

// The navigation bar's folders, its show command and the menus it shows.
void ConnectNavigationBar(BarServices& services)
{
    FrameSeams& seams = CurrentFrameSeams();
    seams.fillNavigationBar = [](CDialogBar& bar, const std::function<LRESULT(CWnd* parent)>& openFormulaTree) {
        if (auto* navigation = dynamic_cast<CDlgToolBarNavigate*>(&bar))
            navigation->FillFolders([&openFormulaTree](CWnd* outBar) { openFormulaTree(outBar); });
    };
    seams.navigationBarItem = [](CDialogBar& bar, int item) -> CWnd* {
        auto* navigation = dynamic_cast<CDlgToolBarNavigate*>(&bar);
        return navigation ? navigation->FindOutBarItemWnd(item) : nullptr;
    };
    services.navigationBarItem = [](int item) { return GetNavigationBarItem(item); };
    services.showNavigationBar = [](bool show) { ShowNavigationBar(show ? kShowCommand : SW_HIDE); };
    services.appendMarketMenu = [](CMenu& menu, uint16_t marketType) { AppendSubMarketMenu(menu, marketType, 0, {}); };
}

// The information tree bar's formula tab and the commands that pick its tab.
void ConnectInfoTreeBar(BarServices& services)
{
    services.createFormulaTree = [](CWnd* parent) -> CWnd* {
        ExpressRequest request(kFormulaTreeRequest);
        request.pObject = parent;
        CallOpenExpress(0, &request);
        // The library's tree is the child it made under the bar.
        for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetNextWindow())
            if (child->GetDlgCtrlID() != int(CDlgToolBarInfoTree::kInfoTreeId) &&
                child->GetDlgCtrlID() != int(CDlgToolBarInfoTree::kTabStripId))
                return child;
        return nullptr;
    };
    CurrentInfoMenuSeams().selectInfoTree = [](CControlBar* bar, int tree) {
        if (auto* infoTree = dynamic_cast<CDlgToolBarInfoTree*>(bar)) {
            infoTree->SelectTreeByID(tree);
            infoTree->PostMessage(g_msgQuorCommData, g_msgQuorCommData, 0);
        }
    };
}

void ConnectBarServices()
{
    BarServices& services = GetBarServices();
    services.barMapOf = &BarMapOfFrame;
    services.activatePageView = &ActivateActivePageView;
    services.pageFrameCommand = &SendToActivePageFrame;
    services.createRightView = &CreateRightCutPage;
    services.commDataWindow = [](HWND window, bool add) {
        add ? RegisterCommDataWindow(window) : UnregisterCommDataWindow(window);
    };
    services.showStockPage = &ShowStockInActivePage;
    CurrentFrameSeams().collectTradingBarItems = &CollectTradingBarItems;
    ConnectNavigationBar(services);
    ConnectInfoTreeBar(services);
}

// The settings sheet's pages reach the frames, the input prompt and the
// formula library through these.
void ConnectSettingsSheetServices()
{
    SettingsSheetServices& services = SettingsSheetServices::Get();
    services.refreshAllFrames = [] {
        if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
            RefreshAllFrames(frame);
    };
    services.promptInputText = [](const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>* namesInUse) {
        return PromptInputText(title, prompt, "", namesInUse, 0);
    };
    services.notifyFormulaLibrary = [](WPARAM code, CExpression* formula) {
        if (g_formixModule)
            g_formixModule->OnMessage(g_msgCompileDragData, code, reinterpret_cast<LPARAM>(formula));
    };
    services.callOpenExpress = [](int type, ExpressRequest* request) { CallOpenExpress(type, request); };
    services.applySystemOptions = [] {
        if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            main->ApplySystemOptions();
    };
    CurrentFrameSeams().applySettingsTemplates = [](const std::string& colour, const std::string& font) {
        ApplySettingsTemplate(colour, font, kTemplateColours | kTemplateFonts, nullptr);
    };
}

// The information windows send through the page frame's sender and hear the
// frame's broadcast; the grade wizard, the reservation form and the
// publishing dialog open from the frame's commands and the information-mine
// browser.
void ConnectInfoServiceWindows();
// The server stock picks and the A/H comparison windows.
void ConnectQuoteWindows();
// The A/B/H linkage window and the Hong Kong options window.
void ConnectLinkageAndOptionWindows();

// The hot-block ranking reaches the connections, the category dialog and
// the range's stock list through these.
void ConnectReportServices()
{
    BlockReportHooks& hooks = GetBlockReportHooks();
    hooks.connectionCount = &GetConnectionCount;
    hooks.selectCategory = [](CWnd* owner, std::string& category) {
        CBlockSubTypeSelect dialog(owner);
        if (dialog.DoModal() != IDOK)
            return false;
        category = dialog.m_strChosen;
        return true;
    };
    hooks.uniqueStocks = [](const RangeList& blocks) {
        BuildUniqueStockList(blocks);
        return GetCalcStockList();
    };
    hooks.placeByMainFrame = [](CWnd* window) { PlaceWindowByMainFrame(window, 1); };
    // The report-table windows make the quote table by its class name.
    static_cast<void>(RUNTIME_CLASS(CGridTableReport));

    // The display-fields dialog starts with the set of the page's table.
    GetDisplayFieldsHooks().currentColumnSet = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentView()) : nullptr;
        auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
        std::string name;
        if (CKxGridTable* grid = table ? table->GetGrid() : nullptr)
            grid->GetColumnSetName(name);
        return name;
    };

    TableKeyHooks& keys = GetTableKeyHooks();
    keys.displayFieldsDialog = [](CKxGridTable* table) {
        CDlgDisplayFields dialog(table, IDD_DISPLAY_FIELDS);
        return dialog.DoModal();
    };
    keys.columnFormatDialog = [](CKxGridTable* table, int col) -> INT_PTR {
        const ReportColumn* column = table ? table->GetColumnInfo(col) : nullptr;
        if (!column)
            return IDCANCEL;
        CDlgColumnFormat dialog(table);
        dialog.m_strGroup = GetReportFieldGroupName(column->m_nFieldId);
        dialog.m_strField = column->strText;
        dialog.m_pColumns = &table->m_arColumns;
        return dialog.DoModal();
    };
}

}  // namespace

namespace {

// The stock calculator: one window at a time, shown again while it lives;
// the futures calculator runs modally.
void ConnectCalculators()
{
    CurrentMainCommandSeams().dialogs[kStockCalculatorCommand] = [](CKxChildFrame& frame) {
        static CDlgInvestCalc* calculator = nullptr;
        if (!calculator) {
            new CDlgInvestCalc(&frame, &calculator);
        } else {
            calculator->ShowWindow(SW_SHOW);
            calculator->BringWindowToTop();
        }
        return 1;
    };
    CurrentMainCommandSeams().dialogs[kFuturesCalculatorCommand] = [](CKxChildFrame&) {
        CDlgFuturesCalc dialog(nullptr);
        dialog.DoModal();
        return 1;
    };
    // The floating profit calculator runs modally without a parent; its
    // quote requests go out through the active page frame.
    CurrentMainCommandSeams().dialogs[kProfitCalculatorCommand] = [](CKxChildFrame&) {
        CProfitCalcDlg dialog(nullptr);
        dialog.DoModal();
        return 1;
    };
    CProfitCalcDlg::QuoteRequestSender() = [](const void* packet, int length) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        return frame ? frame->SendDataRequest(packet, length, 1, 0) : 0;
    };
}

}  // namespace

void ConnectShellServices()
{
    // The wait dialog's stop asks the running data job to end.
    SetLongJobFlagAddress(JobContinueFlagAddress());
    ActivePageFrameCommand() = &SendToActivePageFrame;
    ConnectPageFrameServices();
    ConnectBarServices();
    ConnectSettingsSheetServices();
    ConnectHtmlServices();
    ConnectStatusAndAlarmServices();
    ConnectInfoTreeServices();
    ConnectReportServices();
    ConnectChartToolServices();
    ConnectInfoServiceWindows();
    ConnectCalculators();
    ConnectQuoteWindows();
    ConnectLinkageAndOptionWindows();
    CurrentStartupServices().initLevelColors = &InitLevelColors;
    GetTableWindowHooks().suspendWindowTabs = &SuspendWindowTabs;
    ConnectMainCommandDialogs();
    ConnectViewHostHooks();
    ConnectPageViewSeams();
    ConnectChartSeams();
    ConnectDialogBarSeams();
    ConnectInformationWindows();
    ConnectQuoteTables();
    ConnectPageDialogs();
    ConnectReportsAndPanel();
    ConnectSettings();
}

namespace {

constexpr UINT kReservationFormCommand = 30277;

void RunReservationForm(int column)
{
    CDlgFqZiXunInfo form(nullptr);
    form.m_nFormMode = CDlgFqZiXunInfo::kReservation;
    form.m_nColumnNumber = column;
    form.DoModal();
}

void ConnectInfoIndexAndReports();

void ConnectInfoServiceWindows()
{
    InfoBrowserHooks& hooks = GetInfoBrowserHooks();
    hooks.sendServerRequest = &SendServerRequest;
    hooks.registerCommDataWindow = &RegisterCommDataWindow;
    hooks.unregisterCommDataWindow = &UnregisterCommDataWindow;
    hooks.openGradeWizard = [] { CZiXunUserGrade(nullptr).RunModal(nullptr, nullptr); };
    hooks.openReservation = &RunReservationForm;
    CurrentFrameSeams().runUserGradeWizard = hooks.openGradeWizard;
    CurrentMainCommandSeams().dialogs[kReservationFormCommand] = [](CKxChildFrame&) {
        RunReservationForm(-1);
        return 1;
    };
    CurrentInfoMenuSeams().openInfoSend = [](CWnd* mainWindow) { OpenInfoSendDialog(mainWindow); };
    ReportListDownloader() = [](const std::string& url, const std::string& saveAs) {
        return GetFromWeb(url, saveAs, 0, HWND(), 1);
    };
    ConnectMemoBrowser();
    hooks.openSearch = &OpenInfoSearchDialog;
    CurrentInfoMenuSeams().openInfoSearch = [](CPageFrame& frame) { OpenInfoSearchDialog(KxFrame(&frame)); };
    MemoBrowserHooks().keyboardWizard = [](CWnd* window, MSG* msg) { return OpenKeyboardWizard(window, msg) != 0; };
    MemoBrowserHooks().indexWritten = [](const StockCode& code) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        const StockCodeInfo* shown = page ? page->GetCurrentStock() : nullptr;
        if (shown && shown->code.GetCodeString() == code.GetCodeString() && !page->HasTableWindow())
            page->OnFrameNotify(int(g_msgCompileUpdateData), 0);
    };
    CInfoTextCtrl::Memo().openBrowser = [](CWnd* owner, const StockCode* code) -> CWnd* {
        MemoBrowser* browser = OpenMemoBrowser(owner, code, 0, false);
        return browser ? browser->Dialog() : nullptr;
    };
    CInfoTextCtrl::Memo().addFromText = [](CWnd* browser, const std::string& title, const std::string& text) {
        if (auto* memo = dynamic_cast<CMemoInfoDataBrowseDlg*>(browser))
            memo->AddMemoFromText(title, text);
    };
    CurrentInfoSendEditorFactory() = &MakeHtmlInfoSendEditor;
    ConnectInfoIndexAndReports();
}

}  // namespace

namespace {

constexpr UINT kMemoBrowserCommand = 30014;

// The information page among the window's descendants (a split page keeps it
// in one of its units), or null.
CWnd* FindInfoPageBelow(CWnd* window)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (dynamic_cast<CViewInfo*>(child))
            return child;
        if (CWnd* found = FindInfoPageBelow(child))
            return found;
    }
    return nullptr;
}

// The split pages' contents, the memo command and the research-report
// search the page frame is asked for.
void ConnectInfoIndexAndReports()
{
    CurrentFrameSeams().insertContentMenu = &BuildInsertContentMenu;
    // The index page asks its frame for the information page it opens items in.
    CurrentFrameSeams().answerInfoModule = [](CPageFrame& frame, LPARAM record) {
        return AnswerInfoModuleMessage(reinterpret_cast<const InfoModuleRecord*>(record), FindInfoPageBelow(KxFrame(&frame)),
                                       &RefreshInformationTreeList);
    };
    CurrentMenuRangeSeams().unitCommand = [](CWnd* splitView, UINT id) {
        if (auto* split = dynamic_cast<CKxSplitViewBase*>(splitView))
            split->OnUnitCommand(id, 0, 0);
    };
    CurrentMainCommandSeams().dialogs[kMemoBrowserCommand] = [](CKxChildFrame& frame) {
        auto* page = dynamic_cast<CViewCutPage*>(frame.GetCurrentCutPage());
        const StockCodeInfo* stock = page ? page->GetCurrentStock() : nullptr;
        OpenMemoBrowser(&frame, stock ? &stock->code : nullptr, 0, false);
        return 1;
    };
    CurrentFrameSeams().openStockReports = [](LPARAM stocks) {
        CVlmStockYjbg* dialog = OpenStockYjbgDialog(nullptr, 1);
        if (!dialog)
            return;
        dialog->m_kind = CVlmStockYjbg::kReportSearch;
        dialog->ShowWindow(SW_SHOW);
        dialog->StartForStocks(*reinterpret_cast<const std::vector<const StockCode*>*>(stocks));
    };
}

}  // namespace

namespace {

constexpr UINT kServerPicksCommand = 27189;
constexpr UINT kAHComparisonCommand = 28792;

// One window of each at a time; a command while it lives does nothing.
void ConnectQuoteWindows()
{
    QuoteWindowServices& services = QuoteWindowServices::Get();
    services.sendServerRequest = [](const void* packet, int length, int flags, int kind) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        return frame ? frame->SendDataRequest(packet, length, kind, flags) : 0;
    };
    services.statusIndexRequests = &BuildStatusIndexRequests;
    CurrentCommandStateSeams().requestServerBlock = [](const std::string& condition, UINT requesterKey) {
        RequestServerPicks(condition, requesterKey);
    };
    auto& dialogs = CurrentMainCommandSeams().dialogs;
    dialogs[kServerPicksCommand] = [](CKxChildFrame& frame) {
        if (!ServerConditionWindowPointer())
            new VlmDlgSrvCondition(&frame, &ServerConditionWindowPointer());
        return 1;
    };
    dialogs[kAHComparisonCommand] = [](CKxChildFrame& frame) {
        if (!Stock2HKDlgPointer())
            new CStock2HKDlg(&frame, &Stock2HKDlgPointer());
        return 1;
    };
}

}  // namespace

namespace {

constexpr UINT kHongKongOptionsCommand = 30270;

// The linkage window as the page frames share it: shown by every command,
// its data freed when the main window goes.
class UniteAnalysisWindow final : public SharedAnalysisDialog {
public:
    // Owned by the main window, as a pop-up of a page frame is, so that
    // closing that page leaves the window to the run.
    explicit UniteAnalysisWindow(CKxChildFrame* frame) : m_dialog(frame ? frame->GetTopLevelParent() : nullptr) {}
    ~UniteAnalysisWindow() override { m_dialog.FreeData(); }
    CWnd& Window() override { return m_dialog; }
    void ShowAnimated(int) override { m_dialog.ShowLinkage(); }

private:
    CDlgUniteAnalysis m_dialog;
};

void ConnectLinkageAndOptionWindows()
{
    CurrentFrameSeams().makeUniteAnalysisDialog = [](CPageFrame* frame) {
        return std::unique_ptr<SharedAnalysisDialog>(std::make_unique<UniteAnalysisWindow>(KxFrame(frame)));
    };
    CNweQZReportDlg::StockChooser() = [](CWnd* parent, uint16_t marketFilter, StockCode& chosen) {
        PageItem record{};
        record.Clear();
        CDlgSelectStock picker(parent);
        picker.m_wMode = kPickReturnCode;
        picker.m_wMarketFilter = marketFilter;
        picker.m_pResultRecord = &record;
        if (picker.DoModal() != IDOK || record.code == StockCode{})
            return false;
        chosen = record.code;
        return true;
    };
    CurrentMainCommandSeams().dialogs[kHongKongOptionsCommand] = [](CKxChildFrame& frame) {
        static CNweQZReportDlg* window = nullptr;
        if (!window) {
            new CNweQZReportDlg(&frame, &window);
        } else {
            window->ShowWindow(SW_SHOW);
            window->BringWindowToTop();
        }
        return 1;
    };
}

}  // namespace
