// The painter every chart figure draws through: it divides the figure's
// rectangle into axis strips and the plot, maps values, indexes and XY
// coordinates to pixels, and draws frame, grid, scales, marks and bars on the
// device context the figure hands it for one paint. Colours and fonts are
// references to the display settings, read at every paint.
#pragma once

#include <SeriesValue.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CBrush;
class CDC;
class CFont;
class CKxBase;
class CKxMinuteFigure;
class CObjectGroup;
class CPen;
class ColorItem;
struct BarPosition;
struct DayRecord;
struct FigureTextSet;
struct FormulaLine;
struct MoveCostState;

// Style bits of the painter.
enum PainterStyle : uint32_t {
    kPainterLeftScale = 0x10,
    kPainterRightScale = 0x40,
    kPainterTimeScale = 0x80,
    kPainterFirstLabel = 0x100,
    kPainterLastLabel = 0x200,
    kPainterTrend = 0x400,
    kPainterFill = 0x800,
    kPainterFrame = 0x1000,
    kPainterZeroLine = 0x2000,
    kPainterDenseGrid = 0x4000,
    kPainterTimeLabels = 0x8000,
    kPainterLeftStrip = 0x10000,
    kPainterTopStrip = 0x20000,
    kPainterRightStrip = 0x40000,
    kPainterBottomStrip = 0x80000,
    kPainterHighlight = 0x100000,
    kPainterSkipFirstTime = 0x800000,
    kPainterSkipLastTime = 0x1000000,
    kPainterPlainLabels = 0x2000000,
    kPainterDefaultStyle = 0x50010,
};

// Scale modes; the others map linearly.
enum PainterScaleMode : int32_t { kScaleLog10 = 4, kScaleLn = 5, kScaleGolden = 7, kScaleQuarters = 8 };

// Font kinds of PrepareFont and GetFont.
enum PainterFontKind : int {
    kFontBigTitle = 0,
    kFontTimeAxis = 4,
    kFontValueAxis = 5,
    kFontPriceAxis = 6,
    kFontPercentAxis = 9,
    kFontUnitLabel = 10,
    kFontStripTitle = 11,
};

// Text alignment codes: x 0 left, 1 centre, 2 right of the anchor; y 0 top,
// 4 middle, 8 bottom.
enum TextAlignCode : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2, kAlignTop = 0, kAlignMiddle = 4,
                           kAlignBottom = 8 };
constexpr int kTextFramed = 0x2;  // DrawTextAt flag

// Point-mark kinds of DrawPointMark.
enum PointMarkKind : int {
    kMarkCross = 1,
    kMarkDiagonalCross = 2,
    kMarkStar = 4,
    kMarkSmallCircle = 8,
    kMarkTriangle = 16,
    kMarkDiamond = 32,
    kMarkSquare = 64,
    kMarkFilledCircle = 128,
    kMarkFilledTriangle = 256,
    kMarkFilledDiamond = 512,
    kMarkFilledSquare = 1024,
    kMarkInvertedSquare = 2048,
    kMarkFilledTriangleDown = 4096,
    kMarkInfoIcon = 8192,
    kMarkText = 0x4000,
};

// The plot: edges, size, and minor and major divisions along each axis.
struct PlotArea {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xMinor = 50;
    int32_t yMinor = 50;
    int32_t xMajor = 10;
    int32_t yMajor = 10;
};

// Three sizes of an axis strip; the first is the strip's width or height.
struct AxisMetrics {
    int32_t size = 0;
    int32_t second = 0;
    int32_t third = 0;
};

// The pens and brushes of rising and falling bars.
struct BarTools {
    CPen* risePen = nullptr;
    CPen* fallPen = nullptr;
    CBrush* riseBrush = nullptr;
    CBrush* fallBrush = nullptr;
};

// What one pass over the bars remembers between bars: the last tower block
// (direction -1 before the first, 1 rising, 0 falling; rows grow downwards),
// the close line's first point and the volume of every bar drawn.
struct BarPassState {
    int32_t towerDirection = -1;
    int32_t towerTop = 0;
    int32_t towerBottom = 0;
    POINT closeFirst{-1, -1};
    double totalVolume = 0;
};

// The record a K-line pane draws its bars with: the line's style word and
// the pane's chart type id.
struct CandleLine {
    uint32_t style = 0;
    int32_t chartType = 0;
};
static_assert(sizeof(CandleLine) == 8);

// Chart type ids of the K-line panes.
enum CandleChartType : int32_t {
    kChartCandles = 28724,
    kChartCloseLine = 28725,
    kChartOhlcBars = 28726,
    kChartTower = 28727,
    kChartEquivolume = 28728,
    kChartNewPrice = 28730,
    kChartPointFigure = 28731,
};

// Candle-pass style bits: no decorations (group pass, extreme labels), and no
// signal icons under the bars.
constexpr uint32_t kCandlePlain = 0x2000;
constexpr uint32_t kCandleNoSignals = 0x80000000u;

// One day of the bar pass as DrawCandle receives it.
struct CandleDraw {
    const CandleLine* line = nullptr;
    const DayRecord* day = nullptr;
    CObjectGroup* group = nullptr;
    BarPassState* state = nullptr;
    bool rose = false;
    int32_t index = 0;
    int32_t x = 0;
    int32_t highY = 0;
    int32_t lowY = 0;
    RECT body{};
    BarTools tools;
};

// Style bits of a formula output line.
enum FormulaLineStyle : uint32_t {
    kStyleStick = 0x1,
    kStyleColorStick = 0x2,
    kStyleVolStick = 0x4,
    kStyleLineStick = 0x8,
    kStyleCrossDot = 0x10,
    kStyleCircleDot = 0x20,
    kStylePointDot = 0x40,
    kStyleDrawings = 0x100,
    kStyleDraw3D = 0x200,
    kStyleCylinder = 0x400,
    kStyleZeroLine = 0x1000,
    kStyleLineDraw3D = 0x8000,
    kStyleNotDrawn = 0x10000,
    kStyleRoundBar = 0x8000000,
    kStyleGradientBar = 0x10000000,
    kStyleNotMaxMin = 0x40000000,
};
// A line colour entry with this pen style draws filled boxes.
constexpr int32_t kPenStyleBoxes = -100;

// One drawing record of an output line with its two points in device units.
struct FormulaPrimitive {
    uint32_t style = 0;
    const ColorItem* lineColor = nullptr;
    POINT from{};
    POINT to{};
    const SeriesValueExt* ext = nullptr;
    int32_t index = 0;
    float width = 0;
};

// An output line's call of the order-mark drawer: the value at index and the
// whole line with its records.
struct OrderMarkArgs {
    uint32_t style = 0;
    const BarPosition* bars = nullptr;
    int32_t start = 0;
    int32_t count = 0;
    const ColorItem* lineColor = nullptr;
    const SeriesValue* values = nullptr;
    int32_t valueCount = 0;
    int32_t index = 0;
    int32_t lineIndex = 0;
};

// One coloured piece of a title row: label, number (0.0: none) and arrow.
#pragma pack(push, 1)
struct TitleSegment {
    const char* label = nullptr;
    double value = 0;
    COLORREF colour = 0;
    int16_t decimals = 0;
    uint8_t flags = 0;  // kSegmentArrow, kSegmentHighlight, kSegmentFall
    uint8_t spare = 0;
};
#pragma pack(pop)
static_assert(sizeof(TitleSegment) == sizeof(void*) + 16);
constexpr uint8_t kSegmentArrow = 0x1;
constexpr uint8_t kSegmentHighlight = 0x2;
// With the arrow: a fall shown by the arrow alone, the number without sign.
constexpr uint8_t kSegmentFall = 0x4;

// What an indicator title line shows: the figure and its title record, the
// output lines with the values of one bar (index < 0: none).
struct TitleBarArgs {
    CKxMinuteFigure* figure = nullptr;
    const FigureTextSet* title = nullptr;
    const std::vector<FormulaLine*>* lines = nullptr;
    int32_t index = -1;
    int32_t decimals = 3;
    uint32_t valueFlags = 0;  // 0x1 arrows before the values
    uint32_t frameFlags = 0;  // 0x800 frames the value-axis strip
    uint32_t iconBits = 0;    // 0x2, 0x4, 0x8 choose the pane icon
    int32_t offset = 0;
};

// Where the last title with a parameter part put its close button.
struct CloseButtonPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// An icon at a point of the XY value space.
struct IconPoint {
    double x = 0;
    double y = 0;
    int32_t icon = 0;
};

// A colour slot points at a settings item; a figure may redirect it.
using ColorSlot = std::unique_ptr<ColorItem*>;

class CFigurePainter {
public:
    explicit CFigurePainter(CKxMinuteFigure* owner);
    virtual ~CFigurePainter();
    CFigurePainter(const CFigurePainter&) = delete;
    CFigurePainter& operator=(const CFigurePainter&) = delete;

    virtual bool SetXYRange(double xOrigin, double yOrigin, double xEnd, double yEnd) = 0;
    virtual void DrawTimeScale();
    virtual void DrawLeftScale();
    virtual void DrawRightScale();
    virtual void DrawPriceScale();
    virtual void DrawPercentScale();
    virtual void DrawGrid();
    virtual void OnDrawHook1() {}
    virtual void OnDrawHook2() {}
    virtual void DrawGridLine(int x1, int y1, int x2, int y2, int width, int penStyle);
    // 1 hit, 0 missed, 2 stop testing.
    virtual int HitTestShape(uint32_t flags, POINT point, RECT rect, int index);
    virtual void DrawMarkIcons(const IconPoint* points, int count, int index, const ColorItem* pen);
    virtual void OnDrawHook3(LPARAM value) { (void)value; }
    virtual POINT XYToPoint(double x, double y);

    // ------------------------------------------------------------ layout
    void ResetDefaults();
    void AttachContext(std::vector<CKxBase*>* figures, std::vector<CObjectGroup*>* groups);
    void SetBounds(const RECT& figureRect);
    void SetOuterRect(int left, int top, int right, int bottom);
    void SetMarginsFromFlags(int left, int top, int right, int bottom);
    // Null for a side outside 0-3.
    AxisMetrics* GetAxisMetrics(int side);
    RECT GetPlotRect() const;
    RECT GetTitleRect() const;
    RECT GetTitleTailRect() const;
    RECT GetAxisStripRect(const RECT& region, uint32_t flags) const;
    void SetFractions(double left, double top, double right, double bottom);

    // ------------------------------------------------------------ value ranges
    // -1.0 (and for the base the invalid marker) keeps the old unit and base;
    // -1 keeps the old divisor, format and option.
    void SetValueRange(double min, double max, double unit, double base, int32_t divisor, int32_t format,
                       int32_t option);
    int32_t SetValueRange2(double xMin, double xMax, double unit, double base, int32_t divisor, int32_t format,
                           int32_t option);
    void SetXUnit(int n);
    int SetYUnit(int n);
    void SetScaleMode(int mode) { m_nScaleMode = mode; }
    bool IsScaleMode(int mode) const { return m_nScaleMode == mode; }
    void SetTextAlign(int x, int y);
    void DrawScales();
    // Pixels above the plot bottom; logarithms of values at or below 0 and
    // huge values end at the plot's edges.
    int32_t ValueToOffset(double value) const;
    void AddScaleValue(double value, bool clear);

    // ------------------------------------------------------------ helpers
    static bool IsValidIntValue(const int32_t* value);
    static bool IsValidFloatValue(const float* value);
    static bool IsValidDoubleValue(const double* value);
    static bool AllValuesValid(std::initializer_list<const int32_t*> values);
    static bool AllDoublesValid(std::initializer_list<const double*> values);
    static double IntPower(float base, int32_t exponent);
    ValuePoint GetExtremePoint(int which) const;
    bool IsOwnerBarRising(int index) const;
    ColorItem GetVertGridColor() const;
    ColorItem GetFrameColor() const;
    ColorItem GetTickColor() const;
    ColorItem GetScaleTextColor() const;
    static bool IsNearEnd(POINT a, POINT b, POINT p);
    static bool IsNearSegment(POINT a, POINT b, POINT p);
    // The region's group list is not empty and its first group holds the owner.
    bool IsCurrentFigureGrouped() const;
    // ------------------------------------------------------------ strip buttons and highlight
    // Kind 1 or 2 of the button strip; empty without a left or right strip.
    RECT GetStripRect(int kind) const;
    // The answer of the button under the point, or -1.
    int HitTestStripButton(int x, int y, uint32_t flags) const;
    void DrawStripButtons(uint32_t flags);
    // Modes: 0 set and clear the region's other figures, 1 replace while
    // set, 2 nothing, 3 replace.
    void SetHighlight(int left, int top, int right, int bottom, const CKxBase* figure, int mode);
    void ClearHighlight();
    RECT GetHighlightRect() const;
    // The first group holding the figure (the owner when null).
    CObjectGroup* FindGroupOf(const CKxBase* figure) const;
    // The next (or previous) member of the figure's group whose state is not 0.
    CKxBase* FindAdjacentFigure(const CKxBase* figure, bool forward) const;
    // The region's object of an id, or null.
    CKxBase* FindContextObject(int32_t id) const;

    // ------------------------------------------------------------ paint cycle, axes, grid, text
    void BeginDraw(CDC* dc);
    int EndDraw();
    void DrawAxes();
    void DrawAxisLines();
    // Step 0 a solid line (the current pen without an entry); step n > 0 a
    // pixel of the entry's colour every n pixels.
    void DrawLine(int x1, int y1, int x2, int y2, int dotStep, const ColorItem* entry);
    int PrepareFont(int kind);
    CFont* GetFont(int kind) const;
    void DrawTextAt(int x, int y, int angle, const std::string& text, int option, int flags, int spare);
    // Where a text of the extent starts for an anchor, angle and alignment.
    static POINT TextOrigin(int x, int y, int angle, SIZE extent, int alignX, int alignY);
    void DrawStripText(const std::string& text, bool atBottom);
    void GetTimeLabelText(int minuteIndex, std::string& text, int last) const;
    static LOGFONT& SharedLogFont();

    // ------------------------------------------------------------ marks, shapes, bars
    void DrawPointMark(int x, int y, int kind, int size, const std::string& text);
    void DrawCircle(int x, int y, int radius);
    void DrawDiagonalCross(POINT centre, int half);
    void DrawRectOutline(int left, int top, int right, int bottom);
    void DrawShadedBar(int left, int top, int right, int bottom, const ColorItem& entry, uint32_t style);
    void DrawCandleFilled(bool rising, int x, int highRow, int lowRow, const RECT& body, const BarTools& tools);
    void DrawTowerStep(BarPassState& state, bool rising, const RECT& body, const BarTools& tools);
    void DrawOhlcBar(bool rising, int x, int highRow, int lowRow, const RECT& body, const BarTools& tools);
    void DrawVolumeBox(const BarPassState& state, const DayRecord& day, bool rising, int x, int highRow, int lowRow,
                       RECT body, const BarTools& tools);
    void DrawCloseLineStep(BarPassState& state, bool rising, int x, const RECT& body, const BarTools& tools);
    void DrawPointFigure(bool rising, int x, int fromRow, int toRow, const RECT& body, const BarTools& tools);
    void DrawSignalIcons(int x, int y, uint8_t recordBits, uint32_t signalFlags);
    // Decorations of the group's indicator objects, then the bar of one day.
    void DrawCandle(const CandleDraw& draw);
    // The bar of the chart type with the tools given.
    void DrawBarOfType(const CandleDraw& draw, const BarTools& tools);
    // The price labels at the lowest and the highest bar; either may be null.
    void DrawExtremeLabels(int x, int highY, int lowY, const ValuePoint* lowest, const ValuePoint* highest);

    // ------------------------------------------------------------ title line
    // The x where the title ended; 0 when there is nothing to show.
    int DrawTitleBar(const TitleBarArgs& args);
    // 1 when a text of the last title bar lies under the point, which then
    // becomes the hot text; else 0.
    int HitTestTitleItem(int x, int y);
    const std::string& GetHotTitleText() const { return m_hotTitleText; }
    // The member before the figure in its group, which shares its title
    // line; null for a group's first member or an ungrouped figure.
    CKxMinuteFigure* PreviousGroupMember(const CKxMinuteFigure& figure) const;
    int DrawCutTitleText(const std::vector<const TitleSegment*>& segments);
    int DrawFigureTitleText(std::initializer_list<const TitleSegment*> segments);
    virtual void DrawLegendLine(COLORREF colour, int row, const std::string& text);
    // Side 2 at the right of the bottom margin, else at its left.
    void DrawPlotCaption(const std::string& text, int side);
    static CloseButtonPosition& LastCloseButton();
    // "name:", with a trailing parameter name of the title's formula
    // replaced by the parameter's value (MAN with N = 5 is "MA5:").
    static std::string OutputLineLabel(const FormulaLine& line, const FigureTextSet& title);
    // The close button's picture for the cursor where it is now.
    std::string CloseButtonPicture(int buttonX) const;

    // ------------------------------------------------------------ formula drawings
    void DrawFormulaPrimitives(FormulaPrimitive primitive);
    // 1 when the record drew the whole figure (or the value is invalid).
    int DrawBigSmallOrders(const OrderMarkArgs& args);
    // Two points through the display settings' 3D line look: mode 2 for
    // LINESTICK lines, else mode 1.
    void DrawStyledLine(POINT from, POINT to, const ColorItem& colour, uint32_t style);
    void SetLinkRect(const std::string& address, const RECT& rect);
    bool HitTestLink(int x, int y);
    std::string GetCurrentLink() const { return m_strCurrentLink; }
    // A .bmp, through the face's skin folder for face >= 1; mode 1 centres
    // it on x widened by the mode's high word.
    bool DrawBitmapFile(CDC* dc, int x, int y, const std::string& file, int face, uint32_t mode);
    bool DrawNumberedBitmap(CDC* dc, int x, int y, int number, int face, uint32_t mode);

    // ------------------------------------------------------------ cost distribution
    // The computed distribution beside the bars, with its text box in the
    // corner of textRect; 0 when nothing was drawn.
    int DrawCostDistribution(const MoveCostState& state, const RECT& textRect, const CKxBase* figure);

    // ------------------------------------------------------------ scales and number text
    static std::string FormatNumber(int decimals, double value);
    static std::string GetUnitLabel(int64_t divisor);
    int MeasureValueLabel(CDC* dc, bool wantLength);
    // The power of ten that shrinks a label, (characters << 16) | width, to
    // fit a strip; 1 when it fits.
    static int64_t LabelDivisor(int strip, int labelLength);
    void MeasureStrips(CDC* dc);
    RECT CalcMargins(SIZE* size, uint32_t flags, CDC* dc);
    void RecalcMargins(CDC* dc);
    bool GetCursorValueText(std::string& text, int ignored, POINT point);
    // The value's signed distance from the base in percent, or the plain value.
    std::string PercentText(double value) const;

    // ------------------------------------------------------------ fields
    std::unordered_map<std::string, RECT> m_linkMap;
    RECT m_rcBounds{};
    uint8_t m_bKeepDC = 0;
    uint8_t m_bPrinting = 0;
    int32_t m_nSavedBkMode = 0;
    int32_t m_nPrintScale = 8;
    uint32_t m_dwStyle = kPainterDefaultStyle;
    int16_t m_nHitKind = -1;
    double m_dMin = 0;
    double m_dMax = 0;
    double m_dValueUnit = 1.0;
    double m_dBaseValue = 0;
    int32_t m_nLabelDivisor = 1;
    int32_t m_nLabelFormat = 0;
    int32_t m_nLabelOption = 0;
    std::vector<double> m_scaleValues;
    double m_dXMin = 0;
    double m_dXMax = 0;
    double m_dXUnit = 1.0;
    double m_dXBase = 0;
    int32_t m_nXDivisor = 1;
    int32_t m_nXFormat = 0;
    int32_t m_nXOption = 0;
    ColorSlot m_ppBackColor;
    ColorSlot m_ppVertGridColor;
    ColorSlot m_ppHorzGridColor;
    ColorSlot m_ppFrameColor;
    ColorSlot m_ppTickColor;
    ColorSlot m_ppScaleTextColor;
    ColorSlot m_ppTitleColor;
    double m_dXScale = 0;
    double m_dYScale = 0;
    double m_dXOrigin = 0;
    double m_dYOrigin = 0;
    double m_dXEnd = 0;
    double m_dYEnd = 0;
    double m_dLeftFrac = 0;
    double m_dTopFrac = 0;
    double m_dRightFrac = 1.0;
    double m_dBottomFrac = 1.0;
    int32_t m_nMinSide = 0;
    int32_t m_nTextAlignX = 0;
    int32_t m_nTextAlignY = 0;
    uint8_t m_bHideRightScale = 0;  // set by figures that draw no right scale
    int32_t m_nScaleMode = 0;
    int32_t m_margins[4] = {};
    AxisMetrics m_axisMetrics[4];
    std::vector<CKxBase*>* m_pContext = nullptr;
    std::vector<CObjectGroup*>* m_pGroups = nullptr;
    CKxMinuteFigure* m_pOwner = nullptr;
    RECT m_rcOuter{};
    RECT m_rcFigure{};
    CDC* m_pDC = nullptr;
    CDC* m_pGraphics = nullptr;  // the layer draws the smoothed figures on the same DC
    POINT m_ptResult{};
    RECT m_rcHighlight{};
    PlotArea m_plot;
    uint8_t m_byGapLeft = 3;
    uint8_t m_byGapTop = 3;
    uint8_t m_byGapRight = 3;
    uint8_t m_byGapBottom = 4;
    int32_t m_nXMajorStep = 5;
    int32_t m_nYMajorStep = 5;
    std::string m_strCurrentLink;

protected:
    struct TitleItem {
        RECT rect;
        std::string text;
    };
    // Draws a text of the title bar and keeps where it stands for the hit test.
    void DrawTitleItem(int x, int y, const std::string& text);
    // The segments in order; a highlighted label is filled over the whole
    // strip (else over the text height).
    int DrawSegments(const TitleSegment* const* first, const TitleSegment* const* last, bool fullStrip);
    // Labels shrunk to fit the strip: the divisor applied to min and max.
    int64_t ShrinkLabels(int strip, double& min, double& max);
    bool KeepsFixedBarCount() const;
    // The left or the right value scale of a K-line or indicator pane.
    void DrawValueScale(bool left);
    void DrawLabel(int x, int y, const std::string& text, COLORREF colour, int flags = 0);
    double LabelValue(double value) const;
    COLORREF LabelColor(double value, double reference) const;
    COLORREF RowColor(int row, int middle) const;

private:
    std::vector<TitleItem> m_titleItems;
    std::string m_hotTitleText;
};

// The display settings' colour item of an id (never null for ids 2-140).
ColorItem* GetChartColorItem(int id);
