// The context and result of one evaluation step, and the argument list of a
// function-call node.
#pragma once

#include "SeriesValue.h"

#include <string>
#include <vector>

struct CalcParam {
    enum Flags : uint32_t {
        kReportErrors = 0x1,      // record evaluation errors in the compile error list
        kOneBar = 0x4,            // evaluate bar nIndex only and return a number
        kStyleBit = 0x100,        // copied into the output line's style word
        kBorrowedResult = 0x10000 // the result array belongs to a data source
    };

    int32_t nIndex = 0;
    SeriesValue value{0.0};
    uint32_t flags = 0;
    SeriesValue* pResult = nullptr;  // hook type 4
    int32_t nCount = 0;
    uint8_t reserved[8] = {};
    CKxDataSource* pDataSource = nullptr;
    void* pContext = nullptr;        // handed on to the block and finance built-ins

    explicit CalcParam(uint32_t initialFlags = 0) : flags(initialFlags) {}
    // A child context for an operand: only the data source and the context
    // pointer are taken from the parent.
    explicit CalcParam(const CalcParam& parent) : pDataSource(parent.pDataSource), pContext(parent.pContext) {}
    CalcParam& operator=(const CalcParam&) = delete;
    ~CalcParam();

    // Makes the result an array of n elements filled with fill.value (n <= 0
    // drops the array). An array of the same size is reused, a borrowed one too.
    void SetResult(int32_t n, const SeriesValue& fill);
    void ReleaseResult();
    // Makes the result an array of n elements whose numbers the caller writes
    // (left as they are; n <= 0 drops the array) and returns it. An owned
    // array of the same size is reused, a borrowed one never: the lender's
    // array is not written.
    SeriesValue* ReserveResult(int32_t n);
    // Makes the result other's own array when it has one of n elements that
    // holds no extension (so writing it in place changes nothing another
    // element of the result would show), and returns it; else null and both
    // stay as they are.
    SeriesValue* TakeResultOf(CalcParam& other, int32_t n);
    // Makes the result the given array without owning it.
    void BorrowResult(SeriesValue* array, int32_t count);

    uint32_t TestFlag(uint32_t mask) const { return flags & mask; }
    void SetFlag(uint32_t mask) { flags |= mask; }
    void SetFlags(uint32_t newFlags) { flags = newFlags; }
    bool IsReporting() const { return flags & kReportErrors; }

    // The texts of the extensions of the result values, joined in order.
    std::string GetResultText() const;
};

// Evaluation errors are reported when there is no context or it asks for it.
inline bool IsReportingContext(const CalcParam* param) { return !param || param->IsReporting(); }

// The calculation's data source, else the expression's own, else the default
// one the host handed over.
CKxDataSource* GetCalcDataSource(const CalcParam* param, const CExpressionBase* expression);

// Argument nodes of a call, in source order. The nodes belong to the tree.
struct FunArgList {
    std::vector<ExpNode*>* pArgs = nullptr;

    FunArgList() = default;
    FunArgList(const FunArgList&) = delete;
    FunArgList& operator=(const FunArgList&) = delete;
    ~FunArgList() { delete pArgs; }

    std::vector<ExpNode*>& GetOrCreate();
    int32_t GetSize() const { return pArgs ? int32_t(pArgs->size()) : 0; }
    int32_t GetCount() const { return GetSize(); }
    ExpNode* GetAt(int32_t i) const;
    void Add(ExpNode* node);
    void InsertAt(int32_t i, ExpNode* node);
};
