// The sector-index region: six index minute trends of the page's market in
// two rows of three, price lines only, each titled with its name, last value
// and change.
#pragma once

#include "IndexMinuteSeries.h"
#include "IndexPanels.h"

#include <CutBase.h>
#include <MarketRecords.h>

#include <array>
#include <cstdint>
#include <vector>

class CDrawSplitter;
class CDrawTMajorIndexTrend;

class CCutMulIndex : public CCutBase {
    DECLARE_DYNCREATE(CCutMulIndex)
public:
    static constexpr int kIndexCount = 6;

    CCutMulIndex(const RECT& rect, const StockCodeInfo* stock, CKxView* view);
    ~CCutMulIndex() override;

    // Sizes every index's day from its sub-market and empties the figures.
    void ResetIndexFigures();

    void RequestData() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    void DrawCrossCursor(int slot, int y, CKxView* view) override;
    void Serialize(CArchive& ar) override;
    int32_t GetCursorMinute() const { return m_cursorMinute; }

    const StockCodeInfo& IndexStock(int i) const { return m_indices[size_t(i)]; }
    CDrawTMajorIndexTrend* Figure(int i) const { return m_figures[size_t(i)]; }
    const IndexMinuteSeries& Series(int i) const { return m_series[size_t(i)]; }
    int32_t GetZoomLevel() const { return m_zoomLevel; }
    // The colour item of an index's title: rise, flat or fall.
    int TitleColourItem(int i) const;

protected:
    CCutMulIndex();

private:
    void CreateFigures(CKxView* view);
    void PickIndices(const StockCodeInfo& stock);
    std::vector<IndexPanelSlot> Slots();
    void OnAnswer(const uint8_t* packet, int length, CKxView* view);
    void TellFigure(int i, int32_t firstChanged);

    std::array<CDrawTMajorIndexTrend*, kIndexCount> m_figures{};
    std::array<CDrawSplitter*, 3> m_splitters{};
    std::array<IndexMinuteSeries, kIndexCount> m_series;
    std::array<StockCodeInfo, kIndexCount> m_indices{};
    bool m_ready = false;
    int32_t m_zoomLevel = -1;
    int32_t m_cursorMinute = -1;
};
