// The built-in functions over a million bars, each beside TA-Lib's kernel for
// the same work (when the build found TA-Lib's sources) and beside a plain
// loop over plain double arrays, all on the same close series in one run.
#include <BuiltinLibrary.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <KxDataSource.h>
#include <SharedObjects.h>
#include <TypedHooks.h>

#include <benchmark/benchmark.h>

#if KX_BENCH_TALIB
#include <ta_func.h>
#endif

#include <cmath>
#include <cstdio>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kBars = 1000000;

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
        m_close.resize(kBars);
        for (int32_t i = 0; i < kBars; ++i) {
            seed = seed * 1664525u + 1013904223u;
            price = std::max(1.0, price + 0.01 * (int32_t(seed >> 24) % 21 - 10));
            close[i].value = m_close[size_t(i)] = std::round(price * 100) / 100;
        }
#if KX_BENCH_TALIB
        TA_Initialize();
#endif
    }
    ~BenchState()
    {
        SetSharedMaps({});
        FreeExpressionMap(&m_formulas, false);
        FreeExpressionMap(&m_namedValues, false);
        FreeExpressionMap(&m_functions, false);
    }

    CKxDataSource* Data() { return &m_data; }
    // The same close series as plain numbers.
    const double* Close() const { return m_close.data(); }

private:
    CExpressionMap m_formulas, m_namedValues, m_functions;
    CKxDataSource m_data{nullptr, 1};
    std::vector<double> m_close;
};

BenchState& State()
{
    static BenchState state;
    return state;
}

// ---- the built-ins: compiled once, evaluated as whole series ----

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

// The three output lines calculated as a chart does: into lines of the bar
// count that it keeps from one calculation to the next.
void MacdFormula(benchmark::State& state)
{
    State();
    CExpression formula;
    if (formula.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);") != 0) {
        state.SkipWithError("does not compile");
        return;
    }
    const std::vector<CValue*> order = *formula.GetVariables()->GetOrder();
    std::vector<std::unique_ptr<FormulaLine>> lines;
    for (size_t i = 0; i < order.size(); ++i) {
        lines.push_back(std::make_unique<FormulaLine>());
        lines.back()->pDataSource = State().Data();
        lines.back()->SetSize(kBars);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < order.size(); ++i)
            order[i]->Calc(lines[i].get(), 0, kBars, nullptr);
        benchmark::DoNotOptimize(lines.back()->values);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// ---- the references: a kernel over plain double arrays ----
// The output arrays are made once, as a caller of TA-Lib keeps them.

using Kernel = std::function<void(const double* close, double* out, std::vector<double>& scratch)>;

void Reference(benchmark::State& state, const Kernel& kernel)
{
    const double* close = State().Close();
    std::vector<double> out(kBars), scratch(4 * size_t(kBars));
    for (auto _ : state) {
        kernel(close, out.data(), scratch);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}

// ---- the plain loops: the memory-speed reference ----

void MovingAverage(const double* x, double* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i];
        if (i >= p)
            sum -= x[i - p];
        out[i] = sum / p;
    }
}

void Sum(const double* x, double* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i];
        if (i >= p)
            sum -= x[i - p];
        out[i] = sum;
    }
}

// y = a x + (1 - a) y from the first bar.
void Smooth(const double* x, double* out, double a)
{
    double y = x[0];
    for (int32_t i = 0; i < kBars; ++i)
        out[i] = y = a * x[i] + (1 - a) * y;
}

template <class Better>
void Extreme(const double* x, double* out, int p, std::vector<double>& scratch)
{
    // A queue of window candidates, best first.
    auto* window = reinterpret_cast<int32_t*>(scratch.data());
    size_t head = 0, tail = 0;
    const Better better;
    for (int32_t i = 0; i < kBars; ++i) {
        while (tail > head && !better(x[window[tail - 1]], x[i]))
            --tail;
        window[tail++] = i;
        if (window[head] + p <= i)
            ++head;
        out[i] = x[window[head]];
    }
}

// The sample deviation from running sums.
void Deviation(const double* x, double* out, int p)
{
    double a = 0, b = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        a += x[i] * x[i];
        b += x[i];
        if (i >= p) {
            a -= x[i - p] * x[i - p];
            b -= x[i - p];
        }
        out[i] = std::sqrt(std::max(p * a - b * b, 0.0) / (p * (p - 1)));
    }
}

void SquaredDeviations(const double* x, double* out, int p, double divisor)
{
    double a = 0, b = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        a += x[i] * x[i];
        b += x[i];
        if (i >= p) {
            a -= x[i - p] * x[i - p];
            b -= x[i - p];
        }
        out[i] = std::max(a - b * b / p, 0.0) / divisor;
    }
}

void MeanDeviation(const double* x, double* out, int p)
{
    double sum = 0;
    for (int32_t i = 0; i < kBars; ++i) {
        sum += x[i];
        if (i >= p)
            sum -= x[i - p];
        if (i + 1 < p)
            continue;
        const double mean = sum / p;
        double deviation = 0;
        for (int32_t k = i - p + 1; k <= i; ++k)
            deviation += std::fabs(x[k] - mean);
        out[i] = deviation / p;
    }
}

// The least-squares slope, positions counted from the window's first bar.
void Slope(const double* x, double* out, int p)
{
    const double sx = p * (p - 1) / 2.0, sxx = (p - 1) * p * (2 * p - 1) / 6.0;
    double sy = 0, sky = 0;  // sum of y and of bar times y
    for (int32_t i = 0; i < kBars; ++i) {
        sy += x[i];
        sky += double(i) * x[i];
        if (i >= p) {
            sy -= x[i - p];
            sky -= double(i - p) * x[i - p];
        }
        const double sxy = sky - double(i - p + 1) * sy;
        out[i] = (p * sxy - sx * sy) / (p * sxx - sx * sx);
    }
}

void Ref(const double* x, double* out, int p)
{
    for (int32_t i = p; i < kBars; ++i)
        out[i] = x[i - p];
}

// 1 where a crosses above b, else 0.
void Crossing(const double* a, const double* b, double* out, int32_t from)
{
    for (int32_t k = from; k < kBars; ++k)
        out[k] = a[k - 1] < b[k - 1] && a[k] > b[k] ? 1 : 0;
}

void Macd(const double* x, double* macd, std::vector<double>& scratch)
{
    double *fast = scratch.data(), *slow = fast + kBars, *dif = slow + kBars, *dea = dif + kBars;
    Smooth(x, fast, 2.0 / 13);
    Smooth(x, slow, 2.0 / 27);
    for (int32_t i = 0; i < kBars; ++i)
        dif[i] = fast[i] - slow[i];
    Smooth(dif, dea, 2.0 / 10);
    for (int32_t i = 0; i < kBars; ++i)
        macd[i] = 2 * (dif[i] - dea[i]);
}

#if KX_BENCH_TALIB
// ---- TA-Lib's kernels over the whole series ----

using TaPeriodKernel = TA_RetCode (*)(int, int, const double*, int, int*, int*, double*);

Kernel TaPeriod(TaPeriodKernel kernel, int p)
{
    return [kernel, p](const double* x, double* out, std::vector<double>&) {
        int begin = 0, count = 0;
        kernel(0, kBars - 1, x, p, &begin, &count, out);
    };
}

Kernel TaDeviation(int p)
{
    return [p](const double* x, double* out, std::vector<double>&) {
        int begin = 0, count = 0;
        TA_STDDEV(0, kBars - 1, x, p, 1.0, &begin, &count, out);
    };
}

// TA-Lib has no crossing function: its average, then the plain crossing loop.
Kernel TaCross(int p)
{
    return [p](const double* x, double* out, std::vector<double>& scratch) {
        int begin = 0, count = 0;
        double* average = scratch.data();
        TA_SMA(0, kBars - 1, x, p, &begin, &count, average + p - 1);
        Crossing(x, average, out, p);
    };
}

Kernel TaMacd()
{
    return [](const double* x, double* out, std::vector<double>& scratch) {
        int begin = 0, count = 0;
        TA_MACD(0, kBars - 1, x, 12, 26, 9, &begin, &count, scratch.data(), scratch.data() + kBars, out);
    };
}

// TA-Lib's kernel for the work of each row that has one.
std::map<std::string, Kernel> TaLibKernels()
{
    // SMA(C,20,1) smooths with 1/20, as TA_EMA does over 39 bars (2 / (39 + 1)).
    return {
        {"MA_C_20", TaPeriod(&TA_SMA, 20)},     {"EMA_C_20", TaPeriod(&TA_EMA, 20)},
        {"SMA_C_20_1", TaPeriod(&TA_EMA, 39)},  {"SUM_C_20", TaPeriod(&TA_SUM, 20)},
        {"HHV_C_20", TaPeriod(&TA_MAX, 20)},    {"HHV_C_250", TaPeriod(&TA_MAX, 250)},
        {"LLV_C_20", TaPeriod(&TA_MIN, 20)},    {"LLV_C_250", TaPeriod(&TA_MIN, 250)},
        {"STD_C_20", TaDeviation(20)},          {"CROSS_C_MA_C_20", TaCross(20)},
        {"MACD", TaMacd()},
    };
}
#endif

// One row of the comparison: the built-in's formula (none for the MACD
// formula's three lines) and the plain loop for the same work.
struct Row {
    const char* name;
    const char* formula;
    Kernel plain;
};

std::vector<Row> Rows()
{
    using Scratch = std::vector<double>;
    auto period = [](void (*loop)(const double*, double*, int), int p) -> Kernel {
        return [loop, p](const double* x, double* out, Scratch&) { loop(x, out, p); };
    };
    auto extreme = [](bool highest, int p) -> Kernel {
        return [highest, p](const double* x, double* out, Scratch& s) {
            highest ? Extreme<std::greater<double>>(x, out, p, s) : Extreme<std::less<double>>(x, out, p, s);
        };
    };
    return {
        {"MA_C_20", "MA(C,20)", period(&MovingAverage, 20)},
        {"EMA_C_20", "EMA(C,20)", [](const double* x, double* out, Scratch&) { Smooth(x, out, 2.0 / 21); }},
        {"SMA_C_20_1", "SMA(C,20,1)", [](const double* x, double* out, Scratch&) { Smooth(x, out, 1.0 / 20); }},
        {"SUM_C_20", "SUM(C,20)", period(&Sum, 20)},
        {"HHV_C_20", "HHV(C,20)", extreme(true, 20)},
        {"HHV_C_250", "HHV(C,250)", extreme(true, 250)},
        {"LLV_C_20", "LLV(C,20)", extreme(false, 20)},
        {"LLV_C_250", "LLV(C,250)", extreme(false, 250)},
        {"STD_C_20", "STD(C,20)", period(&Deviation, 20)},
        {"REF_C_20", "REF(C,20)", period(&Ref, 20)},
        {"CROSS_C_MA_C_20", "CROSS(C,MA(C,20))",
         [](const double* x, double* out, Scratch& s) {
             MovingAverage(x, s.data(), 20);
             Crossing(x, s.data(), out, 20);
         }},
        {"MACD", nullptr, [](const double* x, double* out, Scratch& s) { Macd(x, out, s); }},
        // Window functions without a TA-Lib kernel of the same definition.
        {"VAR_C_250", "VAR(C,250)",
         [](const double* x, double* out, Scratch&) { SquaredDeviations(x, out, 250, 249); }},
        {"DEVSQ_C_20", "DEVSQ(C,20)", [](const double* x, double* out, Scratch&) { SquaredDeviations(x, out, 20, 1); }},
        {"AVEDEV_C_20", "AVEDEV(C,20)", period(&MeanDeviation, 20)},
        {"SLOPE_C_20", "SLOPE(C,20)", period(&Slope, 20)},
        {"SLOPE_C_250", "SLOPE(C,250)", period(&Slope, 250)},
    };
}
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
#if KX_BENCH_TALIB
    const std::map<std::string, Kernel> talib = TaLibKernels();
#else
    const std::map<std::string, Kernel> talib;
    std::fprintf(stderr, "TA-Lib's sources were not found when the build was configured: its rows are left out\n");
#endif
    for (const Row& row : Rows()) {
        const std::string name = row.name;
        auto* builtin = row.formula
                            ? benchmark::RegisterBenchmark(("Builtin/" + name).c_str(), &Builtin, std::string(row.formula))
                            : benchmark::RegisterBenchmark(("Builtin/" + name).c_str(), &MacdFormula);
        builtin->Unit(benchmark::kMillisecond);
        if (const auto kernel = talib.find(name); kernel != talib.end())
            benchmark::RegisterBenchmark(("TaLib/" + name).c_str(), &Reference, kernel->second)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Plain/" + name).c_str(), &Reference, row.plain)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
