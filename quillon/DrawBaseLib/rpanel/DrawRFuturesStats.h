// Two switchable tables of futures contracts: the moving averages and the
// month and 52-week extremes from a dedicated request, and the day's volumes
// and open-interest figures from the real-time quote.
#pragma once

#include "DrawRFuturesTable.h"

class CDrawRFuturesStats : public CDrawRTable {
public:
    explicit CDrawRFuturesStats(const RECT& rect);

    int BuildLayout(CKxView* view);
    // The 28-byte 0x060A request of the table's security; extra, when not 0,
    // is the caller's CodeArray*, which gets the security appended.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    // Up and Down scroll the first visible row.
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;

private:
    void FillStatistics(const AnswerPacket& packet, CKxView* view);
};

class CDrawRFuturesPosition : public CDrawRFuturesTable {
public:
    explicit CDrawRFuturesPosition(const RECT& rect);

    int BuildLayout(CKxView* view);
    // A new security starts without a previous open interest.
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    void FillQuote(const uint8_t* body, const TradeStateRecord& trade, CKxView* view) override;

    int32_t LastOpenInterest() const { return m_lastOpenInterest; }

protected:
    // Only futures bodies (104 bytes) are read.
    bool ReadsQuoteOf(const StockCode& code) const override;

private:
    int32_t m_lastOpenInterest = 0;
};
