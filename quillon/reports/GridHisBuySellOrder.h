// The order-book detail ("[买卖盘明细]"): every order-book snapshot of one
// security on one trading day, today's or an earlier one, one row each,
// paged like the tick detail. While today is shown pushed quotes append
// snapshots.
#pragma once

#include "GridTrendDetail.h"
#include "OrderBookRecords.h"

#include <memory>
#include <vector>

class CGridHisBuySellOrder : public CGridTrendDetail {
    DECLARE_DYNCREATE(CGridHisBuySellOrder)
public:
    // The owner window is taken as the siblings take it and not kept.
    explicit CGridHisBuySellOrder(CWnd* owner = nullptr);
    ~CGridHisBuySellOrder() override;

    void SetLinkRecord(const PageItem& item) override;
    void RequestData(int a, int b, int c, int d) override;
    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify* notify) override;
    void ApplyPushedData(const uint8_t* entry, int count);
    // A record from a real-time entry's body (the market's layout).
    void ConvertPushBody(BuySellOrderEntry& record, const uint8_t* entry) const;
    void SetupColumns(const std::string& setName) override;
    void ApplyInitialState() override;
    int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose) override;
    void SortRecords(int field) override;
    double GetOrderSortValue(const BuySellOrderEntry& record, int field) const;
    void ClearRecords() override;
    BOOL DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                  const int32_t* format = nullptr, CFont* font = nullptr) override;
    BOOL DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                      CFont* font, BOOL erase, int mode, const GridHighlight* highlight) override;
    // 26217 "选择日期", 26234 "前一日", 26235 "后一日".
    int OnTableCommand(UINT command);
    // The table window's forward of the page menu's commands.
    int OnColumnCommand(UINT id) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

    // The market's current trading date; 0 when the market is unknown.
    int32_t TradingDate() const;
    bool ShowsToday() const;
    // "后一日" is offered only while an earlier day is shown.
    bool CanShowNextDay() const { return m_selectedDate < TradingDate(); }
    const std::vector<std::unique_ptr<BuySellOrderEntry>>& Orders() const { return m_orders; }
    const BuySellOrderRequest* RememberedRequest() const { return m_pRequest.get(); }

    std::unique_ptr<BuySellOrderRequest> m_pRequest;
    int32_t m_selectedDate = 0;

    static constexpr UINT kCommandChooseDay = 26217;
    static constexpr UINT kCommandPreviousDay = 26234;
    static constexpr UINT kCommandNextDay = 26235;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnDestroy() override;

private:
    void ShowTitle();
    void TakeAnswer(const uint8_t* answer, int count);
    // Shows a day; a day after the trading date is refused.
    void SelectDay(int32_t day);

    std::vector<std::unique_ptr<BuySellOrderEntry>> m_orders;
};
