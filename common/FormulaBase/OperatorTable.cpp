#include "OperatorTable.h"

#include "CompileError.h"
#include "Expression.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
using BinaryRule = double (*)(double, double);
using UnaryRule = double (*)(double);

// The rule of each binary code; comparisons and logic give 1.0 or 0.0.
BinaryRule BinaryRuleOf(uint8_t code)
{
    switch (code) {
    case kOpAdd: return [](double a, double b) { return a + b; };
    case kOpSub: return [](double a, double b) { return a - b; };
    case kOpMul: return [](double a, double b) { return a * b; };
    case kOpDiv: return [](double a, double b) { return a / b; };
    case kOpPow: return [](double a, double b) { return std::pow(a, b); };
    case kOpLess: return [](double a, double b) { return a < b ? 1.0 : 0.0; };
    case kOpGreater: return [](double a, double b) { return a > b ? 1.0 : 0.0; };
    case kOpEqual: return [](double a, double b) { return a == b ? 1.0 : 0.0; };
    case kOpGreaterEqual: return [](double a, double b) { return a >= b ? 1.0 : 0.0; };
    case kOpLessEqual: return [](double a, double b) { return a <= b ? 1.0 : 0.0; };
    case kOpNotEqual: return [](double a, double b) { return a != b ? 1.0 : 0.0; };
    case kOpOr: return [](double a, double b) { return (a != 0 || b != 0) ? 1.0 : 0.0; };
    case kOpAnd: return [](double a, double b) { return (a != 0 && b != 0) ? 1.0 : 0.0; };
    default: return nullptr;
    }
}

bool IsArithmetic(uint8_t code)
{
    return code == kOpAdd || code == kOpSub || code == kOpMul || code == kOpDiv || code == kOpPow;
}

double EvalBinary(ExpNode* node, CalcParam* out, CExpression* expression, double& left, double& right,
                  CalcParam& leftParam, CalcParam& rightParam)
{
    left = expression->Calc(node->left, &leftParam);
    right = expression->Calc(node->right, &rightParam);
    const BinaryRule rule = BinaryRuleOf(node->code);
    const bool division = node->code == kOpDiv;
    if (!leftParam.pResult && !rightParam.pResult) {
        if (IsInvalidValue(left) || IsInvalidValue(right))
            return IsArithmetic(node->code) ? kInvalidValue : 0.0;
        if (division && right == 0) {
            if (IsReportingContext(out))
                AddCompileError(kErrDivideByZero, -1, -1);
            return kInvalidValue;
        }
        return rule(left, right);
    }
    if (!out)
        return kInvalidValue;
    const int32_t n = std::max(leftParam.nCount, rightParam.nCount);
    out->SetResult(n, kInvalidValue);
    SeriesValue* result = out->pResult;
    if (!result)
        return kSeriesMarker;
    if (leftParam.pResult && rightParam.pResult) {
        const int32_t both = std::min(leftParam.nCount, rightParam.nCount);
        for (int32_t i = 0; i < both; ++i) {
            const double a = leftParam.pResult[i].value, b = rightParam.pResult[i].value;
            if (IsInvalidValue(a) || IsInvalidValue(b) || (division && b == 0))
                continue;
            result[i].value = rule(a, b);
        }
        return kSeriesMarker;
    }
    // One array and one number. An invalid number (or a marker without its
    // array) leaves every element invalid instead of taking part as a number.
    const bool arrayOnLeft = leftParam.pResult != nullptr;
    const CalcParam& array = arrayOnLeft ? leftParam : rightParam;
    const double number = arrayOnLeft ? right : left;
    if (IsInvalidValue(number) || IsSeriesMarker(number))
        return kSeriesMarker;
    for (int32_t i = 0; i < array.nCount; ++i) {
        const double element = array.pResult[i].value;
        if (IsInvalidValue(element))
            continue;
        const double a = arrayOnLeft ? element : number;
        const double b = arrayOnLeft ? number : element;
        if (division && b == 0)
            continue;
        result[i].value = rule(a, b);
    }
    return kSeriesMarker;
}

// Applies f to a number or to every valid element; elements outside the
// domain stay invalid, a number outside it records -1004.
double ApplyUnary(CalcParam* out, double operand, const CalcParam& operandParam, UnaryRule f,
                  bool (*inDomain)(double))
{
    if (!operandParam.pResult) {
        if (IsInvalidValue(operand))
            return kInvalidValue;
        if (inDomain && !inDomain(operand)) {
            if (IsReportingContext(out))
                AddCompileError(kErrDomain, -1, -1);
            return kInvalidValue;
        }
        return f(operand);
    }
    if (!out)
        return kInvalidValue;
    out->SetResult(operandParam.nCount, kInvalidValue);
    for (int32_t i = 0; out->pResult && i < operandParam.nCount; ++i) {
        const double x = operandParam.pResult[i].value;
        if (!IsInvalidValue(x) && (!inDomain || inDomain(x)))
            out->pResult[i].value = f(x);
    }
    return kSeriesMarker;
}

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
    case kOpLogx: return [](double x) { return std::log(x); };
    default: return nullptr;
    }
}

double EvalUnaryMath(ExpNode* node, CalcParam* out, CExpression* expression, double& left, double&,
                     CalcParam& leftParam, CalcParam&)
{
    left = expression->Calc(node->left, &leftParam);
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
    right = expression->Calc(node->right, &rightParam);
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

double EvalStatements(ExpNode*, CalcParam*, CExpression*, double&, double&, CalcParam&, CalcParam&)
{
    return 0.0;
}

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

std::array<OperatorEvaluator, 256> g_table{};
bool g_tableFilled = false;
}  // namespace

void InitOperatorTable()
{
    if (g_tableFilled)
        return;
    for (uint8_t code : {kOpAdd, kOpSub, kOpMul, kOpDiv, kOpPow, kOpLess, kOpGreater, kOpEqual, kOpGreaterEqual,
                         kOpLessEqual, kOpNotEqual, kOpOr, kOpAnd})
        g_table[code] = EvalBinary;
    for (uint8_t code : {kOpAbs, kOpSin, kOpCos, kOpExp, kOpSqrt, kOpLogx, kOpTg, kOpCtg, kOpAsin, kOpAcos, kOpAtg,
                         kOpTan, kOpAtan})
        g_table[code] = EvalUnaryMath;
    g_table[kOpNot] = EvalNot;
    g_table[kOpNumber] = EvalNumber;
    g_table[kOpIncomplete] = EvalIncomplete;
    g_table[kOpStatements] = EvalStatements;
    g_table[kOpComma] = EvalComma;
    g_table[kOpAssign] = EvalDeclaration;
    g_table[kOpOutput] = EvalDeclaration;
    g_table[kOpCall] = EvalCall;
    g_table[kOpFormulaRef] = EvalReference;
    g_table[kOpDataSource] = EvalSwitch;
    g_tableFilled = true;
}

OperatorEvaluator GetOperatorEvaluator(uint8_t code)
{
    return g_table[code];
}
