// The daily trade detail of one security: its K-line records of one period
// with change and five-record averages, paged oldest first; paging to the
// first pages asks for older history.
#pragma once

#include "GridTableDetailBase.h"

#include <DayRecord.h>
#include <GlobalBlock.h>

#include <memory>

#pragma pack(push, 1)
// Bytes 20-39 of request 1026; the received counts grow with every answer.
struct HistoryRequestBlock {
    int16_t multiple;        // base periods per record
    int16_t receivedLocal;   // records from the local data session
    int32_t receivedServer;  // records from the server; -1 after a link
    uint16_t wanted;
    int16_t baseKind;  // 192 minute, 48 five minutes, 16 day, 224 seconds
    StockCode code;
};
static_assert(sizeof(HistoryRequestBlock) == 20);

struct DayDisplayRecord {
    DayRecord day;
    int32_t averageClose;
    int32_t averageVolume;
};
static_assert(sizeof(DayDisplayRecord) == 48);
#pragma pack(pop)

class CGridTechDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTechDetail)
public:
    CGridTechDetail();
    ~CGridTechDetail() override;

    void SetLinkRecord(const PageItem& item) override;
    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify* notify) override;
    void OnPageKey(UINT key) override;
    void RefreshData(int flag, int arg) override;
    BOOL FocusLastRowOnSetup(int) override { return m_nPageAnchor == -1; }
    void SetupColumns(const std::string& setName) override;
    std::string GetTableName() override { return {}; }
    int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose) override;
    void SortRecords(int field) override;

    int RawCount() const { return m_nRawCount; }
    int DisplayCount() const { return m_nDisplayCount; }
    const DayRecord* RawRecords() const { return static_cast<const DayRecord*>(m_pRawBlock->Data()); }
    const DayDisplayRecord* DisplayRecords() const
    {
        return static_cast<const DayDisplayRecord*>(m_pDisplayBlock->Data());
    }
    const HistoryRequestBlock& RequestBlock() const { return m_Block; }
    bool WantsMoreHistory() const { return m_bMoreHistory != 0; }
    int PageAnchor() const { return m_nPageAnchor; }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void MergeRecords(const DayRecord* records, int count);
    void BuildDisplayRecords();
    void RebuildPages();

    HistoryRequestBlock m_Block{};
    int32_t m_nPeriod = 0;
    std::string m_strPeriodName;
    // Replaced whole, so that a failed allocation keeps the old block.
    std::unique_ptr<GlobalBlock> m_pRawBlock = std::make_unique<GlobalBlock>();
    int32_t m_nRawCount = 0;
    std::unique_ptr<GlobalBlock> m_pDisplayBlock = std::make_unique<GlobalBlock>();
    int32_t m_nDisplayCount = 0;
    int32_t m_bMoreHistory = 1;
    int32_t m_nPageAnchor = -1;
};
