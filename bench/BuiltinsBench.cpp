// The built-in functions over a million bars, each beside a plain loop that
// computes the same values, and a compiled formula beside its plain loops.
#include <BuiltinLibrary.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <KxDataSource.h>
#include <SharedObjects.h>
#include <TypedHooks.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kBars = 1000000;
constexpr double I = kInvalidValue;

// The process state of a formula calculation over one security.
class BenchState {
public:
    BenchState()
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* functions = &m_functions;
        RegisterFormixBuiltins(&functions);
        SetSharedMaps({&m_formulas, &m_namedValues, &m_functions});
        m_data.SetData(nullptr, kBars, 1, 1, 0, 1, 0, kSeriesAll, false);
        // A deterministic random walk around 10 in steps of 0.01.
        uint32_t seed = 12345;
        double price = 10;
        SeriesValue* close = m_data.GetSeries(kSeriesClose);
        for (int32_t i = 0; i < kBars; ++i) {
            seed = seed * 1664525u + 1013904223u;
            price = std::max(1.0, price + 0.01 * (int32_t(seed >> 24) % 21 - 10));
            close[i].value = std::round(price * 100) / 100;
        }
    }
    ~BenchState()
    {
        SetSharedMaps({});
        FreeExpressionMap(&m_formulas, false);
        FreeExpressionMap(&m_namedValues, false);
        FreeExpressionMap(&m_functions, false);
    }

    CKxDataSource* Data() { return &m_data; }
    const SeriesValue* Close() const { return m_data.GetSeries(kSeriesClose); }

private:
    CExpressionMap m_formulas, m_namedValues, m_functions;
    CKxDataSource m_data{nullptr, 1};
};

BenchState& State()
{
    static BenchState state;
    return state;
}

// ---- the built-ins, compiled once and evaluated as whole series ----

void Builtin(benchmark::State& state, const std::string& text)
{
    State();
    CExpression formula;
    if (formula.Compile(text) != 0) {
        state.SkipWithError("does not compile");
        return;
    }
    CExpression* line = formula.GetVariables()->Lookup("NONE")->GetExp();
    for (auto _ : state) {
        CalcParam param(0u);
        param.pDataSource = State().Data();
        benchmark::DoNotOptimize(line->Calc(line->GetRoot(), &param));
        benchmark::DoNotOptimize(param.pResult);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// ---- the plain loops ----
// They read the data source's close series and write a fresh array of the
// engine's element type, as the built-ins do, so that the comparison shows
// what the built-in machinery adds to the computation itself.

using Values = std::unique_ptr<SeriesValue[]>;

Values NewValues()
{
    return Values(new SeriesValue[kBars]);
}

template <class Loop>
void Plain(benchmark::State& state, Loop loop)
{
    const SeriesValue* x = State().Close();
    for (auto _ : state) {
        Values out = NewValues();
        loop(x, out.get());
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

void MovingAverage(const SeriesValue* x, SeriesValue* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i].value;
        if (i >= p)
            sum -= x[i - p].value;
        if (i + 1 >= p)
            out[i].value = sum / p;
    }
}

void Ema(const SeriesValue* x, SeriesValue* out, int n)
{
    double y = x[0].value;
    for (int32_t i = 1; i < kBars; ++i) {
        y = ((n - 1) * y + 2 * x[i].value) / (n + 1);
        out[i].value = y;
    }
}

void Sma(const SeriesValue* x, SeriesValue* out, int n, int m)
{
    double y = x[0].value;
    out[0].value = y;
    for (int32_t i = 1; i < kBars; ++i)
        out[i].value = y = (x[i].value * m + y * (n - m)) / n;
}

void Highest(const SeriesValue* x, SeriesValue* out, int p)
{
    std::vector<int32_t> window(kBars);
    size_t head = 0, tail = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        while (tail > head && x[window[tail - 1]].value <= x[i].value)
            --tail;
        window[tail++] = i;
        if (window[head] + p <= i)
            ++head;
        out[i].value = x[window[head]].value;
    }
}

// The sample deviation, or with root false the sample variance.
void Deviation(const SeriesValue* x, SeriesValue* out, int p, bool root = true)
{
    double a = 0, b = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        a += x[i].value * x[i].value;
        b += x[i].value;
        if (i >= p) {
            a -= x[i - p].value * x[i - p].value;
            b -= x[i - p].value;
        }
        if (i + 1 >= p) {
            const double variance = std::max(p * a - b * b, 0.0) / (p * (p - 1));
            out[i].value = root ? std::sqrt(variance) : variance;
        }
    }
}

void SquaredDeviations(const SeriesValue* x, SeriesValue* out, int p)
{
    double a = 0, b = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        a += x[i].value * x[i].value;
        b += x[i].value;
        if (i >= p) {
            a -= x[i - p].value * x[i - p].value;
            b -= x[i - p].value;
        }
        if (i + 1 >= p)
            out[i].value = std::max(a - b * b / p, 0.0);
    }
}

void MeanDeviation(const SeriesValue* x, SeriesValue* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i].value;
        if (i >= p)
            sum -= x[i - p].value;
        if (i + 1 < p)
            continue;
        const double mean = sum / p;
        double deviation = 0;
        for (int32_t k = i - p + 1; k <= i; ++k)
            deviation += std::fabs(x[k].value - mean);
        out[i].value = deviation / p;
    }
}

// The least-squares slope, positions counted from the window's first bar.
void Slope(const SeriesValue* x, SeriesValue* out, int p)
{
    const double sx = p * (p - 1) / 2.0, sxx = (p - 1) * p * (2 * p - 1) / 6.0;
    double sy = 0, sky = 0;  // sum of y and of bar times y
    for (int32_t i = 0; i < kBars; ++i) {
        sy += x[i].value;
        sky += double(i) * x[i].value;
        if (i >= p) {
            sy -= x[i - p].value;
            sky -= double(i - p) * x[i - p].value;
        }
        if (i + 1 >= p) {
            const double sxy = sky - double(i - p + 1) * sy;
            out[i].value = (p * sxy - sx * sy) / (p * sxx - sx * sx);
        }
    }
}

void Sum(const SeriesValue* x, SeriesValue* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i].value;
        if (i >= p)
            sum -= x[i - p].value;
        if (i + 1 >= p)
            out[i].value = sum;
    }
}

void Ref(const SeriesValue* x, SeriesValue* out, int p)
{
    for (int32_t i = p; i < kBars; ++i)
        out[i].value = x[i - p].value;
}

void CrossAverage(const SeriesValue* x, SeriesValue* out, int p)
{
    Values average = NewValues();
    MovingAverage(x, average.get(), p);
    for (int32_t k = p; k < kBars; ++k)
        out[k].value = x[k - 1].value < average[k - 1].value && x[k].value > average[k].value ? 1 : 0;
}

void Macd(const SeriesValue* x, SeriesValue* macd)
{
    Values fast = NewValues(), slow = NewValues(), dif = NewValues(), dea = NewValues();
    Ema(x, fast.get(), 12);
    Ema(x, slow.get(), 26);
    for (int32_t i = 1; i < kBars; ++i)
        dif[i].value = fast[i].value - slow[i].value;
    double y = dif[1].value;
    for (int32_t i = 2; i < kBars; ++i) {
        y = (8 * y + 2 * dif[i].value) / 10;
        dea[i].value = y;
        macd[i].value = 2 * (dif[i].value - dea[i].value);
    }
}

// ---- the compiled formula ----

void MacdFormula(benchmark::State& state)
{
    State();
    CExpression formula;
    if (formula.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);") != 0) {
        state.SkipWithError("does not compile");
        return;
    }
    const std::vector<CValue*> order = *formula.GetVariables()->GetOrder();
    for (auto _ : state) {
        std::vector<std::unique_ptr<FormulaLine>> lines;
        for (CValue* entry : order) {
            auto& line = lines.emplace_back(std::make_unique<FormulaLine>());
            line->pDataSource = State().Data();
            entry->Calc(line.get(), 0, 0, nullptr);
        }
        benchmark::DoNotOptimize(lines.back()->values);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
}  // namespace

BENCHMARK_CAPTURE(Builtin, MA_C_20, std::string("MA(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, MA_C_20, [](auto x, auto out) { MovingAverage(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, EMA_C_20, std::string("EMA(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, EMA_C_20, [](auto x, auto out) { Ema(x, out, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, SMA_C_20_1, std::string("SMA(C,20,1)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, SMA_C_20_1, [](auto x, auto out) { Sma(x, out, 20, 1); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, HHV_C_20, std::string("HHV(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, HHV_C_20, [](auto x, auto out) { Highest(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, HHV_C_250, std::string("HHV(C,250)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, HHV_C_250, [](auto x, auto out) { Highest(x, out, 250); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, STD_C_20, std::string("STD(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, STD_C_20, [](auto x, auto out) { Deviation(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, VAR_C_250, std::string("VAR(C,250)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, VAR_C_250, [](auto x, auto out) { Deviation(x, out, 250, false); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, DEVSQ_C_20, std::string("DEVSQ(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, DEVSQ_C_20, [](auto x, auto out) { SquaredDeviations(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, AVEDEV_C_20, std::string("AVEDEV(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, AVEDEV_C_20, [](auto x, auto out) { MeanDeviation(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, SLOPE_C_20, std::string("SLOPE(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, SLOPE_C_20, [](auto x, auto out) { Slope(x, out, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, SLOPE_C_250, std::string("SLOPE(C,250)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, SLOPE_C_250, [](auto x, auto out) { Slope(x, out, 250); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, SUM_C_20, std::string("SUM(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, SUM_C_20, [](auto x, auto out) { Sum(x, out, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, REF_C_20, std::string("REF(C,20)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, REF_C_20, [](auto x, auto out) { Ref(x, out, 20); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Builtin, CROSS_C_MA_C_20, std::string("CROSS(C,MA(C,20))"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, CROSS_C_MA_C_20, [](auto x, auto out) { CrossAverage(x, out, 20); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MacdFormula)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, MACD, [](auto x, auto out) { Macd(x, out); })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
