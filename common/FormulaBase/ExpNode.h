// The expression tree of a compiled formula: the base class of formula
// expressions, the node record with its payloads and the tree utilities.
#pragma once

#include "CalcParam.h"

#include <kxplat/Object.h>

#include <string>

// Operator codes of the tree.
enum ExpCode : uint8_t {
    kOpNone = 0,
    kOpNot = 33,
    kOpMul = 42,
    kOpAdd = 43,
    kOpSub = 45,
    kOpDiv = 47,
    kOpLess = 60,
    kOpEqual = 61,
    kOpGreater = 62,
    kOpNumber = 64,
    kOpPow = 94,
    kOpName = 96,
    kOpAbs = 124,
    kOpSin = 151,
    kOpCos = 152,
    kOpExp = 153,
    kOpSqrt = 154,
    kOpLogx = 155,
    kOpTg = 156,
    kOpCtg = 157,
    kOpAsin = 158,
    kOpAcos = 159,
    kOpAtg = 160,
    kOpGreaterEqual = 161,
    kOpLessEqual = 162,
    kOpNotEqual = 163,
    kOpOr = 164,
    kOpAnd = 165,
    kOpStatements = 166,
    kOpComma = 167,
    kOpAssign = 168,   // ':='
    kOpOutput = 169,   // ':'
    kOpCall = 170,
    kOpFormulaRef = 171,
    kOpDataSource = 172,
    kOpTan = 173,
    kOpAtan = 174,
    kOpIncomplete = 255,
};

// Evaluating, copying and freeing a tree recurse over it, so the compiler
// refuses a tree higher than this: far above any real formula, and far below
// what a worker thread's stack holds.
inline constexpr int kMaxTreeHeight = 1000;

class CExpressionBase : public CObject {
    DECLARE_DYNCREATE(CExpressionBase)
public:
    CExpressionBase() = default;
    // The value of a node; the base knows none.
    virtual double Calc(ExpNode* node, CalcParam* param);
    virtual CKxDataSource* GetDataSource() const { return nullptr; }
};

struct ExpNode {
    enum Flags : uint8_t {
        kHasText = 0x1,
        kDeclaring = 0x2,       // the declaration pass of the compiler
        kOwnsFunCall = 0x4,
        kOwnsFormulaRef = 0x8,
        kOwnsHolder = 0x10,
        kStringConstant = 0x20,
    };

    ExpNode* left = nullptr;
    ExpNode* right = nullptr;
    uint8_t code = kOpNone;
    uint8_t flags = 0;
    int32_t height = 1;            // levels in the subtree rooted here
    void* payload = nullptr;
    double number = 0;             // the literal of code 64
    std::string* text = nullptr;   // with flag 1

    ExpNode() = default;
    ExpNode(const ExpNode&) = delete;
    ExpNode& operator=(const ExpNode&) = delete;
    virtual ~ExpNode();

    void SetText(const std::string& newText);
    const std::string* GetText() const { return (flags & kHasText) ? text : nullptr; }
};

struct ExpFunCall {
    CFunExpresion* function = nullptr;   // not owned
    FunArgList* args = new FunArgList;   // owned; the nodes belong to the tree

    ExpFunCall() = default;
    ExpFunCall(const ExpFunCall&) = delete;
    ExpFunCall& operator=(const ExpFunCall&) = delete;
    virtual ~ExpFunCall();
};

struct ExpFormulaRef {
    CValue* formula = nullptr;   // the private copy, owned
    std::string lineName;
    FunArgList* args = nullptr;  // the call's arguments, not owned

    ExpFormulaRef() = default;
    ExpFormulaRef(const ExpFormulaRef&) = delete;
    ExpFormulaRef& operator=(const ExpFormulaRef&) = delete;
    ~ExpFormulaRef();
};

// The one-pointer holder behind a code-172 node and a formula's data source.
struct HolderBase {
    virtual ~HolderBase() = default;
};
struct DataSourceHolder : HolderBase {
    CKxDataSource* pDataSource = nullptr;
    bool owns = false;
    ~DataSourceHolder() override;
};

struct NameKind {
    std::string name;
    uint8_t kind = 0;
};

// Sets the node's height from its children's.
void UpdateHeight(ExpNode* node);
// Copies code, flags, height, text or number; payloads are shared, never owned by the copy.
void CopyNode(ExpNode* target, const ExpNode* source);
ExpNode* CopyTree(const ExpNode* node);
void FreeTree(ExpNode* node);

// The process-wide code list of the declaration operators.
const uint8_t* GetRefOperatorCodes();
void InitRefOperatorCodes();
bool TreeHasRefOperator(const ExpNode* node, const uint8_t* codes, int count);
bool TreeHasDeclaration(const ExpNode* node);

// Gathers the arguments of a call in source order.
void CollectArguments(ExpNode* node, FunArgList* list);
bool CheckArgCount(const CFunExpresion* function, const ExpNode* node, const FunArgList* list);
