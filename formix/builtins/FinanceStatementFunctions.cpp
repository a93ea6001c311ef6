// PROFFINON and BLOCKCALC: a column of a security's finance statements or of
// a block's averaged statements, as a series of the calculation's result.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"

#include <CalcStockItem.h>

#include <optional>

namespace builtins {
namespace {
std::string TextOf(const FunArgList* args, int32_t index)
{
    const char* text = TextLiteral(args, index);
    return text ? text : "";
}

bool HasArgument(const FunArgList* args, int32_t index) { return index < args->GetSize() && args->GetAt(index); }

// An optional argument's number truncated; 0 when it is absent.
int32_t NumberOf(CExpression* formula, const FunArgList* args, int32_t index, const CalcParam* param)
{
    return HasArgument(args, index) ? Trunc(Argument(formula, args, index, param).Number()) : 0;
}

const CalcStockItem* StockItemOf(const CalcParam* param)
{
    return static_cast<const CalcStockItem*>(param->pContext);
}

// The calculation's data source once the call has its first argument.
CKxDataSource* FinanceSource(CExpression* formula, const FunArgList* args, const CalcParam* param, int32_t* code)
{
    if (!HasArguments(args, 1, code) || !param)
        return nullptr;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return dataSource && HasNodes(args, 1) ? dataSource : nullptr;
}

// The key range of a call: the stock item's numbers when one is present.
std::pair<int32_t, int32_t> KeyRange(CExpression* formula, const FunArgList* args, int32_t firstIndex,
                                     const CalcParam* param)
{
    if (const CalcStockItem* stock = StockItemOf(param))
        return {stock->first, stock->second};
    return {NumberOf(formula, args, firstIndex, param), NumberOf(formula, args, firstIndex + 1, param)};
}

// PROFFINON(ITEM, P1, P2, X, P4, CODE). A stock item's code names the
// statement file; its display name never does.
KX_BUILTIN(ProfFinOnHandler)
{
    CKxDataSource* dataSource = FinanceSource(formula, args, param, code);
    if (!dataSource)
        return Answer(result, kInvalidValue);
    const CalcStockItem* stock = StockItemOf(param);
    const auto [p1, p2] = KeyRange(formula, args, 1, param);
    std::optional<Argument> timeReference;
    if (HasArgument(args, 3))
        timeReference.emplace(formula, args, 3, param);
    const int32_t p4 = NumberOf(formula, args, 4, param);
    const std::string stockCode = stock ? stock->stock.GetCodeString() : TextOf(args, 5);
    const CalcParam* reference = timeReference ? &timeReference->Param() : nullptr;
    return Answer(result,
                  dataSource->CalcFinanceItemByCode(TextOf(args, 0), stockCode, p1, p2, reference, p4, param).value);
}

// BLOCKCALC(ITEM, BLOCK, P1, P2, X, P4).
KX_BUILTIN(BlockCalcHandler)
{
    CKxDataSource* dataSource = FinanceSource(formula, args, param, code);
    if (!dataSource)
        return Answer(result, kInvalidValue);
    std::string block = TextOf(args, 1);
    if (const CalcStockItem* stock = StockItemOf(param); block.empty() && stock)
        block = stock->GetName();
    if (block.empty())
        return Answer(result, kInvalidValue);
    const auto [p1, p2] = KeyRange(formula, args, 2, param);
    std::optional<Argument> timeReference;
    if (HasArgument(args, 4))
        timeReference.emplace(formula, args, 4, param);
    const int32_t p4 = NumberOf(formula, args, 5, param);
    const CalcParam* reference = timeReference ? &timeReference->Param() : nullptr;
    return Answer(result, dataSource->CalcFinanceItem(TextOf(args, 0), block, p1, p2, reference, p4, param).value);
}

const Binding kBindings[] = {
    {"PROFFINON", &ProfFinOnHandler},
    {"BLOCKCALC", &BlockCalcHandler},
};
}  // namespace

std::span<const Binding> FinanceStatementBindings() { return kBindings; }
}  // namespace builtins
