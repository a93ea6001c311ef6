// The region of a chart page that shows one security's minute trend: the
// price pane with the average line, the volume pane and one lower indicator.
// It owns the day's MinuteSeries, asks the server for it, turns answers and
// pushes into it and hands it to its panes, which only draw it.
#pragma once

#include "MinuteDataPath.h"
#include "MinuteFigures.h"
#include "MinuteRequests.h"
#include "MinuteSeries.h"
#include "TrendLayout.h"
#include "TrendDrops.h"
#include "TrendLineMap.h"

#include <CutBase.h>
#include <DayRecord.h>
#include <InfoRecords.h>
#include <KxDataSource.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

class CDrawHorzSplitter;
class CMenu;
class CDrawTOverlay;

// An overlaid security: its figure in the price pane and its own series.
struct TrendOverlay {
    StockCodeInfo stock;
    CDrawTOverlay* figure = nullptr;  // owned by the region's children
    MinuteSeries series;
    DayBlock day;
    MinuteSecurity security;
};

// What opens a news item of the day in the information browser.
struct TrendInfoOpen {
    const char* iniFile;
    const char* pathKey;
    const StockCodeInfo* stock;
    const InfoIndexList* list;
    const InfoRecord* item;
    int kind;
};
using TrendInfoBrowser = std::function<bool(const TrendInfoOpen&)>;
void SetTrendInfoBrowser(TrendInfoBrowser browser);
// False when no browser is set or it opened nothing.
bool OpenTrendInfoBrowser(const TrendInfoOpen& open);

// The interval statistics of a range of minutes; the caller sets the range.
struct IntervalStatistics {
    int32_t startDate = -1;  // -1 with endDate -1: the figure's selection
    int32_t endDate = -1;
    int32_t startTime = -1;  // hhmm; negative: filled in from the range
    int32_t endTime = -1;
    StockCode code{};
    int32_t count = 0;
    int32_t open = 0;
    int32_t startStamp = 0;
    int32_t high = 0;
    int32_t highStamp = 0;
    int32_t low = 0;
    int32_t lowStamp = 0;
    int32_t close = 0;
    int32_t endStamp = 0;
    int32_t previous = 0;
    double amount = 0;
    double volume = 0;
    double averageSum = 0;
    double shares = 0;
};

// What a point of the chart holds: the security and the price of the
// minute under it.
struct TrendPointInfo {
    float value = 0.0f;
    StockCodeInfo stock{};
    float price = 0.0f;
};

// The record of the object command F1 (code 97) and F2 (code 98) hand the
// view: the page item and the security shown.
struct TrendPageCommand {
    int32_t code = 0;
    PageItem item{};
    int32_t reserved = 0;
    const StockCodeInfo* stock = nullptr;
};

// Region modes in the flag word, fixed by the creator.
enum TrendRegionFlag : uint32_t {
    kTrendHistoryDay = 0x4000,
    kTrendDatedDay = 0x80000,  // with kTrendHistoryDay: a security's small index chart
    kTrendMultiDay = 0x200000,
    kTrendTickChart = 0x400000,
    kTrendSingleDate = 0x800000,
};

class CCutStockTrend : public CCutBase {
    DECLARE_DYNCREATE(CCutStockTrend)
public:
    // The figure slots, in the order they are made.
    enum FigureSlot { kPriceFigure, kVolumeFigure, kRatioFigure, kOpenInterestFigure, kFundFigure, kForceFigure,
                      kFigureCount };

    CCutStockTrend(const RECT& rect, CKxView* view, const StockCodeInfo* stock, uint32_t flags);
    ~CCutStockTrend() override;

    void SetIndicatorKind(int32_t kind, bool request);
    // The region's own name, or the name of the figure under the mouse.
    std::string GetName() const override;
    // Shown again on its page: the page's security and lower indicator.
    void ShowAgain(int32_t pageParameter, const StockCodeInfo* stock) override;
    int32_t GetIndicatorKind() const { return m_indicatorKind; }

    void RequestData() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    // The day's information index, once it has arrived.
    void* GetSeriesData() override { return m_infoList.get(); }

    double GetValueAt(int figure, int index, int kind) override;
    // The point of a slot's value in one of the first five figures.
    BOOL GetSlotPoint(int slot, POINT* point, int figure);

    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    int DrawFigureTitle(CFigurePainter* painter, void* extraSegments) override;
    int DrawLinkedTitle(CFigurePainter& painter);
    int DrawFundLineNames(CFigurePainter& painter);
    void Draw(CChartDC* dc, const RECT* clip) override;
    void SetDisplayMode(int mode) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    // Registers the panes, overlays and bars with the view besides the region.
    int Attach(CKxView* view, BOOL registerSelf) override;
    // The panes, overlays and bars are drawn by the view on their own: they
    // are hidden with the region and come back as they were.
    void SetState(int8_t state, CKxView* view) override;
    BOOL IsMaximized() const override { return FALSE; }

    // The minute bars of slots start..end-1 for the formulas: the region's
    // data source gets the first end of them.
    void FillWorkRecords(int32_t end, int32_t start);
    const std::vector<DayRecord>& WorkRecords() const { return m_workRecords; }
    const CKxDataSource& DataSource() const { return m_dataSource; }

    // A past day shown alone (record), or back to the market's date (null).
    void SetHistoryDay(const DayBlock* record);
    // An answer's day placed among the loaded days of the multi-day chart.
    void MergeHistoryDay(const uint8_t* packet, int length);
    const std::string& GetHistoryTitle() const { return m_historyTitle; }
    // What a past day's chart writes over its prices: the day, or for the
    // small index chart of a security the index's name and its market's.
    std::string GetDateTitle() const;

    // ---------------------------------------------------------------- commands
    int OnCommand(UINT id, LPARAM value) override;
    // The scale-mode toggle: wanting the 10% scale twice brings back the
    // held ratio it replaced.
    void ToggleScaleMode(uint8_t wanted);
    const TrendScaleState& ScaleState() const { return m_scale; }

    int GetContextMenuId(int x, int y, LPARAM extra) override;
    // Removes and checks the items of the page's menu that depend on the
    // region before the menu is shown.
    void PrepareContextMenu(CMenu* menu) const;
    // A right click on an overlay's name in the title selects it and offers
    // its removal.
    int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;

    // ---------------------------------------------------------------- overlays
    CDrawTOverlay* AddOverlay(const StockCodeInfo* stock, CKxView* view);
    void RemoveOverlays(const StockCodeInfo* which, bool request);
    void RemoveAllOverlays(bool request);
    void RemoveSelectedOverlay(bool request);
    CDrawTOverlay* FindOverlay(const StockCodeInfo* stock) const;
    // An overlaid security set aside, its overlay removed; put back later.
    void TakeOverlayAside(const StockCodeInfo* stock);
    bool RestorePendingOverlay();
    const std::vector<std::unique_ptr<TrendOverlay>>& Overlays() const { return m_overlays; }
    // The overlay picked by a click on its name, process-wide.
    static int32_t SelectedOverlay() { return CDrawTOverlay::SelectedLine(); }
    static void SelectOverlay(int32_t index) { CDrawTOverlay::SelectLine(index); }

    // ---------------------------------------------------------------- news marks and time texts
    void MarkInfoMines(MinuteRecord* records, int32_t count);
    int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    std::string FormatTimeAt(int slot, int type) override;
    // Information answers of the information connection, parsed by the
    // information plug-in.
    void OnCommDataAlt(const CommNotify* notify, CKxView* view) override;
    // The local time of a slot (its date and minute), 0 when it has none.
    time_t GetSlotTime(int32_t slot) const;

    // ---------------------------------------------------------------- export and statistics
    int ExportToFile(const std::string& path, int mode, CWnd* window) override;
    // The export's text (GBK), the file's whole content.
    std::string ExportText(int mode) const;
    BOOL GetIntervalStatistics(IntervalStatistics* record);

    // ---------------------------------------------------------------- persistence and drops
    void Serialize(CArchive& ar) override;
    int OnDragData(int code, void* data) override;
    void ExchangeState(CKxDrawObj* state, BOOL load) override;
    // The formula a figure carries, or null.
    CExpression* FigureFormula(FigureSlot slot) const;

    void ResizeSlots(int32_t count);
    void ResetSlots(int32_t count);
    void GrowSlots(int32_t extra, int32_t minFree, int32_t insertAt);

    // ---------------------------------------------------------------- input
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    void DrawCrossCursor(int slot, int y, CKxView* view) override;
    // The figure under the point becomes the hover figure; a minute under
    // it moves the cross cursor there and sets the axis tips' texts.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    // The mouse goes on to the figure under it.
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int DoToolCommand(CKxView* view, int command, BOOL force) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    HCURSOR GetHandleCursor(int handle) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    // Fills a TrendPointInfo for a filled minute under the point; the
    // answer is 0 either way, the record tells.
    int GetPointInfo(int x, int y, void* out) override;
    CKxMinuteFigure* GetHoverFigure() const { return m_hoverFigure; }
    void SetCursorMode(int mode) override;
    void SetZoom(int32_t delta, CKxView* view);
    int32_t GetCursorMinute() const { return m_cursorMinute; }
    int32_t GetZoomLevel() const { return m_zoomLevel; }
    bool IsStepTimerRunning() const { return m_stepTimer != 0; }
    // Kills the step timer and asks for the shown security's data.
    static void StepTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    const MinuteSeries& Series() const { return m_series; }
    CKxMinuteFigure* Figure(FigureSlot slot) const { return m_figures[slot]; }
    CKxMinuteFigure* GetBottomFigure() const { return m_bottomFigure; }
    int32_t GetDayMinutes() const { return m_dayMinutes; }
    // The day shown in history mode (yyyymmdd), 0 for today; the page that
    // opens a past day picks it.
    int32_t GetShownDay() const { return m_currentDay.date; }
    const DayBlock& CurrentDay() const { return m_currentDay; }
    void SetShownDay(int32_t date) { m_currentDay.date = date; }
    int32_t GetEarlierDays() const { return m_earlierDays; }
    void SetEarlierDays(int32_t days) { m_earlierDays = days; }
    int16_t GetTitleEnd() const { return m_titleEnd; }
    // The earlier days of the multi-day chart, oldest first.
    std::vector<std::unique_ptr<DayBlock>>& LoadedDays() { return m_days; }
    void SetWantToday(bool want) { m_wantToday = want; }

protected:
    CCutStockTrend();

private:
    void CreateFigures(CKxView* view);
    void SetPriceFigureFlags();
    // The lower indicator a page item's parameter word asks for, as the
    // region's mode and the security allow.
    int32_t KindOfPage(int32_t pageParameter, const StockCodeInfo* stock) const;
    // The lower indicator's kind into the low byte of the page item's
    // parameter word.
    void WriteKindToPage();
    void ResetForStock(const StockCodeInfo* stock);
    void ResetForOwnStock();
    MinuteRequestTarget RequestTarget(int serial) const;
    uint16_t HistoryType();
    // The 40-byte day packets of the multi-day chart: today when wanted,
    // then every earlier day not loaded yet; days past the count go.
    void AppendDayRequests(uint16_t historyType, const MinuteRequestTarget& target, PacketArray* packets,
                           LengthArray* lengths);
    // One answer or push of a notification (a part of a combined one).
    void OnAnswer(const CommNotify& notify, CKxView* view);
    bool TakeInfoIndex(const CommNotify& notify);
    bool OnOverlayData(const CommNotify& notify, CKxView* view);
    bool ApplyOverlayAnswer(const uint8_t* packet, int length, CKxView* view);
    void ApplyOverlayPush(const uint8_t* packet, int length);
    void TellOverlay(TrendOverlay& overlay, int32_t firstChanged, int32_t high, int32_t low);
    // Removes the overlays the predicate picks and renumbers the others.
    template <typename Pick>
    void RemoveOverlaysIf(Pick pick, bool request);
    void AppendOverlayRequests(int serial, PacketArray* packets, LengthArray* lengths) const;
    void ReattachToView();
    void DropOldestDays(int32_t count);
    std::string SlotLine(int32_t slot) const;
    int32_t OwnNameWidth() const;
    // The fund view's line menu, shown here; a chosen line is toggled.
    int TrackFundLineMenu();
    void ToggleFundLine(int16_t key);
    // The range menu after a right-button drag; 0 when it cannot be loaded.
    int TrackRangeMenu(int x, int y);
    // The overlays' names in the title line, packed for their hit tests.
    std::vector<uint32_t> OverlayLabels() const;
    // The overlay whose title label holds the point, else -1.
    int32_t OverlayLabelAt(int x, int y) const;
    int32_t InfoSlotOf(const InfoRecord& item) const;
    // The first slot from slot - 3 to slot + 2 with news, else -1.
    int32_t InfoSlotNear(int32_t slot) const;
    int32_t InfoSlotUnder(int x, int y) const;
    const InfoDateGroup* InfoGroupAt(int32_t slot) const;
    std::string InfoTipText(int32_t slot) const;
    int OpenCursorMinuteInformation();
    std::string MultiDayTimeText(int32_t slot, int type) const;
    std::string TickTimeText(int32_t slot, int type) const;
    int32_t MarketDate() const;
    // Sets the formula on the figure, or takes it off when it is already there.
    void DropFormula(FigureSlot slot, CExpression* formula);
    void ReloadFigureIndicators();
    // The figures that carry a formula evaluate it on the work records.
    void LoadFigureIndicators();
    // Applies one answer or push packet; true when the series changed.
    bool ApplyPacket(const uint8_t* packet, int length);
    MinuteChange ApplyOwnAnswer(MinuteDataPath& path, uint16_t type, const uint8_t* packet, int length);
    MinuteChange ApplyCommonPush(MinuteDataPath& path, const uint8_t* packet, int length);
    bool ShowsToday() const;
    MinuteChange ApplyHistoryAnswer(MinuteDataPath& path, const uint8_t* packet, int length);
    void SetHistoryTitle(int32_t date);
    void DrawDateTitle(CChartDC& dc);
    // Makes room for an earlier day not loaded yet; its first slot.
    int32_t PlaceEarlierDay(int32_t date);
    void TakeHandUnit(const RealTimeQuote& quote);
    void ResetZoom();
    uint16_t MarketType() const;
    void AppendPacket(PacketBuffer packet, int16_t length, PacketArray* packets, LengthArray* lengths) const;
    void TellFigures(int32_t firstChanged, bool withAverages = true);
    void OnSlotsReallocated();
    void HideLowerFigures();
    void SetTimeDivisions();
    void StepSecurity(bool forward);
    void ToggleTickChart();
    // Up and Down: the multi-day chart's day count.
    void ShowFewerDays();
    void ShowMoreDays();
    void ShowStockTable(int32_t pageCode);
    int OnEnterKey(CKxView* view);
    bool CycleIndicator(bool forward);
    void MoveCursorTo(int32_t slot);
    void DrawCursorLines(CDC& dc, int32_t slot, int y) const;
    // The cursor lines at each place with the XOR pen of the cursor colour;
    // a place without a slot draws nothing.
    struct CursorPlace {
        int32_t slot;
        int y;
    };
    void XorCursorLines(CDC& dc, std::initializer_list<CursorPlace> places) const;
    // The cursor minute marked on the panes and the overlays.
    void MarkCursorOnFigures(int32_t slot, CKxView* view);
    // The cursor minute's values in the data box and on both axes; the
    // value axis tells the value at row y.
    bool ShowsCursorValues(CKxView* view) const;
    void PlaceCursorTable();
    void ShowCursorValues(int32_t slot, int y);
    void RefreshCursorTable();
    int32_t CursorTableKind() const;
    std::string CursorTimeText(int32_t slot);
    std::vector<std::string> CursorTexts(int32_t slot);
    std::string ValueTextAt(int y) const;
    // Shares per shown volume unit: lots, but index volumes come in shares.
    int32_t VolumeUnit() const;
    void KillStepTimer();
    HWND ViewWindow() const;
    CKxMinuteFigure* LowerFigure() const;
    CKxMinuteFigure* FigureAt(int x, int y) const;

    std::array<CKxMinuteFigure*, kFigureCount> m_figures{};
    CKxMinuteFigure* m_bottomFigure = nullptr;
    CKxMinuteFigure* m_hoverFigure = nullptr;
    CKxMinuteFigure* m_pressFigure = nullptr;
    std::array<CDrawHorzSplitter*, 2> m_splitters{};
    std::vector<CKxBase*> m_hiddenWithRegion;  // the children shown when the region was hidden
    MinuteSeries m_series;
    std::vector<DayRecord> m_workRecords;
    CKxDataSource m_dataSource{nullptr, 0x120000};
    DayBlock m_currentDay;
    std::vector<std::unique_ptr<DayBlock>> m_days;
    bool m_wantToday = false;
    MinuteSecurity m_security;
    std::array<TrendLineMap, 2> m_lineMaps;
    TrendScaleState m_scale;
    int32_t m_dayMinutes = 240;
    int32_t m_handUnit = 100;
    float m_priceUnit = 1000.0f;
    int32_t m_priceDecimals = 2;
    int32_t m_indicatorKind = kTrendPriceVolumeOnly;
    int32_t m_earlierDays = 2;
    int32_t m_cursorMinute = -1;
    int32_t m_cursorY = -1;
    int32_t m_zoomLevel = -1;
    UINT_PTR m_stepTimer = 0;
    int16_t m_titleEnd = 0;
    bool m_buySellRequested = false;
    bool m_openInterestRequested = false;
    std::unique_ptr<InfoIndexList> m_infoList;
    // Both set together when the index arrives; the marks come from it.
    bool m_infoReceived = false;
    bool m_infoMarked = false;
    std::vector<std::unique_ptr<TrendOverlay>> m_overlays;
    std::unique_ptr<StockCodeInfo> m_pendingOverlay;
    std::string m_historyTitle;
};

// Registers the region as the page's maker of minute-trend regions.
void RegisterStockTrendCut();
