// The chart page interface: what chart objects ask of the page view that
// shows them, and what the view asks of its chart objects. Page views carry
// it as a second base and implement the window side (coordinates, redrawing,
// menus); the page's shared state and the default operations live here.
#pragma once

#include "KxBase.h"

#include <ChartLinks.h>
#include <HotKeys.h>
#include <SharedRecords.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CCutBase;
class CDC;
class CKxDrawObj;
class CMenu;
class CMainDataManager;
struct PropertySheetArg;

// View command: the tip of a chart object, an OpenPageRequest whose title
// heads its address text; nothing for an empty title.
constexpr UINT kViewCommandShowTip = 30220;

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

// One group of an indicator list: the indicator and the overlays drawn with it.
struct IndicatorGroupRecord {
    std::string name;
    std::vector<std::string> companions;
};

// One root object of the page history: the object, whether the record owns
// it, and the page item it was shown for.
struct ObjectRecord {
    CKxBase* object = nullptr;
    bool owned = false;
    PageItem item{};
};
using ObjectRecordArray = std::vector<std::unique_ptr<ObjectRecord>>;

// Page kinds of the page's main region.
enum ChartPageKind : int32_t {
    kPageKindNone = 0,
    kPageKindReport = 1,
    kPageKindSort = 2,
    kPageKindStockTrend = 3,
    kPageKindKLine = 4,
    kPageKindIndexKLine = 5,
    kPageKindIndexTrend = 6,
    kPageKindIndexADLBBI = 7,
    kPageKindMulIndex = 8,
    kPageKindMajorIndexTrend = 9,
    kPageKindStarField = 15,
    kPageKindGann = 17,
};

// The sort code (low byte of a sort-field item's parameter) of the
// combined ranking.
inline constexpr int32_t kCombinedRankingSortCode = 'J';

// The kinds of region a page makes on demand.
enum CutKind : int {
    kCutTechAnalysis,
    kCutStockTrend,
    kCutMajorIndexTrend,
    kCutIndexADLBBI,
    kCutMulIndexFirst,
    kCutMulIndexSecond,
    kCutSHSZIndex,
    kCutStarField,
    kCutGann,
    kCutKindCount,
};
// Each kind's region is made by the code that builds it; a kind without a
// factory gives no region.
using CutFactory = CCutBase* (*)(const StockCodeInfo* stock, CKxView* view);
void SetCutFactory(CutKind kind, CutFactory factory);
CutFactory GetCutFactory(CutKind kind);

// View flags.
enum ViewFlag : uint32_t {
    kViewLinked = 0x2,
    kViewDefaultFlags = 0x30,
    kViewKeepsIndexTrend = 0x10000,
    kViewPanelLinked = 0x1000000,
};

// Period codes.
enum ChartPeriod : int {
    kPeriod1Min = 1, kPeriod5Min = 2, kPeriod15Min = 3, kPeriod30Min = 4, kPeriod60Min = 5,
    kPeriodDay = 6, kPeriodWeek = 7, kPeriodMonth = 8, kPeriodMultiDay = 9, kPeriod180Min = 10,
};

class CKxView : public CHotKeyDispatcher, public IChartPage {
public:
    CKxView();
    ~CKxView() override;
    CKxView(const CKxView&) = delete;
    CKxView& operator=(const CKxView&) = delete;

    // Deletes the owned objects of the object records, frees the code list,
    // then ResetState.
    virtual void RemoveAllObjects();
    virtual void ResetState();

    // ---------------------------------------------------------------- window side (page views)
    virtual void LPtoDP(POINT* point) { (void)point; }
    virtual void LPtoDPRect(RECT* rect) { (void)rect; }
    virtual void DPtoLPRect(RECT* rect) { (void)rect; }
    virtual void DPtoLP(POINT* point) { (void)point; }

    virtual void SetPageItem(const PageItem* item);
    const PageItem* GetPageItem() override { return &m_pageItem; }
    // Stores the page kind; an index chart kind also makes its built-in
    // index the page's security.
    void SetPageType(int32_t kind);
    // The main object's page item (its code refreshed from its security
    // unless that is an index), else the view's with the view's security.
    virtual PageItem GetCurrentCode();

    virtual void SetPeriod(int code);
    virtual int GetPeriod() const;
    // code -1: the current period.
    virtual int NextPeriod(int code);
    virtual int PrevPeriod(int code);

    virtual void GetClientArea(RECT* out);
    virtual void SetScrollSizes(int width, int height, int mode);
    // Redraws the object's two rectangles; null redraws the page.
    virtual void RedrawObject(CKxBase* object);
    virtual void OnPrepareDC(CDC* dc) { (void)dc; }
    // Receives the rectangle of a newly selected table cell; nothing here.
    virtual void ShowObjectRect(const RECT& rect) { (void)rect; }
    // The split page view that holds this view, or null.
    virtual CKxView* GetSplitViewParent() { return nullptr; }

    // ---------------------------------------------------------------- object lists
    // Objects that receive data and stock updates; not owned.
    virtual void RegisterObject(CKxBase* object);
    virtual void UnregisterObject(CKxBase* object);
    virtual void ClearObjectLists();
    virtual std::vector<CKxBase*>& GetObjectList() { return m_objects; }

    virtual void* GetFrameContext() { return nullptr; }
    virtual HWND GetSafeHwnd();
    virtual CWnd* GetWnd() { return nullptr; }
    virtual int TrackContextMenu(UINT menuId, int x, int y) { (void)menuId, (void)x, (void)y; return 0; }
    // A pop-up menu the object prepared (items removed, marks set).
    virtual int TrackPreparedMenu(CMenu* menu, int x, int y) { (void)menu, (void)x, (void)y; return 0; }
    // The "属性" sheet of an object: args is a null-terminated list.
    virtual int ShowPropertySheet(CKxBase* object, const PropertySheetArg* const* args)
    {
        (void)object, (void)args;
        return 0;
    }
    // A command run for a chart object (tool settings, information tips).
    virtual int ExecuteCommand(UINT command, CKxBase* sender, void* data) { (void)command, (void)sender, (void)data; return 0; }
    // The parameter dialog of an object kind over its record; 0 when cancelled.
    virtual int EditObjectParams(int kind, void* record) { (void)kind, (void)record; return 0; }

    // ---------------------------------------------------------------- code list
    virtual std::vector<StockCodeInfo*>& GetCodeList();
    virtual int SetCodeList(const StockCodeInfo* current, const std::vector<StockCodeInfo*>* codes, int index);
    // The next (or previous) security of the code list, wrapping; without a
    // list the data manager's neighbour in its market order.
    virtual StockCodeInfo* StepCode(const StockCodeInfo* current, bool forward);

    // Fills with the chart background; nothing when printing.
    virtual void FillBackground(CDC* dc, const RECT* rect);

    // Whether the view is the one of its frame that takes the keys, and
    // whether it is a pane of a splitter; the page views answer.
    virtual BOOL IsActiveView() { return FALSE; }
    virtual BOOL IsInSplitter() const { return FALSE; }
    virtual BOOL IsLinked() const { return TestLinkOption(kViewLinked) || TestLinkOption(kViewPanelLinked); }
    virtual uint32_t TestLinkOption(uint32_t mask) const { return TestViewFlags(mask); }
    // The main object's hover tip (or cursor table) takes the state.
    virtual void ShowHoverTip(int8_t state);
    virtual void ExchangeMainObjectState(CKxDrawObj* object, BOOL load);
    virtual int CopyCutTable(CKxView* other);
    virtual int LayoutObjects(CCutBase* region, const StockCodeInfo* stock);
    virtual ObjectRecord* FindObjectRecord(ObjectRecordArray* records, const CKxBase* key, const PageItem* item);
    // mode 0: the record after it, 1: the one before, 2: the record itself.
    virtual std::unique_ptr<ObjectRecord> TakeObjectRecord(ObjectRecordArray* records, const CKxBase* key,
                                                           ObjectRecord** neighbour, int mode);
    virtual int DeleteMainObject();

    virtual int GetPageKind(const PageItem* item) const;
    void SetPageKind(int32_t kind) { m_pageKind = kind; }
    bool IsPageKind(int32_t kind) const { return m_pageKind == kind; }
    void SetSubKind(int32_t kind) { m_pageSubMode = kind; }
    bool IsSubKind(int32_t kind) const { return m_pageSubMode == kind; }

    // Back to the previous page of the history; the first step only leaves
    // a region's cursor mode.
    virtual int GoBackPage();
    virtual void OnInitialUpdate() {}
    virtual void DestroyObjects(bool keep);

    virtual StockCodeInfo* GetCurrentStock();
    virtual int SetCurrentStock(int flag, const StockCodeInfo* stock);
    const StockCodeInfo* GetStock() override;
    virtual int CollectObjects(std::vector<StockCodeInfo*>& out);
    virtual CKxBase* GetMainObject() const { return m_mainObject; }
    virtual CCutBase* GetKLineCut(int pageKind);
    virtual void MoveMainObject(RECT rect, int mode) { (void)rect, (void)mode; }
    virtual void RequestAll();
    virtual PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                     LengthArray* lengths);
    // An information-index request for a key of "infopath.ini" (kinds 105,
    // 96, 80 and 130), appended to the arrays.
    virtual int MakeInfoRequest(const StockCodeInfo* stock, int kind, PacketArray& packets, LengthArray& lengths);
    virtual BOOL HasTableWindow() { return FALSE; }

    void SetPageMode(int32_t value) { m_pageSubMode = value; }
    int32_t GetPageMode() const { return m_pageSubMode; }

    virtual BOOL IsChartPage(const PageItem* item) const;
    // The page kind's own region is the given one (null: true outside 3-9).
    virtual BOOL IsCutOfKind(const CCutBase* region) const;
    virtual BOOL IsMainObject(const CKxBase* a, const CKxBase* b, const CKxBase* object) const;

    virtual uint32_t TestViewFlags(uint32_t mask) const { return m_viewFlags & mask; }
    virtual void SetViewFlags(uint32_t mask, bool redraw);
    virtual void ClearViewFlags(uint32_t mask, bool redraw);
    uint32_t TestMainObjectFlags(uint32_t mask) const;
    void SetObjectFlags(uint32_t mask, bool mainOnly);
    void ClearObjectFlags(uint32_t mask, bool mainOnly);

    // Shows a page item: picks the page type for the security, makes or
    // reuses the page's region and makes it the main object.
    virtual int ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                              bool forceTrend);
    // Region factories: the page's region of the kind becomes the main object.
    virtual int GetCutOfKind(CutKind kind, const StockCodeInfo* stock);
    virtual CCutBase* GetRightPanelManager() { return m_rightPanel; }
    // The right panel switched its cut: the page lays its objects out again
    // (lowerPanel: the cut of the ordinary securities).
    virtual void RelayoutObjects(bool lowerPanel) { (void)lowerPanel; }
    // A cut whose security changed tells its view.
    virtual void OnStockChanged(const StockCodeInfo* stock) { (void)stock; }
    // The table of a kind in the linked right panel, or null.
    virtual CKxBase* GetLinkedRightTable(int kind) { (void)kind; return nullptr; }
    // Whether the linked right panel shows the panel of this page's kind.
    virtual BOOL IsLinkedPanelCurrent() { return FALSE; }
    // Whether the view is embedded in another view (the right-panel view).
    virtual BOOL IsEmbedded() { return FALSE; }

    // Page hooks of ShowStockPage; the page views give them behaviour.
    virtual void RememberShowArgs(const PageItem* item, bool withSecurity, bool request) { (void)item, (void)withSecurity, (void)request; }
    virtual void ClosePendingTips() {}
    virtual bool KeepsTrendOption() { return false; }
    virtual int ShowEmbeddedPage(const PageItem* item) { (void)item; return 0; }
    virtual void PrepareRegions() {}
    virtual int ShowReportPage(const PageItem* item) { (void)item; return 0; }
    virtual int ShowSortPage(const PageItem* item) { (void)item; return 0; }
    // A sort-field item whose sort code is 'J' names the combined ranking.
    virtual int ShowCombinedRankingPage(const PageItem* item) { (void)item; return 0; }
    virtual int ShowInformationPage(const PageItem* item) { (void)item; return 0; }
    virtual void OnPageShown(const PageItem* item) { (void)item; }

    // Tool commands of the main object's drawing tools.
    int EditSelectedTool();
    int DuplicateSelectedTool();
    int DeleteSelectedTool();
    int DeleteAllTools();
    int ShowToolSettings();
    int ToolCommandNop();

    // Page kind, sub-mode and page item.
    virtual void SerializeView(CArchive& ar);
    // A byte telling whether a main object follows, then the main object.
    virtual void SerializeObjects(CArchive& ar);
    // Appends the groups of an indicator list ("a,b;c;") to records; the
    // list is the daily chart's first list when the section names it, else
    // the key of the section in the file, else in the program's profile.
    // Answers the size of records afterwards.
    static int ReadIndicatorLists(std::string key, std::vector<IndicatorGroupRecord>& records, std::string section,
                                  std::string file);
    virtual void SetViewRect(RECT rect);
    const CRect& GetViewRect() const { return m_viewRect; }
    virtual void NotifyObjects(const StockCodeInfo* stock);
    // A region now shows the security of the code (after OnStockChanged).
    virtual void NotifyStockShown(const StockCode& code) { (void)code; }

    void SetDataManager(CMainDataManager* manager) { m_dataManager = manager; }
    CMainDataManager* GetDataManager() override;
    bool IsInputLocked() const { return m_inputLock != 0; }
    // The drawing-tool command the user picked, 0 for none; a figure that
    // creates a tool leaves a lock value here until the button is released.
    int32_t GetToolCommand() const { return m_inputLock; }
    void SetToolCommand(int32_t command) { m_inputLock = command; }
    void FreeCodeList();
    // Links the right-panel manager to the page's objects (or unlinks it).
    void SetLinkedPanel(uint8_t value);
    int SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind) override;

    ObjectRecordArray& GetObjectRecords() { return m_records; }
    void SetMainObject(CKxBase* object) { m_mainObject = object; }
    // A region of the page: own and borrowed slot of a kind.
    CCutBase* GetOwnCut(CutKind kind) const { return m_cuts[kind].own; }
    int16_t GetCodeIndex() const { return m_codeIndex; }

protected:
    // The page item adjusted to its security (index pages, K-line pages).
    int AdjustPageType(PageItem& item, const StockCodeInfo* stock);
    int ShowRegionForType(const PageItem& item, const StockCodeInfo* stock);
    void AdoptRegion(CCutBase* region, const StockCodeInfo* stock);
    void PutAwayRegion(CCutBase& region);
    void BringBackRegion(CCutBase& region);
    // Deletes an owned record's object and forgets every reference to it.
    void DeleteRecordObject(std::unique_ptr<ObjectRecord> record);
    int FindCodeIndex(const StockCodeInfo* current) const;

    struct CutSlot {
        CCutBase* own = nullptr;
        CCutBase* borrowed = nullptr;
    };

    int32_t m_inputLock = 0;
    PageItem m_pageItem{};
    std::vector<CKxBase*> m_objects;
    std::vector<CKxBase*> m_secondObjects;
    // The objects of the page's cuts that are not in front, by cut.
    std::map<const CKxBase*, std::vector<CKxBase*>> m_putAwayObjects;
    std::unique_ptr<std::vector<StockCodeInfo*>> m_codeList;
    int16_t m_codeIndex = -1;
    std::array<CutSlot, kCutKindCount> m_cuts{};
    CCutBase* m_rightPanel = nullptr;
    ObjectRecordArray m_records;
    ObjectRecordArray* m_borrowedRecords = nullptr;
    int32_t m_pageSubMode = 0;
    int32_t m_pageKind = 0;
    CKxBase* m_mainObject = nullptr;
    uint32_t m_viewFlags = kViewDefaultFlags;
    CRect m_viewRect;
    uint8_t m_linkedPanel = 1;
    CMainDataManager* m_dataManager = nullptr;
};
