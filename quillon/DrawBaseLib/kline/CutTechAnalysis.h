// The region of a K-line page: one main stock with up to three overlaid
// stocks, and a column of panes (groups of K-line figures) under a common
// date axis. It owns the stocks' records and the pane groups; figures and
// splitter bars are children of the region.
#pragma once

#include "DrawTechKLine.h"
#include "KLineCut.h"
#include "OverlayStock.h"

#include <CutBase.h>
#include <ObjectGroup.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawHorzSplitter;
class CObjectGroup;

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

// Chart styles of the main stock's bars.
constexpr int32_t kMainStyleNormal = 28748;

// A pane of a layout: its first indicator and the ones drawn over it.
struct PaneDescription {
    std::string name;
    std::vector<std::string> more;
};
using PaneDescriptions = std::vector<PaneDescription>;
// "A,B;C;" -> {A, {B}}, {C}.
PaneDescriptions ParsePaneLayout(const std::string& text);

// The page record as the region reads it.
struct KLinePageRecord {
    int32_t period = 6;
    uint8_t pageOption = 0;
    std::string periodTitle;
};

// The record a figure fills with its tip texts; it also opens an
// information page.
struct OpenPageRequest {
    int32_t kind = 0;
    std::string title;
    std::string address;
    std::string dateTip;
    std::string valueTip;
    int32_t value = 0;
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
#pragma pack(pop)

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
    BOOL IsKindOfOwnClass() const override;

    // ------------------------------------------------------------ period and chart type
    // period -1 keeps it; stock null: the region's own.
    int SetPeriod(int period, const StockCodeInfo* stock, CKxView* view, int keepOverlays);
    // Reloads everything for the stock; the stock-change code fills it.
    virtual int ReloadStock(const StockCodeInfo* stock) { (void)stock; return 0; }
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
    // The layout as text, "A,B;C;".
    std::string LayoutText() const;

    // ------------------------------------------------------------ panes
    BOOL Layout(RECT* rect, CKxView* view, int keepProportions) override;
    int MovePane(int32_t source, int32_t target, bool insert);
    int DeletePane(int32_t id, int flags);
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

    // ------------------------------------------------------------ IKLineCut
    BarPeriod GetPeriod() const override;
    bool IsSimpleMode() const override { return m_simpleMode == 1; }
    int NextPeriodBoundary(int index) override;
    CKxBase* GetMainFigure() override { return m_mainFigure; }
    void LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count) override;
    uint32_t GetSourceOptions() const override { return 0; }
    uint32_t GetGlobalDataOptions() const override { return 0; }
    const StockCodeInfo* GetStock() const override { return m_stock.get(); }
    StockCodeInfo* GetStock() override { return m_stock.get(); }
    uint16_t GetStockKind() const override { return m_stock ? m_stock->code.marketType : 0; }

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
    void BuildFromRecord(const KLinePageRecord& record, PaneDescriptions& descriptions);
    void ClearPanes();
    void FinishLayoutChange();
    void ShowNetValuePane(CDrawTechKLine* figure);
    SavedLayout ReadSavedLayout(CArchive& ar);
    void WriteSavedLayout(CArchive& ar);
    void RebuildFromSaved(const SavedLayout& saved);
    void SaveLayoutText() const;
    bool ViewIsLinked() const;
    void LoadMainRecords(CDrawTechKLine* figure);

    void LayoutTwoPanes(const RECT& rect, bool keep);
    void LayoutManyPanes(const RECT& rect, bool keep);
    void RecordSplitter(size_t index, const RECT& barRect);
    CObjectGroup* NewPaneGroup(const RECT& rect);
    void RemoveGroup(CObjectGroup* group);
    void RemoveSplitter();
    int32_t ResolveSplitterTarget(CKxBase* bar, int32_t source) const;
    void RefreshGroupMembers();
    bool IsMainFigure(const CKxBase* figure) const { return figure && figure->GetId() == kPaneIdMain; }
    CObjectGroup* GroupHolding(int32_t id) const;

    uint16_t NextOverlayNumber() const;
    bool AskPercentCoordinates(const StockCodeInfo& stock);
    void SendOverlayRequest(OverlayStock& overlay);

    CKxBase* m_magnifier = nullptr;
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

    std::vector<std::unique_ptr<ObjectGroupRecord>> m_groupRecords;
    std::unique_ptr<StockCodeInfo> m_pendingLinked;
    CRect m_previousRect;
    int32_t m_trackedPane = -1;
};
