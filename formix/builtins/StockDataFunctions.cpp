// CAPITAL and FINANCE: numbers of the stock's finance record, which the data
// source asks of the host on first use.
#include "BuiltinFamilies.h"
#include "StockInfo.h"

namespace builtins {
namespace {
KX_BUILTIN(CapitalHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return Answer(result, dataSource ? StockInfoPercent(*dataSource) : kInvalidValue);
}

KX_BUILTIN(FinanceHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !HasNodes(args, 1))
        return Answer(result, kInvalidValue);
    const int32_t item = Trunc(Argument(formula, args, 0, param).Number());
    return Answer(result, dataSource->GetStockInfoByIndex(item).value);
}

const Binding kBindings[] = {{"CAPITAL", &CapitalHandler}, {"FINANCE", &FinanceHandler}};
}  // namespace

std::span<const Binding> StockDataBindings() { return kBindings; }
}  // namespace builtins
