// Element-wise value functions: ABS, MAX, MIN, MOD, NOT, REVERSE, SGN, LN
// and LOG.
#include "BuiltinFamilies.h"

namespace builtins {
namespace {
// ---- one argument ----

// What a one-argument function answers for a plain number.
enum class NumberAnswer { kValue, kInvalid };

// The shared code calls value only after accepts has agreed, so a value function need not guard
// its own domain.
struct UnaryRule {
    double (*value)(double x);
    bool (*accepts)(double x);  // a valid element that has a value
    // Read only when the argument is not a series: ABS, LN and LOG then compute, while NOT,
    // REVERSE and SGN answer the invalid value.
    NumberAnswer forNumber;
};

bool AnyValue(double) { return true; }
// Keeps zero and negative elements away from std::log, which would give minus infinity or NaN;
// they become the invalid value instead.
bool Positive(double x) { return x > 0; }

double Absolute(double x) { return std::fabs(x); }
// Only an exact zero gives 1; 0.5 and -3 both give 0.
double Not(double x) { return x == 0 ? 1 : 0; }
double Reverse(double x) { return -x; }
double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double NaturalLog(double x) { return std::log(x); }
// The quotient of two rounded logarithms can differ from std::log10 in the last bit: 1000 may give
// 2.9999999999999996 rather than 3.
double DecimalLog(double x) { return std::log(x) / std::log(10.0); }

const UnaryRule kAbs{&Absolute, &AnyValue, NumberAnswer::kValue};
const UnaryRule kNot{&Not, &AnyValue, NumberAnswer::kInvalid};
const UnaryRule kReverse{&Reverse, &AnyValue, NumberAnswer::kInvalid};
const UnaryRule kSign{&Sign, &AnyValue, NumberAnswer::kInvalid};
const UnaryRule kLn{&NaturalLog, &Positive, NumberAnswer::kValue};
const UnaryRule kLog{&DecimalLog, &Positive, NumberAnswer::kValue};

double ApplyUnary(const UnaryRule& rule, double x)
{
    return IsValid(x) && rule.accepts(x) ? rule.value(x) : kInvalidValue;
}

SeriesValue* UnarySeries(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                         const UnaryRule& rule)
{
    const Argument x(formula, args, 0, param);
    if (!x.IsSeries()) {
        const bool answers = rule.forNumber == NumberAnswer::kValue;
        return Answer(result, answers ? ApplyUnary(rule, x.Number()) : kInvalidValue);
    }
    SeriesValue* out = BeginSeries(param, x.Length());
    // A null buffer skips the loop, yet the series marker is still returned. The elements travel
    // in the buffer, not in result.
    for (int32_t i = 0; out && i < x.Length(); ++i)
        out[i].value = ApplyUnary(rule, x.At(i));
    return Answer(result, kSeriesMarker);
}

// ABS answers a one-bar request with one number and does not need bars.
KX_BUILTIN(AbsHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!GetCalcDataSource(param, formula) || !formula || !HasNodes(args, 1) || !param)
        return Answer(result, kInvalidValue);
    // Must come before UnarySeries, which would begin a whole output series for this one value.
    if (param->TestFlag(CalcParam::kOneBar))
        return Answer(result, ApplyUnary(kAbs, ValueAtBar(formula, args, 0, *param)));
    return UnarySeries(result, formula, args, param, kAbs);
}

// Each rule makes its own function, so the binding table can hold a plain pointer to it. The rule
// must be an object with static storage, as the constants above are.
template <const UnaryRule& Rule>
KX_BUILTIN(UnaryHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !formula || !HasNodes(args, 1) || !param)
        return Answer(result, kInvalidValue);
    return UnarySeries(result, formula, args, param, Rule);
}

// ---- two arguments ----

struct BinaryRule {
    double (*value)(double a, double b);
    bool (*acceptsDivisor)(double b);
};

bool AnyDivisor(double) { return true; }
// MOD divides by the integer part, so a divisor of 0.5 is refused just like 0.
bool NonZeroIntegerPart(double b) { return Trunc(b) != 0; }

double Larger(double a, double b) { return a > b ? a : b; }
double Smaller(double a, double b) { return a < b ? a : b; }
// Integer remainder with the sign of a.
double Remainder(double a, double b)
{
    const int32_t divisor = Trunc(b);
    // The lowest int32_t % -1 overflows, which is undefined in C++; any remainder by -1 is 0
    // anyway. Otherwise 7.9 and 3.5 give 7 % 3 = 1.
    return divisor == -1 ? 0 : Trunc(a) % divisor;
}

const BinaryRule kMax{&Larger, &AnyDivisor};
const BinaryRule kMin{&Smaller, &AnyDivisor};
const BinaryRule kMod{&Remainder, &NonZeroIntegerPart};

double ApplyBinary(const BinaryRule& rule, double a, double b)
{
    // The validity tests come first, so the divisor test never sees an invalid b.
    return IsValid(a) && IsValid(b) && rule.acceptsDivisor(b) ? rule.value(a, b) : kInvalidValue;
}

template <const BinaryRule& Rule>
KX_BUILTIN(BinaryHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!GetCalcDataSource(param, formula) || !formula || !HasNodes(args, 2) || !param)
        return Answer(result, kInvalidValue);
    if (param->TestFlag(CalcParam::kOneBar)) {
        const double a = ValueAtBar(formula, args, 0, *param), b = ValueAtBar(formula, args, 1, *param);
        return Answer(result, ApplyBinary(Rule, a, b));
    }
    const Argument a(formula, args, 0, param), b(formula, args, 1, param);
    if (!a.IsSeries() && !b.IsSeries())
        return Answer(result, ApplyBinary(Rule, a.Number(), b.Number()));
    SeriesValue* out = BeginSeries(param, std::max(a.Length(), b.Length()));
    // A number operand applies at every bar; the series marker as a number
    // (an argument that claimed a series without one) applies nowhere.
    const double numberA = a.IsSeries() ? 0 : a.Number(), numberB = b.IsSeries() ? 0 : b.Number();
    // The 0 standing in for a series operand keeps these tests about numbers only. MOD of a series
    // by the number 0 ends here, with no element written.
    if (!out || IsSeriesMarker(numberA) || IsSeriesMarker(numberB) ||
        (!b.IsSeries() && !Rule.acceptsDivisor(numberB)))
        return Answer(result, kSeriesMarker);
    for (int32_t i = 0; i < param->nCount; ++i) {
        const double x = a.IsSeries() ? a.At(i) : numberA, y = b.IsSeries() ? b.At(i) : numberB;
        // A number operand is taken as it is; series elements must be valid.
        const bool valid = (!a.IsSeries() || IsValid(x)) && (!b.IsSeries() || IsValid(y));
        // A series divisor can be refused at single bars; those elements keep what BeginSeries
        // left in them.
        if (valid && Rule.acceptsDivisor(y))
            out[i].value = Rule.value(x, y);
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"ABS", &AbsHandler},
    {"MAX", &BinaryHandler<kMax>},
    {"MIN", &BinaryHandler<kMin>},
    {"MOD", &BinaryHandler<kMod>},
    {"NOT", &UnaryHandler<kNot>},
    {"REVERSE", &UnaryHandler<kReverse>},
    {"SGN", &UnaryHandler<kSign>},
    {"LN", &UnaryHandler<kLn>},
    {"LOG", &UnaryHandler<kLog>},
};
}  // namespace

// The span views a static array, so it stays valid while the program runs and the caller frees
// nothing.
std::span<const Binding> ValueBindings() { return kBindings; }
}  // namespace builtins
