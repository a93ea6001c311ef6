/*
 * Starts, stops and feeds the background calculations through one atomic state word per worker. A
 * start on the GUI thread copies the shared context into the worker's run, sets the state to
 * starting and waits until the new thread has changed it. A stop request only moves running to
 * stop-asked, and the procedure has to notice that between its steps. Results travel by
 * SendMessage, which holds the worker until the window's thread has answered, so RequestAlarmStop
 * and ShutdownCalculations pump messages while they wait for a thread to end.
 */
#include "CalcWorker.h"

#include "CalcProcedures.h"

#include <ExpressionMap.h>
#include <KxDataSource.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <UnionCondition.h>
#include <Value.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cctype>
#include <exception>

namespace {
constexpr const char* kCalcModule = "FormulaCalcl";
constexpr const char* kCalcSource = ".\\FormulaCalc";
constexpr DWORD kStartPollMs = 20;
constexpr DWORD kStopWaitMs = 100;
constexpr int32_t kCalcDataSourceFlags = 0x120000;

// Joins the worker's earlier thread first, so that one worker never has two threads. An exception
// from the start becomes false, which makes StartCalcThread put the state back to idle.
bool StartOnLayerThread(kx::WorkerThread& thread, kx::WorkerThread::Body body)
{
    thread.Join();
    try {
        return thread.Start(std::move(body));
    } catch (const std::exception&) {
        return false;
    }
}

// Sleeps at most 50 ms at a time and rereads the state: 120 ms become slices of about 50, 50 and
// 20, so a stop is noticed within about one slice. A negative time counts as zero.
void PauseInSlices(int64_t ms, const std::atomic<int>& state)
{
    constexpr int64_t kSliceMs = 50;
    const uint64_t end = GetTickCount64() + uint64_t(std::max<int64_t>(ms, 0));
    for (uint64_t now = GetTickCount64(); now < end && state.load() == kCalcRunning; now = GetTickCount64())
        Sleep(DWORD(std::min<uint64_t>(end - now, kSliceMs)));
}

CalcHooks DefaultHooks()
{
    CalcHooks hooks;
    hooks.startThread = &StartOnLayerThread;
    hooks.nowMs = [] { return int64_t(GetTickCount64()); };
    hooks.pause = &PauseInSlices;
    hooks.findStock = [](const StockCode& code) -> const StockCodeInfo* { return GetStock(&code, false); };
    return hooks;
}

// Asks a running worker to stop and gives it a moment to notice.
void AskStop(CalcWorker& worker)
{
    int running = kCalcRunning;
    // Only running is replaced. Writing 2 over idle would leave no thread to reset it, and
    // StartCalculation would refuse later starts as busy.
    if (worker.state.compare_exchange_strong(running, kCalcStopAsked))
        Sleep(kStopWaitMs);
}

// The first matching bit wins: a request with both the batch and the ranking bit goes to
// BatchSelection, which looks at the ranking bit itself. Null sends StartCalculation on to the
// condition selection.
void (*ChooseProcedure(uint16_t flags))(CalcWorker&)
{
    if (flags & kCalcBatchSelection)
        return &BatchSelection;
    if (flags & kCalcBlockReport)
        return &BlockReport;
    if (flags & kCalcBlockAnalysis)
        return &BlockAnalysis;
    if (flags & kCalcRanking)
        return &TechSort;
    return nullptr;
}

// The request and the stock records are taken over as pointers, so they must stay alive until the
// run has ended.
void TakeRunInputs(CalcWorker& worker, const CalcContext& context)
{
    worker.run.maps = context.maps;
    worker.run.window = context.window;
    worker.run.request = context.request;
    worker.run.stocks = context.stocks;
}
}  // namespace

// ---- CalcWorker ----

CalcWorker::CalcWorker() = default;

// The thread must have ended before the groups and formula copies it works on are released. This
// join pumps no messages, so a run that may still report to this thread has to be ended by
// ShutdownCalculations beforehand.
CalcWorker::~CalcWorker()
{
    int running = kCalcRunning;
    state.compare_exchange_strong(running, kCalcStopAsked);
    thread.Join();
    ReleaseCalcGroups();
}

bool CalcWorker::WindowExists() const { return IsWindow(run.window); }

LRESULT CalcWorker::Report(WPARAM code, const void* record) const
{
    return ReportValue(code, reinterpret_cast<LPARAM>(record));
}

// SendMessage returns only after the window has handled the message, so callers can pass records
// that live on their own stack.
LRESULT CalcWorker::ReportValue(WPARAM code, LPARAM value) const
{
    return WindowExists() ? SendMessage(run.window, g_msgCompileData, code, value) : 0;
}

void CalcWorker::CreateDataSources()
{
    if (!m_dataSource)
        m_dataSource = std::make_unique<CKxDataSource>(nullptr, kCalcDataSourceFlags);
}

SeriesValue* CalcWorker::GetWorkerDateSeries() const
{
    return m_dataSource ? m_dataSource->GetSeries(kSeriesDate) : nullptr;
}

CExpValue* CalcWorker::LookupFormula(const std::string& name, int kind)
{
    if (!run.maps.formulas)
        return nullptr;
    // The kind is part of the key, so formulas of different kinds may share a name. The returned
    // pointer is valid until ReleaseCalcGroups; a failed lookup is not remembered and is tried
    // again at the next call.
    const std::string key = std::string(1, KindDigit(kind)) + name;
    if (auto found = m_usedFormulas.find(key); found != m_usedFormulas.end())
        return found->second.get();
    CValue* shared = nullptr;
    if (!run.maps.formulas->LookupExpression(name, kind, shared) || !shared || !shared->GetExp())
        return nullptr;
    // The copy is compiled and evaluated here only, so the GUI's formula and
    // the other worker's copies never see this worker's caches.
    auto copy = std::make_unique<CExpValue>();
    copy->CopyFormula(shared->GetExp());
    if (!copy->GetCompiledExp())
        return nullptr;
    return m_usedFormulas.emplace(key, std::move(copy)).first->second.get();
}

void CalcWorker::ReleaseCalcGroups()
{
    groups.clear();
    for (auto& [key, formula] : m_usedFormulas)
        formula->ClearData();
    m_usedFormulas.clear();
}

// ---- Context and hooks ----

CalcHooks& GetCalcHooks()
{
    static CalcHooks hooks = DefaultHooks();
    return hooks;
}

void ResetCalcHooks() { GetCalcHooks() = DefaultHooks(); }

CalcContext& GetCalcContext()
{
    static CalcContext context;
    return context;
}

SharedFormulaMaps SharedMapsOf(void* const* sharedObjects)
{
    if (!sharedObjects)
        return {};
    return {static_cast<CExpressionMap*>(sharedObjects[0]), static_cast<CExpressionMap*>(sharedObjects[1]),
            static_cast<CExpressionMap*>(sharedObjects[2])};
}

void WriteCalcLog(int line, const std::string& description)
{
    ReportError(kCalcModule, kCalcSource, line, description);
}

// ---- Starting and stopping ----

int StartCalcThread(CalcWorker& worker, void (*procedure)(CalcWorker&))
{
    worker.state = kCalcStarting;
    const bool created = GetCalcHooks().startThread(worker.thread, [&worker, procedure](kx::WorkerThread&) {
        procedure(worker);
    });
    if (!created) {
        // Left at 1, every later start would be refused as busy.
        worker.state = kCalcIdle;
        WriteCalcLog(__LINE__, "创建计算线程失败");
        return 0;
    }
    // The procedure has to leave the starting state itself, or this wait never ends. A run so
    // short that it is already idle again still counts as started.
    while (worker.state.load() == kCalcStarting)
        Sleep(kStartPollMs);
    return worker.state.load() == kCalcFailedStart ? 0 : 1;
}

int StartCalculation()
{
    CalcContext& context = GetCalcContext();
    CalcWorker& worker = context.worker;
    AskStop(worker);
    const int state = worker.state.load();
    // Starting (1) and stop-asked (2) are caught by the first comparison, running (-2) by the
    // second; idle (0) and a failed start (-1) may start again.
    if (state >= kCalcStarting || state == kCalcRunning || !context.request)
        return -1;
    const uint16_t flags = context.request->flags;
    if (auto procedure = ChooseProcedure(flags)) {
        if (procedure == &BlockReport)
            WriteCalcLog(__LINE__, "创建计算线程");
        TakeRunInputs(worker, context);
        StartCalcThread(worker, procedure);
        return 1;
    }
    if (!context.request->blockList)
        return -1;
    if (context.stocks.empty())
        return -2;
    TakeRunInputs(worker, context);
    worker.hitMap.clear();
    // Made here, on the GUI thread, because describing an item may compile
    // the shared formula it names.
    worker.conditionText = BuildConditionText(*context.request);
    return StartCalcThread(worker, &ConditionSelection);
}

int StartAlarmMonitor()
{
    CalcContext& context = GetCalcContext();
    CalcWorker& worker = context.alarmWorker;
    if (worker.state.load() == kCalcRunning)
        return 1;
    if (worker.state.load() != kCalcIdle)
        return -1;
    worker.run.maps = context.maps;
    worker.run.window = context.alarmWindow;
    worker.run.jobs = context.alarmJobs;
    worker.run.request = nullptr;
    // Described here, on the GUI thread: describing an item may compile the
    // shared formula it names.
    worker.alarmTexts.clear();
    for (const AlarmRunEntry* job : context.alarmJobs ? *context.alarmJobs : std::vector<AlarmRunEntry*>{}) {
        std::string text;
        if (job && job->request && job->request->formula)
            job->request->formula->GetText(text, "");
        // A null job or one without a formula still adds an empty text, which keeps the texts at
        // the same indexes as the jobs.
        worker.alarmTexts.push_back(text);
    }
    return StartCalcThread(worker, &AlarmMonitorLoop) == 1 ? 0 : -1;
}

void RequestCalcStop() { AskStop(GetCalcContext().worker); }
void RequestAlarmStop()
{
    CalcWorker& worker = GetCalcContext().alarmWorker;
    AskStop(worker);
    // The alarm manager frees or rebuilds its run list as soon as this
    // returns, so the monitor must have left it. It may be waiting in a
    // report to this thread meanwhile.
    KxPumpMessagesUntil([&worker] { return !worker.thread.IsRunning(); }, INFINITE);
    worker.thread.Join();
}

void ShutdownCalculations()
{
    CalcContext& context = GetCalcContext();
    for (CalcWorker* worker : {&context.worker, &context.alarmWorker}) {
        int running = kCalcRunning;
        worker->state.compare_exchange_strong(running, kCalcStopAsked);
        // A worker may be waiting in a report to this thread.
        KxPumpMessagesUntil([worker] { return !worker->thread.IsRunning(); }, INFINITE);
        worker->thread.Join();
    }
}
