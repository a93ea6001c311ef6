#include "CalcRouting.h"
#include "FormulaAlarmHost.h"

#include <BarMarks.h>
#include <CalcProcedures.h>
#include <CalcRecords.h>
#include <CalcWorker.h>
#include <DlgSelectRange.h>
#include <GridReportAnalysisBase.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <SelectionRecords.h>
#include <WaitProgressDlg.h>

#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>

#include <utility>

namespace calc_routing {

enum Code : WPARAM {
    kStopRun = 9,
    kStopWithProgress = 13,  // the stop reading: no block-analysis window takes it as progress
    kSenderRun = 16,
    kStartAlarms = 25,
    kStopAlarms = 26,
    kStopForClose = 72,  // a report closing while it computes
    kConditionRun = 30074,
    kCustomRun = 30075,
    kIndicatorRun = 30076,
    kPluginRun = 30078,
};
constexpr UINT kProgressWatchMs = 200;
// A stopped procedure leaves after its current stock or block.
constexpr DWORD kStopEndWaitMs = 10000;

bool IsSelectionRun(WPARAM code)
{
    return code == kSenderRun || code == kConditionRun || code == kCustomRun || code == kIndicatorRun ||
           code == kPluginRun;
}

bool IsReportRun(WPARAM code)
{
    return code == 30080 || code == 30081 || code == 30106 || code == 30107 || (code >= 30123 && code <= 30127);
}

bool IsConditionSelection(const CalcRequest& request)
{
    return (request.flags & (kCalcBatchSelection | kCalcBlockReport | kCalcBlockAnalysis | kCalcRanking)) == 0;
}

// The securities of the request's range, each once; none without a range.
std::vector<const StockCodeInfo*> StocksOfRequest(const CalcRequest& request)
{
    const auto* range = static_cast<const RangeList*>(request.blockList);
    if (!range)
        return {};
    BuildUniqueStockList(*range);
    const std::vector<StockCodeInfo*>& list = GetCalcStockList();
    return {list.begin(), list.end()};
}

LRESULT Start(WPARAM code, const CalcRequest* request, HWND requester, std::vector<const StockCodeInfo*> stocks)
{
    CalcControlInput input = CalcInputFor(requester);
    input.stocks = std::move(stocks);
    return OnCalcCompileData(code, reinterpret_cast<LPARAM>(request), input);
}

// A selection dialog's run: its range must hold securities; the dialog
// receives the reports. The custom, indicator and plug-in runs show the
// progress window too.
LRESULT StartSelection(CWnd& frame, WPARAM code, const CalcRequest* request)
{
    if (!request)
        return 0;
    const CWnd* dialog = OpenSelectionDialog();
    const HWND requester = dialog ? dialog->m_hWnd : frame.m_hWnd;
    std::vector<const StockCodeInfo*> stocks = StocksOfRequest(*request);
    if (stocks.empty()) {
        MessageBox(requester, "股票范围里没有股票列表，不能选股！", nullptr, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (Start(code, request, requester, std::move(stocks)) != 1)
        return 0;
    // The K-line's selection marks tell what the last condition selection asked.
    if (IsConditionSelection(*request))
        SetLastSelectionRunText(BuildConditionText(*request));
    if (code != kConditionRun && code != kSenderRun)
        ShowCalcProgress(frame);
    return 1;
}

// An analysis report's run: the report prepares its request from the code
// and answers its address (0 or 1 when it starts nothing); it receives the
// reports itself.
LRESULT StartReportRun(CWnd& frame, WPARAM code, LPARAM argument)
{
    const auto& open = GetCalcRoutingSeams().analysisReport;
    CWnd* report = open ? open() : nullptr;
    if (!report)
        return 0;
    const LRESULT answer = report->SendMessage(g_msgCompileData, code, argument);
    if (answer == 0 || answer == 1 || answer == -1)
        return answer;
    const auto* request = reinterpret_cast<const CalcRequest*>(answer);
    if (Start(code, request, report->m_hWnd, StocksOfRequest(*request)) != 1)
        return 0;
    ShowCalcProgress(frame);
    return 1;
}

bool WorkerIdle() { return GetCalcContext().worker.state.load() == kCalcIdle; }

// The progress window's watch: one at a time, for the run it was shown for.
struct ProgressWatch {
    UINT_PTR timer = 0;
    const CalcRequest* run = nullptr;
};
ProgressWatch& Watch()
{
    static ProgressWatch watch;
    return watch;
}

void EndWatch()
{
    if (const UINT_PTR timer = std::exchange(Watch().timer, 0))
        ::KillTimer(HWND(), timer);
}

// Closes the progress window once its run is over: a selection's reports go
// to its dialog, not to the frame. A window the user closed while the run
// goes on was the stop button's: the worker stops.
void WatchProgress(HWND, UINT, UINT_PTR, DWORD)
{
    CWaitProgressDlg*& dialog = CalcProgressDialog();
    if (!WorkerIdle() && GetCalcContext().worker.run.request == Watch().run) {
        if (!dialog) {
            EndWatch();
            RequestCalcStop();
        }
        return;
    }
    EndWatch();
    if (dialog) {
        CWaitProgressDlg* closing = dialog;
        dialog = nullptr;
        closing->DestroyWindow();
    }
}

// A report that closes while it computes owns the request the worker reads:
// the progress window goes without asking, and the worker is stopped and
// has ended before the report may go. 0 when nothing runs.
LRESULT StopForClose()
{
    EndWatch();
    CWaitProgressDlg* dialog = CalcProgressDialog();
    if (!dialog && WorkerIdle())
        return 0;
    if (dialog) {
        dialog->m_bNoConfirm = TRUE;
        dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    RequestCalcStop();
    // The worker's last reports reach this thread while it waits.
    return KxPumpMessagesUntil(&WorkerIdle, kStopEndWaitMs) ? 1 : 0;
}

}  // namespace calc_routing

CalcRoutingSeams& GetCalcRoutingSeams()
{
    static CalcRoutingSeams seams;
    return seams;
}

CalcControlInput CalcInputFor(HWND requester)
{
    CalcControlInput input;
    if (CPublicData* settings = GetPublicData())
        input.sharedObjects = settings->m_sharedObjects.data();
    input.requester = requester;
    return input;
}

void ShowCalcProgress(CWnd& frame)
{
    CWaitProgressDlg*& dialog = CalcProgressDialog();
    if (!dialog) {
        dialog = new CWaitProgressDlg(&dialog, &frame, 0);  // deletes itself with its window, clearing the slot
        if (!::IsWindow(dialog->m_hWnd)) {
            delete std::exchange(dialog, nullptr);
            return;
        }
    }
    dialog->m_nStopMode = kStopPartialCalc;
    dialog->m_status.SetWindowText("进行中...");
    dialog->ShowWindow(SW_SHOW);
    calc_routing::EndWatch();
    calc_routing::Watch() = {::SetTimer(HWND(), 0, calc_routing::kProgressWatchMs, &calc_routing::WatchProgress),
                             GetCalcContext().worker.run.request};
}

bool RouteCalcRequest(CWnd& frame, WPARAM code, LPARAM argument, LRESULT& answer)
{
    using namespace calc_routing;
    if (IsSelectionRun(code)) {
        answer = StartSelection(frame, code, reinterpret_cast<const CalcRequest*>(argument));
        return true;
    }
    if (IsReportRun(code)) {
        answer = StartReportRun(frame, code, argument);
        return true;
    }
    switch (code) {
    case kStopRun:
    case kStopWithProgress:
        answer = OnCalcCompileData(code, argument, CalcInputFor(frame.m_hWnd));
        return true;
    case kStopForClose:
        answer = StopForClose();
        return true;
    case kStartAlarms:
        // The monitor's hits come back to the frame as code 27.
        answer = OnCalcCompileData(code, argument, CalcInputFor(frame.m_hWnd));
        return true;
    case kStopAlarms:
        answer = OnCalcCompileData(code, argument, CalcInputFor(frame.m_hWnd));
        SendAlarmNotice(kAlarmNoticeStop);
        return true;
    default:
        return false;
    }
}
