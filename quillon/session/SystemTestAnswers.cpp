/*
 * Answers the formula library's data requests through two dispatchers. AnswerSystemTestRequest
 * reports whether it knows a code and forwards the stock record, price unit and quote codes to
 * AnswerDataSourceRequest, which alone handles the finance code. Records and lists travel as
 * pointers cast to LRESULT, so the caller reads storage it does not own and must finish before a
 * later request reuses it.
 */
#include "SystemTestAnswers.h"

#include "CalcRouting.h"

#include <DlgSelectRange.h>
#include <FinanceData.h>
#include <MarketRecords.h>
#include <SelectionRecords.h>
#include <PublicData.h>
#include <SnapshotFile.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace system_test_answers {
enum SystemTestRequest : WPARAM {
    kStockNameRecord = 29, kCalcFormula = 66, kGroupStocks = 67, kMarketPriceUnit = 68, kPageStock = 71,
    kStockTableRecord = 0x10001, kStockPriceUnit = 0x10002, kFinanceRecord = 0x10005, kCurrentQuote = 0x10007,
};

// The stock record as the library reads it: the base price where a record
// of the 32-bit tables had its previous close.
#pragma pack(push, 1)
struct LibraryStockRecord {
    // These bytes stay zero, since only the base price is filled in; a reader gets nothing from
    // them.
    uint8_t head[44];
    int32_t basePrice;
};
#pragma pack(pop)
// The library reads the price by its byte position, so a change to the fields above must fail the
// build.
static_assert(offsetof(LibraryStockRecord, basePrice) == 44);

// The securities of the test groups (the range dialog's list), each once;
// the answer stays valid until the next one.
const std::vector<StockCodeInfo*>* StocksOfGroups(const RangeList* groups)
{
    static std::vector<StockCodeInfo*> stocks;
    if (!groups)
        return nullptr;
    // The calculation list is rebuilt from the groups and then copied, so the returned pointer
    // refers to this function's own vector and not to the list itself.
    BuildUniqueStockList(*groups);
    stocks = GetCalcStockList();
    return &stocks;
}
}  // namespace system_test_answers

const void* StockTableRecordOf(const char* codeText)
{
    using system_test_answers::LibraryStockRecord;
    const StockCodeInfo* stock = codeText ? GetStockByCodeText(codeText, 0, LookupByCode, false) : nullptr;
    if (!stock)
        return nullptr;
    // One record per thread lets calculation workers ask at the same time without overwriting each
    // other's price. Two lookups on one thread return the same address, the second replacing the
    // first.
    thread_local LibraryStockRecord record{};
    record.basePrice = stock->prevClose;
    return &record;
}

const StockSnapshot* CurrentQuoteOf(const char* codeText)
{
    if (!codeText)
        return nullptr;
    // The data source hands the code field itself, which need not end in a NUL.
    const std::string code(codeText, strnlen(codeText, sizeof(StockCode::code)));
    const StockCodeInfo* stock = GetStockByCodeText(code.c_str(), 0, LookupByCode, true);
    return stock ? GetStockSnapshot(stock->code) : nullptr;
}

// 0 stands for an unknown code as well as for a record that was not found; the caller cannot tell
// them apart.
LRESULT AnswerDataSourceRequest(WPARAM code, LPARAM argument)
{
    using namespace system_test_answers;
    switch (code) {
    case kStockTableRecord:
        return reinterpret_cast<LRESULT>(StockTableRecordOf(reinterpret_cast<const char*>(argument)));
    case kStockPriceUnit:
        return GetStockPriceUnit(reinterpret_cast<const StockCode*>(argument));
    case kFinanceRecord:
        return argument ? reinterpret_cast<LRESULT>(GetFinanceDataOf(reinterpret_cast<const StockCode*>(argument))) : 0;
    case kCurrentQuote:
        return reinterpret_cast<LRESULT>(CurrentQuoteOf(reinterpret_cast<const char*>(argument)));
    default:
        return 0;
    }
}

// An unknown code returns false and leaves the answer as the caller set it.
bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock)
{
    using namespace system_test_answers;
    switch (code) {
    case kStockNameRecord:
        answer = 0;  // results carry the six-character code as the name
        return true;
    case kCalcFormula:
        // The calculation input is asked for with a null window, as the test belongs to no chart
        // window.
        answer = OnCalcCompileData(code, argument, CalcInputFor(HWND()));
        return true;
    case kGroupStocks:
        answer = reinterpret_cast<LRESULT>(StocksOfGroups(reinterpret_cast<const RangeList*>(argument)));
        return true;
    case kMarketPriceUnit:
        // The argument is the market type itself, not a pointer, and is cut to 16 bits.
        answer = GetPriceUnit(static_cast<uint16_t>(argument));
        return true;
    case kPageStock:
        // Without a callback the answer is a null stock, the same as for a page that has none.
        answer = reinterpret_cast<LRESULT>(currentStock ? currentStock() : nullptr);
        return true;
    case kStockTableRecord:
    case kStockPriceUnit:
    case kCurrentQuote:
        answer = AnswerDataSourceRequest(code, argument);
        return true;
    default:
        return false;
    }
}
