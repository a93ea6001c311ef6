/*
 * Turns the answers that reach a futures table into cell contents. OnCommData offers an accepted
 * packet first to the OnDepthPacket hook, then lets LocateStockQuote find the quote body and its
 * trade record, and hands both to the derived table's FillQuote before it redraws. The two text
 * functions at the end format prices and percentage changes.
 */
#include "DrawRFuturesTable.h"

#include "FuturesRecords.h"
#include "QuoteAnswer.h"

#include <PublicData.h>
#include <RequestBatch.h>
#include <TradingSessions.h>
#include <ValueText.h>

namespace drawrfuturestable {
constexpr uint16_t kOwnQuote = 0x0201, kCandleAnswer = 0x0307;
constexpr size_t kFirstEntryCode = 20;
}  // namespace drawrfuturestable

CDrawRFuturesTable::CDrawRFuturesTable(const RECT& rect) : CDrawRTable(rect) {}

void CDrawRFuturesTable::ApplyInfoStyle()
{
    if (GetPublicData()->TestFlags(1)) {
        RemoveFlags(kTableLeftLine | kTableRightLine);
        AddFlags(kTableRowTitles | kTableRowsFromDefinitions | kTableTopLine | kTableBottomLine);
    } else {
        RemoveFlags(kTableLeftLine | kTableRightLine | kTableBottomLine);
        AddFlags(kTableRowTitles | kTableRowsFromDefinitions);
    }
}

bool CDrawRFuturesTable::OnDepthPacket(const AnswerPacket&, CKxView*)
{
    return false;
}

bool CDrawRFuturesTable::ReadsQuoteOf(const StockCode&) const
{
    return true;
}

void CDrawRFuturesTable::OnCommData(const CommNotify* notify, CKxView* view)
{
    using namespace drawrfuturestable;
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty() || OnDepthPacket(packet, view))
        return;
    const StockQuoteAnswer answer = LocateStockQuote(*this, packet, sizeof(FuturesQuoteBody));
    switch (answer.kind) {
    case StockQuoteAnswer::kIgnore:
        // Candle answers of the table's own security only redraw it.
        if (packet.Type() != kCandleAnswer || !IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
            return;
        break;
    case StockQuoteAnswer::kQuote: {
        StockCode entryCode{};
        // Only an answer of type 0x0201 that was not pushed has its entry code checked. A code
        // that cannot be read, or that the table declines, leaves the cells as they are, yet the
        // break still leads to the redraw.
        if (!answer.pushed && packet.Type() == kOwnQuote &&
            (!packet.Read(kFirstEntryCode, entryCode) || !ReadsQuoteOf(entryCode)))
            break;
        const auto trade = kx::ReadAt<TradeStateRecord>(packet.Bytes(), answer.tradeOffset);
        FillQuote(packet.Bytes() + answer.bodyOffset, trade, view);
        break;
    }
    case StockQuoteAnswer::kHistoryDay: {
        if (!IsPastDay() || IsOtherHistoryDay(view, answer.day))
            return;
        // Set before FillQuote, so that a fill which asks for the reference price gets that of the
        // shown day. The trade record is then built here, with zeros in all but the minute index.
        SetHistoryReferencePrice(answer.reference);
        TradeStateRecord trade{};
        trade.minuteIndex = answer.minuteIndex;
        FillQuote(packet.Bytes() + answer.bodyOffset, trade, view);
        break;
    }
    case StockQuoteAnswer::kOtherType:
        break;
    }
    RedrawTable(view);
}

std::string FuturesPriceText(const StockCode& code, int32_t price, int32_t base)
{
    return FormatIntValueText(price, base, GetStockPriceUnit(&code), int16_t(GetCodeDecimals(&code)), 0);
}

std::string ChangePercentText(int32_t latest, int32_t base)
{
    // The base is the divisor below, so it must not be 0. With latest 4100 and base 4000 the
    // numerator is 10000, and over 4000 that makes 2.50 per cent.
    if (latest <= 0 || base <= 0)
        return GetEmptyValueText();
    return FormatValueText((double(latest) - base) * 100.0, 0, base, 2, kValuePercent);
}
