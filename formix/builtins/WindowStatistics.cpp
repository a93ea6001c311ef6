// Statistics of X over a moving window of N bars: AVEDEV, DEVSQ, STD, STDP,
// VAR and VARP. Sums take the valid values only; the divisor is always N.
#include "BuiltinFamilies.h"
#include "WindowKernels.h"

namespace builtins {
namespace {
struct WindowCall {
    int32_t n;
    const Argument& x;
    SeriesValue* out;
};

// The common steps; calls compute(call) with a result of X's length.
template <class Compute>
SeriesValue* WindowStatistic(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                             int32_t* code, Compute compute)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    // N is read in a context of its own, so that a series given there cannot
    // take the place of this call's result.
    const int32_t n = Trunc(Argument(formula, args, 1, param).Number());
    if (!DataWithBars(param, formula) || n <= 0)
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    if (!IsValid(x.Number()) || !x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginSeries(param, x.Length());
    if (out)
        compute(WindowCall{n, x, out});
    return Answer(result, kSeriesMarker);
}

// Mean of the valid values of the window ending at e, divided by n.
double WindowMean(const WindowCall& call, int32_t e)
{
    double sum = 0;
    for (int32_t k = e - call.n + 1; k <= e; ++k)
        if (IsValid(call.x.At(k)))
            sum += call.x.At(k);
    return sum * (1.0 / call.n);
}

template <class Term>
double SumOverWindow(const WindowCall& call, int32_t e, Term term)
{
    double sum = 0;
    for (int32_t k = e - call.n + 1; k <= e; ++k)
        if (IsValid(call.x.At(k)))
            sum += term(call.x.At(k));
    return sum;
}

KX_BUILTIN(AveDevHandler)
{
    return WindowStatistic(result, formula, args, param, code, [](const WindowCall& call) {
        for (int32_t e = call.n - 1; call.n >= 2 && e < call.x.Length(); ++e) {
            const double mean = WindowMean(call, e);
            if (!IsValid(call.x.At(e)) || mean == 0)
                continue;
            const double deviation = SumOverWindow(call, e, [mean](double v) { return std::fabs(v - mean); });
            if (deviation != 0)
                call.out[e].value = deviation * (1.0 / call.n);
        }
    });
}

KX_BUILTIN(DevSqHandler)
{
    return WindowStatistic(result, formula, args, param, code, [](const WindowCall& call) {
        for (int32_t e = call.n - 1; e < call.x.Length(); ++e) {
            const double mean = WindowMean(call, e);
            if (mean != 0)
                call.out[e].value = SumOverWindow(call, e, [mean](double v) { return (v - mean) * (v - mean); });
        }
    });
}

// STD, STDP, VAR and VARP: from the sums of the values and of their squares.
struct SpreadRule {
    bool fromFirstValid;  // the first window ends N - 1 bars after the first valid value
    bool sample;          // divisor N(N - 1), else N squared
    bool root;            // the deviation rather than the variance
};

template <const SpreadRule& Rule>
KX_BUILTIN(SpreadHandler)
{
    return WindowStatistic(result, formula, args, param, code, [](const WindowCall& call) {
        const int32_t n = call.n;
        // The products are 32-bit, as the stored results were computed.
        const auto divisor = int32_t(Rule.sample ? int64_t(n) * (n - 1) : int64_t(n) * n);
        const int64_t first = (Rule.fromFirstValid ? int64_t(call.x.FirstValid()) : 0) + n - 1;
        if (divisor == 0 || first >= call.x.Length())
            return;
        ForEachWindow<true>(call.x.Data(), call.x.Length(), n, first,
                            [&call, n, divisor](int32_t e, const SlidingSum<true>& window) {
                                const double a = window.SquareSum(), b = window.Sum();
                                if (a == 0 || b == 0)
                                    return;
                                // Rounding alone can take N*A - B*B below 0; the true value is not.
                                const double variance = std::max(n * a - b * b, 0.0) / divisor;
                                call.out[e].value = Rule.root ? std::sqrt(variance) : variance;
                            });
    });
}

const SpreadRule kStd{true, true, true};
const SpreadRule kStdp{false, false, true};
const SpreadRule kVar{true, true, false};
const SpreadRule kVarp{false, false, false};

const Binding kBindings[] = {
    {"AVEDEV", &AveDevHandler},      {"DEVSQ", &DevSqHandler},        {"STD", &SpreadHandler<kStd>},
    {"STDP", &SpreadHandler<kStdp>}, {"VAR", &SpreadHandler<kVar>}, {"VARP", &SpreadHandler<kVarp>},
};
}  // namespace

std::span<const Binding> WindowStatisticsBindings() { return kBindings; }
}  // namespace builtins
