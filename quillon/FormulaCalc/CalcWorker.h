// The frame around the background formula calculations: the shared context
// the page frame fills, the state-word handshake that starts and stops the
// calculation worker and the alarm worker, each worker's own run inputs,
// data pair, group table and formula copies, and the reports that reach the
// requesting window by "Compile Data".
#pragma once

#include "CalcEntry.h"

#include <CalcRecords.h>
#include <SharedObjects.h>

#include <kxplat/Thread.h>
#include <kxplat/Types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CExpValue;
class CKxDataSource;

// Values of a worker's state word.
enum CalcState : int {
    kCalcIdle = 0,
    kCalcStarting = 1,
    kCalcRunning = -2,
    kCalcStopAsked = 2,
    kCalcFailedStart = -1,
};

// What a worker reads during a run: copied from the shared context when a
// start is accepted, so that a refused start never changes them.
struct CalcRun {
    SharedFormulaMaps maps;
    HWND window{};
    const CalcRequest* request = nullptr;
    std::vector<const StockCodeInfo*> stocks;
    const std::vector<AlarmRunEntry*>* jobs = nullptr;
};

// Hits per stock, keyed by market type and code.
using HitMap = std::map<std::pair<uint16_t, std::string>, std::vector<HitPair>>;

class CalcWorker {
public:
    CalcWorker();
    ~CalcWorker();
    CalcWorker(const CalcWorker&) = delete;
    CalcWorker& operator=(const CalcWorker&) = delete;

    bool IsRunning() const { return state.load() == kCalcRunning; }
    bool WindowExists() const;
    // SendMessage of "Compile Data" to the requesting window; 0 when it is gone.
    LRESULT Report(WPARAM code, const void* record) const;
    LRESULT ReportValue(WPARAM code, LPARAM value) const;

    // The data source, made on first use and kept (the local store reads
    // through buffers of the calling thread).
    void CreateDataSources();
    CKxDataSource* GetWorkerDataSource() const { return m_dataSource.get(); }
    // The date series (type 7) of the data source, or null.
    SeriesValue* GetWorkerDateSeries() const;

    // The worker's private copy of a formula of the run's map, compiled,
    // made once per run and listed for ReleaseCalcGroups; null when the map
    // has no such formula.
    CExpValue* LookupFormula(const std::string& name, int kind);
    // Deletes the group table, then drops the compiled data of every formula
    // copy and the copies.
    void ReleaseCalcGroups();
    int32_t TakeColumnId() { return nextColumnId++; }
    bool HistoryMode() const { return run.request && (run.request->flags & kCalcHistoryMode); }

    std::atomic<int> state{kCalcIdle};
    CalcRun run;
    std::vector<std::unique_ptr<CalcGroup>> groups;
    int32_t nextColumnId = kFirstColumnId;
    HitMap hitMap;              // the selections' first-group hits per stock
    std::string conditionText;  // the condition selection's description
    std::vector<std::string> alarmTexts;  // the description of each alarm job
    kx::WorkerThread thread;

private:
    std::unique_ptr<CKxDataSource> m_dataSource;
    std::map<std::string, std::unique_ptr<CExpValue>> m_usedFormulas;
};

// Seams of the workers: thread creation, the alarm loop's clock and pauses,
// and the program's stock tables.
struct CalcHooks {
    // Starts body on the worker's thread; false when the thread cannot be made.
    std::function<bool(kx::WorkerThread& thread, kx::WorkerThread::Body body)> startThread;
    // Milliseconds of a monotonic clock.
    std::function<int64_t()> nowMs;
    // Waits ms milliseconds, returning early when the state leaves running.
    std::function<void(int64_t ms, const std::atomic<int>& state)> pause;
    // The program's record of a code, or null.
    std::function<const StockCodeInfo*(const StockCode& code)> findStock;
};
CalcHooks& GetCalcHooks();
// Restores the program's hooks.
void ResetCalcHooks();

// The process-wide calculation context.
struct CalcContext {
    // Written by the page frame before a start.
    SharedFormulaMaps maps;
    HWND window{};
    const CalcRequest* request = nullptr;
    std::vector<const StockCodeInfo*> stocks;
    HWND alarmWindow{};
    const std::vector<AlarmRunEntry*>* alarmJobs = nullptr;

    CalcWorker worker;       // selections, reports, ranking, block analysis
    CalcWorker alarmWorker;  // the alarm monitor
    CalcWorker testWorker;   // the system test, on the GUI thread
};
CalcContext& GetCalcContext();

// Starts the procedure chosen by the request's flags: 1 (or the condition
// selection's start result), -1 busy or without request, -2 an empty stock
// list for a condition selection.
int StartCalculation();
// Starts procedure on the worker and waits while the state is 1: 1 started,
// 0 when the thread could not be made or failed to start.
int StartCalcThread(CalcWorker& worker, void (*procedure)(CalcWorker&));
// 0 started, 1 already running, -1 when the thread could not start.
int StartAlarmMonitor();
void RequestCalcStop();
// Stops the alarm monitor; returns once its thread has ended.
void RequestAlarmStop();
// Asks both workers to stop and joins them, handling their reports
// meanwhile; the program calls it before its message loop ends.
void ShutdownCalculations();
// The shared formula maps of the display settings' shared object array.
SharedFormulaMaps SharedMapsOf(void* const* sharedObjects);

// A run-log line of this module: "FormulaCalcl", ".\FormulaCalc".
void WriteCalcLog(int line, const std::string& description);
