/*
 * Simulates trading by a formula's signals on a worker thread and keeps the resulting runs.
 * StartCalc starts the worker, which enters CaclMain; for one run or each parameter combination
 * this creates an ExchRun, sets the formula's values and walks the bars through RunPerStock or
 * RunWholeMarket. The host calculates the formula's lines, IsBuy and CheckExit judge them, and
 * BuyStock and CloseStock book trades and cash. The two threads share the state behind
 * ExchRunState: 1 is running, 0 starting or asked to stop, -1 ended. Waiting must handle messages,
 * because the worker sends to windows and blocks until answered.
 */
#include "ExchCalcMain.h"

#include <DayRecord.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <MarketRecords.h>
#include <RunLog.h>
#include <SeriesValue.h>
#include <SharedObjects.h>
#include <Value.h>

#include <RegisteredMessages.h>
#include <kxplat/Time.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Sync.h>
#include <kxplat/Thread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

namespace exch_calc {
constexpr char kLogModule[] = "DudedozOdiRed";
constexpr char kLogFile[] = ".\\ExchCalcMain.cpp";
constexpr uint32_t kLockTimeoutMs = 3000;
// Both bounds are exclusive, so an empty date of 0 and 19700101 itself are refused for booking.
constexpr int32_t kEarliestDate = 19700101;
constexpr int32_t kLatestDate = 22000101;
// Read and written through ExchRunState, under its mutex.
int32_t g_runState = -1;
// Set by the worker just before its last notification: from then on it
// touches no data, so the window may start the next test from that very
// handler, while the worker still waits in its send for the answer.
std::atomic<bool> g_inFinalNotice{false};


void LogError(int line, const std::string& description)
{
    ReportError(kLogModule, kLogFile, line, description);
}

bool IsBookableDate(int32_t date) { return date > kEarliestDate && date < kLatestDate; }

bool SameCode(const ExchStockResult& result, const StockCode& stock)
{
    // Compares the full fixed-size code, including bytes after its text; the market type plays no
    // part.
    return std::memcmp(result.code, stock.code, sizeof result.code) == 0;
}

// The formula's numeric parameters in their declared order: the positions of
// the optimisation table.
std::vector<CNumericValue*> NumericParams(const CExpression* formula)
{
    std::vector<CNumericValue*> params;
    const CExpressionMap* map = formula ? formula->GetParamMap() : nullptr;
    if (map && map->GetOrder()) {
        for (CValue* value : *map->GetOrder()) {
            // Other parameters are skipped, so a position counts numeric ones only.
            if (auto* numeric = dynamic_cast<CNumericValue*>(value))
                params.push_back(numeric);
        }
    }
    return params;
}

// "%.2f" less one trailing "0", and a further "0" with the character before it.
std::string ParamValueText(double value)
{
    // "5.00" becomes "5.0" and then "5"; "2.50" becomes "2.5"; "0.25" stays as it is.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    if (!s.empty() && s.back() == '0')
        s.pop_back();
    if (s.size() >= 2 && s.back() == '0')
        s.resize(s.size() - 2);
    return s;
}

// The three output lines' storage for one request, of the capacity of the test days.
struct LineBuffers {
    // lines points into storage, so a copy of this struct would still point at the original's
    // buffers.
    ExchOutputLines lines;
    std::vector<SeriesValue> storage[3];

    bool Allocate(int32_t capacity)
    {
        lines = ExchOutputLines{};
        // Running out of memory becomes false here, which the models report as kExchRunNoMemory
        // instead of letting an exception leave them.
        try {
            for (int i = 0; i < 3; ++i) {
                storage[i].assign(size_t(std::max(capacity, 0)), SeriesValue{});
                lines.lines[i].values = storage[i].data();
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        lines.capacity = std::max(capacity, 0);
        return true;
    }
};

// A stock of the whole-market model: its own request, bars and lines, walked bar by bar.
struct MarketStock {
    StockCode code{};
    ExchCalcRequest request;
    LineBuffers buffers;
    std::vector<DayRecord> bars;
    int32_t barCount = 0;
    // The price unit found in the signal pass of a bar, set again before this stock trades.
    int32_t unit = 1;
    ExchStockResult* result = nullptr;
    // 0 while no position is open; 1 after the first buy, then raised by further buy signals that
    // may trade.
    int32_t repeat = 0;
    // What the signal pass decided for the current bar: 0 for nothing, kTradeBuy, or the reason
    // for an exit.
    int32_t action = 0;
    int32_t signals = 0;
    int32_t buySignals = 0;
};

// A line's value at a bar; invalid past the line's count.
SeriesValue LineValue(const ExchCalcRequest& request, int line, int32_t bar)
{
    // The capacity is checked as well as the count, since the count is filled in outside and the
    // storage holds no more than capacity values.
    const ExchOutputLines::Line& l = request.lines->lines[line];
    if (!l.values || bar < 0 || bar >= l.count || bar >= request.lines->capacity)
        return SeriesValue{};
    return SeriesValue(l.values[bar].value);
}

// A number when the text begins with a digit, else the named line at the bar.
SeriesValue Operand(const ExchCalcRequest& request, const std::string& text, int line, int32_t bar)
{
    // The first character decides: "20" is the number 20, while "MA5" reads the line whose index
    // the caller passed. The name itself is not looked up here.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        return SeriesValue(std::atof(text.c_str()));
    return LineValue(request, line, bar);
}
}  // namespace exch_calc

namespace ExchRunState {
CMutex& Mutex()
{
    static CMutex mutex;
    return mutex;
}

namespace {
// Runs action under the lock; false (logged) when the lock times out.
template <typename Action>
bool WithLock(Action action)
{
    if (!Mutex().Lock(exch_calc::kLockTimeoutMs)) {
        exch_calc::LogError(__LINE__, "加锁失败");
        return false;
    }
    // The unlock is a plain call after the action, so an action must not throw.
    action();
    Mutex().Unlock();
    return true;
}
}  // namespace

// Returns 0 when the lock timed out; the state is then unchanged.
int Set(int32_t value)
{
    return WithLock([&] { exch_calc::g_runState = value; }) ? 1 : 0;
}

bool Is(int32_t value)
{
    bool equal = false;
    WithLock([&] { equal = exch_calc::g_runState == value; });
    return equal;
}

// After a lock timeout both this and Is answer false, so IsNot(x) cannot be replaced by !Is(x).
bool IsNot(int32_t value)
{
    bool unequal = false;
    WithLock([&] { unequal = exch_calc::g_runState != value; });
    return unequal;
}
}  // namespace ExchRunState

std::string TrimmedValueText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // "10.00" loses its zeros down to "10." and then the point. The point stops the loop, so the
    // zero of 10 survives.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Values 5 and 12.5 give "(5,12.5)".
std::string RunValueText(const ExchRun* run)
{
    if (!run || run->values.empty())
        return "无参数";
    std::string text = "(";
    for (size_t i = 0; i < run->values.size(); ++i)
        text += (i ? "," : "") + TrimmedValueText(run->values[i]);
    return text + ")";
}

// Points to the calculation constructed or run last and does not own it. Both models refuse to run
// for any other instance.
CExchCalcMain*& CurrentExchCalc()
{
    static CExchCalcMain* current = nullptr;
    return current;
}

CExchCalcMain::CExchCalcMain()
{
    CurrentExchCalc() = this;
    // Without settings of its own a test covers the year before today, as
    // the buy page shows it, so that a run started on a later page has one.
    if (!LoadTestSettings(m_settings, ExchSettingsFilePath(), GetSharedMaps().formulas)) {
        SYSTEMTIME begin{}, end{};
        DefaultTestPeriod(begin, end);
        TakeTestPeriod(begin, end, m_settings.buy);
    }
}

CExchCalcMain::~CExchCalcMain()
{
    RequestStop();  // the worker must not outlive the calculation it walks
    // A newer calculation may have registered itself since; its entry must stay.
    if (CurrentExchCalc() == this)
        CurrentExchCalc() = nullptr;
    // CExchBatchCalc clears this flag, so a batch does not overwrite the stored settings.
    if (m_keepsSettingsFile)
        SaveTestSettings(m_settings, ExchSettingsFilePath());
}

namespace exch_calc {
// A window travels in the context pointer as its 32-bit id.
void* WindowContext(HWND window) { return reinterpret_cast<void*>(uintptr_t(window.id)); }

intptr_t SendToWindow(void* context, uint32_t code, intptr_t lParam)
{
    return SendCompileDataTo(HWND(uint32_t(reinterpret_cast<uintptr_t>(context))), code, lParam);
}
}  // namespace exch_calc

// SendMessage returns after the window has handled the message, so a calling worker waits for the
// window's thread. A window that is gone gives 0.
intptr_t SendCompileDataTo(HWND window, uint32_t code, intptr_t argument)
{
    return ::IsWindow(window) ? ::SendMessage(window, g_msgCompileData, WPARAM(code), LPARAM(argument)) : 0;
}

void CExchCalcMain::SetHostWindow(HWND host)
{
    SetHost(&exch_calc::SendToWindow, exch_calc::WindowContext(host));
    // Kept next to the context so that AskHost can tell a closed window from an answer of 0.
    m_hostWindow = host;
}

void CExchCalcMain::SetNotifyWindow(HWND window)
{
    SetNotify(&exch_calc::SendToWindow, exch_calc::WindowContext(window));
}

// The caller chooses the answer for a missing host: kExchAskCalc passes 1, which counts as a
// failed calculation, and the unit questions pass a usable unit. A window id of 0 skips the window
// check.
intptr_t CExchCalcMain::AskHost(uint32_t code, intptr_t lParam, intptr_t whenGone) const
{
    if (!m_host || (m_hostWindow.id != 0 && !::IsWindow(m_hostWindow)))
        return whenGone;
    return m_host(m_hostContext, code, lParam);
}

void CExchCalcMain::NotifyFinal(uint32_t code, intptr_t value) const
{
    // Set before the send, because the handler may call StartCalc from inside it and RequestStop
    // must then know that this worker cannot be joined.
    exch_calc::g_inFinalNotice = true;
    Notify(code, value);
}

void CExchCalcMain::Notify(uint32_t code, intptr_t value) const
{
    if (m_notify)
        m_notify(m_notifyContext, code, value);
}

int CExchCalcMain::SetSettings(const ExchSettingsRecord* record)
{
    // Nothing is taken from a null record or while a calculation is not idle, yet the answer is 1;
    // 0 means that kind and actual type do not match.
    if (!record || idle != 1)
        return 1;
    ExchProcessValues& process = ExchGlobals();
    switch (record->kind) {
    case kExchFormulaHeader:
        if (auto* header = dynamic_cast<const ExchFormulaHeader*>(record))
            return m_settings.header.CopyFrom(*header), 1;
        return 0;
    case kExchTestSettings:
        if (auto* test = dynamic_cast<const ExchTestSettings*>(record)) {
            m_settings.test.CopyFrom(*test);
            // The capital also goes to the global values, from which new stock results and the
            // shared pool start.
            process.initialCapital = process.poolCash = test->capital;
            return 1;
        }
        return 0;
    case kExchBuySettings:
        if (auto* buy = dynamic_cast<const ExchBuySettings*>(record)) {
            m_settings.buy.CopyFrom(*buy);
            // The global flag has the opposite sense: excluding forced closes stores 0.
            process.countForcedCloses = buy->excludeForcedCloses == 0 ? 1 : 0;
            return 1;
        }
        return 0;
    case kExchCloseSettings:
        if (auto* close = dynamic_cast<const ExchCloseSettings*>(record))
            return m_settings.close.CopyFrom(*close), 1;
        return 0;
    case kExchOptParams:
        if (auto* params = dynamic_cast<const ExchOptParams*>(record))
            return m_settings.params.CopyFrom(*params), 1;
        return 0;
    default:
        return 0;
    }
}

int CExchCalcMain::SetFormula(CExpression* formula)
{
    if (!formula)
        return 0;
    m_settings.header.formula = formula;
    return 1;
}

StockCodeInfo* CExchCalcMain::GetStockEntry(int32_t i) const
{
    const std::vector<StockCodeInfo*>& stocks = m_settings.test.stocks;
    return i >= 0 && size_t(i) < stocks.size() ? stocks[size_t(i)] : nullptr;
}

// Must run before an optimisation, since ApplyRunValues writes each combination into the formula
// itself.
void CExchCalcMain::SaveFormulaValues()
{
    m_savedValues.clear();
    for (const CNumericValue* param : exch_calc::NumericParams(m_settings.header.formula))
        m_savedValues.push_back(param->GetValue());
}

void CExchCalcMain::RestoreFormulaValues()
{
    const std::vector<CNumericValue*> params = exch_calc::NumericParams(m_settings.header.formula);
    // The values are matched by position alone, so they must be restored before header.formula is
    // changed. A differing parameter count restores nothing.
    if (params.size() != m_savedValues.size())
        return;
    for (size_t i = 0; i < params.size(); ++i)
        params[i]->SetValue(m_savedValues[i]);
}

// Common end of a failed or stopped run; returns the code it was given.
int CExchCalcMain::FinishWithError(int code)
{
    ExchRunState::Set(-1);
    // Setting the state can fail on a lock timeout, so it is repeated up to 100 times, 200 ms
    // apart, until it reads back as -1.
    for (int attempt = 0; attempt < 100 && !ExchRunState::Is(-1); ++attempt) {
        ExchRunState::Set(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Cleared before the notice, because the worker may not touch the data once the window is free
    // to start another test.
    ClearData();
    NotifyFinal(kExchNotifyFailed, code);
    return code;
}

// Index -1 makes the single run without optimisation, stored as combination 0. m_runs owns the
// run; the returned pointer is borrowed.
ExchRun* CExchCalcMain::CreateRun(int32_t index)
{
    CExpression* formula = m_settings.header.formula;
    if (!formula || (index != -1 && !m_settings.params.IsValid()))
        return nullptr;
    auto run = std::make_unique<ExchRun>();
    run->combinationIndex = index == -1 ? 0 : index;
    // In the per-stock model the previous combination's values are the start, and SetCombination
    // then replaces the selected ones.
    if (index != -1 && m_settings.test.perStockModel && !m_runs.empty()) {
        run->values = m_runs.back()->values;
    } else {
        const std::vector<CNumericValue*> params = exch_calc::NumericParams(formula);
        run->values.resize(params.size());
        // Selected parameters start at their minimum, the others keep the formula's current value.
        for (size_t i = 0; i < params.size(); ++i)
            run->values[i] = m_settings.params.IsSelected(int32_t(i)) ? params[i]->GetMin() : params[i]->GetValue();
    }
    m_runs.push_back(std::move(run));
    return m_runs.back().get();
}

// Reads the combination as a number with one digit per selected parameter, the last one changing
// fastest. With 3 values (1, 2, 3) and 4 values (10, 20, 30, 40), combination 6 gives 6 % 4 = 2,
// so 30, then 6 / 4 = 1, so 2.
bool CExchCalcMain::SetCombination(int64_t combination, ExchRun* run) const
{
    const ExchOptParams& table = m_settings.params;
    if (!run || run->values.empty() || !table.IsValid() || combination < 0 ||
        combination >= table.CombinationCount())
        return false;
    // Every selected parameter takes its digit, 0 included: a value left from
    // the run's start (the parameter's own minimum) may lie outside its range.
    int64_t remaining = combination;
    for (int32_t i = table.SelectedCount() - 1; i >= 0; --i) {
        const ExchParamRange& range = *table.SelectedRange(i);
        const int32_t position = table.SelectedPosition(i);
        // At least 1, as it is a divisor below.
        const int64_t valueCount = std::max(ValueCount(range), 1);
        const double step = range.step == 0.0 ? 1.0 : range.step;
        // Capped, so that a step which does not divide the range evenly cannot pass the maximum.
        const double value = std::min(range.minimum + double(remaining % valueCount) * step, range.maximum);
        if (size_t(position) < run->values.size())
            run->values[size_t(position)] = value;
        remaining /= valueCount;
    }
    return true;
}

// Writes into the shared formula object, which the host then calculates. False when the run has
// another number of values than the formula.
bool CExchCalcMain::ApplyRunValues(const ExchRun* run)
{
    const std::vector<CNumericValue*> params = exch_calc::NumericParams(m_settings.header.formula);
    if (!run || params.size() != run->values.size())
        return false;
    for (size_t i = 0; i < params.size(); ++i)
        params[i]->SetValue(run->values[i]);
    return true;
}

ExchStockResult* CExchCalcMain::LastResultOf(const StockCode& stock) const
{
    if (m_runs.empty())
        return nullptr;
    for (ExchStockResult& result : m_runs.back()->results.stocks) {
        if (exch_calc::SameCode(result, stock))
            return &result;
    }
    return nullptr;
}

// Finds the stock's result in the last run or adds one that starts with the initial capital.
ExchStockResult* CExchCalcMain::GetFlowFormCode(const StockCode& stock)
{
    if (m_runs.empty())
        return nullptr;
    if (ExchStockResult* known = LastResultOf(stock))
        return known;
    ExchStockResult result;
    result.Reset(ExchGlobals().initialCapital);
    result.marketType = stock.marketType;
    std::memcpy(result.code, stock.code, sizeof result.code);
    const auto* record = reinterpret_cast<const char*>(AskHost(kExchAskStockName, intptr_t(&stock), 0));
    // The name is taken from byte 12 of the host's record, at most 16 bytes, so it needs no
    // terminating zero. Without a record the code serves as name.
    result.name = record ? std::string(record + 12, strnlen(record + 12, 16)) : result.CodeText();
    ExchGlobals().lastRecordCount = 0;
    // Appending to a deque leaves references to its elements valid. RunWholeMarket relies on that,
    // as it keeps result pointers while further stocks are added.
    m_runs.back()->results.stocks.push_back(std::move(result));
    return &m_runs.back()->results.stocks.back();
}

bool CExchCalcMain::IsBuy(const ExchCalcRequest* request, int32_t bar) const
{
    using exch_calc::LineValue;
    if (!request || !request->lines || bar < 0 || bar >= request->capacity)
        return false;
    const SeriesValue l0 = LineValue(*request, 0, bar);
    // Without a valid first line there is no signal, whichever operator is set.
    if (!l0.IsValid())
        return false;
    const UnionCompare& condition = m_settings.buy.condition;
    const SeriesValue v1 = exch_calc::Operand(*request, condition.operand1, 1, bar);
    const SeriesValue v2 = exch_calc::Operand(*request, condition.operand2, 2, bar);
    const double l = l0.value;
    // Bars k back from this one, all valid and on the given side of v2.
    auto heldBefore = [&](bool below) {
        // Here the first operand is a number of bars. With 5, the four bars before this one must
        // all lie on the required side, and a bar index below 5 is refused.
        const int32_t span = int32_t(v1.value);
        if (!v1.IsValid() || !v2.IsValid() || bar < span)
            return false;
        for (int32_t k = 1; k < span; ++k) {
            const SeriesValue back = LineValue(*request, 0, bar - k);
            if (!back.IsValid() || (below ? !(back.value < v2.value) : !(back.value > v2.value)))
                return false;
        }
        return true;
    };
    const SeriesValue previous = LineValue(*request, 0, bar - 1);
    switch (condition.op) {
    case 0: return v1.IsValid() && l > v1.value;
    case 1: return v1.IsValid() && l < v1.value;
    // Values count as equal when they differ by less than 0.0001.
    case 2: return v1.IsValid() && std::fabs(l - v1.value) < 0.0001;
    case 3: return v1.IsValid() && v2.IsValid() && v1.value < l && l < v2.value;
    // A crossing: with 20 as the operand, 19.8 on the bar before and 20.1 now is a signal. The
    // earlier value is compared with the operand of the current bar.
    case 4: return v1.IsValid() && previous.IsValid() && l > v1.value && previous.value < v1.value;
    case 5: return v1.IsValid() && previous.IsValid() && l < v1.value && previous.value > v1.value;
    case 6: return l >= v2.value && heldBefore(true);
    case 7: return l <= v2.value && heldBefore(false);
    // The fraction is cut off, so 0.5 is no signal while 1 and -1 are.
    case 8:
    case 9:
    case 10: return int64_t(l) != 0;
    default: return true;
    }
}

// Returns the trade kind of the first rule that applies, so the order of the checks is their
// priority; -1 means stay. An answer does not prove that shares are held, as a system's sell line
// counts by itself, so callers check their position before closing.
int CExchCalcMain::CheckExit(const ExchCalcRequest* request, int32_t bar) const
{
    if (!request || !request->lines || !request->stock || !request->bars || bar < 0 || bar >= request->capacity ||
        bar >= request->lines->lines[0].count)
        return -1;
    const ExchCloseSettings& rules = m_settings.close;
    const CExpression* formula = m_settings.header.formula;
    if (formula && formula->GetKind() == CExpression::kSystem) {
        // A system formula sells by its second line, ahead of the close settings.
        const SeriesValue sell = exch_calc::LineValue(*request, 1, bar);
        if (sell.IsValid() && int64_t(sell.value) != 0)
            return kTradeSellSignal;
    }
    const ExchStockResult* stock = LastResultOf(*request->stock);
    const ExchTradeRecord* last = stock && !stock->trades.empty() ? &stock->trades.back() : nullptr;
    // Counts the bars since the latest buy, not the first one; -1 when the last trade is not a
    // buy.
    const int32_t held = last && last->kind == kTradeBuy ? last->holdingBars : -1;
    const double cost = last ? last->price : -1.0;
    const double price = Price(request->bars[bar]);
    if (rules.closeAfterBars && held != -1 && rules.barsToClose <= held)
        return kTradeCloseAfterBars;
    // The gain is measured against the current price, not the cost: bought at 10 and now 12.5 is
    // 2.5 / 12.5 = 20%. The stop loss does the same, so a fall from 10 to 8 is -25%.
    if (rules.takeProfit && cost != -1.0 && price != 0.0 && (price - cost) / price > rules.takeProfitPercent * 0.01)
        return kTradeTakeProfit;
    if (rules.stopLoss && cost != -1.0 && price != 0.0 && (price - cost) / price < -rules.stopLossPercent * 0.01)
        return kTradeStopLoss;
    if (held == -1)
        return -1;
    auto highestClose = [&] {
        int32_t highest = 0;
        // With held 3 at bar 10 this covers bars 8 to 10. With held 0 it covers none and yields 0,
        // which the hi > 0 tests refuse.
        for (int32_t k = std::max(bar - held + 1, 0); k <= bar; ++k)
            highest = std::max(highest, request->bars[k].close);
        return double(highest);
    };
    // Active only during the first fallBackBars bars. Both closes are unscaled, so the price unit
    // cancels: a high of 1000 and a close of 900 is -10%.
    if (rules.fallBack && bar - held >= 0 && held <= rules.fallBackBars) {
        const double hi = highestClose();
        if (hi > 0 && (request->bars[bar].close - hi) / hi <= -rules.fallBackPercent * 0.01)
            return kTradeFallBack;
    }
    // Tested on one bar only, when held equals sidewaysBars. The high is divided by the unit here
    // because cost is a real price: 10.2 against 10 is about 1.96%.
    if (rules.sideways && held == rules.sidewaysBars) {
        const double hi = highestClose() / m_priceUnit;
        if (hi > 0 && std::fabs((hi - cost) / hi) < rules.sidewaysPercent * 0.01)
            return kTradeSideways;
    }
    return -1;
}

// Books a buy and returns 1, or returns 0 and leaves everything unchanged. first tells an opening
// buy from a repeated one, which is sized by the previous trade.
int CExchCalcMain::BuyStock(ExchStockResult* stock, const DayRecord* bars, int32_t bar, bool first)
{
    if (!stock || !bars || bar < 0 || !exch_calc::IsBookableDate(bars[bar].date))
        return 0;
    const ExchTestSettings& test = m_settings.test;
    const ExchBuySettings& buy = m_settings.buy;
    double divisor = 1.0;
    // In the whole-market model one pool serves several buys per bar, so it is split: 3 stocks
    // with a limit of 5 divide by 3, 300 stocks by 5.
    if (!test.perStockModel) {
        const int32_t stockCount = int32_t(test.stocks.size());
        divisor = (stockCount > 0 && stockCount < test.maxBuysPerBar) ? stockCount : std::max<int>(test.maxBuysPerBar, 1);
    }
    const double cash = AvailableCash(stock);
    double price = Price(bars[bar]);
    // Keeps the divisions below away from a zero price.
    if (price <= 0.0001)
        price = 1.0;
    int64_t shares = 0;
    const ExchTradeRecord* last = stock->trades.empty() ? nullptr : &stock->trades.back();
    if (!first && last && last->kind == kTradeBuy) {
        // After 1000 shares at 10 and a repeat percentage of 20, mode 2 spends 8000 and mode 3
        // spends 12000, never more than the available cash.
        double amount = last->shares * last->price;
        switch (buy.repeatMode) {
        case 0: return 0;
        case 1: amount = std::min(amount, cash); break;
        case 2: amount = std::min(amount * (1.0 - buy.repeatPercent * 0.01), cash); break;
        case 3: amount = std::min(amount * (1.0 + buy.repeatPercent * 0.01), cash); break;
        default: break;
        }
        shares = int64_t(amount / price);
    } else {
        switch (buy.buyMode) {
        case 0: shares = int64_t(cash / price) / int64_t(divisor); break;
        // An amount of 30 with 100000 available, divisor 1 and price 12 spends 30000, which is
        // 2500 shares.
        case 1: shares = int64_t(buy.buyAmount * cash * 0.01 / divisor / price); break;
        // A fixed amount or share count that the cash cannot cover buys nothing rather than less.
        case 2: shares = buy.buyAmount > cash ? 0 : int64_t(buy.buyAmount / divisor / price); break;
        case 3: shares = cash < price * buy.buyAmount ? 0 : int64_t(buy.buyAmount / divisor); break;
        default: break;
        }
    }
    // Rounds down to lots of 100: 2570 becomes 2500, and fewer than 100 shares are no trade.
    shares = shares / 100 * 100;
    if (shares <= 0 || shares > INT32_MAX)
        return 0;
    stock->trades.push_back({kTradeBuy, bars[bar].date, price, int32_t(shares), 0.0, 0});
    MoveCash(price * double(shares), 1, stock);
    // Kept without the fee; CloseStock adds the buying fee when it works out the profit.
    stock->cost += price * double(shares);
    stock->sharesHeld += int32_t(shares);
    // Only the whole-market model limits the number of stocks held, so only there are they
    // tracked.
    if (first && !test.perStockModel)
        m_heldStocks.insert(stock->CodeText());
    return 1;
}

// Sells the whole position; there are no partial sales. UpdateOpenPositions depends on this.
int CExchCalcMain::CloseStock(ExchStockResult* stock, const DayRecord* bars, int32_t bar, int reason)
{
    if (!stock || !bars || bar < 0 || m_runs.empty() || !exch_calc::IsBookableDate(bars[bar].date) ||
        stock->sharesHeld == 0)
        return 0;
    const double price = Price(bars[bar]);
    const int32_t shares = stock->sharesHeld;
    const double fee = ExchGlobals().feeRate;
    int64_t buyBars = 0, buys = 0;
    // The holding time is averaged over all buys of this stock in the run, including those of
    // positions closed earlier.
    for (const ExchTradeRecord& trade : stock->trades) {
        if (trade.kind == kTradeBuy)
            buyBars += trade.holdingBars, ++buys;
    }
    // Both fees count: with a rate of 0.001, cost 10000 and 1000 shares sold at 11, it is 10989 -
    // 10010 = 979. It must be computed before cost is cleared below.
    const double profit = (1.0 - fee) * price * shares - (1.0 + fee) * stock->cost;
    // Taken before the sale is appended, so it equals the index of the sale's record.
    ExchGlobals().lastRecordCount = int32_t(stock->trades.size());
    stock->trades.push_back(
        {int16_t(reason), bars[bar].date, price, shares, profit, int32_t(buyBars / std::max<int64_t>(buys, 1))});
    stock->sharesHeld = 0;
    MoveCash(price * shares, 3, stock);
    stock->cost = 0.0;
    m_heldStocks.erase(stock->CodeText());
    return 1;
}

void CExchCalcMain::UpdateOpenPositions(ExchStockResult* stock, const DayRecord* bars, int32_t bar) const
{
    if (!stock || !bars || bar < 0)
        return;
    const double high = double(bars[bar].high) / m_priceUnit;
    const double low = double(bars[bar].low) / m_priceUnit;
    // A sale closes everything, so the open buys are exactly those after the last sale; the walk
    // back ends there.
    for (auto trade = stock->trades.rbegin(); trade != stock->trades.rend() && trade->kind == kTradeBuy; ++trade) {
        ++trade->holdingBars;
        stock->largestFloatingProfit = std::max(stock->largestFloatingProfit, trade->shares * (high - trade->price));
        stock->largestFloatingLoss = std::min(stock->largestFloatingLoss, trade->shares * (low - trade->price));
    }
}

// Looks ahead of the signal to see whether the price rose, whether or not a buy follows. It feeds
// statistics only and moves no cash.
void CExchCalcMain::CountBuySignal(ExchStockResult* stock, const DayRecord* bars, int32_t bar, int32_t barCount) const
{
    if (!stock || !bars || bar < 0)
        return;
    ++stock->signals;
    const int32_t close = bars[bar].close;
    for (auto [k, counter] : {std::pair{5, &stock->upAfter5}, {10, &stock->upAfter10}, {20, &stock->upAfter20}}) {
        // A signal too close to the end to have a bar k later is not counted as a rise.
        if (bar + k < barCount && close < bars[bar + k].close)
            ++*counter;
    }
    const int32_t n = int32_t(m_settings.close.barsToClose);
    if (n < 0 || barCount <= bar + n)
        return;
    const double later = bars[bar + n].close;
    // Relative to the later close, like the exit rules: from 100 to 125 is 25 / 125 = 20%.
    const double gain = later == 0.0 ? 0.0 : (later - close) / later * 100.0;
    if (close < later) {
        ++stock->upAfterN;
        if (gain > m_settings.close.takeProfitPercent)
            ++stock->successes;
    }
}

double CExchCalcMain::AvailableCash(const ExchStockResult* stock) const
{
    // The fee is held back: 10000 at a rate of 0.001 leaves 9990 to spend.
    const double fee = ExchGlobals().feeRate;
    if (!m_settings.test.perStockModel)
        return (1.0 - fee) * ExchGlobals().poolCash;
    // A null stock means the one added last to the current run.
    if (!stock && !m_runs.empty() && !m_runs.back()->results.stocks.empty())
        stock = &m_runs.back()->results.stocks.back();
    return stock ? (1.0 - fee) * stock->cash : 0.0;
}

void CExchCalcMain::MoveCash(double amount, int kind, ExchStockResult* stock)
{
    if (!stock)
        return;
    const double fee = ExchGlobals().feeRate;
    // Kind 1 pays the amount plus fee, kind 2 sets the cash, and any other kind receives the
    // amount less fee.
    auto apply = [&](double& cash) {
        if (kind == 1)
            cash -= amount * (1.0 + fee);
        else if (kind == 2)
            cash = amount;
        else
            cash += amount * (1.0 - fee);
    };
    apply(stock->cash);
    // In the whole-market model the stock's own cash is kept for its result, while the pool
    // decides what can be bought.
    if (!m_settings.test.perStockModel)
        apply(ExchGlobals().poolCash);
}

int CExchCalcMain::RecordFirstLast(ExchStockResult* stock, const DayRecord& bar, bool first, int32_t barCount) const
{
    if (!stock || !exch_calc::IsBookableDate(bar.date))
        return 0;
    if (first) {
        stock->firstClose = Price(bar);
    } else {
        stock->bars = barCount;
        stock->lastClose = Price(bar);
    }
    return 1;
}

void CExchCalcMain::SendProgress(int& last, int progress) const
{
    // Sent on a change only, as a notification to a window blocks the worker until it is handled.
    if (progress != last)
        Notify(kExchNotifyProgress, progress);
    last = progress;
}

// One stock of the per-stock model; false when a stop was seen.
bool CExchCalcMain::WalkStock(ExchCalcRequest& request, int32_t& signals, int32_t progressBase,
                              double span, int32_t stockIndex, int32_t stockCount, int& progress)
{
    StockCode code = *request.stock;
    GetFlowFormCode(code);
    // The host fills the request's bars and lines; any answer but 0 is a failure.
    const intptr_t answer = AskHost(kExchAskCalc, intptr_t(&request), 1);
    if (ExchRunState::Is(0))
        return false;
    const int32_t barCount = std::min(request.lines->lines[0].count, request.lines->capacity);
    ExchStockResult* stock = GetFlowFormCode(code);
    // A stock without data is passed over and the run goes on; its empty result stays in the list.
    if (answer != 0 || !request.bars || barCount <= 0 || !stock)
        return true;
    // Asked before the first price is taken, because m_priceUnit still belongs to the stock
    // before.
    AskPriceUnit(code);
    const DayRecord* bars = request.bars;
    RecordFirstLast(stock, bars[0], true, barCount);
    RecordFirstLast(stock, bars[barCount - 1], false, barCount);

    const ExchBuySettings& buy = m_settings.buy;
    bool holding = false;
    int32_t repeat = 0;
    const double perStockSpan = span / stockCount;
    for (int32_t j = 0; j < barCount; ++j) {
        if (ExchRunState::Is(0))
            return false;
        // Before the bar's trades, so a buy has holdingBars 0 on its own bar and 1 on the next.
        UpdateOpenPositions(stock, bars, j);
        if (IsBuy(&request, j)) {
            ++signals;
            CountBuySignal(stock, bars, j, barCount);
            // The cash must cover one lot of 100 shares at the close.
            if (AvailableCash(stock) >= bars[j].close * 100.0 / m_priceUnit) {
                if (repeat > 0) {
                    ++repeat;
                    // With the rule on and repeatCount 3, the first signal buys, the second only
                    // raises repeat to 2, and the third reaches 3 and buys. Later signals buy too,
                    // until an exit sets repeat back to 0.
                    if (!buy.repeatRule || repeat >= buy.repeatCount) {
                        BuyStock(stock, bars, j, false);
                        holding = true;
                    }
                } else {
                    repeat = 1;
                    BuyStock(stock, bars, j, true);
                    holding = true;
                }
            }
        }
        const int reason = CheckExit(&request, j);
        if (reason > 0) {
            ++signals;
            repeat = 0;
            // holding can be set although BuyStock booked nothing; CloseStock then returns because
            // no shares are held.
            if (holding) {
                CloseStock(stock, bars, j, reason);
                holding = false;
            }
        }
        // The second of four stocks, half walked in a single run, shows 12 + 25 = 37.
        SendProgress(progress, int(j * perStockSpan / barCount) + int(stockIndex * span / stockCount) + progressBase);
    }
    if (ExchRunState::Is(0))
        return false;
    // A position still open at the end is sold on the last bar, so that its profit enters the
    // statistics.
    if (holding)
        CloseStock(stock, bars, barCount - 1, kTradeForcedClose);
    stock->signalTotal = signals;
    return true;
}

void CExchCalcMain::FillRequest(ExchCalcRequest& request) const
{
    const ExchBuySettings& buy = m_settings.buy;
    request.formula = m_settings.header.formula;
    request.lineName = buy.lineName == "第1条指标线" ? std::string() : buy.lineName;
    request.value1Text = buy.condition.operand1;
    request.value2Text = buy.condition.operand2;
    request.endDate = ExchGlobals().endDate;
    request.beginDate = ExchGlobals().beginDate;
    request.capacity = buy.testDays;
    // Every series: a formula over closes, highs or lows needs them all, and
    // selector 1 would load the opens alone.
    request.seriesSelector = 0;
    request.period = m_settings.header.period;
    request.dataOption = m_settings.header.dataOption;
}

// Both units are asked as the host expects; the market's is the one used.
void CExchCalcMain::AskPriceUnit(const StockCode& code)
{
    AskHost(kExchAskStockUnit, intptr_t(&code), 2);
    SetPriceUnit(int32_t(AskHost(kExchAskMarketUnit, code.marketType, 1)));
}

int CExchCalcMain::RunPerStock(int32_t number, int32_t count)
{
    CExpression* formula = m_settings.header.formula;
    if (CurrentExchCalc() != this || !formula || m_runs.empty()) {
        exch_calc::LogError(__LINE__, "传入数据不正确");
        return kExchRunNoData;
    }
    // Each run gets its share of the bar: combination 2 of 4 starts at 50 and spans 25.
    const int32_t base = number * 100 / std::max(count, 1);
    const double span = 100.0 / std::max(count, 1);
    ExchCalcRequest request;
    FillRequest(request);
    // One set of buffers serves all stocks in turn, because this model finishes a stock before it
    // asks for the next.
    exch_calc::LineBuffers buffers;
    if (!buffers.Allocate(request.capacity))
        return kExchRunNoMemory;
    request.lines = &buffers.lines;

    const std::vector<StockCodeInfo*> stocks = m_settings.test.stocks;
    const int32_t stockCount = std::max<int32_t>(int32_t(stocks.size()), 1);
    int32_t signals = 0;
    int progress = -1;
    for (int32_t i = 0; i < int32_t(stocks.size()); ++i) {
        if (ExchRunState::Is(0))
            return kExchRunStopped;
        if (!stocks[size_t(i)])
            continue;
        const StockCode code = StockCode::FromStock(stocks[size_t(i)]);
        // Without this, a request that fills no line would leave the previous stock's count
        // standing.
        for (auto& line : buffers.lines.lines)
            line.count = 0;
        // Points to a local of this loop step, so the request must not be used after it.
        request.stock = &code;
        request.bars = nullptr;
        if (!WalkStock(request, signals, base, span, i, stockCount, progress))
            return kExchRunStopped;
        SendProgress(progress, int((i + 1) * span / stockCount) + base);
    }
    if (ComputeStatistics())
        return kExchRunOk;
    return ExchRunState::Is(0) ? kExchRunStopped : kExchRunNoStatistics;
}

bool CExchCalcMain::IsHeld(const ExchStockResult* stock) const
{
    return stock && m_heldStocks.count(stock->CodeText()) != 0;
}

bool CExchCalcMain::CanOpenMore(const ExchStockResult* stock, int32_t buysAtBar) const
{
    // buyAll lifts the limit per bar but not the limit on stocks held. With 10 of 10 held a new
    // stock is refused, while one already held may buy more.
    const ExchTestSettings& test = m_settings.test;
    return (test.buyAll || buysAtBar < test.maxBuysPerBar) &&
           (int32_t(m_heldStocks.size()) < test.maxHeldStocks || IsHeld(stock));
}

int CExchCalcMain::RunWholeMarket(int32_t number, int32_t count)
{
    if (CurrentExchCalc() != this || !m_settings.header.formula || m_runs.empty()) {
        exch_calc::LogError(__LINE__, "传入数据不正确");
        return kExchRunNoData;
    }
    const int32_t base = number * 100 / std::max(count, 1);
    const double span = 100.0 / std::max(count, 1);
    const std::vector<StockCodeInfo*> list = m_settings.test.stocks;
    const double stockCount = std::max<double>(double(list.size()), 1.0);
    m_heldStocks.clear();
    int progress = -1;

    // Phase 1: the host calculates every stock once; each keeps its own bars and lines.
    std::vector<std::unique_ptr<exch_calc::MarketStock>> kept;
    int32_t longest = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (ExchRunState::Is(0))
            return kExchRunStopped;
        if (!list[i])
            continue;
        // On the heap at a fixed address, because the request points into this object's own code
        // and buffers and must stay valid when kept grows.
        auto stock = std::make_unique<exch_calc::MarketStock>();
        stock->code = StockCode::FromStock(list[i]);
        FillRequest(stock->request);
        if (!stock->buffers.Allocate(stock->request.capacity))
            return kExchRunNoMemory;
        stock->request.lines = &stock->buffers.lines;
        stock->request.stock = &stock->code;
        const intptr_t answer = AskHost(kExchAskCalc, intptr_t(&stock->request), 1);
        stock->result = GetFlowFormCode(stock->code);
        stock->barCount = std::min(stock->buffers.lines.lines[0].count, stock->buffers.lines.capacity);
        if (answer == 0 && stock->request.bars && stock->barCount > 0 && stock->result) {
            // All stocks are needed together in the second phase, so each gets its own copy of the
            // bars and its request is turned to that copy.
            stock->bars.assign(stock->request.bars, stock->request.bars + stock->barCount);
            stock->request.bars = stock->bars.data();
            longest = std::max(longest, stock->barCount);
            kept.push_back(std::move(stock));
        }
        // The first phase fills 30% of the run's share of the progress, the second the other 70%.
        SendProgress(progress, int(double(i) * span / stockCount * 0.3) + base);
    }
    if (kept.empty())
        return kExchRunNoData;

    // Phase 2: bar by bar over all stocks, exits and signals first, then the buys.
    const ExchBuySettings& buy = m_settings.buy;
    // The stocks advance together by bar index; one with fewer bars drops out after its own last
    // bar.
    for (int32_t j = 0; j < longest; ++j) {
        for (auto& stock : kept) {
            if (j >= stock->barCount)
                continue;
            if (ExchRunState::Is(0))
                return kExchRunStopped;
            AskPriceUnit(stock->code);
            stock->unit = m_priceUnit;
            const DayRecord* bars = stock->bars.data();
            if (j == 0)
                RecordFirstLast(stock->result, bars[j], true, stock->barCount);
            if (j == stock->barCount - 1)
                RecordFirstLast(stock->result, bars[j], false, stock->barCount);
            UpdateOpenPositions(stock->result, bars, j);
            stock->action = 0;
            const int reason = CheckExit(&stock->request, j);
            if (reason > 0) {
                ++stock->signals;
                stock->action = reason;
            }
            // Judged after the exit, so a buy signal with enough cash replaces the exit reason for
            // this bar.
            if (IsBuy(&stock->request, j)) {
                ++stock->signals;
                ++stock->buySignals;
                CountBuySignal(stock->result, bars, j, stock->barCount);
                if (AvailableCash(stock->result) >= Price(bars[j]))
                    stock->action = kTradeBuy;
            }
        }
        int32_t buysAtBar = 0;
        // Trades are booked in list order from one pool, so cash from a sale helps only the stocks
        // after it on the same bar.
        for (auto& stock : kept) {
            if (j >= stock->barCount)
                continue;
            // The signal pass left the unit of its last stock in m_priceUnit.
            SetPriceUnit(stock->unit);
            const DayRecord* bars = stock->bars.data();
            if (stock->action == kTradeBuy) {
                if (!CanOpenMore(stock->result, buysAtBar))
                    continue;
                if (stock->repeat != 0) {
                    ++stock->repeat;
                    if (!buy.repeatRule || stock->repeat >= buy.repeatCount) {
                        BuyStock(stock->result, bars, j, false);
                        ++buysAtBar;
                    }
                } else {
                    // repeat starts only when shares were really booked, while the attempt counts
                    // towards the bar's limit either way.
                    if (BuyStock(stock->result, bars, j, true))
                        stock->repeat = 1;
                    ++buysAtBar;
                }
            } else if (stock->action > 0 && stock->repeat != 0) {
                CloseStock(stock->result, bars, j, stock->action);
                stock->repeat = 0;
            }
        }
        SendProgress(progress, int(double(j) * span / longest * 0.7) + base);
    }
    for (auto& stock : kept) {
        stock->result->signalTotal = stock->signals;
        if (stock->repeat != 0) {
            SetPriceUnit(stock->unit);
            CloseStock(stock->result, stock->bars.data(), stock->barCount - 1, kTradeForcedClose);
        }
    }
    return ComputeStatistics() ? kExchRunOk : kExchRunNoStatistics;
}

bool CExchCalcMain::ComputeStatistics()
{
    if (m_runs.empty())
        return false;
    ExchRunResults& results = m_runs.back()->results;
    const ExchStatisticsContext context = CurrentStatisticsContext();
    // Cleared so that a second call does not add the summaries again.
    results.stockSummaries.clear();
    for (const ExchStockResult& stock : results.stocks)
        results.stockSummaries.push_back(ComputeStockSummary(stock, context));
    results.summary = ComputeRunSummary(results.stockSummaries, !m_settings.test.perStockModel);
    return true;
}

namespace exch_calc {
// The one worker of the process; kept until joined so that no second worker
// can start over the same data.
std::unique_ptr<CWinThread>& Worker()
{
    static std::unique_ptr<CWinThread> worker;
    return worker;
}

// Workers let go in their last notification; they end as soon as it is answered.
std::vector<std::unique_ptr<CWinThread>>& Retiring()
{
    static std::vector<std::unique_ptr<CWinThread>> retiring;
    return retiring;
}

void ReapRetired()
{
    std::vector<std::unique_ptr<CWinThread>>& retiring = Retiring();
    // A wait of 0 only asks whether the thread has ended; those still running stay in the list.
    std::erase_if(retiring, [](const std::unique_ptr<CWinThread>& thread) { return thread->WaitForExit(0) != FALSE; });
}

UINT WorkerMain(LPVOID parameter)
{
    auto* calc = static_cast<CExchCalcMain*>(parameter);
    if (!calc)
        calc = CurrentExchCalc();
    if (!calc) {
        ExchRunState::Set(-1);
        return kExchRunNoData;
    }
    try {
        return UINT(calc->CaclMain());
    } catch (const std::exception& error) {
        LogError(__LINE__, std::string("CaclMain() other Exception: ") + error.what());
        // Sets the state back before anything else, so that threads waiting in StartCalc or
        // RequestStop go on.
        ExchRunState::Set(-1);
        return UINT(calc->FinishWithError(kExchRunParamError));
    }
}

// Waits while handling sent messages: the worker may be blocked sending to this thread.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    return KxPumpMessagesUntil(done, timeoutMs);
}
}  // namespace exch_calc

// Returns 0 once no worker stands in the way of a new one, 1 when a wait of 10 seconds ran out.
// The waits handle messages, since a plain wait would deadlock with a worker that is sending to
// this thread.
int CExchCalcMain::RequestStop()
{
    if (ExchRunState::Is(1)) {
        ExchRunState::Set(0);
        if (!exch_calc::PumpUntil([] { return !ExchRunState::Is(1); }, 100 * 100))
            return 1;
    }
    exch_calc::ReapRetired();
    std::unique_ptr<CWinThread>& worker = exch_calc::Worker();
    // True when called from the handler of the worker's last notification. The thread is set aside
    // and ReapRetired removes it later.
    if (worker && exch_calc::g_inFinalNotice && worker->WaitForExit(0) == FALSE) {
        exch_calc::Retiring().push_back(std::move(worker));  // it waits on this thread: it cannot be joined here
    } else if (worker) {
        if (!exch_calc::PumpUntil([&] { return worker->WaitForExit(0) != FALSE; }, 100 * 100))
            return 1;
        worker.reset();
    }
    return 0;
}

int CExchCalcMain::StartCalc()
{
    if (RequestStop())
        return 1;
    // 0 means starting here; CaclMain sets 1, and the wait at the end looks for the change.
    ExchRunState::Set(0);
    // Cleared only after RequestStop has used the old value to decide about the previous worker.
    exch_calc::g_inFinalNotice = false;
    auto worker = std::make_unique<CWinThread>(&exch_calc::WorkerMain, this);
    // The unique_ptr owns the thread object, so it must not delete itself when it ends.
    worker->m_bAutoDelete = FALSE;
    if (!worker->CreateThread()) {
        ExchRunState::Set(-1);
        return 1;
    }
    exch_calc::Worker() = std::move(worker);
    // A worker that already ended has left 0 too: it started.
    return exch_calc::PumpUntil([] { return ExchRunState::IsNot(0); }, 10000 * 20) ? 0 : 1;
}

int CExchCalcMain::CaclMain()
{
    // Lets StartCalc return; until then the state is 0.
    ExchRunState::Set(1);
    CurrentExchCalc() = this;
    ClearData();
    if (!m_settings.header.formula)
        return FinishWithError(kExchRunNoData);
    Notify(kExchNotifyStarted, 0);
    // No combinations means no optimisation: one run with the formula's current values.
    const int64_t combinations = m_settings.params.CombinationCount();
    auto runModel = [&](int32_t number, int32_t count) {
        if (m_settings.test.perStockModel)
            return RunPerStock(number, count);
        // Refilled for every run, otherwise a combination would start with the cash the one before
        // left. The per-stock model needs no such step, as each result starts with the initial
        // capital.
        ExchGlobals().poolCash = ExchGlobals().initialCapital;
        return RunWholeMarket(number, count);
    };
    if (combinations == 0) {
        if (!CreateRun(-1))
            return FinishWithError(kExchRunNoMemory);
        if (const int code = runModel(0, 1)) {
            exch_calc::LogError(__LINE__, "单股票计算错误-" + std::to_string(code) + " ");
            return FinishWithError(code);
        }
    }
    for (int64_t i = 0; i < combinations; ++i) {
        // A stop seen between two combinations keeps the finished runs and ends normally. One seen
        // inside a model comes back as kExchRunStopped and goes through FinishWithError, which
        // clears them.
        if (ExchRunState::Is(0))
            break;
        ExchRun* run = CreateRun(int32_t(i));
        if (!run)
            return FinishWithError(kExchRunNoMemory);
        // The values must be in the formula before the model asks the host to calculate it.
        if (!SetCombination(i, run) || !ApplyRunValues(run)) {
            exch_calc::LogError(__LINE__, "参数优化错误");
            return FinishWithError(kExchRunParamError);
        }
        if (const int code = runModel(int32_t(i), int32_t(combinations))) {
            exch_calc::LogError(__LINE__, "单股票计算错误-" + std::to_string(code) + " ");
            return FinishWithError(code);
        }
    }
    // Set before the last notice, so that a handler which starts the next test does not find this
    // one still running.
    ExchRunState::Set(-1);
    NotifyFinal(kExchNotifyEnded, 0);
    return kExchRunOk;
}

ExchRun* CExchCalcMain::FindRun(int32_t index) const
{
    // -1 asks for the run added last.
    if (index == -1)
        return m_runs.empty() ? nullptr : m_runs.back().get();
    for (const auto& run : m_runs) {
        if (run->combinationIndex == index)
            return run.get();
    }
    return nullptr;
}

// Points into the run, so it is good only while m_runs keeps that run; null when there is none.
const ExchSummary* CExchCalcMain::FindRunSummary(int32_t index) const
{
    const ExchRun* run = FindRun(index);
    return run ? &run->results.summary : nullptr;
}

const std::deque<ExchStockResult>* CExchCalcMain::FindRunResults(int32_t index) const
{
    const ExchRun* run = FindRun(index);
    return run ? &run->results.stocks : nullptr;
}

double CExchCalcMain::RunCriterion(const ExchRun* run, int criterion)
{
    if (!run)
        return 0.0;
    // Criterion 0 ranks by the combination's number, the others by the run's summary.
    return criterion == 0 ? run->combinationIndex : SummaryCriterion(run->results.summary, criterion);
}

ExchRun* CExchCalcMain::BestRun(int criterion) const
{
    ExchRun* best = nullptr;
    double bestValue = -1000000.0;
    for (const auto& run : m_runs) {
        const double value = RunCriterion(run.get(), criterion);
        // Strictly greater, so among equal runs the earliest wins. The result is null without
        // runs.
        if (value > bestValue)
            best = run.get(), bestValue = value;
    }
    return best;
}

// Returns 1 when A's value is the greater, -1 when it is the smaller and 0 for equal values. A
// missing A gives 1, and a missing B gives -1.
int CExchCalcMain::CompareRuns(int32_t indexA, int32_t indexB, int criterion) const
{
    const ExchRun* a = FindRun(indexA);
    const ExchRun* b = FindRun(indexB);
    if (!a)
        return 1;
    if (!b)
        return -1;
    const double valueA = RunCriterion(a, criterion), valueB = RunCriterion(b, criterion);
    return valueB < valueA ? 1 : valueB == valueA ? 0 : -1;
}

std::string CExchCalcMain::FormulaParamText() const
{
    const CExpression* formula = m_settings.header.formula;
    if (!formula)
        return {};
    std::string text = "(";
    const std::vector<CNumericValue*> params = exch_calc::NumericParams(formula);
    // Uses ParamValueText, so 5 and 12.5 read "(5,12.5)"; a formula without numeric parameters
    // gives "()".
    for (size_t i = 0; i < params.size(); ++i)
        text += (i ? "," : "") + exch_calc::ParamValueText(params[i]->GetValue());
    return text + ")";
}

// With mark, the optimised parameters are replaced by a dash; otherwise the text shows the values
// of the given run, or the formula's own if that run does not exist.
std::string CExchCalcMain::RunParamText(bool mark, int32_t runIndex) const
{
    const ExchOptParams& table = m_settings.params;
    if (table.SelectedCount() == 0)
        return FormulaParamText();
    if (!mark) {
        const ExchRun* run = FindRun(runIndex);
        return run ? RunValueText(run) : FormulaParamText();
    }
    const std::string text = FormulaParamText();
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    for (int32_t i = 0; i < table.SelectedCount(); ++i) {
        const size_t position = size_t(table.SelectedPosition(i));
        // The brackets belong to the first and last part and are kept: "(5,10,20)" with positions
        // 0 and 2 selected becomes "(-,10,-)".
        if (position < parts.size())
            parts[position] = position == 0 ? "(-" : position + 1 == parts.size() ? "-)" : "-";
    }
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? "," : "") + parts[i];
    while (!joined.empty() && joined.back() == ',')
        joined.pop_back();
    return joined;
}

// Returns 0 after writing. A cancelled dialog gives 1, as do an empty result and a failed write.
int CExchCalcMain::SaveResultFile(CWnd* parent)
{
    if (m_runs.empty())
        return 1;
    CFileDialog dialog(FALSE, "exh", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "评测文件(*.exh)|*.exh|所有文件(*.*)|*.*||", parent);
    if (dialog.DoModal() != IDOK)
        return 1;
    return WriteResultFileTo(dialog.GetPathName());
}

int CExchCalcMain::WriteResultFileTo(const std::string& path)
{
    if (m_runs.empty())
        return 1;
    // Built in memory first, so an error while writing the records leaves an existing file as it
    // was. Only the last run's results are stored.
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        WriteResultFile(ar, m_settings, m_runs.back()->results);
        // Closing flushes the archive's buffer, so it must come before the bytes are taken from
        // memory.
        ar.Close();
    } catch (const std::exception& error) {
        exch_calc::LogError(__LINE__, error.what());
        return 1;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
    return kx::ReplaceFileAtomically(path, bytes) ? 0 : 1;
}
