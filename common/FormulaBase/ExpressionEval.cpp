// Evaluation of a compiled expression tree.
#include "CompileError.h"
#include "Expression.h"
#include "FormulaLine.h"
#include "FunExpresion.h"
#include "KxDataSource.h"
#include "OperatorTable.h"
#include "TextScan.h"

#include <algorithm>

namespace {
// A child context for an operand: data source and context pointer only.
void InheritContext(CalcParam& child, const CalcParam* parent)
{
    if (parent) {
        child.pDataSource = parent->pDataSource;
        child.pContext = parent->pContext;
    }
}

// Evaluation recurses once per tree level, and into referenced formulas; a
// compiled tree is at most kMaxTreeHeight high, so this bound is only met by
// a tree that never passed the compiler, which then gives an invalid value
// instead of overflowing the stack of a calculation thread.
constexpr int kMaxEvalDepth = 2 * kMaxTreeHeight;
thread_local int t_evalDepth = 0;

class EvalDepthGuard {
public:
    EvalDepthGuard() { ++t_evalDepth; }
    ~EvalDepthGuard() { --t_evalDepth; }
    EvalDepthGuard(const EvalDepthGuard&) = delete;
    EvalDepthGuard& operator=(const EvalDepthGuard&) = delete;
    bool TooDeep() const { return t_evalDepth > kMaxEvalDepth; }
};

// Copies an operand's array (values and extensions) into out.
void CopyResult(CalcParam& out, const CalcParam& from, int32_t n)
{
    out.SetResult(n, kInvalidValue);
    for (int32_t i = 0; out.pResult && i < from.nCount && i < out.nCount; ++i)
        out.pResult[i] = from.pResult[i];
}
}  // namespace

double CExpression::Calc(ExpNode* node, CalcParam* param)
{
    if (!node || node->code == kOpNone) {
        if (IsReportingContext(param))
            AddCompileError(kErrEmptyNode, -1, -1);
        return kInvalidValue;
    }
    const EvalDepthGuard depth;
    if (depth.TooDeep())
        return kInvalidValue;
    InitOperatorTable();
    CalcParam leftParam(0u), rightParam(0u);
    InheritContext(leftParam, param);
    InheritContext(rightParam, param);
    double left = kInvalidValue, right = kInvalidValue;
    if (OperatorEvaluator evaluator = GetOperatorEvaluator(node->code))
        return evaluator(node, param, this, left, right, leftParam, rightParam);
    return CalcNode(node, param);
}

double CExpression::CalcNode(ExpNode* node, CalcParam* param)
{
    const std::string* name = node->GetText();
    if (!name || name->empty()) {
        if (IsReportingContext(param))
            AddCompileError(kErrNameless, -1, -1);
        return kInvalidValue;
    }
    int kind = 0;
    CValue* value = LookupIdentifier(this, *name, kind, -1);
    if (!value) {
        if (IsReportingContext(param))
            AddCompileError(kErrUndefinedAtEval, -1, -1);
        return kInvalidValue;
    }
    if (kind != 4)
        return value->GetValue(param);
    auto* variable = dynamic_cast<CExpValue*>(value);
    if (!variable || !variable->GetRange().IsValid())
        return kInvalidValue;
    const CExpValue::Range& range = variable->GetRange();
    if (param && param->TestFlag(CalcParam::kOneBar) && param->nIndex >= 0 && param->nIndex < range.count)
        return range.values[param->nIndex].value;
    if (!param)
        return kInvalidValue;
    // A later statement reads the variable's calculated series in place.
    param->BorrowResult(range.values, range.count);
    return kSeriesMarker;
}

double CExpression::EvalComma(ExpNode* node, CalcParam* out, CalcParam& leftParam, CalcParam& rightParam)
{
    if (m_pVariables && m_pVariables->GetOrder() && !m_pVariables->GetOrder()->empty()) {
        // The statement pass of a declaring formula: style items after an output.
        CValue* last = m_pVariables->GetOrder()->back();
        if (auto* output = dynamic_cast<CExpValue*>(last)) {
            if (output->flags & CValue::kUnnamedOutput) {
                if (CExpression* sub = output->GetFormula())
                    AttachStyles(output, sub->GetRoot(), out);
            } else if (FindNamedNode(node, m_pVariables->GetKeyOf(output))) {
                AttachStyles(output, node, out);
            }
        }
        return kInvalidValue;
    }
    const double left = Calc(node->left, &leftParam);
    const double right = Calc(node->right, &rightParam);
    if (!leftParam.pResult && !rightParam.pResult)
        return IsInvalidValue(left) ? right : left;
    if (!out)
        return kInvalidValue;
    const CalcParam& chosen = leftParam.pResult ? leftParam : rightParam;
    CopyResult(*out, chosen, std::max(leftParam.nCount, rightParam.nCount));
    out->flags |= chosen.flags & CalcParam::kStyleBit;
    return kSeriesMarker;
}

void CExpression::AttachStyles(CExpValue* output, ExpNode* node, CalcParam* param)
{
    for (; node && node->code == kOpComma; node = node->left) {
        ExpNode* tree = CopyTree(node->right);
        if (!tree) {
            if (IsReportingContext(param))
                AddCompileError(kErrCopyFailed, -1, -1);
            return;
        }
        auto* item = new CExpression;
        item->BindSubExpression(output->GetFormula(), tree);
        output->AddParam(new CExpValue(item));
    }
}

double CExpression::EvalDeclaration(ExpNode* node, CalcParam* param)
{
    if (!(node->flags & ExpNode::kDeclaring))
        return kInvalidValue;
    const std::string* written = node->left ? node->left->GetText() : nullptr;
    const std::string name = written ? NormalizeName(*written) : std::string();
    int kind = 0;
    if (LookupIdentifier(this, name, kind, -1)) {
        if (IsReportingContext(param))
            AddCompileError(kErrDeclaredTwice, StatementStart(this), m_nPos, name);
        return kInvalidValue;
    }
    ExpNode* tree = CopyTree(node->right);
    if (!tree) {
        if (IsReportingContext(param))
            AddCompileError(kErrCopyFailed, -1, -1);
        return kInvalidValue;
    }
    auto* sub = new CExpression(nullptr, nullptr, nullptr);
    sub->BindSubExpression(this, tree);
    auto* value = new CExpValue(sub);
    if (node->code == kOpOutput)
        value->flags |= CValue::kOutputLine;
    AddVariable(name, value);
    return kInvalidValue;
}

double CExpression::EvalFunctionCall(ExpNode* node, CalcParam* param)
{
    auto* call = static_cast<ExpFunCall*>(node->payload);
    CFunExpresion* function = call ? call->function : nullptr;
    if (!function) {
        if (IsReportingContext(param))
            AddCompileError(kErrNoFunction, -1, -1);
        return kInvalidValue;
    }
    double number = kInvalidValue;
    return function->Call(this, call->args, param, number) < 0 ? number : kInvalidValue;
}

double CExpression::EvalDataSourceSwitch(ExpNode* node, CalcParam* param)
{
    if (!node->right)
        return kInvalidValue;
    auto* holder = static_cast<DataSourceHolder*>(node->payload);
    CKxDataSource* switched = holder ? holder->pDataSource : nullptr;
    if (switched) {
        switched->SelectMarketIndex(GetCalcDataSource(param, this));
        switched->LoadIndexData("");
    }
    auto* call = static_cast<ExpFunCall*>(node->right->payload);
    if (node->right->code != kOpCall || !call || !call->function) {
        if (IsReportingContext(param))
            AddCompileError(kErrNoFunction, -1, -1);
        return kInvalidValue;
    }
    // The call reads the switched security: its context names that data
    // source, which a built-in prefers over the formula's own.
    CalcParam callParam(param ? param->flags : 0u);
    callParam.flags &= ~uint32_t(CalcParam::kBorrowedResult);
    if (param) {
        callParam.nIndex = param->nIndex;
        callParam.pContext = param->pContext;
    }
    callParam.pDataSource = switched ? switched : (param ? param->pDataSource : nullptr);
    DataSourceHolder* saved = m_pHolder;
    m_pHolder = holder;
    double number = kInvalidValue;
    const int32_t code = call->function->Call(this, call->args, &callParam, number);
    m_pHolder = saved;
    if (code >= 0)
        return kInvalidValue;
    if (callParam.pResult && param)
        CopyResult(*param, callParam, callParam.nCount);
    return number;
}

double CExpression::EvalFormulaRef(ExpNode* node, CalcParam* param)
{
    auto* reference = static_cast<ExpFormulaRef*>(node->payload);
    auto* value = reference ? dynamic_cast<CExpValue*>(reference->formula) : nullptr;
    CExpression* formula = value ? value->GetCompiledExp() : nullptr;
    int16_t outputs = 0;
    CountOutputVariables(formula ? formula->m_pVariables : nullptr, &outputs);
    if (!formula || outputs == 0) {
        if (IsReportingContext(param))
            AddCompileError(kErrReference, -1, -1);
        return kInvalidValue;
    }
    const std::vector<CValue*> order = *formula->m_pVariables->GetOrder();
    CValue* target = reference->lineName.empty() ? order.back()
                                                 : formula->m_pVariables->Lookup(NormalizeName(reference->lineName));
    std::vector<std::unique_ptr<FormulaLine>> lines;
    for (CValue* entry : order) {
        auto& line = lines.emplace_back(std::make_unique<FormulaLine>());
        line->pDataSource = param ? param->pDataSource : nullptr;
        // Earlier entries fill the caches the later ones read.
        entry->Calc(line.get(), 0, 0, entry == target ? param : nullptr);
        if (entry == target)
            break;
    }
    // The caches point into the temporary lines, which go now.
    for (CValue* entry : order)
        if (auto* exp = dynamic_cast<CExpValue*>(entry))
            exp->ClearRange();
    // Left open by the format: in one-bar mode the caller gets that bar.
    if (param && param->TestFlag(CalcParam::kOneBar)) {
        if (param->pResult && param->nIndex >= 0 && param->nIndex < param->nCount)
            return param->pResult[param->nIndex].value;
        return kInvalidValue;
    }
    return 0.0;
}
