// One pane of a K-line page: the main chart or an indicator pane. It points
// at its stock's bars, owns the pane's indicator and keeps the horizontal
// layout: the visible records, bar and body widths, the x of every visible
// bar, the grid rows and the value range. Built with the minute axis it is
// also the base of the intraday figures: every record gets an evenly spread
// x and there is no indicator.
#pragma once

#include "BarTime.h"
#include "KLineIndicator.h"

#include <KxMinuteFigure.h>

#include <kxplat/Time.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IKLineCut;
class LinkedItemArray;
struct InfoDateGroup;
class StockCodeInfo;
struct DayRecord;
struct OverlayStock;
struct PaneTipTexts;
struct RangeStatistics;
struct RangeStatsControl;

// Kind bits of a pane.
enum KLinePaneKind : uint16_t {
    kPaneMinuteAxis = 0x0001,
    kPaneBarAxis = 0x0002,
    kPaneCost = 0x0004,
    kPaneFlipped = 0x0008,
    kPaneNoAxisFlags = 0x2000,
};

// Change codes of ApplyViewChange.
enum ViewChangeCode : uint8_t {
    kChangeWindowReset = 5,
    kChangeRecalcRange = 6,
    kChangeWindowFromVisible = 7,
    kChangeWindowMove = 8,
    kChangeStep = 9,
    kChangeStepByView = 10,
    kChangeWindowEdge = 11,
    kChangeRangeMenu = 12,
    kChangeRangeRect = 13,
    kChangeFirstVisible = 17,
    kChangeStepAll = 18,
};

// The record of SetBarWidthMode and DragZoom: 1 a bar count, 2 a width,
// 3 and 4 a drag delta; the cursor index that goes with it.
#pragma pack(push, 1)
struct BarWidthRecord {
    uint8_t type = 0;
    float value = 0;
    float cursor = 0;
    float spare = 0;
};
#pragma pack(pop)
static_assert(sizeof(BarWidthRecord) == 13);

// What a range selection or a step hands the view (messages 1024, 1025).
struct RangeSelection {
    uint8_t code = 0;  // 1 a range, 3 a step
    float first = 0;   // bars of a range; the step
    float second = 0;  // last index of a range; end of the window
    BarWidthRecord* width = nullptr;
};

// A data reply as the page hands it to its panes.
struct KLineReply {
    uint16_t type = 0;
    int32_t start = 0;
    int32_t count = 0;
    const DayRecord* records = nullptr;
};
constexpr uint16_t kPushedReply = 0x0A01;

// One output line the indicator asks the pane to draw; width: an optional
// {divisor, width} record (a positive divisor divides the body width).
struct IndicatorLineRequest {
    CChartDC* dc = nullptr;
    FormulaLine* line = nullptr;
    uint32_t style = 0;
    const ColorItem* colour = nullptr;
    int32_t lineIndex = 0;
    const int16_t* width = nullptr;
};
constexpr UINT kViewStepMessage = 1024;
constexpr UINT kViewRangeMessage = 1025;
// The buttons of a pane's title strip, drawn and hit-tested alike: 32,
// 512 (no action) and 64 (close).
constexpr uint32_t kPaneTitleButtons = 0x20 | 0x200 | 0x40;
// The kind of the right-button release that a range selection sends its
// view: the pane under it shows the range's menu.
constexpr UINT kRangeMenuRelease = 38;

class CDrawTechKLine : public CKxMinuteFigure {
    DECLARE_DYNCREATE(CDrawTechKLine)
public:
    // Intraday figures: axisKind -1 gives the minute axis.
    CDrawTechKLine(const RECT& rect, OverlayStock* stock, int axisKind, int zoomLevel);
    // Panes of the K-line page.
    CDrawTechKLine(const RECT& rect, OverlayStock* stock, const char* indicatorName, int zoomLevel,
                   const CDrawTechKLine* copyFrom, const void* formula);
    CDrawTechKLine();
    ~CDrawTechKLine() override;

    static const float kNormalWidths[17];
    static const float kSimpleWidths[17];

    void InitPane(const char* name, int zoomLevel, const CDrawTechKLine* copyFrom, const void* formula);
    int SetIndicator(std::unique_ptr<IKLineIndicator> indicator, CKxView* view);
    void ChangeIndicator(const char* name, const void* formula);
    IKLineIndicator* GetIndicator() const { return m_pIndicator.get(); }
    CTechObjectLink* GetTechObject() override { return m_pIndicator.get(); }
    void SetIndicatorPeriod(const std::string& text);
    void SetIndicatorShowMode(int mode);
    bool IsIndicatorShown() const;
    void SetDataCount(int n) override;

    // ------------------------------------------------------------ zoom and layout
    int32_t SetZoomLevel(int level, CKxView* view, const CDrawTechKLine* copyFrom, int visibleCount);
    bool CheckFitAllLevel(int level);
    int SetBarWidthMode(const BarWidthRecord& record);
    int32_t GetRequiredHistory();
    void RecalAxisScalePos() override;
    virtual void OnBoundsChanged(const RECT& bounds) { (void)bounds; }
    int MoveTo(const RECT* rect, CKxView* view) override;

    // ------------------------------------------------------------ record queries
    float IndexToX(int index) override;
    int32_t GetIndexX(int index) const;
    int32_t FindMaxHighMinLow(int from, int to, int32_t* low) const;
    // FindMaxHighMinLow with the index of each extreme and the volume sum of
    // the records it counted; without such records indexes -1 and values 0.
    int32_t GetRangeExtremes(int from, int to, ValuePoint* low, ValuePoint* high, double* volumeSum) const;
    RECT GetIndexRangeRect(int from, int to) override;
    double GetFirstVisibleOpen() const;
    int32_t FindRecordByDate(int32_t date, int32_t* nearest) const;
    int32_t CountRecordsBetween(int32_t from, int32_t to) const;
    // The statistics of the record's date range, or of the bar selection
    // when both dates are -1; false when the range holds no records.
    bool GetRangeStatistics(RangeStatistics* record);
    // Highest and lowest of the window in percent of its first open.
    bool GetPercentRange(double* high, double* low) const;
    // The data tip of the main chart on record index.
    bool BuildMainChartTip(int index, PaneTipTexts& texts) const;
    // The range statistics dialog from the bar selection, or from its two
    // date pickers; false when a control it reaches is past the array.
    bool FillRangeStatsDialog(std::vector<RangeStatsControl>& controls) const;
    bool UpdateRangeStatsDialog(std::vector<RangeStatsControl>& controls) const;
    bool IsSimpleMode() const;
    bool IsBarRising(int index) override;
    int32_t EncodeBarTime(const SYSTEMTIME& time) const;
    void DecodeBarTime(int32_t barTime, SYSTEMTIME& time) const;

    // ------------------------------------------------------------ tips and marks
    using CKxMinuteFigure::GetTipText;
    // The data tip of record index from the first figure of the pane's title
    // line whose indicator draws a line through the point.
    bool GetTipText(PaneTipTexts& texts, int index, POINT point);
    // The tip of the bar mark under the point (main chart only).
    bool GetMarkTip(PaneTipTexts& texts, int index, POINT point) const;
    int32_t GetLinkState() const { return m_nLinkState; }
    const std::string& GetLinkTarget() const { return m_strLinkTarget; }

    // An indicator of the formula (else of the formula named) for this pane.
    std::unique_ptr<IKLineIndicator> MakePaneIndicator(const char* name, const void* formula);

    // ------------------------------------------------------------ mouse and menus
    // 1 when a mark or the title took the double click.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    // 0 not handled, 1 handled, 2 refused; code receives the cut's answer.
    int HandleTitleClick(int button, int x, int y, uint8_t* code);
    int OnTitleButton(POINT point, uint8_t* code);
    // The presses answer with the cut's code (14 redraw the page, 2 open the
    // menu, 0 redraw the pane); the cut's second offer hands its code in flags.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    // kind 38: the range selection's menu; 1 when a menu was shown.
    int OnRButtonUp(UINT kind, int x, int y, CKxView* view, LPARAM extra) override;
    int OnCommand(UINT id, LPARAM value) override;
    // 1 over the title line; a link under the mouse shows the hand.
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    RECT GetTitleRect() const;

    // ------------------------------------------------------------ scrolling and value range
    virtual void ApplyViewChange(CKxView* view, int value, const uint8_t* change);
    void ScrollTo(CKxView* view, int index);
    bool OnDragScroll(POINT start, POINT end, const uint8_t* change);
    void SetCursorIndex(int index, CKxView* view, CChartDC* dc);
    bool SelectRange(POINT start, POINT end, const uint8_t* change);
    // A right drag's range (kinds 12 and 13) selects its bars.
    int OnTrackRect(int x1, int y1, int x2, int y2, int kind) override;
    int DragZoom(const BarWidthRecord* record);
    bool SetValueWindow(double low, double high, const uint8_t* change);
    virtual SeriesValue GetIndicatorLow();
    virtual SeriesValue GetIndicatorHigh();
    virtual int32_t GetScrollTop() const { return int32_t(m_window.top); }
    virtual int32_t GetScrollBottom() const { return int32_t(m_window.bottom); }
    int32_t PointToIndex(int x, int y, bool exact) override;
    POINT ValueToPoint(double index, double value) override;
    void Refresh(int code, CKxView* view);
    void OnOpen(BOOL open, CKxView* view) override { Refresh(open, view); }
    void RecalcIndicator();
    void LoadReplyData(const KLineReply& reply, CKxView* view, bool follow);

    // ------------------------------------------------------------ painting and replay
    void Draw(CChartDC* dc, const RECT* clip) override;
    int DrawCursorValues(CChartDC* dc, int titleOffset);
    // The title values of this figure on the title line it shares with the
    // members of its pane: they follow those of the member before it.
    RECT GetValueTextRect() const;
    int32_t GetValueTextStart() const;
    void DrawCandles(CChartDC* dc, int first, int count, uint32_t flags);
    int DrawIndicatorShape(const IndicatorLineRequest& request);
    void DrawIndicatorBars(const IndicatorLineRequest& request);
    int32_t HitTestCandles(int x, int y, int first, uint32_t flags, uint32_t style);
    virtual void DrawPeriodGrid(CChartDC* dc);
    virtual void DrawPaneButtons(CChartDC* dc);
    virtual void DrawMoveCost(CChartDC* dc);
    // The indicator's range (flipped for a flipped axis) as the painter's
    // value range, as a paint sets it.
    void ApplyIndicatorRange();
    void DrawCentredPicture(CChartDC* dc, int index, const RECT& rect);
    bool IsReplayActive() const { return m_replay.active != 0; }
    int32_t GetReplayEnd() const { return m_replay.end; }
    int32_t GetReplaySteps() const { return m_replay.steps; }
    void BeginReplay();
    void EndReplay();
    void StepReplay(int delta);
    bool GetRecordTime(int index, SYSTEMTIME* out) const;
    int32_t FindIndexByTime(const SYSTEMTIME& time) const;
    void DrawReplay(CChartDC* dc, CKxView* view);
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    // Intraday figures: top and bottom raise the range ends (-1 none).
    void PaintIndicatorLines(CChartDC* dc, CKxView* view, const StockCodeInfo* stock, bool noFrame, int countLimit,
                             int32_t top, int32_t bottom, int scale);
    // mode 1 follows the visible window, 2 recalculates whole.
    void LoadIndicatorData(const KLineReply& reply, CKxView* view, int mode);
    void SetIndicatorName(const char* name) override;

    // ------------------------------------------------------------ state
    void SetDataList(OverlayStock* stock);
    OverlayStock* GetDataList() const { return m_pDataList; }
    void SetCut(IKLineCut* cut) { m_pCut = cut; }
    IKLineCut* GetCut() const;
    const DayRecord* GetRecords() const { return m_pRecords; }
    uint16_t GetKind() const { return m_kind; }
    void SetKind(uint16_t kind) { m_kind = kind; }
    int32_t GetFirstVisible() const { return m_nFirstVisible; }
    int32_t GetVisibleCount() const { return m_nBarCount; }
    int32_t GetTotalCount() const { return m_nSlotCount; }
    float GetBarWidth() const { return m_fBarWidth; }
    float GetBodyWidth() const { return m_fBodyWidth; }
    void SetFreeScale(bool on) { m_bFreeScale = on; }
    bool IsFreeScale() const { return m_bFreeScale; }
    void SetFixedRows(int rows);
    const RangeSelection& GetSelection() const { return m_selection; }
    void SetSelection(const RangeSelection& selection) { m_selection = selection; }
    int32_t GetValueWindowExtent() const { return m_window.extent; }
    // Whether the tools shown were read from the security's line file, and
    // whether that file holds lines: a figure that never read the file must
    // not write over it.
    struct LineFileState {
        bool read = false;
        bool holdsLines = false;
    };
    LineFileState& LineFile() { return m_lineFile; }

private:
    struct ValueWindow {
        int32_t extent = 0;
        float top = 0;
        float bottom = 0;
        float anchor = 0;
    };
    struct ReplayBlock {
        uint8_t active = 0;
        int32_t steps = 0;
        int32_t start = 0;
        int32_t end = 0;
        int32_t firstShown = 0;
        float savedWidth = 0;
    };

    enum class MarkStrip { Bottom, Memo, Top };
    RECT MarkStripRect(int index, MarkStrip strip) const;
    std::optional<MarkStrip> MarkStripAt(int index, POINT point) const;
    // The bar or, failing it, the first within three bars with notes and
    // one of the marks; -1 when none.
    int32_t FindMarkedBar(int index, uint16_t marks) const;
    const LinkedItemArray* MarkHolders() const;
    bool HasMarkedRecords(int index) const;
    bool BottomMarkTip(PaneTipTexts& texts, int index) const;
    bool MemoMarkTip(PaneTipTexts& texts, int index) const;
    bool InformationMarkTip(PaneTipTexts& texts, int index) const;
    const InfoDateGroup* InformationAt(int index, int32_t* found) const;
    std::vector<CDrawTechKLine*> TitleLineFigures();
    bool BuildLineTip(PaneTipTexts& texts, int index, POINT point);
    int MarkDoubleClick(int index, POINT point);
    // With line selection on and an unlinked view, a hit on an output line
    // over the visible bars selects it.
    bool SelectsIndicatorLine(POINT point);
    bool OnValueAxisClick(int button, POINT point, uint8_t* code);
    int TrackPaneMenu(UINT menuId, POINT point, UINT defaultItem);

    void ResetRange();
    bool SelectionStatsRange(int32_t& first, int32_t& last, int32_t& n) const;
    void FillStatistics(int32_t first, int32_t n, RangeStatistics& record) const;
    bool WriteRangeStats(std::vector<RangeStatsControl>& controls, int32_t first, int32_t n, bool wholeWan) const;
    bool DateStatsRange(int32_t startDate, int32_t endDate, int32_t& first, int32_t& last, int32_t& n) const;
    bool IsMinuteAxis() const { return (m_kind & kPaneMinuteAxis) != 0; }
    float WidthOfLevel(int level) const;
    float LevelSixteenWidth() const { return WidthOfLevel(16); }
    void ApplyZoomWidth(float width);
    void ApplyWidthMode(float width);
    RECT MarginsForLayout();
    bool LayoutMinuteAxis(const RECT& plot);
    bool LayoutBarAxis(const RECT& plot);
    void LayoutRows(int height, int bottom, int top);
    void KeepCursorVisible();
    void HandPainterLayout(const RECT& plot);
    // Hands the painter the first visible index as its x origin (the time
    // labels of a minute axis count from it).
    void SetPainterXOrigin();
    int32_t VisibleEnd() const;
    void RangeOverVisible();
    void ReadIndicatorRange();
    CKxBase* SharedPercentAxisOwner() const;
    void NormaliseRange();
    void RedrawSelf(CKxView* view);
    bool PageInPanMode() const;
    uint32_t DisplayOptions() const;
    void SetPainterRange(CFigurePainter& painter, double low, double high) const;
    void DrawMainChartCost(CChartDC* dc, double low, double high);
    void DrawPane(CChartDC* dc, int first, int count);
    void DrawOutputLine(const IndicatorLineRequest& request, float width);
    void ApplyIntradayRange(double unit, int32_t top, int32_t bottom);
    void RestoreReplayZoom();

    const DayRecord* m_pRecords = nullptr;
    std::unique_ptr<IKLineIndicator> m_pIndicator;
    int32_t m_nFirstVisible = 0;
    float m_fBarWidth = 0.01f;
    float m_fBodyWidth = 0.01f;
    int32_t m_nPendingFirst = -1;
    int32_t m_nTitleOffset = 0;
    int32_t m_nTitleValueEndX = 0;  // where the indicator's title values ended
    OverlayStock* m_pDataList = nullptr;
    int32_t m_nLinkState = -1;
    std::string m_strLinkTarget;
    uint8_t m_bPictureMode = 0;

    IKLineCut* m_pCut = nullptr;
    uint16_t m_kind = kPaneCost;
    bool m_bFixedRows = false;
    bool m_bFreeScale = false;
    int32_t m_nCentreLineMode = 0;
    RECT m_rcPlot{};  // the plot after the margins of the last layout
    int32_t m_nSavedInsets[4]{};
    ValueWindow m_window;
    ReplayBlock m_replay;
    RangeSelection m_selection;
    std::unique_ptr<BarWidthRecord> m_selectionWidth;
    LineFileState m_lineFile;
};
