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

KX_BUILTIN(AveDevHandler)
{
    return WindowStatistic(result, formula, args, param, code, [](const WindowCall& call) {
        const int32_t n = call.n;
        if (n < 2)
            return;
        const SeriesValue* x = call.x.Data();
        ForEachWindow(x, call.x.Length(), n, n - 1, [&call, x, n](int32_t e, const auto& window) {
            if (!x[e].IsValid() || window.Sum() == 0)
                return;
            // The absolute deviations have no running form: they are summed
            // over the window around its exact mean, the rounded mean plus
            // what its rounding dropped (which counts once per value).
            const double mean = window.Mean(n), remainder = window.MeanRemainder(mean, n);
            double deviation = 0;
            for (int32_t k = e - n + 1; k <= e; ++k)
                if (x[k].IsValid())
                    deviation += std::fabs((x[k].value - mean) - remainder);
            if (deviation != 0)
                call.out[e].value = deviation * (1.0 / n);
        });
    });
}

KX_BUILTIN(DevSqHandler)
{
    return WindowStatistic(result, formula, args, param, code, [](const WindowCall& call) {
        const int32_t n = call.n;
        ForEachWindow<WindowMoments::kSpread>(call.x.Data(), call.x.Length(), n, n - 1,
                                              [&call, n](int32_t e, const auto& window) {
                                                  if (window.Sum() != 0)
                                                      call.out[e].value = window.DeviationSquares(n);
                                              });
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
        ForEachWindow<WindowMoments::kSpread>(call.x.Data(), call.x.Length(), n, first,
                                              [&call, n, divisor](int32_t e, const auto& window) {
                                                  // A sum of 0 (which values that are all 0 also
                                                  // give): no spread.
                                                  if (window.Sum() == 0)
                                                      return;
                                                  const double variance = window.SpreadNumerator(n) / divisor;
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
