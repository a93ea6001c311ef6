// Change, amplitude and turnover of the interval that the formula's own data
// source holds, built on the interval values (BETWEENOPEN and the others).
#include "BuiltinFamilies.h"
#include "BuiltinLibrary.h"
#include "StockInfo.h"

namespace builtins {
namespace {
// The caller learns from this code that one number came back.
constexpr int32_t kNumberCode = -1;
constexpr double kNearZero = 0.0001;

double IntervalValue(const char* name, CExpression* formula, FunArgList* args, CalcParam* param)
{
    SeriesValue value;
    int32_t code = kNumberCode;
    FindBuiltinHandler(name)(&value, formula, args, param, &code);
    return value.value;
}

// (to - from) / base * 100, or the invalid value when a value is missing or
// the base is near 0.
double PercentOf(double to, double from, double base)
{
    if (IsMarker(to) || IsMarker(from) || IsMarker(base) || std::fabs(base) <= kNearZero)
        return kInvalidValue;
    return (to - from) / base * 100;
}

KX_BUILTIN(ChangeHandler)
{
    *code = kNumberCode;
    if (!formula || !formula->GetDataSource())
        return Answer(result, kInvalidValue);
    const double open = IntervalValue("BETWEENOPEN", formula, args, param);
    const double close = IntervalValue("BETWEENCLOSE", formula, args, param);
    return Answer(result, PercentOf(close, open, open));
}

KX_BUILTIN(AmplitudeHandler)
{
    *code = kNumberCode;
    if (!formula || !formula->GetDataSource())
        return Answer(result, kInvalidValue);
    const double high = IntervalValue("BETWEENHIGH", formula, args, param);
    const double low = IntervalValue("BETWEENLOW", formula, args, param);
    return Answer(result, PercentOf(high, low, low));
}

// Volume over the tradable shares, in percent; the interval length applies
// only when the function passes its arguments on.
template <bool PassArguments>
KX_BUILTIN(TurnoverHandler)
{
    *code = kNumberCode;
    CKxDataSource* own = formula ? formula->GetDataSource() : nullptr;
    if (!own)
        return Answer(result, kInvalidValue);
    const double shares = StockInfoPercent(*own);
    if (IsMarker(shares) || std::fabs(shares) <= kNearZero)
        return Answer(result, kInvalidValue);
    const double volume = IntervalValue("BETWEENVOL", formula, PassArguments ? args : nullptr, param);
    return Answer(result, PercentOf(volume, 0, shares));
}

const Binding kBindings[] = {
    {"ZHANGDIEFUDU", &ChangeHandler},
    {"ZHENGDANGFUDU", &AmplitudeHandler},
    {"HUANSHOULV", &TurnoverHandler<true>},
    {"BETWEENSHICHANGBILI", &TurnoverHandler<false>},
};
}  // namespace

std::span<const Binding> IntervalChangeBindings() { return kBindings; }
}  // namespace builtins
