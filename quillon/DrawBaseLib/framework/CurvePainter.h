// The painter every figure is given: the figure painter with the XY mapping
// and the series drawers of minute charts and indicators (sticks, curves,
// price lines with their marks) and the hit tests that find the bar under
// the mouse.
#pragma once

#include "FigurePainter.h"
#include "KxMinuteFigure.h"
#include "MinuteRecord.h"

// Series drawers read the x of each bar from the positions (device units);
// an invalid (0x7FFFFFFF) or missing (0x80000000) value is not drawn.

// Volume sticks coloured by the change of the bar's price (or of the
// parallel array) against the bar before.
struct UpDownStickArgs {
    const BarPosition* positions = nullptr;
    const MinuteRecord* minutes = nullptr;  // DrawUpDownSticks compares their prices
    const int32_t* compare = nullptr;       // DrawUpDownSticksByArray compares these
    const int32_t* values = nullptr;
    int32_t count = 0;
    int32_t max = 0;
    int32_t min = 0;
    const ColorItem* rise = nullptr;
    const ColorItem* fall = nullptr;
};

// Sticks up (positive values) and down from the plot's middle.
struct CentredStickArgs {
    const BarPosition* positions = nullptr;
    const int32_t* values = nullptr;
    int32_t count = 0;
    int32_t max = 0;
    const ColorItem* up = nullptr;
    const ColorItem* down = nullptr;
};

constexpr uint32_t kLineToRightEdge = 0x20000000;

// A polyline of a 32-bit series between a minimum and a maximum.
struct CurveArgs {
    uint32_t style = 0;  // kLineToRightEdge runs the line on to the plot's right edge
    const BarPosition* positions = nullptr;
    const int32_t* values = nullptr;
    int32_t count = 0;
    int32_t max = 0;
    int32_t min = 0;
    const ColorItem* line = nullptr;
};

// A minute price line: positions in painter x-units, values with their
// information flag (a mark at the plot's top above the point after it).
struct TrendLineArgs {
    uint32_t flags = 0;  // kLineToRightEdge
    const BarPosition* positions = nullptr;
    const MinuteRecord* values = nullptr;
    int32_t count = 0;
    int32_t top = 0;     // the value at the plot's top
    int32_t bottom = 0;  // the value at the plot's bottom
    const ColorItem* colour = nullptr;
    bool selected = false;  // carries selection marks
};

// Bars are indexed from the first visible one: day i sits at position
// i - first.
struct CandleHitArgs {
    uint32_t style = 0;  // 0x4000 leaves the hit kind alone
    POINT point{};
    const BarPosition* positions = nullptr;
    const DayRecord* days = nullptr;
    int32_t first = 0;
    int32_t count = 0;
    int32_t barWidth = 0;
};

// The K-line bar pass: day i sits at position i - first.
struct CandlePassArgs {
    const CandleLine* line = nullptr;
    const BarPosition* positions = nullptr;
    int32_t positionCount = 0;
    const DayRecord* days = nullptr;
    int32_t first = 0;
    int32_t count = 0;
    int32_t barWidth = 0;
    const ColorItem* risePen = nullptr;
    const ColorItem* fallPen = nullptr;
    const ColorItem* riseFill = nullptr;
    const ColorItem* fallFill = nullptr;
};

// One output line of an evaluated formula over a range of bars; bars and
// values are both indexed from 0, drawn from start.
struct FormulaOutputArgs {
    uint32_t style = 0;
    const BarPosition* bars = nullptr;
    int32_t firstBar = 0;  // the figure's bar of bars[0]
    int32_t barCount = 0;
    const SeriesValue* values = nullptr;
    int32_t start = 0;
    int32_t count = 0;
    float width = 0;
    const ColorItem* lineColor = nullptr;
    const ColorItem* riseLine = nullptr;
    const ColorItem* fallLine = nullptr;
    const ColorItem* riseFill = nullptr;
    const ColorItem* fallFill = nullptr;
    int32_t lineIndex = 0;
    const uint16_t* stickSplit = nullptr;  // lines sharing a bar, width of one
    FormulaLine* line = nullptr;
};

// Line styles the curve hit test tells apart.
enum CurveLineStyle : uint32_t {
    kLineStick = 0x1,
    kLineColorStick = 0x2,
    kLineVolStick = 0x4,
    kLineLineStick = 0x8,
    kLineDotStyles = 0x70,
    kLine3D = 0x200,
    kLineNotDrawn = 0x10000,
    kLineHighLow = 0x40000,
};

struct CurveHitArgs {
    uint32_t style = 0;
    POINT point{};
    const BarPosition* positions = nullptr;
    const SeriesValue* values = nullptr;
    int32_t first = 0;
    int32_t count = 0;
    const DayRecord* days = nullptr;  // for kLineHighLow
    int32_t barWidth = 0;
    int32_t lineIndex = 0;
    int32_t splitStickWidth = 0;  // 0: the sticks are not split among lines
};

// A rectangle in XY values; -1 marks a coordinate that is not set.
struct ValueRect {
    float left = -1;
    float top = -1;
    float right = -1;
    float bottom = -1;
};

class CCurvePainter : public CFigurePainter {
public:
    explicit CCurvePainter(CKxMinuteFigure* owner);

    bool SetXYRange(double xOrigin, double yOrigin, double xEnd, double yEnd) override;
    virtual POINT FloatToPoint(float x, float y);
    virtual void PointToXY(POINT point, float& x, float& y) const;
    virtual void DrawUpDownSticks(const UpDownStickArgs& args);
    virtual void DrawUpDownSticksByArray(const UpDownStickArgs& args);
    virtual void DrawCentredSticks(const CentredStickArgs& args);
    virtual void DrawTrendLine(const TrendLineArgs& args);
    virtual void DrawCurve(const CurveArgs& args);
    virtual void DrawFormulaOutput(const FormulaOutputArgs& args);
    // A mark when x lies more than gap past the last mark; 1 when drawn.
    virtual int DrawMarkIfApart(int x, int height, int& lastMarkX, int gap);
    virtual void DrawCandles(const CandlePassArgs& args);
    virtual int32_t HitTestCandles(const CandleHitArgs& args);
    virtual int32_t HitTestCurve(const CurveHitArgs& args);

    // The rectangle's corners mapped to points (unset ones stay -1), then
    // the shape test.
    int HitTestValueShape(uint32_t flags, POINT point, const ValueRect& rect, int index);
    void DrawMarkAt(int x, int height, int kind, int size);

private:
    // Heights above the plot bottom of a value between a minimum and a maximum.
    int32_t SeriesHeight(double value, double min, double max) const;
    void DrawUpDown(const UpDownStickArgs& args, bool (*falls)(const UpDownStickArgs&, int));
};
