// The quote table of a Hong Kong security: the order ratio, a ten-level
// price ladder built from the best bid and ask with the Hong Kong price
// steps, the queue of each level, and the day's prices, volumes and the
// auction's equilibrium price and volume, in two groups of 17 rows.
#pragma once

#include "DrawRStockInfo.h"

class CDrawRHKQuote : public CDrawRStockInfo {
public:
    explicit CDrawRHKQuote(const RECT& rect);

    int BuildLayout(CKxView* view) override;
    // The body holds an HKQuoteBody.
    void FillValues(const uint8_t* body, const TradeStateRecord& trade, int32_t reference, CKxView* view) override;

protected:
    size_t BodyLength() const override;
};

// One price step of the Hong Kong tier of the price, in the price unit.
int32_t HKPriceStep(int32_t price, int priceUnit, uint16_t marketType);
