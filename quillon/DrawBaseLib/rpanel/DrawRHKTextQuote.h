// The day's figures of a Hong Kong security in words and numbers: prices,
// change, shares and turnover, trades, board lot, the auction's equilibrium
// price and volume, valuation figures and the weighted average price. The
// stock page and the warrant page differ in two rows.
#pragma once

#include "DrawRHKQuoteTable.h"

enum HKTextQuoteVariant : int32_t { kHKTextQuoteWarrant = 0, kHKTextQuoteStock = 1 };

class CDrawRHKTextQuote : public CDrawRHKQuoteTable {
public:
    CDrawRHKTextQuote(const RECT& rect, int32_t variant);

    int BuildLayout(CKxView* view);
    // Shows the cached board lot of the new security until its first quote.
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    // Reference below 1: the previous close.
    void FillValues(const HKQuoteBody& body, const TradeStateRecord& trade, int32_t reference, CKxView* view);

    int32_t Variant() const { return m_variant; }

protected:
    void FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view) override;

private:
    int32_t m_variant;
};
