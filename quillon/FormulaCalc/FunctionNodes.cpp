#include "FunctionNodes.h"

#include <CalcParam.h>
#include <Expression.h>
#include <FunExpresion.h>

namespace {
FunctionNodeCallback g_functionNodeCallback = &CallColumnFunction;
}  // namespace

void SetFunctionNodeCallback(FunctionNodeCallback callback) { g_functionNodeCallback = callback; }
FunctionNodeCallback GetFunctionNodeCallback() { return g_functionNodeCallback; }

int32_t CallColumnFunction(const ColumnFormula& column, CExpressionBase* context, double& result)
{
    result = kInvalidValue;
    if (!column.function)
        return 0;
    FunArgList args;
    for (ExpNode* node : column.nodes)
        args.Add(node);
    CalcParam param(CalcParam::kOneBar);
    param.pDataSource = context ? context->GetDataSource() : nullptr;
    if (param.pDataSource)
        param.nIndex = param.pDataSource->GetBarCount() - 1;
    // The interval built-ins read the bars of their formula's own data
    // source: the column's call stands in a formula over the loaded bars.
    DataSourceHolder bars;
    bars.pDataSource = param.pDataSource;
    CExpression formula;
    formula.SetDataSourceHolder(&bars);
    return column.function->Call(&formula, &args, &param, result);
}
