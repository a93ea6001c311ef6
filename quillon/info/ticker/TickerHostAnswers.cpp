/*
 * Answers two kinds of host request, a block's stocks and a stock's decimals, and returns false
 * for other codes so the caller can tell they were not handled.
 */
#include "TickerHostAnswers.h"

#include "DynNewsWnd.h"

#include <MarketRecords.h>
#include <TradingSessions.h>
#include <PublicData.h>

bool AnswerTickerHostRequest(WPARAM code, LPARAM argument, LRESULT& answer)
{
    switch (code) {
    case kTickerBlockQueryCode: {
        auto* query = reinterpret_cast<TickerBlockQuery*>(argument);
        answer = 0;
        // Still counts as handled, with answer 0.
        if (!query || !query->stocks)
            return true;
        std::vector<StockCodeInfo*> members;
        answer = GetPublicData()->LoadBlockFile(&members, query->blockName.c_str(), false, nullptr, nullptr, nullptr);
        // Appended, so stocks already in the caller's list stay.
        query->stocks->insert(query->stocks->end(), members.begin(), members.end());
        return true;
    }
    case kTickerDecimalsCode: {
        const auto* stock = reinterpret_cast<const StockCode*>(argument);
        answer = stock ? LRESULT(int16_t(GetCodeDecimals(stock))) : 0;
        return true;
    }
    default: return false;
    }
}
