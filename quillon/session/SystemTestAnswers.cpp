#include "SystemTestAnswers.h"

#include <CalcControl.h>
#include <MarketRecords.h>
#include <PublicData.h>
#include <TradingSessions.h>

namespace {
enum SystemTestRequest : WPARAM {
    kStockNameRecord = 29, kCalcFormula = 66, kMarketPriceUnit = 68, kPageStock = 71, kStockPriceUnit = 0x10002,
};
}  // namespace

bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock)
{
    switch (code) {
    case kStockNameRecord:
        answer = 0;  // results carry the six-character code as the name
        return true;
    case kCalcFormula: {
        CalcControlInput input;
        if (CPublicData* settings = GetPublicData())
            input.sharedObjects = settings->m_sharedObjects.data();
        answer = OnCalcCompileData(code, argument, input);
        return true;
    }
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
