// INTPART and ROUND, and the names whose handlers compute little: SYSPARAM,
// PROFFIN and BUYSELL.
#include "BuiltinFamilies.h"

namespace builtins {
namespace {
double IntegerPart(double x)
{
    // The sign is split off so that Trunc sees only values of 0 or above. The result moves toward
    // zero: -2.7 gives -2.
    const double sign = x < 0 ? -1 : 1;
    return sign * Trunc(std::fabs(x));
}

// Half away from zero.
double Rounded(double x)
{
    const double sign = x < 0 ? -1 : 1;
    const int32_t i = Trunc(std::fabs(x));
    // For 2.5 the remainder is 0.5 * 10 = 5, which rounds up to 3, and -2.5 gives -3 through the
    // sign. Adding 1 as a double avoids integer overflow at the largest int32_t.
    return (std::fabs(x) - i) * 10 >= 5 ? sign * (double(i) + 1) : sign * i;
}

template <double (*Rule)(double)>
KX_BUILTIN(RoundingHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 1))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param);
    // A single number is answered directly and needs no series buffer.
    if (!x.IsSeries())
        return Answer(result, IsValid(x.Number()) ? Rule(x.Number()) : kInvalidValue);
    SeriesValue* out = BeginSeries(param, x.Length());
    // Invalid bars are not passed to the rule, which would treat the marker as an ordinary number.
    // They keep the value the result started with.
    for (int32_t i = 0; out && i < x.Length(); ++i)
        if (IsValid(x.At(i)))
            out[i].value = Rule(x.At(i));
    return Answer(result, kSeriesMarker);
}

// Every bar with both an open and a close gets its own index.
KX_BUILTIN(SysParamHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = DataWithBars(param, formula);
    const SeriesValue* open = dataSource ? dataSource->GetSeries(kSeriesOpen) : nullptr;
    const SeriesValue* close = dataSource ? dataSource->GetSeries(kSeriesClose) : nullptr;
    // The test of param belongs here because its flags and index are read directly below.
    if (!open || !close || !param)
        return Answer(result, kInvalidValue);
    const int32_t bars = dataSource->GetBarCount();
    auto priced = [&](int32_t i) { return open[i].IsValid() && close[i].IsValid(); };
    if (param->TestFlag(CalcParam::kOneBar)) {
        // The range test must come before priced, which indexes the raw arrays without a check of
        // its own.
        const bool inRange = param->nIndex >= 0 && param->nIndex < bars;
        return Answer(result, inRange && priced(param->nIndex) ? 1 : kInvalidValue);
    }
    SeriesValue* out = BeginSeries(param, bars);
    // Bars lacking a price are left out but still count, so the indexes after a gap don't shift.
    for (int32_t i = 0; out && i < bars; ++i)
        if (priced(i))
            out[i].value = i;
    return Answer(result, kSeriesMarker);
}

KX_BUILTIN(ProfFinHandler)
{
    (void)formula;
    (void)args;
    (void)param;
    *code = 0;
    return Answer(result, kInvalidValue);
}

KX_BUILTIN(BuySellHandler)
{
    (void)formula;
    (void)args;
    (void)param;
    (void)code;
    return Answer(result, kInvalidValue);
}

// INTPART and ROUND share one handler and differ only in the rule, so a further rounding function
// needs just a rule and a row.
const Binding kBindings[] = {
    {"INTPART", &RoundingHandler<&IntegerPart>}, {"ROUND", &RoundingHandler<&Rounded>},
    {"SYSPARAM", &SysParamHandler},              {"PROFFIN", &ProfFinHandler},
    {"BUYSELL", &BuySellHandler},
};
}  // namespace

std::span<const Binding> RoundingBindings() { return kBindings; }
}  // namespace builtins
