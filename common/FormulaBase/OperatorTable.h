// The evaluators of the operator codes, in one 256-entry table indexed by the
// code byte. Nodes without an evaluator are names (CExpression::CalcNode).
#pragma once

#include "FormulaTypes.h"

// Evaluates node into out: left and right receive the operands' numbers, the
// operands' arrays stay in leftParam and rightParam.
using OperatorEvaluator = double (*)(ExpNode* node, CalcParam* out, CExpression* expression, double& left,
                                     double& right, CalcParam& leftParam, CalcParam& rightParam);

void InitOperatorTable();
OperatorEvaluator GetOperatorEvaluator(uint8_t code);
