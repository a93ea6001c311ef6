// The indicator evaluator every report table carries: it keeps one output
// line per output variable of a formula, turns the visible ones into table
// columns and writes their values into the table. No path of the program
// starts an evaluation yet; the table supplies the column side.
#pragma once

#include <FormulaLine.h>

#include <kxplat/Types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CExpression;
class CValue;
class CWnd;
class StockCodeInfo;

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
    bool IsRunning() const { return m_thread.joinable(); }
    // True when a stop was asked for within the wait.
    bool WaitForStop(int milliseconds);
    void Start(std::function<void()> work);

    enum State : int32_t { kIdle = 0, kRunning = 1, kStopped = 3 };
    State m_nState = kIdle;
    int32_t* m_pKeepRunning = nullptr;

private:
    std::thread m_thread;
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
    virtual void Evaluate(const StockCodeInfo* stock, int valueIndex, int flags);
    virtual void RunForStocks(const std::vector<StockCodeInfo*>& stocks);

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

    CWnd* m_pOwnerWnd = nullptr;
    FigureTextSet m_Titles;
    std::vector<std::unique_ptr<FormulaLine>> m_Lines;
    // How a line's values are computed (the formula engine's output
    // evaluation); none leaves the values empty.
    std::function<void(FormulaLine& line, int output, const StockCodeInfo* stock)> m_evaluateOutput;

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
    bool KeepRunning() const { return !m_pKeepRunning || *m_pKeepRunning != 0; }
};
