// The basic-information tables of futures and outer-market contracts: the
// quote of a contract with, for stock-index and gold futures, five or three
// levels of depth; and the five-level table of precious metals.
#pragma once

#include "DrawRFuturesTable.h"

struct FuturesDepthRecord;

// Levels of depth a market shows: 5 for stock-index futures (0x4500 with
// sub-type 1), 3 for gold futures (0x4400 with sub-type 1), else 0.
int FuturesDepthLevels(uint16_t marketType);

class CDrawRFuturesInfo : public CDrawRFuturesTable {
public:
    explicit CDrawRFuturesInfo(const RECT& rect);

    // The depth layout is chosen only when a stock record is given.
    int BuildLayout(CKxView* view, const StockCodeInfo* stock);
    // The table's quote request and, for the depth markets, a 0x0209 depth
    // request of the same serial appended to the extra lists.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void FillQuote(const uint8_t* body, const TradeStateRecord& trade, CKxView* view) override;
    // Levels 2 and beyond of the depth layouts; level 1 comes with the quote.
    void FillDepth(const FuturesDepthRecord& depth, CKxView* view);

    int DepthLevels() const { return m_depthLevels; }
    // Rows of the prices of a depth level (1-based).
    int AskRow(int level) const { return kFirstDepthRow + m_depthLevels - level; }
    int BidRow(int level) const { return kFirstDepthRow + m_depthLevels + level - 1; }

    static constexpr int kChangeRow = 0, kLatestRow = 1, kAskRow = 7, kBidRow = 8, kFirstDepthRow = 9;

protected:
    bool OnDepthPacket(const AnswerPacket& packet, CKxView* view) override;

private:
    void OnDepthPush(const AnswerPacket& packet, CKxView* view);
    void OnDepthAnswer(const AnswerPacket& packet, CKxView* view);
    // The price of a level, and its volume in the filler row beside it.
    void PutLevel(int row, int32_t price, int32_t base, uint32_t volume);

    int m_depthLevels = 0;
};

class CDrawRMetalsDepth : public CDrawRFuturesTable {
public:
    explicit CDrawRMetalsDepth(const RECT& rect);

    int BuildLayout(CKxView* view, const StockCodeInfo* stock);
    // Writes MetalsReferencePrice on every fill.
    void FillQuote(const uint8_t* body, const TradeStateRecord& trade, CKxView* view) override;
};
