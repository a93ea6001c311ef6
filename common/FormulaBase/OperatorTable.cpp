/*
 * Maps an operator code to the function that evaluates such a formula node, and holds the
 * arithmetic behind it. InitOperatorTable fills the table and has to run before
 * GetOperatorEvaluator, which gives null for every code until then. The operator evaluators have
 * the expression calculate the child nodes first, then either work on plain numbers or run a loop
 * over arrays. An array result travels in out, while the returned double is then just
 * kSeriesMarker. Calls, declarations, commas, references and data source switches are handed on to
 * CExpression methods.
 */
#include "OperatorTable.h"

#include "CompileError.h"
#include "Expression.h"
#include "SeriesLanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace {
using UnaryRule = double (*)(double);

// The rule of each binary code; comparisons and logic give 1.0 or 0.0.
template <uint8_t Code>
double ApplyBinary(double a, double b)
{
    // The code is a template argument, so the choice is settled at compile time and a loop over
    // elements carries no dispatch. The last else is the logical and: a code without a branch of
    // its own would compile as that.
    if constexpr (Code == kOpAdd)
        return a + b;
    else if constexpr (Code == kOpSub)
        return a - b;
    else if constexpr (Code == kOpMul)
        return a * b;
    else if constexpr (Code == kOpDiv)
        return a / b;
    else if constexpr (Code == kOpPow)
        return std::pow(a, b);
    else if constexpr (Code == kOpLess)
        return a < b ? 1.0 : 0.0;
    else if constexpr (Code == kOpGreater)
        return a > b ? 1.0 : 0.0;
    else if constexpr (Code == kOpEqual)
        return a == b ? 1.0 : 0.0;
    else if constexpr (Code == kOpGreaterEqual)
        return a >= b ? 1.0 : 0.0;
    else if constexpr (Code == kOpLessEqual)
        return a <= b ? 1.0 : 0.0;
    else if constexpr (Code == kOpNotEqual)
        return a != b ? 1.0 : 0.0;
    else if constexpr (Code == kOpOr)
        return (a != 0 || b != 0) ? 1.0 : 0.0;
    else
        return (a != 0 && b != 0) ? 1.0 : 0.0;
}

// The rule of each binary code on two elements at once, as ApplyBinary gives
// it for each.
template <uint8_t Code>
SeriesLanes ApplyBinaryLanes(SeriesLanes a, SeriesLanes b)
{
    // A lane comparison yields a mask rather than 1.0, so these two constants turn it into
    // numbers. There is no branch for kOpPow, which would end up in the final else;
    // CombineElements keeps it away from here.
    const SeriesLanes one = BroadcastLanes(1.0), zero = BroadcastLanes(0.0);
    if constexpr (Code == kOpAdd)
        return a + b;
    else if constexpr (Code == kOpSub)
        return a - b;
    else if constexpr (Code == kOpMul)
        return a * b;
    else if constexpr (Code == kOpDiv)
        return a / b;
    else if constexpr (Code == kOpLess)
        return a < b ? one : zero;
    else if constexpr (Code == kOpGreater)
        return a > b ? one : zero;
    else if constexpr (Code == kOpEqual)
        return a == b ? one : zero;
    else if constexpr (Code == kOpGreaterEqual)
        return a >= b ? one : zero;
    else if constexpr (Code == kOpLessEqual)
        return a <= b ? one : zero;
    else if constexpr (Code == kOpNotEqual)
        return a != b ? one : zero;
    else if constexpr (Code == kOpOr)
        return ((a != zero) | (b != zero)) ? one : zero;
    else
        return ((a != zero) & (b != zero)) ? one : zero;
}

// An operand of an element-wise operator: a series, or one number at every bar.
struct SeriesOperand {
    // Borrowed, not owned. Pair(i) loads two elements, so i + 1 must lie inside the array too.
    const SeriesValue* values;
    double operator[](int32_t i) const { return values[i].value; }
    SeriesLanes Pair(int32_t i) const { return LoadLanes(values, i); }
};
// Ignores the index, which lets one loop template serve array with array, array with number and
// number with array.
struct NumberOperand {
    double value;
    double operator[](int32_t) const { return value; }
    SeriesLanes Pair(int32_t) const { return BroadcastLanes(value); }
};

// Writes every one of the n elements: the rule's result where both operands
// are valid (and a divisor is not 0), else the invalid value. The rule is
// computed either way and then chosen, so the loop has no branch; only pow,
// a call, is skipped where its result is not wanted. out may be an operand's
// own array: each pair is read before it is written.
template <uint8_t Code, class A, class B>
void CombineElements(const A& a, const B& b, SeriesValue* out, int32_t n)
{
    int32_t i = 0;
    if constexpr (Code != kOpPow) {
        const SeriesLanes invalid = BroadcastLanes(kInvalidValue), zero = BroadcastLanes(0.0);
        // Takes pairs while two elements remain; the loop below does the rest. With n = 5 the
        // pairs start at 0 and 2, and element 4 is left over. For pow this loop is not compiled,
        // and the one below starts at 0.
        for (; i + 2 <= n; i += 2) {
            const SeriesLanes x = a.Pair(i), y = b.Pair(i);
            // The mask is kept for each lane, so an invalid element does not spoil its neighbour:
            // {6, invalid} / {3, 2} gives {2, invalid}.
            auto skip = (x == invalid) | (y == invalid);
            if constexpr (Code == kOpDiv)
                skip |= y == zero;
            StoreLanes(out, i, skip ? invalid : ApplyBinaryLanes<Code>(x, y));
        }
    }
    for (; i < n; ++i) {
        const double x = a[i], y = b[i];
        // The bitwise | evaluates both validity tests without a short circuit, in keeping with the
        // branch-free choice below.
        const bool skip = IsInvalidValue(x) | IsInvalidValue(y) | (Code == kOpDiv && y == 0);
        if constexpr (Code == kOpPow) {
            out[i].value = skip ? kInvalidValue : std::pow(x, y);
        } else {
            const double r = ApplyBinary<Code>(x, y);
            out[i].value = skip ? kInvalidValue : r;
        }
    }
}

// Calls body with the compile-time code of a binary operator.
template <class Body>
auto WithBinaryCode(uint8_t code, Body&& body)
{
    // Turns the run-time byte into a type, so that the generic lambda can use code() as a template
    // argument. The default stands for kOpAnd, so a new binary code needs a case here and a branch
    // in both rule templates, or it would act as a logical and.
    switch (code) {
    case kOpAdd: return body(std::integral_constant<uint8_t, kOpAdd>());
    case kOpSub: return body(std::integral_constant<uint8_t, kOpSub>());
    case kOpMul: return body(std::integral_constant<uint8_t, kOpMul>());
    case kOpDiv: return body(std::integral_constant<uint8_t, kOpDiv>());
    case kOpPow: return body(std::integral_constant<uint8_t, kOpPow>());
    case kOpLess: return body(std::integral_constant<uint8_t, kOpLess>());
    case kOpGreater: return body(std::integral_constant<uint8_t, kOpGreater>());
    case kOpEqual: return body(std::integral_constant<uint8_t, kOpEqual>());
    case kOpGreaterEqual: return body(std::integral_constant<uint8_t, kOpGreaterEqual>());
    case kOpLessEqual: return body(std::integral_constant<uint8_t, kOpLessEqual>());
    case kOpNotEqual: return body(std::integral_constant<uint8_t, kOpNotEqual>());
    case kOpOr: return body(std::integral_constant<uint8_t, kOpOr>());
    default: return body(std::integral_constant<uint8_t, kOpAnd>());
    }
}

// Separates the codes whose result stays invalid on an invalid number from comparisons and logic,
// which then give 0.0.
bool IsArithmetic(uint8_t code)
{
    return code == kOpAdd || code == kOpSub || code == kOpMul || code == kOpDiv || code == kOpPow;
}

double EvalBinary(ExpNode* node, CalcParam* out, CExpression* expression, double& left, double& right,
                  CalcParam& leftParam, CalcParam& rightParam)
{
    // Both sides are calculated whatever the operator, left first: logical and and or do not
    // short-circuit. The numbers go into the caller's left and right.
    left = expression->Calc(node->left, &leftParam);
    right = expression->Calc(node->right, &rightParam);
    const bool division = node->code == kOpDiv;
    if (!leftParam.pResult && !rightParam.pResult) {
        // Tested before the divisor, so invalid / 0 records no error. Invalid + 1 stays invalid,
        // while invalid < 1 gives 0.0.
        if (IsInvalidValue(left) || IsInvalidValue(right))
            return IsArithmetic(node->code) ? kInvalidValue : 0.0;
        // Only a division of two numbers records an error; in arrays a zero divisor just leaves
        // that element invalid.
        if (division && right == 0) {
            if (IsReportingContext(out))
                AddCompileError(kErrDivideByZero, -1, -1);
            return kInvalidValue;
        }
        return WithBinaryCode(node->code, [&](auto code) { return ApplyBinary<code()>(left, right); });
    }
    // An array result can only be returned through out, so without it there is nowhere to put one.
    if (!out)
        return kInvalidValue;
    // The operands as they are before the result may take one's array over.
    const SeriesValue* leftValues = leftParam.pResult;
    const SeriesValue* rightValues = rightParam.pResult;
    const int32_t leftCount = leftParam.nCount, rightCount = rightParam.nCount;
    const int32_t n = std::max(leftCount, rightCount);
    // Element by element in place of an operand's own array: one array less
    // to bring into the cache.
    SeriesValue* result = out->TakeResultOf(leftParam, n);
    // The right operand's array is tried only when the left one's could not be used, and a
    // separate array is reserved only when neither could.
    if (!result)
        result = out->TakeResultOf(rightParam, n);
    if (!result)
        result = out->ReserveResult(n);
    // No array could be had. The marker goes back without one, a case the number branch below
    // recognises in its own operands.
    if (!result)
        return kSeriesMarker;
    if (leftValues && rightValues) {
        // Bars beyond the shorter operand stay invalid.
        const int32_t both = std::min(leftCount, rightCount);
        WithBinaryCode(node->code, [&](auto code) {
            CombineElements<code()>(SeriesOperand{leftValues}, SeriesOperand{rightValues}, result, both);
        });
        // With 5 bars on the left and 3 on the right, elements 0 to 2 are combined and 3 and 4 are
        // filled here.
        FillSeries(result + both, n - both, kInvalidValue);
        return kSeriesMarker;
    }
    // One array and one number. An invalid number (or a marker without its
    // array) leaves every element invalid instead of taking part as a number.
    const bool arrayOnLeft = leftValues != nullptr;
    const SeriesOperand series{arrayOnLeft ? leftValues : rightValues};
    const double number = arrayOnLeft ? right : left;
    if (IsInvalidValue(number) || IsSeriesMarker(number)) {
        FillSeries(result, n, kInvalidValue);
        return kSeriesMarker;
    }
    // The operands keep their sides, because 10 - series and series - 10 differ, as do the two
    // orders of / and <.
    WithBinaryCode(node->code, [&](auto code) {
        if (arrayOnLeft)
            CombineElements<code()>(series, NumberOperand{number}, result, n);
        else
            CombineElements<code()>(NumberOperand{number}, series, result, n);
    });
    return kSeriesMarker;
}

// Applies f to a number or to every valid element; elements outside the
// domain stay invalid, a number outside it records -1004.
double ApplyUnary(CalcParam* out, double operand, CalcParam& operandParam, UnaryRule f, bool (*inDomain)(double))
{
    if (!operandParam.pResult) {
        if (IsInvalidValue(operand))
            return kInvalidValue;
        // A null inDomain means that every valid number is accepted.
        if (inDomain && !inDomain(operand)) {
            if (IsReportingContext(out))
                AddCompileError(kErrDomain, -1, -1);
            return kInvalidValue;
        }
        return f(operand);
    }
    if (!out)
        return kInvalidValue;
    // Read before TakeResultOf, which may take this array over as the result.
    const SeriesValue* operandValues = operandParam.pResult;
    const int32_t n = operandParam.nCount;
    SeriesValue* result = out->TakeResultOf(operandParam, n);
    if (!result)
        result = out->ReserveResult(n);
    // Without a result array the loop does not run, and the marker is returned alone.
    for (int32_t i = 0; result && i < n; ++i) {
        const double x = operandValues[i].value;
        // Each element is read before its slot is written, so working in place is possible. A
        // square root over {4, -1, 9} gives {2, invalid, 3}, with no error recorded for the -1.
        result[i].value = !IsInvalidValue(x) && (!inDomain || inDomain(x)) ? f(x) : kInvalidValue;
    }
    return kSeriesMarker;
}

// The lambdas capture nothing and so convert to plain function pointers. EvalUnaryMath passes the
// result on without a null test, so each code registered for it needs a case here.
UnaryRule UnaryRuleOf(uint8_t code)
{
    switch (code) {
    case kOpAbs: return [](double x) { return std::fabs(x); };
    case kOpSin: return [](double x) { return std::sin(x); };
    case kOpCos: return [](double x) { return std::cos(x); };
    case kOpExp: return [](double x) { return std::exp(x); };
    case kOpTg:
    case kOpTan: return [](double x) { return std::tan(x); };
    case kOpCtg: return [](double x) { return 1.0 / std::tan(x); };
    case kOpAsin: return [](double x) { return std::asin(x); };
    case kOpAcos: return [](double x) { return std::acos(x); };
    case kOpAtg:
    case kOpAtan: return [](double x) { return std::atan(x); };
    case kOpSqrt: return [](double x) { return std::sqrt(x); };
    // The natural logarithm.
    case kOpLogx: return [](double x) { return std::log(x); };
    default: return nullptr;
    }
}

double EvalUnaryMath(ExpNode* node, CalcParam* out, CExpression* expression, double& left, double&,
                     CalcParam& leftParam, CalcParam&)
{
    left = expression->Calc(node->left, &leftParam);
    // Stays null for codes without a domain check. Zero is accepted by the square root but not by
    // the logarithm, which has no finite value there.
    bool (*domain)(double) = nullptr;
    if (node->code == kOpSqrt)
        domain = [](double x) { return x >= 0; };
    else if (node->code == kOpLogx)
        domain = [](double x) { return x > 0; };
    return ApplyUnary(out, left, leftParam, UnaryRuleOf(node->code), domain);
}

double EvalNot(ExpNode* node, CalcParam* out, CExpression* expression, double&, double& right, CalcParam&,
               CalcParam& rightParam)
{
    // The operand hangs on the right child here, whereas EvalUnaryMath takes the left one.
    right = expression->Calc(node->right, &rightParam);
    // Numbers are settled here because ApplyUnary would return an invalid one as invalid, and this
    // operator gives 0.0 for it. In an array, invalid elements do stay invalid.
    if (!rightParam.pResult)
        return IsInvalidValue(right) ? 0.0 : (right == 0 ? 1.0 : 0.0);
    return ApplyUnary(out, right, rightParam, [](double x) { return x == 0 ? 1.0 : 0.0; }, nullptr);
}

double EvalNumber(ExpNode* node, CalcParam*, CExpression*, double&, double&, CalcParam&, CalcParam&)
{
    return node->number;
}

double EvalIncomplete(ExpNode*, CalcParam* out, CExpression*, double&, double&, CalcParam&, CalcParam&)
{
    if (IsReportingContext(out))
        AddCompileError(kErrIncompleteCompare, -1, -1);
    return 0.0;
}

// Calculates no child node; its value is a constant 0.0.
double EvalStatements(ExpNode*, CalcParam*, CExpression*, double&, double&, CalcParam&, CalcParam&)
{
    return 0.0;
}

// Passes the caller's parameter objects along, unlike the other forwarding evaluators, which need
// only node and out.
double EvalComma(ExpNode* node, CalcParam* out, CExpression* expression, double&, double&, CalcParam& leftParam,
                 CalcParam& rightParam)
{
    return expression->EvalComma(node, out, leftParam, rightParam);
}

double EvalDeclaration(ExpNode* node, CalcParam* out, CExpression* expression, double&, double&, CalcParam&,
                       CalcParam&)
{
    return expression->EvalDeclaration(node, out);
}

double EvalCall(ExpNode* node, CalcParam* out, CExpression* expression, double&, double&, CalcParam&, CalcParam&)
{
    return expression->EvalFunctionCall(node, out);
}

double EvalReference(ExpNode* node, CalcParam* out, CExpression* expression, double&, double&, CalcParam&,
                     CalcParam&)
{
    return expression->EvalFormulaRef(node, out);
}

double EvalSwitch(ExpNode* node, CalcParam* out, CExpression* expression, double&, double&, CalcParam&, CalcParam&)
{
    return expression->EvalDataSourceSwitch(node, out);
}

// With 256 entries any uint8_t is a valid index. Entries not assigned below stay null.
std::array<OperatorEvaluator, 256> g_table{};
bool g_tableFilled = false;
}  // namespace

void InitOperatorTable()
{
    // Makes repeated calls harmless: only the first one fills the table.
    if (g_tableFilled)
        return;
    for (uint8_t code : {kOpAdd, kOpSub, kOpMul, kOpDiv, kOpPow, kOpLess, kOpGreater, kOpEqual, kOpGreaterEqual,
                         kOpLessEqual, kOpNotEqual, kOpOr, kOpAnd})
        g_table[code] = EvalBinary;
    // A code added to this list also needs its function in UnaryRuleOf.
    for (uint8_t code : {kOpAbs, kOpSin, kOpCos, kOpExp, kOpSqrt, kOpLogx, kOpTg, kOpCtg, kOpAsin, kOpAcos, kOpAtg,
                         kOpTan, kOpAtan})
        g_table[code] = EvalUnaryMath;
    g_table[kOpNot] = EvalNot;
    g_table[kOpNumber] = EvalNumber;
    g_table[kOpIncomplete] = EvalIncomplete;
    g_table[kOpStatements] = EvalStatements;
    g_table[kOpComma] = EvalComma;
    // Assignment and output share one evaluator, which receives the node and can tell them apart
    // by its code.
    g_table[kOpAssign] = EvalDeclaration;
    g_table[kOpOutput] = EvalDeclaration;
    g_table[kOpCall] = EvalCall;
    g_table[kOpFormulaRef] = EvalReference;
    g_table[kOpDataSource] = EvalSwitch;
    g_tableFilled = true;
}

OperatorEvaluator GetOperatorEvaluator(uint8_t code)
{
    // Null for a code without an evaluator, so the caller has to test the pointer before calling
    // it.
    return g_table[code];
}
