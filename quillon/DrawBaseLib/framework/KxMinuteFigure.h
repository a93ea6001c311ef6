// The base of every chart figure: one pane (price, volume, indicator) inside
// a region, drawn through its own painter. It keeps the value range, the bar
// and tick positions its subclasses fill with the transforms between index,
// value and point, the pane's title, and the user's drawing tools with their
// creation by mouse, selection, commands, tracking and stored form.
#pragma once

#include "DrawLineTool.h"

#include <FormulaLine.h>
#include <SeriesValue.h>

#include <memory>
#include <vector>

class CFigurePainter;
struct DayRecord;

// HitTest's answer when the figure has taken the mouse for one of its tools.
constexpr int kToolCaptured = -32000;
// The pending command the figure leaves after creating a tool: it matches no
// command, so the presses of the same drag create nothing more.
constexpr int32_t kToolCreationLock = 0x76670000;
// The pending command that starts a rubber band.
constexpr int32_t kToolCommandSelect = 3;
// The view's command for the tool settings.
constexpr UINT kToolSettingsCommand = 30311;
// Flags of the figure's CKxBase flag word.
constexpr uint32_t kFigureFlag = 0x8;
// The main object's state bits the figure reads and sets.
enum FigureViewState : uint32_t {
    kStateTrackTools = 0x200,
    kStateHideTools = 0x400,
    kStatePanMode = 0x8000,
    kStatePanStarted = 0x10000,
    kStatePanStepPending = 0x20000,
};
// Codes handed to OnTrackStep and OnTrackRect.
enum TrackCode : int {
    kTrackPanStart = 5,
    kTrackPanStep = 9,
    kTrackPanFirst = 10,
    kTrackPanEnd = 6,
    kTrackRange = 12,
    kTrackRectangle = 13,
};

// One slot of the bar positions: x of its centre and the subclass's value.
struct BarPosition {
    float x;
    int32_t value;
};
static_assert(sizeof(BarPosition) == 8);

// A point in value space: a data index and a value.
struct FigureValuePoint {
    double index = 0;
    double value = 0;
};

// Both corners of a rectangle in value space.
struct FigureValueRect {
    FigureValuePoint topLeft;
    FigureValuePoint bottomRight;
};

// What TrackSelection is started with: mode 1 left-button drag, 2
// right-button drag, 0 the pending select command; the start point in
// device units; an optional kind (17 or 18: move by dragging).
struct TrackRecord {
    int32_t mode = 0;
    POINT start{};
    const uint8_t* kind = nullptr;
};
constexpr uint8_t kTrackMoveLeft = 17;
constexpr uint8_t kTrackMoveRight = 18;

// The pane's indicator object as the figure and its painter see it; the
// K-line panes give one.
class CTechObjectLink {
public:
    virtual ~CTechObjectLink() = default;
    virtual uint32_t GetTechFlags() const = 0;
    virtual void AddTechFlags(uint32_t mask) = 0;
    virtual void RemoveTechFlags(uint32_t mask) { (void)mask; }
    virtual int32_t GetOutputLineCount() const = 0;
    // 0: the lowest low of the visible bars, 1: the highest high.
    virtual ValuePoint GetExtremePoint(int which) = 0;
    // Output line n of the evaluated formula, or null.
    virtual const FormulaLine* GetOutputLine(int index) const { (void)index; return nullptr; }
};

class CKxMinuteFigure : public CKxDrawObj {
    DECLARE_SERIAL(CKxMinuteFigure)
public:
    // The chart area is the rectangle shrunk by the inset.
    CKxMinuteFigure(const RECT& rect, const RECT& inset);
    ~CKxMinuteFigure() override;

    virtual int Layout(const RECT& rect, CKxView* view, int mode);
    virtual void SetDataCount(int n);
    virtual void SetCellSize(int n);
    virtual void SetGrid(int rows, int value);
    virtual float IndexToX(int index);
    virtual int32_t GetTickX(int index);
    virtual void DrawTools(CChartDC* dc, const RECT* clip);
    virtual FigureValuePoint PointToValue(int x, int y);
    virtual POINT ValueToPoint(double index, double value);
    virtual int32_t PointToIndex(int x, int y, bool exact);
    virtual void RecalAxisScalePos() {}
    virtual RECT GetIndexRangeRect(int from, int to);
    virtual void SetTitle(const char* prefix);
    virtual int SelectTool(CDrawLineTool* tool, CKxView* view, int command, BOOL force);
    virtual int DuplicateTool(CDrawLineTool* tool, CKxView* view);
    virtual int TrackSelection(const TrackRecord& track);
    virtual int OnTrackRect(int x1, int y1, int x2, int y2, int kind);
    virtual int SetBarWidthMode(int mode, int value);
    virtual void SetIndicatorName(const char* name);
    virtual int CanDrawTools();
    virtual RECT GetChartRect();
    virtual int FitValueRange(const SeriesValue& low, const SeriesValue& high);
    // code: a TrackCode, the move kind (17, 18) or 0.
    virtual int OnTrackStep(int mode, POINT from, POINT to, int code);
    virtual int32_t XToIndex(const BarPosition* positions, double spacing, int x);
    virtual int32_t CountIndexesBetween(int x1, int x2);
    virtual CTechObjectLink* GetTechObject() { return nullptr; }
    // Whether bar n rose; the K-line panes answer from their bars.
    virtual bool IsBarRising(int index) { (void)index; return false; }

    BOOL IsKindOfOwnClass() const override;
    // The drawing tools only: their count, then each one's type id and data.
    void Serialize(CArchive& ar) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    BOOL GetDragClipRect(RECT* out, int x, int y) override;
    int DoToolCommand(CKxView* view, int command, BOOL force) override;
    int GetTipText(std::string& text, int x, int y) override;
    HCURSOR GetHandleCursor(int handle) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    int HitTest(int x, int y, CKxView* view, BOOL pressed, LPARAM selected) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    void OnOpen(BOOL open, CKxView* view) override;
    int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view) override;

    // ------------------------------------------------------------ statistics
    // Kinds 1-6 pick the day record's field at byte 4, 8, 12, 16, 24, 20.
    void FindHighLow(int kind, const DayRecord* days, int from, int to, int& highIndex, int& lowIndex, int32_t& high,
                     int32_t& low) const;
    void SumDayField(int kind, const DayRecord* days, int from, int to, double& sum) const;
    int32_t MaxOfRange(const int32_t* values, int from, int to, int32_t startMax, int32_t& min) const;
    int32_t MaxDeviation(const int32_t* values, int from, int to, int32_t base, int32_t start) const;
    // Records of 10 bytes whose first field is an int32.
    int32_t MaxAbove(const void* records, int from, int to, int32_t base, int32_t start) const;
    SeriesValue MaxOfSeries(const SeriesValue* values, int from, int to, const SeriesValue& startMax,
                            double& min) const;
    int32_t CalcRowStep(int32_t range, double& step) const;
    void SetDisplayParams(int volumeUnit, int decimals, int limit);
    // Labelled divisions of the time axis.
    void SetTickCount(int count) { m_nTickCount = count; }

    // ------------------------------------------------------------ tools
    // The tool of a kind on a rectangle, named after its kind; null for a
    // type id that names no kind or when no tool classes are installed.
    CDrawLineTool* CreateTool(int32_t typeId, const RECT& rect);
    // Saves (1) or loads (0) the tools of the main K-line figure in the
    // code's file; the tool classes define it.
    int ExchangeToolFile(const std::string& code, int save);
    CDrawLineTool* FindToolAt(int x, int y, CKxView* view);
    // The tool with a handle at the point becomes the selected one; the old
    // selection and the new one are redrawn. False when no tool is there.
    bool SelectToolAt(int x, int y, CKxView* view);
    void RedrawTool(CDrawLineTool* tool, CKxView* view);
    bool IsSelectedTool(const CDrawLineTool* tool) const { return tool == m_pSelectedTool; }
    void DeselectIfOutside(int x, int y);
    bool IsOnSelectedTool(int x, int y) const;
    const std::vector<CDrawLineTool*>& Tools() const { return m_toolList; }
    CDrawLineTool* GetSelectedTool() const { return m_pSelectedTool; }
    int GetToolHandle() const { return m_nToolHandle; }

    // ------------------------------------------------------------ title and values
    bool TitleContains(const char* text) const;
    const std::string& GetTitle() const { return m_strTitle; }
    FigureValueRect RectToValues(const RECT& rect, int32_t* rangeMax, int32_t* rangeMin);
    RECT ValuesToRect(const FigureValueRect& values);
    CFigurePainter* GetPainter() const { return m_pPainter.get(); }
    void SetPainter(std::unique_ptr<CFigurePainter> painter);
    bool KeepsBarCount() const { return (m_byZoomFlags & 0x1) != 0; }

    // Fields the subclasses fill and read.
    SeriesValue m_valueMax{0.0};
    SeriesValue m_valueMin{0.0};
    int32_t m_nCellSize = 18;
    int32_t m_nRowCount = 0;
    int32_t m_nTickCount = 0;
    int32_t m_nGridValue = 0;
    int32_t m_nSlotCount = 241;
    int32_t m_nBarCount = 0;
    RECT m_rcChart{};
    std::vector<float> m_pRowY;
    std::vector<float> m_pTickX;
    std::vector<BarPosition> m_pBarPos;
    int32_t m_nOption = 1;
    int32_t m_nFigureKind = 1;
    int32_t m_nVolumeUnit = 1000;
    int32_t m_nDecimals = 2;
    uint8_t m_byZoomFlags = 0;
    double m_dRowStep = 0;
    int32_t m_nCursorIndex = -1;
    int32_t m_nDrawnCursorIndex = -1;
    uint8_t m_byCutOption = 0;
    int32_t m_nZoomLevel = -1;
    uint8_t m_byCutFlag = 0;
    int32_t m_nTitleEndX = 0;
    int32_t m_nTitleAux1 = 0;
    int32_t m_nTitleAux2 = 0;
    uint8_t m_byTitleAux = 0;
    std::unique_ptr<CKxBase> m_pTitleObject;
    FigureTextSet m_titleSet;

protected:
    // Creation by name: no painter; its creator gives it one before it draws.
    CKxMinuteFigure();

    // Takes the selected tool out, destroys it and redraws the figure.
    int DeleteSelectedTool(CKxView* view);
    int DeleteAllTools(CKxView* view);
    int CreateToolAt(int32_t command, int x, int y, CKxView* view);
    void SetChartRect(const RECT& rect);
    // The bar slot step of the value transforms, or 0 without positions.
    double SlotStep() const;

    std::vector<CDrawLineTool*> m_toolList;
    CDrawLineTool* m_pSelectedTool = nullptr;
    int32_t m_nToolHandle = 0;
    std::string m_strTitle;
    std::unique_ptr<CFigurePainter> m_pPainter;
};
