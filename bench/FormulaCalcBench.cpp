// A condition selection (MA 5 crossing above MA 20 on the last bar) over a
// generated local store of 5,000 securities x 2,500 day bars: one worker,
// and the stock list split over 2 and 4 workers by this harness.
#include <BuiltinLibrary.h>
#include <CalcProcedures.h>
#include <DayRecord.h>
#include <ExpressionMap.h>
#include <LocalDataFiles.h>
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
constexpr int kBars = 2500;

// Day dates from 2014-01-01 on, weekdays only.
std::vector<int32_t> TradingDates()
{
    std::vector<int32_t> dates;
    static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2014, month = 1, day = 1, weekday = 3;  // 2014-01-01 was a Wednesday
    while (int(dates.size()) < kBars) {
        if (weekday < 5)
            dates.push_back(year * 10000 + month * 100 + day);
        weekday = (weekday + 1) % 7;
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        if (++day > kDaysIn[month - 1] + (month == 2 && leap)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return dates;
}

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
        m_item.formulaName = "MACROSS";
        m_item.kind = 1;
        m_item.period = 6;
        m_item.lineName = "M5";
        m_item.compare.op = UnionCompare::kCrossAbove;
        m_item.compare.operand1 = "M20";
        m_request.flags = kCalcSingleCondition;
        m_request.blockList = &m_request;
        m_request.formula = &m_item;
        m_request.endDate = 20301231;
        MakeStore();
    }
    ~SelectionBenchState()
    {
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
        const size_t share = (m_stocks.size() + size_t(workers) - 1) / size_t(workers);
        for (int w = 0; w < workers; ++w) {
            auto& worker = pool.emplace_back(std::make_unique<CalcWorker>());
            worker->run.maps = {&m_formulas, &m_namedValues, &m_functions};
            worker->run.request = &m_request;
            const size_t first = std::min(m_stocks.size(), share * size_t(w));
            const size_t end = std::min(m_stocks.size(), first + share);
            worker->run.stocks.assign(m_stocks.begin() + long(first), m_stocks.begin() + long(end));
            threads.emplace_back([&worker = *worker] { ConditionSelection(worker); });
        }
        for (std::thread& thread : threads)
            thread.join();
    }

private:
    // The day files, written once and kept between runs of the benchmark.
    void MakeStore()
    {
        const std::vector<int32_t> dates = TradingDates();
        const int16_t dayUnits = 1;
        uint32_t seed = 2024;
        for (int s = 0; s < kSecurities; ++s) {
            auto& stock = m_records.emplace_back(std::make_unique<StockCodeInfo>());
            stock->code.marketType = 0x1101;
            const std::string code = std::to_string(600000 + s);
            std::memcpy(stock->code.code, code.data(), 6);
            m_stocks.push_back(stock.get());
            const std::string path = GetLocalDataPath(&stock->code, kDayKLine, 0, {}, &dayUnits);
            const int64_t bytes = int64_t(kBars) * int64_t(sizeof(DayRecord));
            if (GetLocalFileSize(path) == bytes)
                continue;
            std::vector<DayRecord> days(kBars);
            int32_t price = 10000;
            for (int i = 0; i < kBars; ++i) {
                seed = seed * 1664525u + 1013904223u;
                price = std::max(100, price + int32_t(seed >> 24) % 201 - 100);
                days[size_t(i)] = DayRecord{dates[size_t(i)], price, price + 50, price - 50, price, 100000, 1000000,
                                            kNoExtraPrice, 0, 0, 0};
            }
            WriteLocalDataFile(path, days.data(), days.size() * sizeof(DayRecord));
        }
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
    SelectionBenchState& bench = State();
    for (auto _ : state)
        bench.Select(int(state.range(0)));
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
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
