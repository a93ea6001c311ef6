/*
 * Routes the accepted answers of a Hong Kong quote table by what LocateStockQuote finds in them. A
 * quote goes as body and trade record to the derived table's FillFromQuote, an answer of another
 * type to TakeOtherAnswer, and both end in a redraw.
 */
#include "DrawRHKQuoteTable.h"

#include "HKRecords.h"
#include "QuoteAnswer.h"
#include "RPanelRecords.h"

#include <kxplat/ByteAccess.h>

namespace drawrhkquotetable {

constexpr size_t kFirstEntryCode = 20;

// A 0x0201 answer feeds the table only with a Hong Kong body.
bool HoldsHKBody(const AnswerPacket& packet)
{
    if (packet.Type() != 0x0201)
        return true;
    StockCode code{};
    // A code whose real-time record has another length comes with a body that must not be read as
    // an HKQuoteBody.
    return packet.Read(kFirstEntryCode, code) && GetRealTimeDataLength(&code, 0) == int(sizeof(HKQuoteBody));
}

}  // namespace drawrhkquotetable

CDrawRHKQuoteTable::CDrawRHKQuoteTable(const RECT& rect) : CDrawRTable(rect) {}

void CDrawRHKQuoteTable::OnCommData(const CommNotify* notify, CKxView* view)
{
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    const StockQuoteAnswer answer = LocateStockQuote(*this, packet, sizeof(HKQuoteBody));
    switch (answer.kind) {
    case StockQuoteAnswer::kIgnore:
        return;
    case StockQuoteAnswer::kQuote:
        if (!drawrhkquotetable::HoldsHKBody(packet))
            return;
        FillFromQuote(kx::ReadAt<HKQuoteBody>(packet.Bytes(), answer.bodyOffset),
                      kx::ReadAt<TradeStateRecord>(packet.Bytes(), answer.tradeOffset), view);
        break;
    case StockQuoteAnswer::kHistoryDay:
        // A history day fills nothing here and just leads to the redraw.
        break;
    case StockQuoteAnswer::kOtherType:
        TakeOtherAnswer(packet, view);
        break;
    }
    RedrawTable(view);
}

void CDrawRHKQuoteTable::TakeOtherAnswer(const AnswerPacket&, CKxView*) {}
