/*
 * Manages the result array of an evaluation step. An owned array comes from series_buffers and
 * goes back there; a borrowed one, marked by kBorrowedResult, is just forgotten on release.
 * ReleaseResult leaves that mark standing, so the paths that install an owned array clear it
 * themselves. The rest picks a data source and edits a call's argument list.
 */
#include "CalcParam.h"

#include "ExpNode.h"
#include "SeriesBuffers.h"
#include "SharedObjects.h"

CalcParam::~CalcParam()
{
    ReleaseResult();
}

void CalcParam::ReleaseResult()
{
    if (pResult && !(flags & kBorrowedResult))
        series_buffers::Give(pResult, nCount);
    pResult = nullptr;
    nCount = 0;
}

SeriesValue* CalcParam::ReserveResult(int32_t n)
{
    if (n > 0 && pResult && nCount == n && !(flags & kBorrowedResult))
        return pResult;
    // Release comes before the flag is cleared; the other way round, a lender's array would be
    // given to the buffer pool.
    ReleaseResult();
    flags &= ~uint32_t(kBorrowedResult);
    if (n <= 0)
        return nullptr;
    pResult = series_buffers::Take(n);
    nCount = pResult ? n : 0;
    return pResult;
}

SeriesValue* CalcParam::TakeResultOf(CalcParam& other, int32_t n)
{
    // All refusals come before the release below, so a null return leaves both results untouched.
    if (&other == this || n <= 0 || other.nCount != n || other.TestFlag(kBorrowedResult) ||
        HasSeriesExtensions(other.pResult, n))
        return nullptr;
    ReleaseResult();
    flags &= ~uint32_t(kBorrowedResult);
    pResult = other.pResult;
    nCount = n;
    other.pResult = nullptr;
    other.nCount = 0;
    return pResult;
}

void CalcParam::SetResult(int32_t n, const SeriesValue& fill)
{
    if (n <= 0) {
        ReleaseResult();
        return;
    }
    if (nCount != n || !pResult) {
        ReleaseResult();
        flags &= ~uint32_t(kBorrowedResult);
        pResult = series_buffers::Take(n);
        nCount = pResult ? n : 0;
    }
    FillSeries(pResult, nCount, fill.value);
}

void CalcParam::BorrowResult(SeriesValue* array, int32_t count)
{
    // The old array must go before the flag is set, or an owned one would count as borrowed and
    // not return to the pool.
    ReleaseResult();
    flags |= kBorrowedResult;
    pResult = array;
    nCount = array ? count : 0;
}

std::string CalcParam::GetResultText() const
{
    std::string text;
    for (int32_t i = 0; pResult && i < nCount; ++i)
        if (pResult[i].ext && pResult[i].ext->text)
            text += *pResult[i].ext->text;
    return text;
}

CKxDataSource* GetCalcDataSource(const CalcParam* param, const CExpressionBase* expression)
{
    if (param && param->pDataSource)
        return param->pDataSource;
    if (expression)
        if (CKxDataSource* own = expression->GetDataSource())
            return own;
    return GetDefaultDataSource();
}

std::vector<ExpNode*>& FunArgList::GetOrCreate()
{
    if (!pArgs)
        pArgs = new std::vector<ExpNode*>;
    return *pArgs;
}

ExpNode* FunArgList::GetAt(int32_t i) const
{
    return i < 0 || i >= GetSize() ? nullptr : (*pArgs)[size_t(i)];
}

void FunArgList::Add(ExpNode* node)
{
    if (node)
        GetOrCreate().push_back(node);
}

void FunArgList::InsertAt(int32_t i, ExpNode* node)
{
    // An index out of range is clamped: with three arguments, -2 inserts at the front and 9
    // appends.
    auto& args = GetOrCreate();
    if (i < 0)
        i = 0;
    if (size_t(i) > args.size())
        i = int32_t(args.size());
    args.insert(args.begin() + i, node);
}
