// The price distribution of one security: for every price traded today the
// volume at that price, its share of the day, and its split into trades
// at the ask side (外盘) and at the bid side (内盘), drawn as bars meeting at
// the boundary of their two columns.
#pragma once

#include "DetailPackets.h"
#include "GridTableDetailBase.h"

#include <array>
#include <memory>
#include <vector>

struct PriceLevel {
    int32_t price;  // unique in the list
    int32_t volume;
    int32_t inner;  // 内盘
    int32_t outer;  // 外盘
};
static_assert(sizeof(PriceLevel) == 16);

class CGridSpread : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridSpread)
public:
    CGridSpread();
    ~CGridSpread() override;

    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify* notify) override;
    void SetupColumns(const std::string& setName) override;
    int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose) override;
    void SortRecords(int field) override;
    BOOL CanDragSelect(int row, int col) override;
    std::string GetTableName() override { return {}; }
    int SetCellString(int row, int col, const std::string& text, int flags,
                      const GridHighlight* highlight = nullptr) override;
    BOOL DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc, CFont* font,
                      BOOL erase, int mode, const GridHighlight* highlight) override;
    BOOL DrawCellValue(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                       CFont* font, float largest, float smallest) override;

    virtual void ApplyPushEntry(const uint8_t* entry, int count);

    void AddTicks(const TickRecord* records, int count);
    void ClearLevels();
    // The level of a price in the price-ordered list, or null.
    PriceLevel* FindLevel(int32_t price);
    void SplitTickVolume(PriceLevel& level, const TickRecord& tick);
    void SplitPushVolume(PriceLevel& level, const uint8_t* entry);
    // maxInner, minInner, maxOuter, minOuter over all levels.
    std::array<int32_t, 4> GetLevelRanges() const;
    void AdjustBarColumns();
    double GetSortValue(const PriceLevel& level, int field) const;

    // Levels in display order (price order until a sort).
    const std::vector<PriceLevel*>& DisplayLevels() const { return m_arDisplay; }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void InsertLevel(std::unique_ptr<PriceLevel> level);
    void RebuildDisplayOrder();
    // The (low, high) hands of the common scale of both bar columns; false
    // when nothing is drawn.
    bool BarScale(int32_t& low, int32_t& high) const;

    // Descending prices: pushes find and insert levels here even while the
    // display is sorted by another column.
    std::vector<std::unique_ptr<PriceLevel>> m_arLevels;
    std::vector<PriceLevel*> m_arDisplay;
    int32_t m_nSortField = -1;
    uint32_t m_nLastTotalVolume = 0;
    uint32_t m_nDayTotalAtTick = 0;
    std::array<uint8_t, 112> m_SavedBody{};
    TickRecord m_LastTick{};
};
