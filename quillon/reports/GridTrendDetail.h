// The tick detail of one security: the day's ticks of answer 1537, extended
// live by the real-time push (the Hong Kong tick push for Hong Kong).
#pragma once

#include "DetailPackets.h"
#include "GridTableDetailBase.h"

#include <memory>
#include <vector>

class CGridTrendDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTrendDetail)
public:
    CGridTrendDetail();
    ~CGridTrendDetail() override;

    void SetLinkRecord(const PageItem& item) override;
    std::string GetTableName() override { return {}; }
    void ApplyInitialState() override;
    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify* notify) override;
    void SetupColumns(const std::string& setName) override;
    int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose) override;
    void SortRecords(int field) override;

    virtual void ClearRecords();
    virtual double GetSortValue(const TickRecord* record, const TickRecord* previous, int field);

    // One real-time push entry; entries of markets whose body lacks the
    // quote prices give buy and sell 0.
    void AppendPushedTick(const uint8_t* entry);
    void AppendPushedTicks(const TickRecord* records, int count);

    const std::vector<std::unique_ptr<TickRecord>>& Records() const { return m_arRecords; }
    uint32_t LastTotalVolume() const { return m_nLastTotalVolume; }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void TakeAnswerRecords(const TickRecord* records, int count);
    std::string TimeText(const TickRecord& record) const;

    std::vector<std::unique_ptr<TickRecord>> m_arRecords;
    int32_t m_nHandUnit = 100;
    uint32_t m_nLastTotalVolume = 0;
    int16_t m_nLastDrawnMinute = -1;
};

// The 28-byte request 1537 and, for Hong Kong, the tick push request, as
// the tick detail and the price distribution build them.
PacketBuffer BuildTickDetailRequest(CKxGridTable& table, const StockCodeInfo* focus, int serial, int* length,
                                    std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                    LengthArray* lengths);
