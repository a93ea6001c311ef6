#include "ChartToolWiring.h"

#include "ClientStartup.h"
#include "CutPageCommands.h"
#include <ApplicationProfile.h>
#include "FormixModule.h"
#include "KxChildFrame.h"
#include "MainCommands.h"
#include "PageOpening.h"
#include "SharedWindows.h"
#include "../session/ServerSession.h"

#include <AreaStatisticsDlg.h>
#include <ChartToolServices.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DrawTechKLine.h>
#include <DlgSetLineStyle.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <FutureDlg.h>
#include <GridPhaseReport.h>
#include <InputMultiPeriod.h>
#include <KxView.h>
#include <MoveCostSettings.h>
#include <OverlayStock.h>
#include <PeriodSortDlg.h>
#include <PublicData.h>
#include <RangeStatistics.h>
#include <RegisteredMessages.h>
#include <ReplayDlg.h>
#include <SettingsListBox.h>
#include <TLFXdlg.h>
#include <ViewCutPage.h>

namespace {

CWnd* CurrentChartPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? frame->GetCurrentCutPage() : nullptr;
}

CKxView* PageView(CKxChildFrame& frame) { return dynamic_cast<CKxView*>(frame.GetCurrentCutPage()); }

// Minute periods use the two time texts, day-based ones the pickers; a
// multi-period follows its kind.
int UsesDatePickers(int period)
{
    if (period >= 1 && period <= 5)
        return 0;
    if (period >= 6 && period <= 8)
        return 1;
    ApplicationProfile* profile = GetApplicationProfile();
    return profile && profile->GetProfileInt("多日线天数", "多周期类型", 0) ? 0 : 1;
}

CCutTechAnalysis* KLineAnalysisOf(CKxView& view)
{
    auto* analysis = dynamic_cast<CCutTechAnalysis*>(view.GetKLineCut(4));
    return analysis ? analysis : dynamic_cast<CCutTechAnalysis*>(view.GetKLineCut(5));
}

// The K-line form when the page holds a K-line analysis, else the intraday
// form; interval: the chart's record of dates and times, or null.
int RunAreaStatisticsOn(CKxView& view, CWnd* parent, const int32_t* interval)
{
    if (CCutTechAnalysis* analysis = KLineAnalysisOf(view)) {
        if (analysis->Stocks().empty() || !analysis->Stocks().front())
            return 0;
        const OverlayStock& series = *analysis->Stocks().front();
        CAreaStatisticsDlg dialog(analysis->GetStock(), series.records.get(), series.count,
                                  UsesDatePickers(analysis->GetPeriod().code), parent);
        dialog.SetInterval(interval);
        return int(dialog.DoModal());
    }
    CAreaStatisticsDlg dialog(view.GetCurrentStock(), parent);
    dialog.SetInterval(interval);
    return int(dialog.DoModal());
}

// The object's interval record: the bars selected in a K-line pane, or the
// minutes selected in a minute chart (their dates and clock times).
bool SelectedInterval(CKxBase* sender, int32_t (&interval)[4])
{
    if (auto* analysis = dynamic_cast<CCutTechAnalysis*>(sender)) {
        CDrawTechKLine* figure = analysis->GetActiveFigure();
        RangeStatistics bars;
        if (!figure || !figure->GetRangeStatistics(&bars))
            return false;
        interval[0] = bars.startDate;
        interval[1] = bars.endDate;
        interval[2] = interval[3] = 0;
        return true;
    }
    auto* trend = dynamic_cast<CCutStockTrend*>(sender);
    IntervalStatistics minutes;
    if (!trend || !trend->GetIntervalStatistics(&minutes))
        return false;
    interval[0] = minutes.startDate;
    interval[1] = minutes.endDate;
    interval[2] = minutes.startTime;
    interval[3] = minutes.endTime;
    return true;
}

int RunAreaStatistics(CKxChildFrame& frame)
{
    CKxView* view = PageView(frame);
    return view ? RunAreaStatisticsOn(*view, &frame, nullptr) : 0;
}

void WireChartToolServices()
{
    ChartToolServices& services = ChartToolServices::Get();
    services.activePageFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    services.currentChartPage = &CurrentChartPage;
    services.sendRequest = [](const void* packet, int length, int connectionClass) {
        return SendServerRequest(packet, length, 0, connectionClass);
    };
    services.registerCommDataWindow = &RegisterCommDataWindow;
    services.unregisterCommDataWindow = &UnregisterCommDataWindow;
    services.promptInputText = [](const std::string& title, const std::string& prompt) {
        return PromptInputText(title, prompt, "", nullptr, 0);
    };
    // The library takes the address of the string object, not of its characters.
    services.compileFormulaText = [](const std::string& text, CExpression* formula) {
        return g_formixModule && g_formixModule->OnMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(&text),
                                                           reinterpret_cast<LPARAM>(formula)) != 0;
    };
    // The formula manager in its selection mode; the chosen formula comes
    // back in the request.
    services.chooseFormula = [](CWnd* parent) -> CExpression* {
        ExpressRequest request(0x801);
        request.extra2 = parent ? int32_t(parent->GetSafeHwnd().id) : 0;
        return CallOpenExpress(0, &request) == IDOK ? static_cast<CExpression*>(request.pSecond) : nullptr;
    };
    // A saved page shows its chart in its content view: the layout and the
    // security go there.
    services.openSavedPage = [](const std::string& name, bool& pageMissing) -> CWnd* {
        CKxChildFrame* frame = shellpages::OpenSavedPage(name, TRUE);
        pageMissing = frame == nullptr;
        return frame ? PageContentView(frame->GetCurrentCutPage()) : nullptr;
    };
    services.showStockOnPage = [](CWnd* page, const void* stock) {
        auto* view = dynamic_cast<CKxView*>(page);
        if (!view || !stock)
            return;
        PageItem item{};
        item.Clear();
        item.code = static_cast<const StockCodeInfo*>(stock)->code;
        view->ShowStockPage(&item, true, true, 0, 0, false);
        if (auto* cutPage = dynamic_cast<CViewCutPage*>(view))
            if (CPageFrame* frame = cutPage->GetParentChildFrame())
                frame->RefreshPageRequests();
    };
}

void WireChartToolCommands()
{
    auto& dialogs = CurrentMainCommandSeams().dialogs;
    dialogs[30062] = [](CKxChildFrame& frame) { return int(CInputMultiPeriod(&frame).DoModal()); };
    dialogs[30275] = &RunAreaStatistics;
    dialogs[30280] = [](CKxChildFrame& frame) {
        CReplayDlg dialog(PageView(frame), &frame);
        return int(dialog.DoModal());
    };
    dialogs[30281] = [](CKxChildFrame& frame) {
        CFutureDlg dialog(PageView(frame), &frame);
        return int(dialog.DoModal());
    };
    dialogs[30268] = [](CKxChildFrame&) { return int(CTLFXdlg(nullptr).DoModal()); };
    SettingsListServices::Get().runLineStyleDialog = [](ColorItem* item, CWnd* parent) {
        return item && CDlgSetLineStyle(*item, parent).DoModal() == IDOK ? 1 : 0;
    };
    CurrentStartupServices().loadMoveCostSettings = &LoadMoveCostSettings;
}

}  // namespace

namespace shellpages {

int RunChartIntervalStatistics(CWnd* page, CKxBase* sender)
{
    auto* view = dynamic_cast<CKxView*>(page);
    if (!view)
        return 0;
    int32_t interval[4] = {};
    return RunAreaStatisticsOn(*view, page, SelectedInterval(sender, interval) ? interval : nullptr);
}

}  // namespace shellpages

bool AnswerPeriodRankingRequest(CKxChildFrame& frame, WPARAM code, LPARAM settings)
{
    if (code != kPeriodSortCompileCode)
        return false;
    const auto* given = reinterpret_cast<const PeriodSortSettings*>(settings);
    if (!given)
        return true;
    // The interval report reads the record while the message is sent: the
    // formula item lives as long as the record.
    CalcItem formula;
    if (given->formula) {
        formula.formulaName = given->formula->GetName();
        formula.kind = given->formula->GetKind();
    }
    const IntervalRecord record{given->endDate,       given->startDate, given->command, given->exactExRights,
                                given->range, given->formula ? &formula : nullptr};
    OpenReportAnalysis(UINT(given->command), frame.GetCurrentCutPage(), LPARAM(&record));
    return true;
}

void ConnectChartToolServices()
{
    WireChartToolServices();
    WireChartToolCommands();
}
