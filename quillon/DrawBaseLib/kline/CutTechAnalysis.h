// The region of a K-line page: one main stock with up to three overlaid
// stocks, and a column of panes (groups of K-line figures) under a common
// date axis. It owns the stocks' records and the pane groups; figures and
// splitter bars are children of the region.
#pragma once

#include "DrawTechKLine.h"
#include "KLineCut.h"
#include "KLinePageState.h"
#include "LiveBar.h"
#include "OverlayStock.h"

#include <CutBase.h>
#include <DrawPicture.h>
#include <DropRecord.h>
#include <HistoryRecord.h>
#include <KxView.h>
#include <ObjectGroup.h>

#include <ExRights.h>
#include <InfoRecords.h>
#include <MemoIndex.h>
#include <TypedObject.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CDrawHorzSplitter;
class CMainDataManager;
class CCutTechAnalysis;
class CExpression;
class CObjectGroup;
struct RangeStatistics;

// Fixed ids of the default panes.
enum KLinePaneId : int32_t {
    kPaneIdMain = 0x20000,
    kPaneIdVolume = 0x20001,
    kPaneIdMacd = 0x20002,
    kPaneIdNetValue = 0x20003,
    kPaneIdCompared = 0x20004,
};
// Drop targets that are not a figure.
constexpr int32_t kDropNewTopPane = -100;
constexpr int32_t kDropNewBottomPane = -200;

// Painter bits the panes use: the pane drawing the date axis, normal price
// coordinates (clear: percentages), and the bars of an overlaid stock.
constexpr uint32_t kPaneDrawsTimeAxis = 0x80000;
constexpr uint32_t kPaneNormalCoordinates = 0x2000000;
constexpr uint32_t kFigureOverlay = 0x40000;

// The flag by which the page view moves an object's handle with the mouse.
constexpr uint32_t kFlagTakesHandleDrags = 0x2;
// Global display option: the cross cursor is on.
constexpr uint32_t kOptionCrossCursor = 0x200;
// Global display option: the value axis stands right of the panes.
constexpr uint32_t kOptionValueAxisRight = 0x100000;

// What F1 and F2 hand the view to open the stock's detail report.
struct DetailReportRequest {
    int32_t kind = 101;
    int32_t reserved = 0;
    const DayRecord* records = nullptr;
    const int32_t* count = nullptr;
    const StockCodeInfo* stock = nullptr;
    int32_t spare[4] = {};
};

// What a point of the page shows: its bar, the stock, the value of the
// value tip and the period.
struct PointInfo {
    DayRecord bar{};
    StockCode stock{};
    double value = 0;
    int32_t period = 0;
};

// The colour text of the watermark: "r,g,b" (missing parts 0, each cut to
// 8 bits); empty gives white.
COLORREF ParseWatermarkColour(const std::string& text);

// A date label drawn on the time axis: its text's x and width.
struct DateLabel {
    int32_t x = 0;
    int32_t width = 0;
};

// What opens the information item of a bar in the information browser: the
// settings file and key of the information path, the stock, the page's
// information index and the item.
struct InfoMineOpen {
    const char* iniFile = nullptr;
    const char* pathKey = nullptr;
    const StockCodeInfo* stock = nullptr;
    const InfoIndexList* list = nullptr;
    const InfoRecord* item = nullptr;
};
using InfoMineOpener = std::function<bool(const InfoMineOpen&)>;
// The program's information browser; none installed opens nothing.
void SetInfoMineBrowser(InfoMineOpener browser);
// Opens the item in the installed browser; false when none is installed.
bool OpenInfoMineBrowser(const InfoMineOpen& open);
// What hides the program's history window when a page changes its stock.
void SetHistoryWindowHider(std::function<void()> hide);

// What command 28729 hands the view; the view puts the window it opened.
struct DataEditRequest {
    CCutTechAnalysis* cut = nullptr;
    HWND window{};
};

// Chart styles of the main stock's bars.
constexpr int32_t kMainStyleNormal = 28748;
constexpr int32_t kMainStyleMerged = 28749;

// A pane of a layout: its first indicator and the ones drawn over it. The
// page view hands its indicator-group records to the chart as a layout, so
// the two are one type.
using PaneDescription = IndicatorGroupRecord;
using PaneDescriptions = std::vector<PaneDescription>;
// "A,B;C;" -> {A, {B}}, {C}.
PaneDescriptions ParsePaneLayout(const std::string& text);

// The page record as the region reads it.
struct KLinePageRecord {
    int32_t period = 6;
    uint8_t pageOption = 0;
    std::string periodTitle;
};

#pragma pack(push, 1)
// The day-data request parameters.
struct DayDataParams {
    int16_t unitsPerBar = 0;
    int16_t carried = 0;
    int32_t start = 0;
    uint16_t barCount = 0;
    int16_t dataKind = 0;
    StockCode code{};
};
static_assert(sizeof(DayDataParams) == 20);

struct DayDataRequest {
    uint16_t type = 0x0402;
    uint8_t serial = 0;
    uint8_t operatorBits = 0;
    uint32_t requester = 0;
    StockCode code{};
    uint16_t version = 3;
    uint16_t flags = 0x0080;
    int16_t unitsPerBar = 0;
    int16_t carried = 0;
    int32_t start = 0;
    uint16_t barCount = 0;
    int16_t dataKind = 0;
    StockCode codeAgain{};
    uint32_t reserved = 0;
};
static_assert(sizeof(DayDataRequest) == 44);

// What the detail table of the cursor bar gets (the layout of a DayRecord):
// the bar, its volume over the divisor, and the previous bar's close where
// the record keeps its marks.
struct CursorDetailRecord {
    int32_t date = 0;
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
    int32_t amount = 0;
    uint32_t volume = 0;
    int32_t netValue = 0;
    int32_t previousClose = 0;
    int32_t notes = 0;
};
static_assert(sizeof(CursorDetailRecord) == 40);
#pragma pack(pop)

// Kinds of the detail table.
enum CursorDetailKind : int {
    kDetailStock = 4,
    kDetailFund = 16,
    kDetailKind3 = 32,
    kDetailForex = 0x40,
    kDetailFutures = 0x100,
    kDetailHongKong = 0x204,
};
struct CursorDetail {
    std::vector<std::string> lines;
    int kind = kDetailStock;
};
// The lines of the detail table for a bar of the stock; valueTip: the
// value-box text of the page's tip record.
CursorDetail BuildCursorDetail(const CursorDetailRecord& record, const StockCode& code, const std::string& valueTip);

// Closes of consecutive bars moving the same way become one bar; the
// number of bars written.
int MergeBarsByDirection(DayRecord* records, int count);

// Maps the internal index codes to the exchange's ("1A0001" -> "000001",
// "2A01" -> "399001"); true when it mapped one.
bool ToExchangeIndexCode(StockCode& out, const StockCode& code);

// Base bars of a first request: counts below 30 become 80, times the units
// per bar, 32000 past 0x7FFF.
uint16_t DayDataBaseBars(int32_t bars, int16_t unitsPerBar);

class CCutTechAnalysis : public CCutBase, public IKLineCut {
    DECLARE_SERIAL(CCutTechAnalysis)
public:
    CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock, int paneCount, int period,
                     uint8_t pageOption, uint8_t simpleMode, PaneDescriptions* descriptions);
    // The two-stock comparison page; compared null: the market index.
    CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock, int period,
                     const StockCodeInfo* compared);
    // Built from a saved page record and its pane list.
    CCutTechAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock, const KLinePageRecord& record,
                     PaneDescriptions& descriptions);
    ~CCutTechAnalysis() override;

    void Serialize(CArchive& ar) override;
    // The figures go; their user lines are kept first.
    void DeleteContents() override;
    // The page view hands its drags to objects with this flag: the drawing
    // tool being dragged out and the cross cursor follow the mouse. It is
    // not part of the stored flag word.
    uint32_t GetFlags() const override { return CCutBase::GetFlags() | kFlagTakesHandleDrags; }
    BOOL IsKindOfOwnClass() const override;

    // ------------------------------------------------------------ period and chart type
    // period -1 keeps it; stock null: the region's own.
    int SetPeriod(int period, const StockCodeInfo* stock, CKxView* view, int keepOverlays);
    // Reloads everything for the stock (a period change keeps it).
    virtual int ReloadStock(const StockCodeInfo* stock) { return ChangeStock(stock); }
    void SetMainChartType(std::string name);
    const std::string& GetPeriodTitle() const { return m_periodTitle; }
    int GetZoomLevelCount(bool simple) const { (void)simple; return 17; }

    // ------------------------------------------------------------ pane layouts
    int SetIndicatorLayout(int mode, PaneDescriptions* descriptions);
    // n panes, new ones after the program's indicator list; 0 when only
    // panes were removed or n is refused.
    int SetPaneCount(int n);
    int AddFormulaPanes(const std::vector<std::string>& names);
    // Installs the indicator in the figure (null: the indicator target, then
    // the first indicator figure; without one the name opens a new pane).
    int SetFigureIndicator(std::unique_ptr<IKLineIndicator> indicator, CKxView* view, CDrawTechKLine* figure);
    // The graph-analysis page: the main stock's records become the dates of
    // the first output line of its panes' indicators.
    void LoadFormulaDates();
    // The layout as text, "A,B;C;".
    std::string LayoutText() const;

    // ------------------------------------------------------------ panes
    BOOL Layout(RECT* rect, CKxView* view, int keepProportions) override;
    int MovePane(int32_t source, int32_t target, bool insert);
    int DeletePane(int32_t id, int flags) override;
    int PaneDropTarget(int x, int y, int32_t source, bool* insert);
    // The pane under the cursor while something is dragged in from outside.
    int TrackDropPane(int x, int y) override;
    // Follows the mouse until release: 1 when a pane moved or was deleted
    // (dropped outside the view).
    int DragPane(int32_t source, int x, int y);
    CObjectGroup* FindGroupOf(const CKxBase* figure) const;
    CDrawTechKLine* FindFigure(int32_t id) const;
    CDrawTechKLine* FigureAtPoint(int x, int y) const;
    CDrawTechKLine* FirstIndicatorFigure() const;
    int HasIndicatorOfKind(int kindMask, int32_t target, bool visibleOnly) const;
    const std::vector<CObjectGroup*>& PaneGroups() const { return m_paneGroups; }
    const std::vector<CKxBase*>& Figures() const { return m_dataChildren; }
    CDrawTechKLine* GetAxisFigure() const { return m_axisFigure; }

    // ------------------------------------------------------------ overlays
    int AddOverlay(const StockCodeInfo* stock, int32_t target, const char* name, int mode,
                   CDrawTechKLine** made = nullptr);
    CDrawTechKLine* CreateOverlayFigure(const char* name, OverlayStock* stock, int32_t fixedId, bool splitter,
                                        bool group, bool registerWithView, const void* formula = nullptr);
    std::vector<uint8_t> BuildDayDataRequest(const StockCode* code, uint8_t serial, bool first);
    int FirstRequestExtraCount();
    void RemoveOverlayFigures();
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    int RecalcBounds() override;
    BOOL IsOwnStockReply(const void* packet, int length, const StockCodeInfo* stock) override;
    void PrepareStockChange(const StockCodeInfo* stock);
    BOOL HasPendingLinkedStock() const { return m_pendingLinked != nullptr; }
    void SetPendingLinkedStock(const StockCodeInfo* stock);
    BOOL HasOverlay() const override { return m_stocks.size() > 1; }
    const OverlayList& Stocks() const { return m_stocks; }
    DayDataParams& RequestParams() { return m_request; }

    void* GetSeriesData() override { return nullptr; }
    double GetUpperBound() override { return m_upperBound; }
    double GetLowerBound() override { return m_lowerBound; }

    // ------------------------------------------------------------ data requests and replies
    void RequestData() override;
    // extra: the caller's CodeArray* (null: none); the stock's own day-data
    // request, the overlays' and the information index appended.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    // mode 1: only the page's own requests, sent at once; serial -1: the next.
    void BuildAndSendRequests(int mode, int serial);
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    // A quote of the main stock for the minute of the trading day.
    void OnRealtimeQuote(OverlayStock& stock, const BarQuote& quote, int minuteIndex, CKxView* view);
    void OnChannelData(const uint8_t* packet, int length);
    bool HasInfoIndex() const { return m_infoIndexReceived != 0; }
    int32_t FirstRequestDone() const { return m_firstRequestDone; }

    // ------------------------------------------------------------ day data
    // New records (sorted by date) into the stock's backup, then shown.
    void MergeIntoBackup(OverlayStock& stock, const DayRecord* records, int n, CKxView* view, bool local,
                         int cursorFollows);
    // recalc: a record whose first visible index every pane takes.
    void ApplyStockData(OverlayStock* stock, CKxView* view, bool process, const DayRecord* recalc);
    // As ApplyStockData; the figures get the records of the projection.
    void ApplyProjectedData(OverlayStock* stock, CKxView* view, bool process, const KLineReply& projected);
    void ProcessDayData(OverlayStock& stock, CKxView* view, bool full, const OverlayStock* second);
    void ProcessOverlayData(OverlayStock& stock, CKxView* view);
    void PrepareDataSource(OverlayStock& stock, CKxView* view, bool full, const OverlayStock* second);
    int32_t GetCursorIndex() const override { return m_cursorIndex; }
    void SetCursorIndex(int32_t index) { m_cursorIndex = index; }
    void SetMainStyle(int32_t style) { m_mainStyle = style; }
    void SetInverseRate(bool on) { m_inverseRate = on ? 1 : 0; }

    // ------------------------------------------------------------ the newest bar
    LiveBarResult MergeQuoteIntoBar(DayRecord& bar, const BarQuote& quote, int minuteIndex, const MinuteSecond* pair,
                                    OverlayStock* stock);

    // ------------------------------------------------------------ stock change and cursor detail
    int ChangeStock(const StockCodeInfo* stock);
    // The page re-shows a kept region through the drawing object's form.
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*) override { ChangeStock(stock); }
    // Shown again, the cut takes the period of the page item's low byte.
    void ShowAgain(int32_t pageParameter, const StockCodeInfo* stock) override;
    void AddPendingOverlay();
    void UpdateCursorDetail(CKxView* view, CDC* dc);
    void ShowCursorDetail(const CursorDetailRecord& record);
    const CursorDetail& GetCursorDetail() const { return m_cursorDetail; }
    int32_t GetZoomLevel() const { return m_zoomLevel; }
    void SetZoomLevel(int32_t level) { m_zoomLevel = level; }
    float GetHorizontalScale() const { return m_horizontalScale; }
    float GetVerticalScale() const { return m_verticalScale; }
    void SetScales(float horizontal, float vertical)
    {
        m_horizontalScale = horizontal;
        m_verticalScale = vertical;
    }

    // ------------------------------------------------------------ keys, zoom and cross cursor
    int OnKeyInput(UINT code, UINT low, UINT high) override;
    int OnKeyDown(UINT key, UINT low, UINT high, CKxView* view) override;
    // Messages 1024 and 1025 of the panes with their width record.
    int OnPaneWidthMessage(UINT message, const RangeSelection& record);
    int ZoomStep(int delta, CKxView* view, int force);
    int ExitCursorMode() override;
    int GetBackMenuText(std::string& text) override;
    int GetContextMenuId(int x, int y, LPARAM extra) override;
    void SetCursorMode(int mode) override;
    void OnOpen(BOOL open, CKxView* view) override;
    void DrawCrossCursor(int index, int y, CKxView* view) override;
    void DrawCrossCursorLines(CDC& dc) const;
    // After the panes: the cross cursor, the date axis with the period box and
    // the watermark.
    void Draw(CChartDC* dc, const RECT* clip) override;
    void DrawDecorations(CChartDC& dc);
    void DrawDateAxis(CChartDC& dc);
    void DrawWatermark(CChartDC& dc);
    // The labels of the last DrawDateAxis, for checking their spacing.
    const std::vector<DateLabel>& DrawnDateLabels() const { return m_dateLabels; }
    int DateLabelStep(CDC& dc) const;
    int OnCommand(UINT id, LPARAM value) override;
    // The page view's command-update handler asks the page first: TRUE for
    // the commands whose state the page knows.
    BOOL OnUpdateCommand(CCmdUI* ui);
    // The point the last mouse event of the page was at.
    void SetLastPoint(POINT point) { m_lastPoint = point; }
    int OnDragData(int code, void* data) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    // The pane under the point becomes the active one; outside tip mode
    // (selected, no view or locked input) the answer is the pane's hit test
    // and the cross cursor follows it, in tip mode the tip texts are filled.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM value) override
    {
        return TrackPoint(x, y, view, selected, value);
    }
    int TrackPoint(int x, int y, CKxView* view, BOOL selected, LPARAM value);
    // Marks the pane whose indicator values are shown.
    void SetCurrentFigure(CDrawTechKLine* figure);
    CDrawTechKLine* GetActiveFigure() const { return m_activeFigure; }
    CDrawTechKLine* GetHotFigure() const { return m_hotFigure; }
    // The statistics of the visible pane under the right button; 0 without one.
    int GetRangeStatistics(RangeStatistics* record);
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    HCURSOR GetHandleCursor(int handle) override;
    void SetDisplayMode(int mode) override { m_displayMode = mode; }
    int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    // out: a PointInfo.
    int GetPointInfo(int x, int y, void* out) override;
    // The figure whose title line holds the point.
    CDrawTechKLine* FigureOnTitle(int x, int y) const;
    const std::vector<std::string>& RememberedIndicators() const { return m_rememberedIndicators; }
    void SetActiveFigure(CDrawTechKLine* figure) { m_activeFigure = figure; }
    void RedrawCut(CKxView* view);
    std::string FormatTipDate(const std::string& text) const;
    void SetMultiPeriodKind(int32_t kind) { m_multiPeriodKind = kind; }
    size_t ZoomStateCount() const { return m_zoomStack.size(); }
    int32_t GetCrossCursorRow() const { return m_crossY; }
    int GetCursorMode() const { return m_cursorMode; }
    const OpenPageRequest& GetTipRecord() const { return m_tipRecord; }
    // The data edit window of command 28729 while it is open.
    void SetDataEditWindow(HWND window) { m_dataEditWindow = window; }

    // ------------------------------------------------------------ magnifier, page state and cost
    int Attach(CKxView* view, BOOL registerSelf) override;
    // Creates the panel in the view's client area or attaches the one there is.
    void CreateMagnifierPanel(bool recreate);
    CDrawPicture* GetMagnifier() const { return m_magnifier.get(); }
    void AppendOwnedViewObjects(std::vector<const CKxBase*>& out) const override;
    void ShowHoverTip(int8_t state, RECT rect) override;
    // The bars around the cursor into the panel's bitmap.
    void PaintMagnifier();
    // Writes the page state into a page-state block when not loading.
    void ExchangeState(CKxDrawObj* object, BOOL load) override;
    // The cost distribution of a bar (-1: the cursor's) of a stock (null:
    // the main stock) for the cost table or the main pane.
    void UpdateMoveCost(OverlayStock* stock, int index);
    void LinkCostTable();
    void ReleaseCostTables();
    bool ComputeMoveCost(const OverlayStock& stock, int index);

    // The tip title and body of the pane's line under the point, else of
    // the bar mark there.
    void AddPaneTipTexts(CDrawTechKLine& figure, int bar, POINT point);

    // ------------------------------------------------------------ bar marks
    // Marks the records; a list given replaces the information index.
    int MarkDays(std::unique_ptr<InfoIndexList> list, DayRecord* records, int count);
    int MarkFromInformation(DayRecord& record);
    void MarkFromStockFile(DayRecord& record);
    int MarkFromFinance(DayRecord& record);
    // An information index answered on the information connection.
    void OnCommDataAlt(const CommNotify* notify, CKxView* view) override;
    // The main stock's bars marked again with a new information index.
    void InstallInfoIndex(std::unique_ptr<InfoIndexList> list, CKxView* view);
    // Finance dates of the stock: arrays whose first value is a date.
    void SetFinanceMarks(std::vector<std::vector<int32_t>> marks);

    // ------------------------------------------------------------ IKLineCut
    BarPeriod GetPeriod() const override;
    bool IsSimpleMode() const override { return m_simpleMode == 1; }
    int NextPeriodBoundary(int index) override;
    CKxBase* GetMainFigure() override { return m_mainFigure; }
    void LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count) override;
    uint32_t GetSourceOptions() const override;
    uint32_t GetGlobalDataOptions() const override;
    const StockCodeInfo* GetStock() const override { return m_stock.get(); }
    StockCodeInfo* GetStock() override { return m_stock.get(); }
    uint16_t GetStockKind() const override { return m_stock ? m_stock->code.marketType : 0; }
    double GetTradableCapital() const override;
    // Mode 2 writes the page's picture; else the visible bars as text.
    int ExportToFile(const std::string& path, int mode, CWnd* window) override;
    std::string ExportText() const;
    // The period box of the last pane; empty without one.
    RECT GetPeriodBoxRect() const override;
    const LinkedItemArray* GetMarkHolders() const override { return m_markHolders.get(); }
    const std::vector<MemoRecord>* GetMemoEntries() const override { return &m_memoEntries; }
    const InfoIndexList* GetInfoIndex() const override { return m_infoIndex.get(); }
    bool ShowsInverseRates() const override { return m_inverseRate != 0; }

protected:
    CCutTechAnalysis();

private:
    struct SavedEntry {
        std::string name;
        int32_t kind = 0;
        int32_t id = 0;
    };
    using SavedLayout = std::vector<std::vector<SavedEntry>>;

    void ApplyMemberDefaults();
    void CreateMainStock(const StockCodeInfo* stock);
    void BuildDefaultPanes(int paneCount);
    void BuildFromRecord(const KLinePageRecord& record, PaneDescriptions& descriptions, const StockCodeInfo* stock);
    void ClearPanes();
    void FinishLayoutChange();
    void ReapplyZoomLevel();
    void ShowNetValuePane(CDrawTechKLine* figure);
    SavedLayout ReadSavedLayout(CArchive& ar);
    void WriteSavedLayout(CArchive& ar);
    void RebuildFromSaved(const SavedLayout& saved);
    void SaveLayoutText() const;
    bool ViewIsLinked() const;
    void LoadMainRecords(CDrawTechKLine* figure);

    void LayoutTwoPanes(const RECT& rect, bool keep);
    void LayoutManyPanes(const RECT& rect, bool keep);
    void ParkCursorPanels(const RECT& rect);
    void RecordSplitter(size_t index, const RECT& barRect);
    CObjectGroup* NewPaneGroup(const RECT& rect);
    void RemoveGroup(CObjectGroup* group);
    void RemoveSplitter();
    int32_t ResolveSplitterTarget(CKxBase* bar, int32_t source) const;
    void RefreshGroupMembers();
    bool IsMainFigure(const CKxBase* figure) const { return figure && figure->GetId() == kPaneIdMain; }
    CObjectGroup* GroupHolding(int32_t id) const;

    // Data path helpers.
    void DispatchReply(const CommNotify* notify, const uint8_t* packet, int length, CKxView* view);
    void OnDayData(const CommNotify* notify, const uint8_t* packet, int length);
    void FillSnapshots(const uint8_t* packet, int length);
    void OnPushedQuote(const uint8_t* packet, int length, CKxView* view);
    bool TakeInfoIndex(const CommNotify* notify, const uint8_t* packet, int length);
    void HandRecordsToPanes(const OverlayStock& stock, CKxView* view, const KLineReply* projected);
    void SetFigureCursors(CKxView* view);
    void ScrollPanesTo(CKxView* view, int first);
    void PrepareSourceFlags();
    void LoadStockExtras(const OverlayStock& stock);
    void HandToDataSource(const OverlayStock& stock);
    // The stock's backup into the local store's day file, which it replaces.
    void SaveBackupToStore(const OverlayStock& stock) const;
    void ApplyLoadedStock(OverlayStock* stock, CKxView* view, bool process, const DayRecord* recalc,
                          const KLineReply* projected);
    void InvertEveryStock(CKxView* view);
    LiveBarPage LivePage() const;
    void ResetPerStockState();
    // The user lines of the cut's stock: read once its first day data are
    // there, written back when the cut leaves the stock or closes.
    void LoadUserLines();
    void SaveUserLines();
    int PopZoomState();
    void DrawPeriodBox(CChartDC& dc, const RECT& strip);
    int OfferCommandToFigures(UINT id, LPARAM value);
    void LayOutAgain();
    CObjectGroup* PaneUnderLastPoint() const;
    void SetGroupScale(CObjectGroup& group, int32_t scale);
    void SetPaneCoordinates(bool normal);
    void SetMainPaneScale(int32_t scale);
    void FlipPaneUnderPoint();
    void SetValueAxisSide(bool right);
    void ApplyCommonIndicator(int index);
    int OpenDataEditWindow();
    void MoveCursorsByQuarter(bool right);
    void DeleteFiguresOfKinds(int kinds);
    void ToggleMainPaneIndicators();
    CDrawTechKLine* FormulaDropTarget(int code, CExpression& formula, int& dropKind, bool& toggledOff);
    void DropFormula(int code, int dropKind, CExpression& formula);
    void MergeFormulaInto(CDrawTechKLine& target, int dropKind, CExpression& formula);
    bool MainPaneInPercent() const;
    CDrawTechKLine* AddFormulaPane(CExpression& formula);
    CDrawTechKLine* PaneUnderPoint(int x, int y);
    bool FillPaneTip(CDrawTechKLine& figure, int bar, POINT point);
    void InvalidateCloseButtons();
    void PlaceTimeTip(int x);
    void PlaceValueTip(int y);
    void HideAxisTips();
    static bool CrossCursorOn();
    int StepStock(bool forward);
    void RequestMoreHistory(int extra);
    int OpenDetailReport();
    int32_t LastRecord() const;
    int32_t FirstVisibleBar() const;
    int32_t LastVisibleBar() const;
    int MoveCursorByKey(bool left, UINT low, UINT high, CKxView* view, int32_t* target);
    void PlaceCursorAfterKey(int32_t target, CKxView* view);
    std::string FormatPrice(int32_t value) const;
    int OnEscapeKey(CKxView* view);
    int DeleteSignalPanes();
    int StepIndicator(int direction, CKxView* view);
    int OnEnterKey(UINT low, UINT high, CKxView* view);
    int OpenCursorBarInformation();
    bool ApplyEntryFormula(const std::string& text, CKxView* view);
    int OpenHistoryDay(int32_t bar, CKxView* view, CMainDataManager* frame);
    int ChangeStockByEntry(const std::string& text);

    uint16_t NextOverlayNumber() const;
    bool AskPercentCoordinates(const StockCodeInfo& stock);
    void SendOverlayRequest(OverlayStock& overlay);
    LinkedItem* NotesChainOf(DayRecord& record);

    std::unique_ptr<CDrawPicture> m_magnifier;
    bool m_magnifierOn = true;
    int32_t m_period = 6;
    int32_t m_volumeDivisor = 0;
    int32_t m_priceUnit = 1000;
    int16_t m_decimals = 2;
    int32_t m_cursorIndex = -1;
    int32_t m_zoomLevel = -1;
    std::string m_periodTitle = "日线";
    int32_t m_multiPeriodKind = 0;
    CDrawTechKLine* m_activeFigure = nullptr;
    CDrawTechKLine* m_hotFigure = nullptr;
    // A right press that a pane's title button consumed: its release is no one's.
    bool m_rightPressConsumed = false;
    CDrawTechKLine* m_indicatorTarget = nullptr;
    int32_t m_cursorDate = -1;
    int32_t m_requestSent = 0;
    int32_t m_keepOverlays = 0;
    int32_t m_cursorFollowsData = 0;
    DayDataParams m_request;
    uint8_t m_pageOption = 0;
    int32_t m_firstRequestDone = 0;
    std::vector<CObjectGroup*> m_paneGroups;
    int32_t m_crossX = -1;
    int32_t m_crossY = -1;
    RECT m_tipBoxes{};
    OpenPageRequest m_tipRecord;
    int32_t m_mainStyle = kMainStyleNormal;
    OverlayList m_stocks;
    OverlayStock* m_mainStock = nullptr;
    int32_t m_historyDate = -1;
    CDrawTechKLine* m_mainFigure = nullptr;
    CDrawTechKLine* m_axisFigure = nullptr;
    double m_upperBound = 50.0;
    double m_lowerBound = -50.0;
    uint8_t m_simpleMode = 0;
    uint8_t m_inverseRate = 0;
    uint8_t m_comparison = 0;
    float m_horizontalScale = 1.0f;
    float m_verticalScale = 1.0f;
    std::vector<std::string> m_rememberedIndicators;
    std::vector<BarWidthRecord> m_zoomStack;
    HWND m_dataEditWindow{};
    POINT m_lastPoint{-1, -1};
    std::vector<DateLabel> m_dateLabels;

    std::vector<std::unique_ptr<ObjectGroupRecord>> m_groupRecords;
    std::unique_ptr<StockCodeInfo> m_pendingLinked;
    CRect m_previousRect;
    int32_t m_trackedPane = -1;

    int32_t m_infoIndexReceived = 0;
    int32_t m_infoShown = 0;
    std::unique_ptr<InfoIndexList> m_infoIndex;
    ExRightList m_exRights;  // the ex-rights table's entries, refilled on every load
    std::unique_ptr<LinkedItemArray> m_markHolders;  // the ex-rights notes of marked bars
    std::vector<MemoRecord> m_memoEntries;
    std::vector<std::vector<int32_t>> m_financeMarks;
    LiveBarLatches m_latches;
    CursorDetail m_cursorDetail;
};
