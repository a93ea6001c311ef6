// The order book of a Hong Kong security: under its code and name the best
// bid and ask in two boxes, the five queued volumes and order counts of
// each side, and a bar split in the ratio of bid to ask volume. It sends no
// request of its own and is fed by the quotes of its security that reach
// the page.
#pragma once

#include "DrawRHKQuoteTable.h"
#include "HKRecords.h"

#include <string>
#include <utility>

class CDrawRHKOrderBook : public CDrawRHKQuoteTable {
public:
    explicit CDrawRHKOrderBook(const RECT& rect);

    int BuildLayout(CKxView* view);
    // Keeps the last quote; the price texts stay until the next quote.
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    // No packet: the security goes to the caller's code list (extra).
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    // Nothing while quotes of Hong Kong come delayed.
    void FillValues(const HKQuoteBody& body, int32_t reference, CKxView* view);
    void Draw(CChartDC* dc, const RECT* clip) override;

    const HKQuoteBody& Quote() const { return m_quote; }
    const std::string& BidText() const { return m_bidText; }
    const std::string& AskText() const { return m_askText; }
    // The share of the bid side in the ten queued volumes; 0.5 without any.
    double BidShare() const;

protected:
    void FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view) override;

private:
    void DrawCodeAndName(CDC* dc, const CRect& nameLine);
    void DrawPriceBox(CDC* dc, const CRect& box, const char* side, int sideColor, const std::string& price);
    void DrawVolumeList(CDC* dc);
    void DrawRatioBar(CDC* dc);

    HKQuoteBody m_quote{};
    std::string m_bidText;
    std::string m_askText;
};

// " 1.23M (012)": the volume in K or M above 999 and the order count,
// zero-padded, in K or M from 1000; empty without volume or orders.
std::string FormatLevelText(int32_t volume, int32_t orders);
// The painted pair: the volume and the count, each in K or M from 1000.
std::pair<std::string, std::string> FormatVolumePair(int32_t volume, int32_t orders);
