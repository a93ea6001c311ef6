#include "SystemTestAnswers.h"

#include "CalcRouting.h"

#include <DlgSelectRange.h>
#include <MarketRecords.h>
#include <SelectionRecords.h>
#include <PublicData.h>
#include <TradingSessions.h>

namespace system_test_answers {
enum SystemTestRequest : WPARAM {
    kStockNameRecord = 29, kCalcFormula = 66, kGroupStocks = 67, kMarketPriceUnit = 68, kPageStock = 71,
    kStockPriceUnit = 0x10002,
};

// The securities of the test groups (the range dialog's list), each once;
// the answer stays valid until the next one.
const std::vector<StockCodeInfo*>* StocksOfGroups(const RangeList* groups)
{
    static std::vector<StockCodeInfo*> stocks;
    if (!groups)
        return nullptr;
    BuildUniqueStockList(*groups);
    stocks = GetCalcStockList();
    return &stocks;
}
}  // namespace system_test_answers

bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock)
{
    using namespace system_test_answers;
    switch (code) {
    case kStockNameRecord:
        answer = 0;  // results carry the six-character code as the name
        return true;
    case kCalcFormula:
        answer = OnCalcCompileData(code, argument, CalcInputFor(HWND()));
        return true;
    case kGroupStocks:
        answer = reinterpret_cast<LRESULT>(StocksOfGroups(reinterpret_cast<const RangeList*>(argument)));
        return true;
    case kMarketPriceUnit:
        answer = GetPriceUnit(static_cast<uint16_t>(argument));
        return true;
    case kPageStock:
        answer = reinterpret_cast<LRESULT>(currentStock ? currentStock() : nullptr);
        return true;
    case kStockPriceUnit:
        answer = GetStockPriceUnit(reinterpret_cast<const StockCode*>(argument));
        return true;
    default:
        return false;
    }
}
