// The day's traded volume of one security by price: each traded price is a
// level with two bars from a centre line, the volume traded at or near the
// bid to the right and at or near the ask to the left, on rows of prices
// centred on the reference price. A cursor line picks a level, whose price
// and volumes the header shows.
#pragma once

#include "DrawRTable.h"

#include <KxDrawObj.h>

#include <cstdint>
#include <string>
#include <vector>

struct TickRecord;

struct PriceLevel {
    int32_t price;
    int32_t bidVolume;  // traded at the bid or nearer to it
    int32_t askVolume;  // traded at the ask or nearer to it
};

// Ticks handed to AddTicks: a day's answer (0x0601) starts afresh.
struct TickBatch {
    int32_t count = 0;
    uint16_t type = 0;
    const TickRecord* ticks = nullptr;
};

// Layout styles in the flag word.
enum PriceLevelStyle : uint32_t {
    kPriceLevelFramed = 0x1000,   // outlined, long captions
    kPriceLevelCompact = 0x2000,  // the lower right cut's
};

class CDrawRPriceLevels : public CKxDrawObj {
public:
    static constexpr uint16_t kDayTicks = 0x0601, kPastDayTicks = 0x0604, kPushedTicks = 0x0A01;

    // margins: left, top, right and bottom distance of the plot.
    CDrawRPriceLevels(const RECT& rect, const RECT& margins);
    ~CDrawRPriceLevels() override;

    // The square 6 device pixels around a handle, in logical units.
    virtual void GetHandleRect(RECT* out, int handle, CKxView* view);

    int MoveTo(const RECT* rect, CKxView* view) override;
    // The day's ticks (28 bytes), or while a past day is shown that day's
    // ticks (44 bytes), which empties the levels.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    // A selecting click picks the level nearest the point; the handle under
    // the point, else 0.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    // Esc, End, Home, Up and Down move or hide the cursor.
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    // ORs the style into the flag word.
    void AddStyle(uint16_t value) { AddFlags(value); }
    void SetStockInfo(const StockCodeInfo* stock, int count, CKxView* view);
    void ClearLevels();
    // Bins the ticks; the reference 0 means the previous close.
    void AddTicks(const TickBatch& batch, CKxView* view, int32_t reference);

    void SetRowHeight(int pixels);
    void SetColumnWidth(int pixels);
    void SetRowCount(int count, bool fixed);
    void SetColumnCount(int count, bool fixed);
    void RecalcGrid();
    // Even row and column counts, so that a line runs through the centre.
    void EvenGrid();
    // At least 54 pixels high and 72 wide; the object grows with the plot.
    void EnsureMinimumPlot();
    static int CalcBarThickness(int plotHeight);
    // The text of a price label; empty for a negative price.
    static std::string PriceLabelText(int32_t value, int32_t priceUnit, int decimals);

    // The index of the level of the price, or where it belongs.
    int FindLevel(int32_t price, bool* found) const;
    // The bar end and centre y of a level's volume; (-1, -1) without a price
    // range.
    POINT LevelPoint(int32_t price, int32_t volume, bool bidSide) const;
    int32_t PointToPrice(int y) const;

    const std::vector<PriceLevel>& Levels() const { return m_levels; }
    const CRect& PlotRect() const { return m_plotRect; }
    int RowCount() const { return m_rowCount; }
    int RowHeight() const { return m_rowHeight; }
    int ColumnCount() const { return m_columnCount; }
    int32_t ReferencePrice() const { return m_referencePrice; }
    int32_t MaxVolume() const { return m_maxVolume; }
    int32_t HalfRange() const { return m_halfRange; }
    int LastLevel() const { return m_lastLevel; }
    bool IsCursorShown() const { return m_cursorShown; }
    int CursorLevel() const { return m_cursorLevel; }
    const std::vector<int>& BarCentres() const { return m_barCentres; }

private:
    bool IsPastDay() const { return TestFlags(kFlagPastDay) != 0; }
    bool IsHongKong() const;
    void PlotFromRect();
    void RebuildRowPrices();
    void AddVolume(int32_t price, int32_t bidVolume, int32_t askVolume);
    void OnPushedQuote(const AnswerPacket& packet, CKxView* view);
    void OnPushedTicks(const AnswerPacket& packet, CKxView* view);
    void OnDayTicks(const AnswerPacket& packet, CKxView* view);
    void RedrawSelf(CKxView* view);
    void SetCursor(int level, CKxView* view);

    // Grid, labels, bars, cursor and header of a chart with levels.
    void DrawChart(CChartDC* dc, const CRect& clip);
    void DrawAxes(CDC* dc, const RECT* clip);
    void DrawGrid(CDC* dc);
    void DrawPriceLabels(CDC* dc, const RECT* clip);
    void DrawVolumeLabels(CDC* dc);
    void DrawBars(CDC* dc);
    void DrawCursor(CDC* dc);
    void DrawHeader(CDC* dc);

    int32_t m_topPrice = 0;
    int32_t m_bottomPrice = 0;
    int32_t m_maxVolume = 0;
    int32_t m_referencePrice = 0;
    int32_t m_halfRange = 0;
    int m_rowHeight = 18;
    int m_rowCount = 0;
    int m_columnWidth = 36;
    int m_columnCount = 0;
    int m_barThickness = 1;
    bool m_rowCountFixed = false;
    bool m_columnCountFixed = false;
    CRect m_plotRect;
    CRect m_margins;
    std::vector<int> m_rowLines;     // bottom line first
    std::vector<int> m_columnLines;  // left line first
    int m_lineWidth = 1;
    int32_t m_priceUnit = 1000;
    int m_decimals = 2;
    int32_t m_lastVolume = 0;
    int32_t m_handUnit = 100;
    double m_volumePerColumn = 0.0;
    double m_priceStep = 0.0;
    std::vector<PriceLevel> m_levels;  // descending prices
    std::vector<int> m_barCentres;
    std::vector<int32_t> m_levelPrices;
    std::vector<int32_t> m_rowPrices;  // bottom line first
    int m_lastLevel = 0;
    bool m_cursorShown = false;
    int m_cursorLevel = 0;
};
