// The order book of the right-hand panel ("盘"): the latest snapshots of
// the panel's security, one row each, the trade in the first column and
// the five ask and bid levels in the next five, every cell four coloured
// lines. Pushed quotes of the security append a row when the trade changed.
#pragma once

#include "GridRightBase.h"
#include "OrderBookRecords.h"

class CGridBuySellOrder : public CGridRightBase {
    DECLARE_DYNCREATE(CGridBuySellOrder)
public:
    CGridBuySellOrder();
    ~CGridBuySellOrder() override;

    BOOL CreateGridWindow(const RECT& rect, CWnd* parent, UINT id, DWORD style);
    void SetupColumns(const std::string& setName) override;
    using CKxGridTable::BuildDataRequest;
    // The request for the security (null: none, and *length 0). The same
    // security again only scrolls to the last row.
    PacketBuffer BuildDataRequest(StockCodeInfo* const* stock, int serial, int* length);
    void HandleCommData(const CommNotify* notify) override;
    virtual void ParseFuturesBuySellOrderData(const FuturesBuySellOrderEntry* entries, int count);
    virtual void ParseHKBuySellOrderData(const HKBuySellOrderEntry* entries, int count);
    virtual void ParseBuySellOrderData(const BuySellOrderEntry* entries, int count);
    void OnPushData(const uint8_t* packet, const uint8_t* entry, int count, const CommNotify* notify) override;
    BOOL DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                  const int32_t* format = nullptr, CFont* font = nullptr) override;
    BOOL DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                      CFont* font, BOOL erase, int mode, const GridHighlight* highlight) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void ShowHeaderMenu(const std::string&, int, int) override {}
    uint32_t GetStyleFlags() override { return kOrderBookStyle; }

    static constexpr uint32_t kOrderBookStyle = 0x80002;
    static constexpr int kRowHeight = 86;
    // "买卖盘明细\tCtrl+P": the order-book detail page.
    static constexpr UINT kCommandOrderDetail = 26233;

    StockCodeInfo m_stock;
    int32_t m_lastOpenInterest = 0;

private:
    // What every row of one answer or push shares.
    struct RowContext {
        const StockCodeInfo* stock;
        int32_t prevClose;
        int unit;
        int decimals;
        int hand;
    };
    bool TakeRowContext(RowContext& context, int hand);
    // Writes a cell of a row by column index; a missing row is appended
    // with the text. The row written, or -1.
    int WriteCell(int row, int col, const std::string& text);
    void WriteLevels(int row, const RowContext& context, const OrderLevel* ask, const OrderLevel* bid);
    void WriteHongKongLevels(int row, const RowContext& context, int32_t bestAsk, int32_t bestBid,
                             const uint32_t* askVolume, const uint32_t* bidVolume);
    void WriteFuturesLevels(int row, const RowContext& context, int32_t askPrice, uint32_t askVolume,
                            int32_t bidPrice, uint32_t bidVolume, int32_t interest, const std::string& change,
                            const int32_t* counts);
    std::string TradeCell(const RowContext& context, int minute, int32_t price, uint32_t volume, int32_t bestBid);
    void ShowLastRow(int row);
};
