// One star of the star field: a security placed by the values of two report
// fields, and the scale that maps those values onto the plot.
#pragma once

#include <kxplat/Geometry.h>

#include <cstdint>
#include <vector>

class StockCodeInfo;
struct StockCode;
struct QuoteExtra;
struct RealTimeQuote;

#pragma pack(push, 1)
struct StarRecord {
    double xValue;
    double yValue;
    uint8_t colourClass;  // 0 up or no quote, 1 down, 2 unchanged
    uint8_t flags;        // bit 0: selected
    StockCodeInfo* stock; // a record without a stock is skipped everywhere

    static constexpr uint8_t kSelected = 0x01;

    bool IsSelected() const { return (flags & kSelected) != 0; }
    // Picture of the chart icon list drawn for this star.
    int32_t GetIconIndex() const;
};
#pragma pack(pop)
static_assert(sizeof(StarRecord) == 18 + sizeof(StockCodeInfo*), "StarRecord is byte-packed");

// Fills the star of a security from its quote (none before the first reply):
// the colour class against the previous close and the values of the two
// fields. Nothing without a record or a stock.
void ComputeStar(StarRecord* star, const RealTimeQuote* quote, const QuoteExtra* extra, StockCodeInfo* stock,
                 uint16_t xField, uint16_t yField);

// The first star, in record order, whose stock has the code; null when none.
StarRecord* FindStarByCode(StarRecord* stars, int32_t count, const StockCode& code);
// Moves the selected bit onto the star (none selected for a null star).
void MarkSelectedStar(StarRecord* stars, int32_t count, const StarRecord* selected);

// Keeps the stars ascending by X value, as every lookup relies on it.
void SortStarsByX(StarRecord* stars, int32_t count);

// Top-left corner of a star's 16 x 16 icon over the value ranges of the plot,
// or false when a value is the invalid marker. Stars outside the ranges sit
// on the plot's edge.
bool StarIconOrigin(const StarRecord& star, const CRect& plot, double xMin, double xMax, double yMin, double yMax,
                    CPoint* origin);

// The value extremes of the star field and the mappings between values and
// points. The figure keeps one; every mapping uses the plot inset by 8 pixels,
// so an icon centred on an extreme still fits.
class StarFieldScale {
public:
    static constexpr int32_t kInset = 8;
    static constexpr uint16_t kChangePercentField = 10057;  // 涨幅%, capped at ±11.1

    struct Extreme {
        int32_t index = 0;
        double value = 0;
    };

    void SetFields(uint16_t xField, uint16_t yField) { m_xField = xField; m_yField = yField; }
    void SetDecimals(int32_t decimals) { m_decimals = decimals; }
    void SetPlotRect(const CRect& plot) { m_plot = plot; }
    const CRect& GetPlotRect() const { return m_plot; }
    CRect GetInsetPlot() const;

    // Extremes over stars [first, last); a negative or reversed range means all.
    void CalcRanges(const StarRecord* stars, int32_t count, int32_t first, int32_t last);

    double XMin() const { return m_xMin.value; }
    double XMax() const { return m_xMax.value; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }

    void PointToValues(int32_t x, int32_t y, double* xValue, double* yValue) const;
    CPoint ValuesToPoint(double xValue, double yValue) const;

    // Stars within 8 pixels of the values (and those drawn on an edge they
    // were clamped to); returns their number.
    int32_t FindStarsNear(const StarRecord* stars, int32_t count, double xValue, double yValue,
                          std::vector<const StarRecord*>* found) const;
    // Nothing outside the plot rectangle.
    int32_t FindStarsAt(const StarRecord* stars, int32_t count, int32_t x, int32_t y,
                        std::vector<const StarRecord*>* found) const;
    // The star nearest to the point in value units, the first on ties; null
    // when none is near it.
    const StarRecord* FindNearestStarAt(const StarRecord* stars, int32_t count, int32_t x, int32_t y) const;

    // The cross cursor after a key: End and Home jump to the right and left
    // edge, the arrows move 1 pixel (80 with Shift); the result stays in the
    // inset plot. Other keys leave it where it is.
    CPoint StepCursor(CPoint cursor, uint32_t key, bool shift) const;

    // Top-left corner of a star's 16 x 16 icon, or false when a value is the
    // invalid marker. Stars outside the range sit on the plot's edge.
    bool StarIconOrigin(const StarRecord& star, CPoint* origin) const;

private:
    void CapChangePercent();

    uint16_t m_xField = 0;
    uint16_t m_yField = 0;
    int32_t m_decimals = 2;
    CRect m_plot;
    Extreme m_xMax;
    Extreme m_xMin;
    double m_yMin = 0;
    double m_yMax = 0;
};
