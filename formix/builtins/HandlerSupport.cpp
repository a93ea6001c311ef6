/*
 * Carries the common path of a built-in call: check the arguments and data, evaluate each argument
 * in its own context, reserve the result in the caller's param and answer. A handler that fills a
 * series answers kSeriesMarker, while the elements themselves travel in the param.
 */
#include "HandlerSupport.h"

namespace builtins {

SeriesValue* Answer(SeriesValue* result, double value)
{
    result->value = value;
    // The result may hold an extension from earlier use, which does not belong to the new value.
    result->FreeExt();
    return result;
}

bool HasArguments(const FunArgList* args, int32_t needed, int32_t* code)
{
    if (args && args->GetSize() >= needed)
        return true;
    if (code)
        *code = 0;
    return false;
}

CKxDataSource* DataWithBars(const CalcParam* param, const CExpression* formula)
{
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return dataSource && dataSource->GetBarCount() > 0 ? dataSource : nullptr;
}

bool HasNodes(const FunArgList* args, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!args || !args->GetAt(i))
            return false;
    return true;
}

SeriesValue* BeginWrittenSeries(CalcParam* param, int32_t n)
{
    return param ? param->ReserveResult(n) : nullptr;
}

SeriesValue* BeginSeries(CalcParam* param, int32_t n)
{
    SeriesValue* out = BeginWrittenSeries(param, n);
    FillSeries(out, n, kInvalidValue);
    return out;
}

double ValueAtBar(CExpression* formula, const FunArgList* args, int32_t index, const CalcParam& request)
{
    ExpNode* node = args ? args->GetAt(index) : nullptr;
    if (!formula || !node)
        return kInvalidValue;
    // The inner context has its own result, so evaluating an argument leaves the request's result
    // alone. Without a series the returned number is the value; with one, the element at nIndex is
    // taken, or the invalid value when the index lies outside it.
    CalcParam bar(CalcParam::kOneBar);
    bar.nIndex = request.nIndex;
    bar.pDataSource = request.pDataSource;
    bar.pContext = request.pContext;
    const double value = formula->Calc(node, &bar);
    if (!bar.pResult)
        return value;
    return bar.nIndex >= 0 && bar.nIndex < bar.nCount ? bar.pResult[bar.nIndex].value : kInvalidValue;
}

Argument::Argument(CExpression* formula, const FunArgList* args, int32_t index, const CalcParam* parent)
    : m_param(0u)
{
    // Only the data source and its companion pointer travel: arguments are
    // always whole series, even in a one-bar request.
    if (parent) {
        m_param.pDataSource = parent->pDataSource;
        m_param.pContext = parent->pContext;
    }
    ExpNode* node = args ? args->GetAt(index) : nullptr;
    if (formula && node)
        m_number = formula->Calc(node, &m_param);
}

SeriesValue* ApplySeriesAndNumber(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param,
                                  int32_t* code, const SeriesAndNumberRule& rule)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    if (!DataWithBars(param, formula) || !HasNodes(args, 2))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param), n(formula, args, 1, param);
    if (!x.IsSeries() && !n.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t length = std::max(x.Length(), n.Length());
    const bool bothSeries = x.IsSeries() && n.IsSeries();
    // Either order works: for F(X, 5) and F(5, X) with a series X, data is X and number is 5.
    const DataAndNumber call = DataAndNumber::Of(x, n);
    const bool oneSeries = !bothSeries && call.HasNumber();
    // The fill may be skipped only when oneSeries will run and writes every element. If the other
    // argument gives no usable number, neither computation runs and the filled series stays
    // invalid throughout.
    SeriesValue* out = oneSeries && rule.oneSeriesWritesAll ? BeginWrittenSeries(param, length)
                                                             : BeginSeries(param, length);
    // A missing result array, as for a length of 0, still answers as a series.
    if (!out)
        return Answer(result, kSeriesMarker);
    if (bothSeries)
        rule.bothSeries(x, n, out, length);
    else if (oneSeries)
        rule.oneSeries(call.data, call.number, out);
    return Answer(result, kSeriesMarker);
}

}  // namespace builtins
