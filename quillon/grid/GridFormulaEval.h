// The indicator evaluator every report table carries: it keeps one output
// line per output variable of a formula, evaluates them over the day series
// of a stock in its own data source, turns the visible ones into table
// columns and writes their values into the table. No path of the program
// starts an evaluation yet; the table supplies the column side.
#pragma once

#include <FormulaLine.h>
#include <MarketRecords.h>

#include <kxplat/Types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class CExpression;
class CKxDataSource;
class CValue;
class CWnd;

// A worker thread with a stop request: the running code polls the stop
// event and the caller's keep-running flag between steps.
class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    virtual ~CWorkerThread();

    // Clears the keep-running flag, signals the stop event and joins the
    // thread; 1.
    virtual int Stop();
    // Also asked by the running work itself, so not read from the thread object.
    bool IsRunning() const { return m_running.load(); }
    // True when a stop was asked for within the wait.
    bool WaitForStop(int milliseconds);
    void Start(std::function<void()> work);

    enum State : int32_t { kIdle = 0, kRunning = 1, kStopped = 3 };
    std::atomic<State> m_nState{kIdle};
    // The caller's keep-running flag, written by other threads: read and
    // cleared only atomically.
    std::atomic<int32_t*> m_pKeepRunning{nullptr};
    bool KeepRunning() const;

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
};

// The run flags of an evaluation.
enum FormulaRunFlags : int {
    kRunSingle = 0x1,
    kRunFirst = 0x2,
    kRunLast = 0x4,
    kRunList = 0x10,
};

// The record "QUOR_DOWNLOADDATA_MSG" carries (wParam 2).
struct DownloadProgress {
    enum Code : int32_t { kOpen = 0, kClose = 2, kStep = 5 };
    int32_t code = kOpen;
    int32_t total = -1;
    int32_t current = 0;
    std::string text;
    int16_t mode = 2;
};

class CGridFormulaEval : public CWorkerThread {
public:
    CGridFormulaEval();
    ~CGridFormulaEval() override;

    virtual void SetupLineColumns(std::vector<FormulaLine*>* lines);
    virtual void OnLineResult(int index, FormulaLine* line, const StockCodeInfo* stock, int* rowCounter, int flags);
    // With kRunSingle and a stock the data source first takes the stock's
    // day series; the outputs are evaluated over what the source holds.
    virtual void Evaluate(const StockCodeInfo* stock, int valueIndex, int flags);
    // One list evaluation per stock, each over the stock's day series.
    virtual void RunForStocks(const std::vector<StockCodeInfo*>& stocks);
    // One list evaluation per non-empty name over the series the data
    // source holds, its rows listed with a copy of the model record (zeros
    // when null) that carries the name.
    virtual void RunForNames(const std::vector<std::string>& names, const StockCodeInfoEx* model = nullptr);

    // Looks the formula up in the program's formula map and takes its
    // compiled outputs: 0 for an empty name, another kind than 1, 2, 4 or 8,
    // and when no output is marked (every line is removed). A formula that
    // is missing or does not compile leaves no lines and kTitleMissing set,
    // so the next evaluation looks it up again.
    BOOL LoadFormula(const std::string& name, int kind);
    // The parameter text of a formula's title, "" without parameters.
    static std::string FormatParameters(const CExpression* formula);
    FormulaLine* GetLine(int index) const;
    void RemoveLinesFrom(size_t n);
    void RemoveAllLines();

    // The stock's day series from the local store go into the data source.
    void LoadStockSeries(const StockCode& code);

    CWnd* m_pOwnerWnd = nullptr;
    // The price series of the stock being evaluated (no parent, flags 0x120000).
    std::unique_ptr<CKxDataSource> m_pDataSource;
    FigureTextSet m_Titles;
    std::vector<std::unique_ptr<FormulaLine>> m_Lines;
    // The records of the names listed since the last column setup, by name:
    // the table's rows point at them until that setup deletes the rows.
    std::unordered_map<std::string, std::unique_ptr<StockCodeInfoEx>> m_RowCache;

    // FigureTextSet::nParam1 bits.
    static constexpr int32_t kTitleMissing = 4096;
    static constexpr int32_t kTitleDescribed = 2048;
    static constexpr int32_t kLineVisible = 0x200000;

protected:
    // Gives line i the look of output variable i of a compiled formula.
    void BindOutputLine(size_t i, CValue* variable, const CExpression* formula);
    std::vector<FormulaLine*> LinePointers() const;
    int m_nRowCounter = 0;
    LRESULT SendProgress(int code, int total, int current);
    // Opens the owner's progress display and takes its keep-running flag.
    void OpenProgress();
    // One list evaluation per entry, the stock entry(i) gives, with the
    // progress of a run over total steps, outputs steps an entry.
    void RunList(size_t count, int total, int outputs, const std::function<const StockCodeInfo*(size_t)>& entry);
    // The compiled formula's output variables, or null.
    const std::vector<CValue*>* CompiledOutputs() const;
    void EvaluateOutput(FormulaLine& line, CValue* variable);
};
