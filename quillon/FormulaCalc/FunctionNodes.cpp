#include "FunctionNodes.h"

#include <CalcParam.h>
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
    return column.function->Call(nullptr, &args, &param, result);
}
