// The minute-by-minute detail of a market index (every minute, or every
// fifth): value, change, rising and falling counts, amounts and volumes.
#pragma once

#include "GridTableDetailBase.h"

#include <memory>
#include <vector>

#pragma pack(push, 1)
struct IndexMinuteRecord {
    int32_t value;
    uint32_t totalVolume;
    float totalAmount;
    int16_t rising;
    int16_t falling;
    int16_t minuteIndex;
    uint32_t intervalVolume;  // since the previous record
    float intervalAmount;
};
#pragma pack(pop)
static_assert(sizeof(IndexMinuteRecord) == 26);

class CGridMajorIndexDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridMajorIndexDetail)
public:
    CGridMajorIndexDetail();
    ~CGridMajorIndexDetail() override;

    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify* notify) override;
    void ApplyInitialState() override;
    void SetupColumns(const std::string& setName) override;
    std::string GetTableName() override { return {}; }
    int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose) override;
    void SortRecords(int field) override;

    void ClearRecords() { m_arRecords.clear(); }
    void AppendPushedMinute(const uint8_t* entry);
    double GetSortValue(const IndexMinuteRecord& record, int field) const;

    const std::vector<std::unique_ptr<IndexMinuteRecord>>& Records() const { return m_arRecords; }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    bool IsFiveMinuteDetail() const { return m_PageItem.value0 == 103; }
    void TakeAnswer(const uint8_t* records, int count);

    std::vector<std::unique_ptr<IndexMinuteRecord>> m_arRecords;
    int32_t m_nLastValue = 0;
    uint32_t m_nLastVolume = 0;
    float m_fLastAmount = 0;
    int16_t m_nLastRising = 0;
    int16_t m_nLastFalling = 0;
};
