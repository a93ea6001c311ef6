// The figures of a security's minute chart: the price pane with the average
// line, the volume pane and the lower indicators (buy/sell force, volume
// ratio, open interest). The region owns the per-minute arrays and hands
// them over by pointer in a FigureUpdate; the figures only draw them.
#pragma once

#include "TrendScale.h"

#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <GlobalBlock.h>
#include <MinuteRecord.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CKxView;
class TrendLineMap;

// The price figure's title is highlighted while its view is the active view
// of its frame inside a splitter (the pane a split page's keys go to), and
// cleared otherwise.
void HighlightWhileActiveSplitPane(CKxMinuteFigure* priceFigure, CKxView* view);

// Of the figure's count of minutes to draw from its first visible one, those
// a history replay has revealed so far (all of them outside a replay).
int32_t ReplayShownCount(const CDrawTechKLine& figure, int32_t count);

// What the region hands its figures per change.
struct FigureUpdate {
    int32_t count = 0;
    int32_t firstChanged = 0;  // 0: a full update
    int32_t base = 0;          // the previous close
    int32_t high = 0;
    int32_t low = 0;
    int32_t arrayCount = 0;
    const void* const* arrays = nullptr;

    template <typename T>
    const T* Array(int index) const
    {
        return index < arrayCount && arrays ? static_cast<const T*>(arrays[index]) : nullptr;
    }
};

// The scale a minute pane hands out or takes: the price pane's value per
// pixel, half range and minute count; the volume pane's maximum in the
// fourth word. A field holding the invalid marker is not taken.
struct MinuteScaleRecord {
    static constexpr int32_t kInvalid = INT32_MAX;
    double step = kInvalid;
    int32_t halfRange = kInvalid;
    int32_t countOrMaximum = kInvalid;
};
static_assert(offsetof(MinuteScaleRecord, countOrMaximum) == 3 * sizeof(int32_t));

// The region's scale state the price pane reads and raises.
struct TrendScaleState {
    double ratio = 0.0;
    uint8_t mode = kTrendScaleFromData;
};

class CDrawTStockTrend : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStockTrend)
public:
    CDrawTStockTrend(const RECT& rect, OverlayStock* stock, uint32_t painterStyle);
    ~CDrawTStockTrend() override;

    // arrays: minute records, averages (may be null), the line map.
    void Update(const FigureUpdate& update, CKxView* view);
    void SetPriceFormat(float priceUnit, int32_t decimals);
    void SetScaleState(TrendScaleState* state) { m_pScale = state; }
    void SetMode(int32_t mode) { m_nMode = mode; }
    // The region whose title line is drawn over the pane.
    void SetTitleOwner(CKxBase* owner) { m_pTitleOwner = owner; }
    void Draw(CChartDC* dc, const RECT* clip) override;
    void RecalAxisScalePos() override;
    // store 0 copies the scale into the MinuteScaleRecord, else takes it.
    int ExchangeScale(void* scale, int store) override;

    int32_t GetHalfRange() const { return m_nHalfRange; }
    double GetPixelStep() const { return m_dPixelStep; }
    int32_t GetMinuteCount() const { return m_nMinuteCount; }
    int32_t GetBasePrice() const { return m_nBasePrice; }
    TrendValueRange GetValueRange() const;

protected:
    CDrawTStockTrend();
    int32_t HalfHeight() const;
    void RecalcScale();
    std::vector<BarPosition> DevicePositions(int count) const;

    int32_t m_nMode = 1;
    int32_t m_nHalfRange = 0;
    int32_t m_nMinuteCount = 0;
    int32_t m_nBasePrice = 0;
    const MinuteRecord* m_pPrices = nullptr;
    const int32_t* m_pAverages = nullptr;
    const TrendLineMap* m_pOverlayLines = nullptr;
    int32_t m_nHigh = 0;
    int32_t m_nLow = 0;
    float m_fPriceUnit = 1000.0f;
    double m_dPixelStep = 0;
    TrendScaleState* m_pScale = nullptr;
    CKxBase* m_pTitleOwner = nullptr;
};

// An overlaid security drawn in the price pane's frame.
class CDrawTOverlay : public CDrawTStockTrend {
public:
    CDrawTOverlay(const RECT& rect, OverlayStock* stock, int32_t lineId, const std::string& name);

    int32_t GetLineId() const { return m_nLineId; }
    void SetLineId(int32_t lineId) { m_nLineId = lineId; }
    const std::string& SecurityName() const { return m_strName; }
    // The overlay's line colour: the line colour items from key 7 on.
    const ColorItem* GetLineColour() const;
    void Draw(CChartDC* dc, const RECT* clip) override;

    // The overlay's name in the price pane's title line: its left x in the
    // low 16 bits, its width in the high 16 bits.
    static uint32_t PackLabel(int left, int width);
    // Whether the point is on the label, inside the strip at the top of the plot.
    bool LabelHolds(int x, int y, uint32_t label) const;
    // A click on the label selects the overlay, whose line then carries
    // selection marks.
    bool SelectByLabel(int x, int y, uint32_t label, CKxView* view);
    // The selected overlay's line id, process-wide; -1 none.
    static int32_t SelectedLine() { return s_selectedLine; }
    static void SelectLine(int32_t lineId) { s_selectedLine = lineId; }

private:
    int32_t m_nLineId;
    std::string m_strName;
    static int32_t s_selectedLine;
};

class CDrawTVolume : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTVolume)
public:
    CDrawTVolume(const RECT& rect, OverlayStock* stock, uint32_t painterStyle);

    // arrays: volumes, then the minute records whose prices colour the sticks.
    void Update(const FigureUpdate& update, CKxView* view);
    void SetMarketType(uint16_t marketType) { m_marketType = marketType; }
    void Draw(CChartDC* dc, const RECT* clip) override;
    // store 0 copies the maximum into the MinuteScaleRecord, else takes it.
    int ExchangeScale(void* scale, int store) override;

    int32_t GetMaximum() const { return int32_t(m_valueMax.value); }
    const char* GetVolumeTitle() const;
    // The largest maximum of every minute volume pane of the process.
    static int32_t LargestMaximum();

protected:
    CDrawTVolume();

    int32_t m_nMode = 1;
    int32_t m_nCount = 0;
    const int32_t* m_pVolumes = nullptr;
    const MinuteRecord* m_pDirections = nullptr;
    uint16_t m_marketType = 0;
};

// The common part of the lower indicator panes: range, cursor and title.
class CDrawTMinuteIndicator : public CDrawTechKLine {
public:
    void Update(const FigureUpdate& update, CKxView* view);
    // index < 0: the last minute.
    void MoveCursor(int index, CChartDC* dc);
    void Draw(CChartDC* dc, const RECT* clip) override;
    void RecalAxisScalePos() override;

    int32_t GetCount() const { return m_nCount; }
    int32_t GetMaximum() const { return int32_t(m_valueMax.value); }
    int32_t GetMinimum() const { return int32_t(m_valueMin.value); }
    // The title row at the cursor minute; empty without data.
    virtual std::vector<TitleSegment> TitleSegments() const = 0;

protected:
    CDrawTMinuteIndicator(const RECT& rect, OverlayStock* stock, int scaleWidening, int axisTextItem);

    // Takes the arrays; true when there is data to scan.
    virtual bool TakeData(const FigureUpdate& update) = 0;
    virtual void ScanRange(const FigureUpdate& update) = 0;
    virtual void ClearData() = 0;
    virtual void DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count) = 0;
    virtual int32_t LabelDivisor() const { return 1; }
    virtual int32_t LabelDecimals() const { return m_nDecimals; }
    virtual bool CursorFollowsUpdate() const { return true; }
    virtual int MinimumCursorHeight() const { return 1; }
    void DrawTitle(CChartDC* dc);
    std::vector<BarPosition> DevicePositions(int count) const;
    int VisibleCount() const;

    int32_t m_nCount = 0;
    int32_t m_nAxisTextItem;
};

class CDrawTBuySellForce : public CDrawTMinuteIndicator {
public:
    CDrawTBuySellForce(const RECT& rect, OverlayStock* stock);
    void SetDataCount(int n) override;
    std::vector<TitleSegment> TitleSegments() const override;
    // The sticks are drawn only when buy and sell differ somewhere.
    bool DrewSticks() const { return m_bDrewSticks; }

protected:
    bool TakeData(const FigureUpdate& update) override;
    void ScanRange(const FigureUpdate& update) override;
    void ClearData() override;
    void DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count) override;
    int32_t LabelDivisor() const override { return m_nVolumeUnit; }

private:
    const int32_t* m_pBuy = nullptr;
    const int32_t* m_pSell = nullptr;
    GlobalBlock m_difference;
    int32_t m_nCapacity = 0;
    bool m_bDrewSticks = false;
};

class CDrawTVolumeRatio : public CDrawTMinuteIndicator {
public:
    CDrawTVolumeRatio(const RECT& rect, OverlayStock* stock);
    std::vector<TitleSegment> TitleSegments() const override;

protected:
    bool TakeData(const FigureUpdate& update) override;
    void ScanRange(const FigureUpdate& update) override;
    void ClearData() override { m_pRatios = nullptr; }
    void DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count) override;
    int32_t LabelDivisor() const override { return 100; }
    int MinimumCursorHeight() const override { return 2; }

private:
    const int32_t* m_pRatios = nullptr;
};

class CDrawTOpenInterest : public CDrawTMinuteIndicator {
public:
    CDrawTOpenInterest(const RECT& rect, OverlayStock* stock);
    void SetDataCount(int n) override;
    std::vector<TitleSegment> TitleSegments() const override;
    const int32_t* Values() const { return static_cast<const int32_t*>(m_values.Data()); }
    int32_t Capacity() const { return m_nCapacity; }

protected:
    bool TakeData(const FigureUpdate& update) override;
    void ScanRange(const FigureUpdate& update) override;
    void ClearData() override;
    void DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count) override;
    int32_t LabelDecimals() const override { return 0; }
    bool CursorFollowsUpdate() const override { return false; }

private:
    GlobalBlock m_values;
    int32_t m_nCapacity = 0;
};
