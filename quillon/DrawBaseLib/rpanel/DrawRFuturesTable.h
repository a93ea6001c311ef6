// What the quote tables of futures contracts share: the answers they take
// (the table's quote, pushed quotes, trend and TICK answers, history days
// while a past day is shown) and the fill each of them makes from a
// futures body and its trade record.
#pragma once

#include "DrawRTable.h"

struct TradeStateRecord;

class CDrawRFuturesTable : public CDrawRTable {
public:
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    // Formats one quote body (104 bytes) into the cells; nothing without a
    // data manager.
    virtual void FillQuote(const uint8_t* body, const TradeStateRecord& trade, CKxView* view) = 0;

protected:
    explicit CDrawRFuturesTable(const RECT& rect);

    // Row titles and rows from the definitions; the top and bottom lines
    // only with the framed page style.
    void ApplyInfoStyle();
    // Depth answers and pushes, which only some tables read: true when the
    // packet was one of them and has been dealt with.
    virtual bool OnDepthPacket(const AnswerPacket& packet, CKxView* view);
    // Whether the table reads the quote body of a code of this market.
    virtual bool ReadsQuoteOf(const StockCode& code) const;
};

// A price of a futures table: against the base, in the code's unit and
// decimals.
std::string FuturesPriceText(const StockCode& code, int32_t price, int32_t base);
// (latest - base) in per cent of the base with two decimals; the empty
// value unless both are positive.
std::string ChangePercentText(int32_t latest, int32_t base);
