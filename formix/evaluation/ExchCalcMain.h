// The system-test calculation: runs a trading rule over each test stock's
// history as the host calculates it, books trades, and keeps one run per
// tested parameter combination.
#pragma once

#include "ExchResults.h"
#include "ExchSettings.h"

#include <CalcRecords.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CImageList;
class CListCtrl;
class CMutex;
class CWnd;

// The one process-wide run state: 1 running, 0 stop requested, -1 no run.
// A lock that cannot be had within 3000 ms logs and reads as not set.
namespace ExchRunState {
int Set(int32_t value);
bool Is(int32_t value);
bool IsNot(int32_t value);
CMutex& Mutex();
}  // namespace ExchRunState

// Result codes of a run.
enum ExchRunCode : int {
    kExchRunOk = 0, kExchRunParamError = 1, kExchRunNoData = 100, kExchRunNoMemory = 104,
    kExchRunNoStatistics = 105, kExchRunStopped = 106,
};

// "Compile Data" codes between the calculation, its window and the host.
enum ExchMessageCode : uint32_t {
    kExchNotifyProgress = 7770, kExchNotifyStarted = 7771, kExchNotifyFailed = 7773, kExchNotifyEnded = 7774,
    kExchNotifyBatchStart = 7775, kExchNotifyBatchStopped = 7776, kExchNotifyBatchEnded = 7778,
    kExchPickedFormula = 7779,
    kExchAskLookupStock = 19, kExchAskStockName = 29, kExchAskCalc = 66, kExchAskMarketUnit = 68,
    kExchAskStockUnit = 0x10002,
};

struct ExchRun {
    int32_t combinationIndex = 0;
    std::vector<double> values;  // the formula's parameter values of this run
    ExchRunResults results;
};

// "%.2f" without trailing zeros and then without a trailing point: 10.50 gives 10.5, 3.00 gives 3.
std::string TrimmedValueText(double value);
// "(5,12.5)": each value as TrimmedValueText; "无参数" without values.
std::string RunValueText(const ExchRun* run);

class CExchCalcMain {
public:
    // A request to the host or a notification to the window: the answer of SendMessage.
    using SendFn = intptr_t (*)(void* context, uint32_t code, intptr_t lParam);

    CExchCalcMain();
    virtual ~CExchCalcMain();
    CExchCalcMain(const CExchCalcMain&) = delete;
    CExchCalcMain& operator=(const CExchCalcMain&) = delete;

    // Where host requests and notifications go; null answers as a window that is gone.
    void SetHost(SendFn host, void* context) { m_host = host, m_hostContext = context, m_hostWindow = HWND(); }
    void SetNotify(SendFn notify, void* context) { m_notify = notify, m_notifyContext = context; }
    // The same by "Compile Data" sent to windows; a window that is gone
    // answers as none (and hears nothing).
    void SetHostWindow(HWND host);
    HWND HostWindow() const { return m_hostWindow; }
    void SetNotifyWindow(HWND window);

    ExchSettingsSet& Settings() { return m_settings; }
    const ExchSettingsSet& Settings() const { return m_settings; }
    int SetSettings(const ExchSettingsRecord* record);
    int SetFormula(CExpression* formula);
    void SetStockList(const std::vector<StockCodeInfo*>& stocks) { m_settings.test.stocks = stocks; }
    StockCodeInfo* GetStockEntry(int32_t i) const;
    // The formula's parameter values kept around a test; restoring needs the same count.
    void SaveFormulaValues();
    void RestoreFormulaValues();
    uint8_t idle = 1;

    // Starts the worker on this calculation after stopping a running one; 0 when it started.
    int StartCalc();
    // Stops and joins the worker; 1 when it could not be stopped.
    static int RequestStop();
    // The worker's body: one whole test with its combinations.
    int CaclMain();
    void ClearData() { m_runs.clear(); }
    int FinishWithError(int code);

    ExchRun* CreateRun(int32_t index);
    bool SetCombination(int64_t combination, ExchRun* run) const;
    bool ApplyRunValues(const ExchRun* run);
    int RunPerStock(int32_t number, int32_t count);
    int RunWholeMarket(int32_t number, int32_t count);
    bool CanOpenMore(const ExchStockResult* stock, int32_t buysAtBar) const;
    bool ComputeStatistics();

    // Per-bar steps.
    ExchStockResult* GetFlowFormCode(const StockCode& stock);
    bool IsBuy(const ExchCalcRequest* request, int32_t bar) const;
    int CheckExit(const ExchCalcRequest* request, int32_t bar) const;
    int BuyStock(ExchStockResult* stock, const DayRecord* bars, int32_t bar, bool first);
    int CloseStock(ExchStockResult* stock, const DayRecord* bars, int32_t bar, int reason);
    void UpdateOpenPositions(ExchStockResult* stock, const DayRecord* bars, int32_t bar) const;
    void CountBuySignal(ExchStockResult* stock, const DayRecord* bars, int32_t bar, int32_t barCount) const;
    double AvailableCash(const ExchStockResult* stock) const;
    void MoveCash(double amount, int kind, ExchStockResult* stock);
    int RecordFirstLast(ExchStockResult* stock, const DayRecord& bar, bool first, int32_t barCount) const;
    void SetPriceUnit(int32_t unit) { m_priceUnit = unit > 0 ? unit : 1; }

    // Results.
    int32_t RunCount() const { return int32_t(m_runs.size()); }
    ExchRun* FindRun(int32_t index) const;
    const ExchSummary* FindRunSummary(int32_t index) const;
    const std::deque<ExchStockResult>* FindRunResults(int32_t index) const;
    static double RunCriterion(const ExchRun* run, int criterion);
    ExchRun* BestRun(int criterion) const;
    int CompareRuns(int32_t indexA, int32_t indexB, int criterion) const;
    // The optimisation result list: columns and the calculation's icons
    // (or the given ones); rows only once no run is in progress (1).
    void SetupRunListColumns(CListCtrl& list, CImageList* images) const;
    int FillRunList(CListCtrl& list) const;
    std::string FormulaParamText() const;
    // Asks for a *.exh file and writes the last run to it: 0 written; 1 without
    // a run (asked before the dialog, so no file is touched), cancelled or failed.
    int SaveResultFile(CWnd* parent);
    int WriteResultFileTo(const std::string& path);
    std::string RunParamText(bool mark, int32_t runIndex) const;

    void Notify(uint32_t code, intptr_t value) const;
    // The worker's last notification (7773 or 7774): its window may start the next test from it.
    void NotifyFinal(uint32_t code, intptr_t value) const;

protected:
    intptr_t AskHost(uint32_t code, intptr_t lParam, intptr_t whenGone) const;
    // The system-test sheet keeps its settings in exchsetting.cfg; a batch
    // that only borrows them for its own runs leaves the file as it was.
    bool m_keepsSettingsFile = true;
    ExchStockResult* LastResultOf(const StockCode& stock) const;

private:
    bool IsHeld(const ExchStockResult* stock) const;
    void FillRequest(ExchCalcRequest& request) const;
    void AskPriceUnit(const StockCode& code);
    double Price(const DayRecord& bar) const { return double(bar.close) / m_priceUnit; }
    bool WalkStock(ExchCalcRequest& request, int32_t& signals, int32_t progressBase, double span,
                   int32_t stockIndex, int32_t stockCount, int& progress);
    void SendProgress(int& last, int progress) const;

    ExchSettingsSet m_settings;
    std::vector<std::unique_ptr<ExchRun>> m_runs;
    std::vector<double> m_savedValues;
    int32_t m_priceUnit = 1;
    std::set<std::string> m_heldStocks;  // whole-market model, by six-character code
    SendFn m_host = nullptr;
    void* m_hostContext = nullptr;
    HWND m_hostWindow;  // when the host is a window: a window that is gone answers as none
    SendFn m_notify = nullptr;
    void* m_notifyContext = nullptr;
};

// "Compile Data" with a code and its argument; 0 when the window is gone.
intptr_t SendCompileDataTo(HWND window, uint32_t code, intptr_t argument);

// The calculation the worker uses when none is given.
CExchCalcMain*& CurrentExchCalc();
