// The five-level quote table of a Shanghai or Shenzhen security: the five
// best asks and bids, the last price, change, volumes and the day's figures
// in two side-by-side groups. One class serves stocks, bonds and funds.
#pragma once

#include "DrawRTable.h"

struct TradeStateRecord;

enum StockInfoKind : int32_t {
    kStockInfoOuterMarket = 0,  // laid out and filled as a stock
    kStockInfoStock = 1,
    kStockInfoBond = 2,
    kStockInfoFund = 3,
};

class CDrawRStockInfo : public CDrawRTable {
public:
    CDrawRStockInfo(const RECT& rect, int32_t kind);

    virtual int BuildLayout(CKxView* view);
    // Formats one quote into the cells; reference below 1 means the previous
    // close. The body holds a MetalsQuoteBody for market 0x5900, else a
    // StockQuoteBody. Nothing without a data manager.
    virtual void FillValues(const uint8_t* body, const TradeStateRecord& trade, int32_t reference, CKxView* view);
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    int32_t Kind() const { return m_kind; }

protected:
    void FillStock(const uint8_t* body, const TradeStateRecord& trade, int32_t reference);
    void FillMetals(const uint8_t* body);
    // The bytes of quote body this table reads.
    virtual size_t BodyLength() const;

    int32_t m_kind;
};
