// Where a quote answer holds the trade record and the quote body of a
// table's security: pushed code-list data, the table's own quote, trend and
// TICK answers, and history-day answers.
#pragma once

#include "RPanelSupport.h"

#include <cstddef>
#include <cstdint>

class CDrawRTable;

struct StockQuoteAnswer {
    enum Kind {
        kIgnore,      // not for the table, stale, too short, or 0x0307: no redraw
        kOtherType,   // an own answer of a type without a quote: only a redraw
        kQuote,       // a real-time quote
        kHistoryDay,  // a past day's quote; the caller decides whether it fits
    };
    Kind kind = kIgnore;
    bool pushed = false;
    size_t tradeOffset = 0;
    size_t bodyOffset = 0;
    uint32_t day = 0;           // history days
    int32_t reference = 0;      // history days: that day's previous close
    uint16_t minuteIndex = 0;   // history days
};

// An answer already accepted by CDrawRTable::AcceptedAnswer; the body must
// hold bodyLength bytes. Tables that show a past day ignore real-time quotes.
StockQuoteAnswer LocateStockQuote(CDrawRTable& table, const AnswerPacket& packet, size_t bodyLength);
