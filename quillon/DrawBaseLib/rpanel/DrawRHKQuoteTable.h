// The base of the Hong Kong tables that read the quote of their security
// from the code-list push and from the quote answers that reach the page:
// one acceptance of those answers, a redraw after every answer of the
// security, and the class's own fill.
#pragma once

#include "DrawRTable.h"

struct HKQuoteBody;
struct TradeStateRecord;

class CDrawRHKQuoteTable : public CDrawRTable {
public:
    explicit CDrawRHKQuoteTable(const RECT& rect);

    void OnCommData(const CommNotify* notify, CKxView* view) override;

protected:
    virtual void FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view) = 0;
    // An answer of the table's security that holds no quote.
    virtual void TakeOtherAnswer(const AnswerPacket& packet, CKxView* view);
};
