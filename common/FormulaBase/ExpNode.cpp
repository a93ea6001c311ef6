/*
 * Manages the life of a formula's expression tree and answers questions about its shape. Nodes own
 * their text and, by flag, their payload, but not their children: FreeTree deletes a whole tree,
 * while deleting a single node leaves its subtrees alone. CopyTree duplicates nodes and text yet
 * shares payloads, so a copy must not be evaluated after the tree that owns them is freed.
 */
#include "ExpNode.h"

#include "FunExpresion.h"
#include "KxDataSource.h"
#include "Value.h"

IMPLEMENT_DYNCREATE(CExpressionBase, CObject)

double CExpressionBase::Calc(ExpNode*, CalcParam*)
{
    return kInvalidValue;
}

ExpNode::~ExpNode()
{
    if (flags & kHasText)
        delete text;
    text = nullptr;
    // The flag and the code must agree, because the code tells which type the untyped payload is
    // cast to.
    if ((flags & kOwnsFunCall) && code == kOpCall)
        delete static_cast<ExpFunCall*>(payload);
    else if ((flags & kOwnsFormulaRef) && code == kOpFormulaRef)
        delete static_cast<ExpFormulaRef*>(payload);
    else if ((flags & kOwnsHolder) && code == kOpDataSource)
        delete static_cast<HolderBase*>(payload);
    payload = nullptr;
}

void ExpNode::SetText(const std::string& newText)
{
    if (flags & kHasText)
        delete text;
    text = new std::string(newText);
    flags |= kHasText;
}

ExpFunCall::~ExpFunCall()
{
    delete args;
    args = nullptr;
    function = nullptr;
}

ExpFormulaRef::~ExpFormulaRef()
{
    delete formula;
}

DataSourceHolder::~DataSourceHolder()
{
    if (owns)
        delete pDataSource;
}

void UpdateHeight(ExpNode* node)
{
    const int32_t left = node->left ? node->left->height : 0;
    const int32_t right = node->right ? node->right->height : 0;
    node->height = 1 + (left > right ? left : right);
}

void CopyNode(ExpNode* target, const ExpNode* source)
{
    target->code = source->code;
    target->height = source->height;
    // The ownership bits are dropped since the payload pointer below is shared; with them kept,
    // both trees would delete it.
    target->flags = source->flags & uint8_t(~(ExpNode::kOwnsFunCall | ExpNode::kOwnsFormulaRef | ExpNode::kOwnsHolder));
    if (source->flags & ExpNode::kHasText) {
        target->text = new std::string(source->text ? *source->text : std::string());
    } else if (source->code == kOpNumber) {
        target->number = source->number;
    }
    target->payload = source->payload;
}

ExpNode* CopyTree(const ExpNode* node)
{
    if (!node)
        return nullptr;
    auto* copy = new ExpNode;
    CopyNode(copy, node);
    copy->left = CopyTree(node->left);
    copy->right = CopyTree(node->right);
    return copy;
}

void FreeTree(ExpNode* node)
{
    if (!node)
        return;
    FreeTree(node->left);
    FreeTree(node->right);
    delete node;
}

namespace {
uint8_t g_refOperatorCodes[2] = {kOpAssign, kOpOutput};
}

const uint8_t* GetRefOperatorCodes() { return g_refOperatorCodes; }

void InitRefOperatorCodes()
{
    g_refOperatorCodes[0] = kOpAssign;
    g_refOperatorCodes[1] = kOpOutput;
}

bool TreeHasRefOperator(const ExpNode* node, const uint8_t* codes, int count)
{
    if (!node)
        return false;
    for (int i = 0; i < count; ++i)
        if (node->code == codes[i])
            return true;
    return TreeHasRefOperator(node->left, codes, count) || TreeHasRefOperator(node->right, codes, count);
}

bool TreeHasDeclaration(const ExpNode* node)
{
    return TreeHasRefOperator(node, GetRefOperatorCodes(), 2);
}

void CollectArguments(ExpNode* node, FunArgList* list)
{
    if (!node || !list)
        return;
    // A call with one argument has no comma node, so the node itself is the list.
    if (node->code != kOpComma) {
        list->Add(node);
        return;
    }
    // The comma chain leans left: walk it from the last argument to the first.
    for (ExpNode* comma = node; comma && comma->code == kOpComma; comma = comma->left) {
        // For f(a,b,c) the tree is ((a,b),c): this puts in c, then b, and the innermost comma adds
        // a in front, giving a, b, c.
        list->InsertAt(0, comma->right);
        if (comma->left && comma->left->code != kOpComma)
            list->InsertAt(0, comma->left);
    }
}

bool CheckArgCount(const CFunExpresion* function, const ExpNode*, const FunArgList* list)
{
    if (!function || !list)
        return false;
    const int32_t have = list->GetSize();
    // With variable arguments the parameter count is a minimum: a count of 2 accepts 2, 3 or more
    // arguments, otherwise exactly 2.
    if (function->flags & CValue::kVariableArgs)
        return have >= function->GetParamCount();
    return have == function->GetParamCount();
}
