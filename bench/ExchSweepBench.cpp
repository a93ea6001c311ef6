// The system test's optimisation sweep: 1,000 parameter sets (25 x 40
// values of two parameters) of a trading-system formula over 2,500 day bars
// per stock, per-stock model, on the calculation's worker thread; code 66 is
// answered on this (the GUI) thread by the program's own calculation, reached
// by SendMessage as in the program. The split is reported as counters: the
// host's calculation, the message round trips (priced by the second
// benchmark) and the rest, the worker's walk over the bars.
#include "BenchDayStore.h"

#include <BuiltinLibrary.h>
#include <CalcProcedures.h>
#include <CalcWorker.h>
#include <ExchCalcMain.h>
#include <ExpressionMap.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <TradingSessions.h>
#include <TypedHooks.h>
#include <Value.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Window.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {
constexpr int kBars = 2500;
constexpr int kMostStocks = 10;

using Clock = std::chrono::steady_clock;

// The program's side of "Compile Data": code 66 and the price units.
class HostWnd : public CWnd {
public:
    Clock::duration hostTime{};
    int64_t requests = 0;

    BOOL CreateHidden() { return CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }

    static intptr_t Send(void* context, uint32_t code, intptr_t lParam)
    {
        return ::SendMessage(static_cast<HostWnd*>(context)->m_hWnd, g_msgCompileData, code, lParam);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM code, LPARAM lParam) override
    {
        if (message != g_msgCompileData)
            return CWnd::WindowProc(message, code, lParam);
        ++requests;
        switch (code) {
        case kExchAskCalc: {
            const Clock::time_point start = Clock::now();
            const int result = JupExchCalc(reinterpret_cast<ExchCalcRequest*>(lParam));
            hostTime += Clock::now() - start;
            return result;
        }
        case kExchAskStockUnit: return GetStockPriceUnit(reinterpret_cast<const StockCode*>(lParam));
        default: return 0;
        }
    }
};

class SweepState {
public:
    SweepState()
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* functions = &m_functions;
        RegisterFormixBuiltins(&functions);
        const SharedFormulaMaps maps{&m_formulas, &m_namedValues, &m_functions};
        SetSharedMaps(maps);
        GetCalcContext().maps = maps;
        m_formula = new CExpression;
        m_formula->SetName("MACROSSSYS");
        m_formula->SetKind(CExpression::kSystem);
        m_formula->SetSource("ENTERLONG:CROSS(MA(CLOSE,N),MA(CLOSE,M));EXITLONG:CROSS(MA(CLOSE,M),MA(CLOSE,N));");
        AddParam("N", 2, 26, 5);
        AddParam("M", 10, 49, 20);
        m_formulas.SetAt(m_formula->GetKeyName(), new CExpValue(m_formula));
        m_records = MakeBenchDayStore(kMostStocks, kBars);
        m_host.CreateHidden();
    }

    // One whole sweep over the first stocks of the store; true when all 1,000 runs ended.
    bool Sweep(int stocks)
    {
        CExchCalcMain calc;
        calc.SetHost(&HostWnd::Send, &m_host);
        ExchSettingsSet& s = calc.Settings();
        s = ExchSettingsSet{};
        s.header.formula = m_formula;
        s.buy.testDays = kBars + 100;
        s.buy.lineName = "ENTERLONG";
        s.buy.condition = {8, "EXITLONG", ""};  // the formula's own buy and sell lines
        s.params.Reallocate(2);
        s.params.count = 2;
        s.params.ranges[0] = {"N", 2.0, 26.0, 1.0};
        s.params.ranges[1] = {"M", 10.0, 49.0, 1.0};
        s.params.selected = {'y', 'y'};
        for (int i = 0; i < stocks; ++i)
            s.test.stocks.push_back(m_records[size_t(i)].get());
        ExchGlobals().beginDate = 20140101;
        ExchGlobals().endDate = 20301231;
        if (calc.StartCalc() != 0)
            return false;
        KxPumpMessagesUntil([] { return ExchRunState::Is(-1); }, 3600 * 1000);
        CExchCalcMain::RequestStop();
        const bool complete = calc.RunCount() == 1000;
        const ExchRun* last = calc.FindRun(-1);
        m_lastTrades = last ? last->results.summary.trades : 0;
        s.header.formula = nullptr;  // the settings file keeps no formula of this harness
        return complete;
    }

    HostWnd& Host() { return m_host; }
    // Trades of the last combination, to show that the sweep trades at all.
    int32_t LastTrades() const { return m_lastTrades; }

private:
    void AddParam(const char* name, double minimum, double maximum, double value)
    {
        auto* param = new CNumericValue;
        param->SetMin(minimum);
        param->SetMax(maximum);
        param->SetValue(value);
        m_formula->AddParam(name, param);
    }

    CExpressionMap m_formulas, m_namedValues, m_functions;
    CExpression* m_formula = nullptr;
    std::vector<std::unique_ptr<StockCodeInfo>> m_records;
    HostWnd m_host;
    int32_t m_lastTrades = 0;
};

SweepState& State()
{
    static SweepState state;
    return state;
}

void OptimisationSweep(benchmark::State& state)
{
    SweepState& sweep = State();
    HostWnd& host = sweep.Host();
    host.hostTime = {};
    host.requests = 0;
    for (auto _ : state) {
        if (!sweep.Sweep(int(state.range(0))))
            state.SkipWithError("the sweep did not finish its 1,000 runs");
    }
    const double iterations = double(state.iterations());
    state.counters["host_ms"] = std::chrono::duration<double, std::milli>(host.hostTime).count() / iterations;
    state.counters["messages"] = double(host.requests) / iterations;
    state.counters["trades"] = sweep.LastTrades();
}
BENCHMARK(OptimisationSweep)->ArgName("stocks")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The price of one worker-to-GUI SendMessage that the host answers at once.
void MessageRoundTrip(benchmark::State& state)
{
    HostWnd& host = State().Host();
    constexpr int kMessages = 10000;
    for (auto _ : state) {
        bool done = false;
        std::thread worker([&] {
            for (int i = 0; i < kMessages; ++i)
                HostWnd::Send(&host, kExchAskMarketUnit, 0x1101);
            done = true;
        });
        KxPumpMessagesUntil([&] { return done; }, 60000);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(MessageRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
