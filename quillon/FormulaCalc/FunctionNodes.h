// The evaluator's call-back for the function nodes of report columns: calls
// a built-in with a column's argument nodes in a context object, whose data
// source the built-in reads. Result codes -10000 and -20000 mean a number,
// -30000 a text, any other code an index.
#pragma once

#include <CalcRecords.h>
#include <Expression.h>

#include <cstdint>

inline constexpr int32_t kNumberResultCode = -10000;
inline constexpr int32_t kCountResultCode = -20000;
inline constexpr int32_t kTextResultCode = -30000;

using FunctionNodeCallback = int32_t (*)(const ColumnFormula& column, CExpressionBase* context, double& result);

// The installed call-back (the engine's by default); null disables column
// evaluation.
void SetFunctionNodeCallback(FunctionNodeCallback callback);
FunctionNodeCallback GetFunctionNodeCallback();

// The engine's call-back: the column's built-in over its nodes; 0 and the
// invalid value without a function.
int32_t CallColumnFunction(const ColumnFormula& column, CExpressionBase* context, double& result);

// The context of column evaluations: no value of its own, the worker's
// data source.
class WorkerContext : public CExpressionBase {
public:
    explicit WorkerContext(CKxDataSource* dataSource = nullptr) : m_dataSource(dataSource) {}
    double Calc(ExpNode*, CalcParam*) override { return kInvalidValue; }
    CKxDataSource* GetDataSource() const override { return m_dataSource; }
    void SetDataSource(CKxDataSource* dataSource) { m_dataSource = dataSource; }

private:
    CKxDataSource* m_dataSource;
};
