// A condition selection (MA 5 crossing above MA 20 on the last bar) over a
// generated local store of 5,000 securities x 2,500 day bars: one worker,
// and the stock list split over 2 and 4 workers by this harness.
#include "BenchDayStore.h"

#include <BuiltinLibrary.h>
#include <CalcProcedures.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <TypedHooks.h>
#include <UnionCondition.h>
#include <Value.h>

#include <kxplat/FileSystem.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr int kSecurities = 5000;
// ExchSweepBench uses the same count. Both ask for securities from 600000 on, and
// MakeBenchDayStore rewrites a file whose size does not fit the count.
constexpr int kBars = 2500;

// Holds what all Select calls share: the formula maps, the request and the stock list. The request
// points to itself and to m_item, so the object must stay where it was built; State() keeps the
// only one.
class SelectionBenchState {
public:
    SelectionBenchState()
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* functions = &m_functions;
        RegisterFormixBuiltins(&functions);
        SetSharedMaps({&m_formulas, &m_namedValues, &m_functions});
        auto* formula = new CExpression;
        formula->SetName("MACROSS");
        formula->SetKind(CExpression::kTech);
        formula->SetSource("M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
        m_formulas.SetAt(formula->GetKeyName(), new CExpValue(formula));
        // These names tie the condition to the formula above: formulaName to SetName, lineName and
        // operand1 to the output lines M5 and M20 in its source.
        m_item.formulaName = "MACROSS";
        m_item.kind = 1;
        m_item.period = 6;
        m_item.lineName = "M5";
        m_item.compare.op = UnionCompare::kCrossAbove;
        m_item.compare.operand1 = "M20";
        m_request.flags = kCalcSingleCondition;
        m_request.blockList = &m_request;
        m_request.formula = &m_item;
        // Lies past the last bar: 2,500 bars at five a week span about 500 weeks from 2014, into
        // 2023.
        m_request.endDate = 20301231;
        MakeStore();
    }
    ~SelectionBenchState()
    {
        // Withdraws the shared maps first, so that they are no longer registered while they are
        // being freed.
        SetSharedMaps({});
        FreeExpressionMap(&m_formulas, false);
        FreeExpressionMap(&m_namedValues, false);
        FreeExpressionMap(&m_functions, false);
    }

    // Runs the selection over the stocks, split over workers threads.
    void Select(int workers)
    {
        std::vector<std::unique_ptr<CalcWorker>> pool;
        std::vector<std::thread> threads;
        // Rounds up so that no stock is left over: 5,000 over 3 workers gives slices of 1,667,
        // 1,667 and 1,666. workers must be at least 1.
        const size_t share = (m_stocks.size() + size_t(workers) - 1) / size_t(workers);
        for (int w = 0; w < workers; ++w) {
            auto& worker = pool.emplace_back(std::make_unique<CalcWorker>());
            worker->run.maps = {&m_formulas, &m_namedValues, &m_functions};
            worker->run.request = &m_request;
            // The clamps leave surplus workers an empty slice: 5 stocks over 4 workers split into
            // 2, 2, 1 and 0.
            const size_t first = std::min(m_stocks.size(), share * size_t(w));
            const size_t end = std::min(m_stocks.size(), first + share);
            worker->run.stocks.assign(m_stocks.begin() + long(first), m_stocks.begin() + long(end));
            // Captures the CalcWorker itself, not its unique_ptr in pool, which moves when the
            // vector grows.
            threads.emplace_back([&worker = *worker] { ConditionSelection(worker); });
        }
        // The threads use the workers in pool, so all are joined before it goes out of scope.
        for (std::thread& thread : threads)
            thread.join();
    }

private:
    void MakeStore()
    {
        m_records = MakeBenchDayStore(kSecurities, kBars);
        // m_stocks only borrows the records, in store order; m_records owns them.
        for (const auto& record : m_records)
            m_stocks.push_back(record.get());
    }

    CExpressionMap m_formulas, m_namedValues, m_functions;
    UnionItem m_item;
    CalcRequest m_request;
    std::vector<std::unique_ptr<StockCodeInfo>> m_records;
    std::vector<const StockCodeInfo*> m_stocks;
};

SelectionBenchState& State()
{
    static SelectionBenchState state;
    return state;
}

void ConditionSelectionOverTheStore(benchmark::State& state)
{
    // The first call builds the state, and the store where needed, before the timed loop starts.
    SelectionBenchState& bench = State();
    for (auto _ : state)
        bench.Select(int(state.range(0)));
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
// The work runs on threads started by Select, so CPU time is taken over the whole process and the
// rate from the wall clock.
BENCHMARK(ConditionSelectionOverTheStore)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
