/*
 * Finds the byte offsets of the trade record and quote body in an answer, checking lengths before
 * it reports them, so that tables can read both without knowing the packet type. Pushed data is
 * tried first, then the table's own replies: history days, then the real-time types in the layout
 * table. A table showing a past day gets no offsets from real-time data.
 */
#include "QuoteAnswer.h"

#include "DrawRTable.h"
#include "RPanelRecords.h"

#include <RequestBatch.h>

namespace quoteanswer {

constexpr size_t kTradeRecordSize = sizeof(TradeStateRecord);
constexpr size_t kHistoryDay = 16, kHistoryReference = 20, kHistoryBody = 24, kHistoryMinute = 136;

// Answer type, offset of the trade record and of the body.
struct QuoteLayout {
    uint16_t type;
    size_t trade;
    size_t body;
};
constexpr QuoteLayout kQuoteLayouts[] = {
    {0x0201, 28, 52},
    {0x0301, 20, 44},
    {0x0305, 16, 40},
};

// Both ranges must fit; otherwise the default kIgnore answer goes back with its offsets still 0.
StockQuoteAnswer Quote(const AnswerPacket& packet, size_t trade, size_t body, size_t bodyLength)
{
    StockQuoteAnswer answer;
    if (!packet.Fits(trade, kTradeRecordSize) || !packet.Fits(body, bodyLength))
        return answer;
    answer.kind = StockQuoteAnswer::kQuote;
    answer.tradeOffset = trade;
    answer.bodyOffset = body;
    return answer;
}

}  // namespace quoteanswer

StockQuoteAnswer LocateStockQuote(CDrawRTable& table, const AnswerPacket& packet, size_t bodyLength)
{
    using namespace quoteanswer;
    const bool pastDay = table.TestFlags(kFlagPastDay) != 0;
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        const uint8_t* entry = nullptr;
        if (pastDay || table.FindStockEntryVar(packet.Bytes(), packet.Length(), &entry, nullptr, nullptr, 0) < 0)
            return {};
        const size_t at = size_t(entry - packet.Bytes());
        // The entry starts with 8 bytes before the 24-byte trade record, so the body follows at
        // 32. An entry at 20 gives 28 and 52, the same offsets as the 0x0201 row.
        StockQuoteAnswer answer = Quote(packet, at + 8, at + 32, bodyLength);
        answer.pushed = true;
        return answer;
    }
    if (!table.IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        return {};
    const uint16_t type = packet.Type();
    if (type == 0x0304 || type == 0x0309) {
        StockQuoteAnswer answer;
        // The minute index sits at a fixed 136, whatever bodyLength is, so even a shorter body
        // needs an answer of at least 138 bytes.
        if (!packet.Read(kHistoryDay, answer.day) || !packet.Read(kHistoryReference, answer.reference) ||
            !packet.Read(kHistoryMinute, answer.minuteIndex) || !packet.Fits(kHistoryBody, bodyLength))
            return {};
        answer.kind = StockQuoteAnswer::kHistoryDay;
        answer.bodyOffset = kHistoryBody;
        return answer;
    }
    for (const QuoteLayout& layout : kQuoteLayouts) {
        if (layout.type != type)
            continue;
        if (pastDay)
            return {};
        if (type == 0x0201) {
            uint16_t count = 0;
            // The visitor does nothing; the walk only proves that the whole entry list fits. It
            // also succeeds for an empty list, hence the separate test for count 0.
            const bool complete = WalkQuoteEntries(packet, [](const QuoteEntry&) { return true; });
            if (!complete || !packet.Read(16, count) || count == 0)
                return {};
        }
        return Quote(packet, layout.trade, layout.body, bodyLength);
    }
    StockQuoteAnswer other;
    other.kind = type == 0x0307 ? StockQuoteAnswer::kIgnore : StockQuoteAnswer::kOtherType;
    return other;
}
