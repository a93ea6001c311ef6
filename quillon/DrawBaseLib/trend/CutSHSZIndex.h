// The Shanghai and Shenzhen composite indices stacked, each with its price
// and volume figure and a title line of name, last value and change.
#pragma once

#include "IndexMinuteSeries.h"
#include "IndexPanels.h"

#include <CutBase.h>
#include <MarketRecords.h>

#include <array>
#include <cstdint>
#include <vector>

class CDrawHorzSplitter;
class CDrawTechKLine;
class CDrawTMajorIndexTrend;
class CDrawTVolume;

// Index 0 is Shanghai and 1 is Shenzhen in the per-index arrays. The accessors do not check i, so
// it must be 0 or 1.
class CCutSHSZIndex : public CCutBase {
    DECLARE_DYNCREATE(CCutSHSZIndex)
public:
    static constexpr int kIndexCount = 2;

    CCutSHSZIndex(const RECT& rect, const StockCodeInfo* stock, CKxView* view);
    ~CCutSHSZIndex() override;

    // Sizes both days from their sub-markets and empties the figures.
    void ResetIndexFigures();

    void Serialize(CArchive& ar) override;
    void RequestData() override;
    // Fills the packet arrays and returns null; type and extra are ignored.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    void DrawCrossCursor(int slot, int y, CKxView* view) override;

    // False until both index records are found or the region is loaded from an archive.
    bool IsReady() const { return m_ready; }
    const StockCodeInfo& IndexStock(int i) const { return m_indices[size_t(i)]; }
    CDrawTMajorIndexTrend* PriceFigure(int i) const { return m_priceFigures[size_t(i)]; }
    CDrawTVolume* VolumeFigure(int i) const { return m_volumeFigures[size_t(i)]; }
    const IndexMinuteSeries& Series(int i) const { return m_series[size_t(i)]; }
    int32_t GetZoomLevel() const { return m_zoomLevel; }
    int32_t GetCursorMinute() const { return m_cursorMinute; }

protected:
    // For dynamic creation: the figures stay null until Serialize builds them.
    CCutSHSZIndex();

private:
    void CreateFigures(CKxView* view);
    void TakeIndexStocks();
    // Splitters and pane heights are paired by position in this list, so its order must not change
    // alone.
    std::vector<CDrawTechKLine*> Figures() const;
    std::vector<IndexPanelSlot> Slots();
    void OnAnswer(const uint8_t* packet, int length, CKxView* view);
    void TellFigures(int i, int32_t firstChanged, CKxView* view);

    std::array<CDrawTMajorIndexTrend*, kIndexCount> m_priceFigures{};
    std::array<CDrawTVolume*, kIndexCount> m_volumeFigures{};
    // One bar below each pane but the last.
    std::array<CDrawHorzSplitter*, 3> m_splitters{};
    // Holds the minute arrays that the figures are given pointers to.
    std::array<IndexMinuteSeries, kIndexCount> m_series;
    std::array<StockCodeInfo, kIndexCount> m_indices{};
    bool m_ready = false;
    // Taken from the first price figure once the figures exist, -1 before that.
    int32_t m_zoomLevel = -1;
    // Slot of the cross cursor shared by the four panes; negative means none.
    int32_t m_cursorMinute = -1;
};
