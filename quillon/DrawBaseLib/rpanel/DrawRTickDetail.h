// The scrolling list of the day's ticks of one security, newest at the
// bottom: time, price and per-tick volume, with trade counts, open interest
// and the futures action in the wider modes. In mode 5 it lists the related
// index codes of an index with name, price and change.
#pragma once

#include "DrawRTable.h"

struct TickRecord;

enum TickTableMode : int32_t {
    kTickModeShanghai = 0,
    kTickModeShenzhen = 1,
    kTickModeFutures = 2,
    kTickModeForeignFutures = 3,
    kTickModeOuterMarket = 4,
    kTickModeIndexList = 5,
};

class CDrawRTickDetail : public CDrawRTable {
public:
    explicit CDrawRTickDetail(const RECT& rect);

    // 0 and nothing when the mode is the current one.
    virtual int BuildLayout(CKxView* view, int32_t newMode);

    int MoveTo(const RECT* rect, CKxView* view) override;
    // Every 120 units over the table: one row up (positive) or down.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    // Scrolls the first visible row.
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    // The list request of mode 5 (index securities only): the page's related
    // codes after the first, at most 20; extra is the caller's CodeArray*.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void SetStockList(const StockCodeInfo* records, int count, CKxView* view) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    // Appends the tick at row (-1: after the rows in use) unless it repeats
    // or restarts the volume; reference 0 means the previous close. True
    // when a row was written.
    bool AddTick(const TickRecord* tick, int row, int32_t reference, CKxView* view);
    // Mode 5: the row of the code's name, reused or appended.
    void UpsertListRow(const StockCode& code, int32_t latest, const StockCodeInfo* info);

    int32_t Mode() const { return m_mode; }

protected:
    // Follows the last rows and redraws.
    void ShowLastRows(CKxView* view);
    void OnPushedQuote(const AnswerPacket& packet, CKxView* view);
    void OnPushedListQuotes(const AnswerPacket& packet);
    void OnPushedTicks(const AnswerPacket& packet, CKxView* view);
    void OnListQuotes(const AnswerPacket& packet);
    // Answers 0x0305, 0x0601 and 0x0603: the day's ticks from the start.
    bool OnDayTicks(const AnswerPacket& packet, CKxView* view);
    bool OnHistoryTicks(const AnswerPacket& packet, CKxView* view);
    // Whether a tick of a full answer is shown when its volume is 0.
    bool KeepsZeroVolume() const;
    bool IsHongKong() const;
    void ResetTickState(const TickRecord& first);
    std::string TradeMarkedVolume(const TickRecord& tick, uint32_t increase) const;

    int32_t m_lastVolume = 0;
    int32_t m_lastPrice = 0;
    int32_t m_priceUnit = 1000;
    uint16_t m_priceDecimals = 2;
    int32_t m_handUnit = 100;
    int32_t m_lastExtra = 0;
    int32_t m_lastBid = 0;
    int32_t m_lastAsk = 0;
    int16_t m_lastTime = -1;
    int16_t m_lastSecond = 0;
    int32_t m_mode = -1;
    int32_t m_lotField = 0;  // of the last quote body, for the hand unit
};
