#include "ServiceWiring.h"

#include "ChartToolWiring.h"
#include "DataJobWorker.h"
#include "FormixModule.h"
#include "FrameSeams.h"
#include "FrameServices.h"
#include "InfoCommands.h"
#include "KxChildFrame.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "SharedWindows.h"
#include "ShellIds.h"
#include "StatusAlarmFrame.h"
#include "ClientStartup.h"

#include <MoveCost.h>

#include <BarServices.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>
#include <BlockSubTypeSelect.h>
#include <DlgSelectRange.h>
#include <GridBlockReport.h>
#include <DlgColumnFormat.h>
#include <DlgDisplayFields.h>
#include <FieldDialogResources.h>
#include <GridTableKeys.h>
#include <GridTableReport.h>
#include <ReportFieldDictionary.h>
#include <PageServices.h>
#include <ControlBarFactory.h>
#include <DlgFqZiXunInfo.h>
#include <HtmlServices.h>
#include <InfoSend.h>
#include <InfoBrowserServices.h>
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

namespace {

void SendToActivePageFrame(UINT command)
{
    if (CKxChildFrame* frame = GetActiveChildFrame(nullptr))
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
    CKxChildFrame* frame = GetActiveChildFrame(nullptr);
    CWnd* view = frame ? frame->GetCurrentView() : nullptr;
    if (auto* asView = dynamic_cast<CView*>(view))
        frame->SetActiveView(asView, FALSE);
    return view;
}

// The right bar's small chart is a cut page of its own.
CWnd* CreateRightCutPage(CWnd* bar, UINT id)
{
    CRuntimeClass* cutPage = CRuntimeClass::FromName("CViewCutPage");
    auto* view = cutPage ? dynamic_cast<CWnd*>(cutPage->CreateObject()) : nullptr;
    if (!view)
        return nullptr;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, id, nullptr)) {
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    return view;
}

// The information-tree and trading-container bars have no content yet: an
// empty bar holds their place on the side they dock on.
CControlBar* CreatePlaceholderDockingBar(CFrameWnd* frame, const DockingBarDef& def)
{
    if (!frame)
        return nullptr;
    auto* bar = new CDialogBar;
    const UINT side = def.kind == kBarKindInfoTree ? CBRS_LEFT : CBRS_TOP;
    if (!bar->Create(frame, IDD_EMPTY_BAR, side, def.kind)) {
        delete bar;
        return nullptr;
    }
    bar->m_bAutoDelete = TRUE;
    return bar;
}

void ConnectBarServices()
{
    BarServices& services = GetBarServices();
    services.barMapOf = &BarMapOfFrame;
    services.activatePageView = &ActivateActivePageView;
    services.pageFrameCommand = &SendToActivePageFrame;
    services.createRightView = &CreateRightCutPage;
    services.createDockingBar = &CreatePlaceholderDockingBar;
}

// The settings sheet's pages reach the frames, the input prompt and the
// formula library through these.
void ConnectSettingsSheetServices()
{
    SettingsSheetServices& services = SettingsSheetServices::Get();
    services.refreshAllFrames = [] {
        if (CKxChildFrame* frame = GetActiveChildFrame(nullptr))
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
        CKxChildFrame* frame = GetActiveChildFrame(nullptr);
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

void ConnectShellServices()
{
    // The wait dialog's stop asks the running data job to end.
    SetLongJobFlagAddress(JobContinueFlagAddress());
    ActivePageFrameCommand() = &SendToActivePageFrame;
    ConnectBarServices();
    ConnectSettingsSheetServices();
    ConnectHtmlServices();
    ConnectStatusAndAlarmServices();
    ConnectReportServices();
    ConnectChartToolServices();
    ConnectInfoServiceWindows();
    CurrentStartupServices().initLevelColors = &InitLevelColors;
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
}

}  // namespace
