// The page view almost every page is built on: a base view with the page's
// root chart object or a table window, a linked view whose right panel
// follows its security, its data box, the delivery of received packets to
// every view of the page, and the split into two panes.
#pragma once

#include "KxBaseView.h"

#include <kxplat/Button.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCutBase;
class CCmdUI;
class CValue;
struct CoolTabItem;
class CCutPageBox;
class CMenu;
class CPageFrame;
class CKxGridCtrl;
class CKxGridTable;
class CKxSplitViewBase;
class CQuorCoolTab;
class CTableBaseWnd;
class IRightPanelManager;
class ST_SplitterWnd;
struct CommNotify;
struct DataEditRequest;

// The table windows a page view keeps, one of each role.
enum class TableWindowRole : int {
    kReport,
    kSecondReport,
    kSortField,
    kDetail,
    kAnalysis,
};
inline constexpr size_t kTableWindowRoleCount = 5;

// Split modes of a cut page.
enum CutPageSplitMode : int {
    kSplitNone = 0,
    kSplitRows = 1,
    kSplitColumns = 2,
};

// Page-kind commands that GetPageKindCommand answers.
enum PageKindCommand : int {
    kPageKindCommandReport = 30862,
    kPageKindCommandTech = 30863,
    kPageKindCommandTrend = 30864,
};

// Reasons of ChangeStockAll the page frame gives: show the security in the
// linked views, or have them ask for its data again.
enum PageStockReason : int {
    kPageShowStock = 34,
    kPageRequestAgain = 41,
};

// What OnFocusChange tells a page.
enum FocusChange : int {
    kFocusOwnPage = 1,
    kFocusSplitPage = 2,
};

inline constexpr UINT kTimerAutoPageTurn = 30013;
inline constexpr UINT kTrendPageCommand = 30223;
inline constexpr int kPageButtonId = 10001;
// Views with this flag are no analysis unit of their page.
inline constexpr uint32_t kViewNotUnit = 2048;

// The grid of the multi-chart page's layout commands; rows 0 when the
// command lays nothing out. option26187 is the text of display option 26187.
struct MultiChartGrid {
    int rows = 0;
    int cols = 0;
    int cellKind = 0;
};
MultiChartGrid MultiChartGridFor(int command, const std::string& option26187);

#pragma pack(push, 1)
// One entry of a flattened menu: its text, command (-1 for a submenu entry,
// 0 for a separator, whose text is "-"), parent mark (0 in the top menu, the
// submenu's 1-based position inside a submenu, -1 for the submenu entry) and
// item state.
struct MenuItemRecord {
    char text[64];
    int32_t command;
    int16_t parent;
    uint32_t state;
};
#pragma pack(pop)
static_assert(sizeof(MenuItemRecord) == 74);
std::vector<MenuItemRecord> FlattenMenuItems(const CMenu& menu);
// The position of the item whose trimmed text is the text (any case) or
// holds it other than at its second character; submenus are searched first
// when recursive. -1 when none.
int FindMenuItemPosition(CMenu* menu, const std::string& text, BOOL recursive, int level);
// The submenu of the first item whose trimmed text is the text, or null.
CMenu* FindSubMenuByText(CMenu* menu, const std::string& text);


// The favourite indicator groups of the program's profile: their names, and
// one written under a name.
std::vector<std::string> ReadFavoriteKeys();
// Opens the custom stock links of STockMenu.ini for a command with the code.
void OpenStockMenuLinks(UINT command, const std::string& codeText);
void WriteFavoriteEntry(const std::string& name, const std::string& value);

class CViewCutPage : public CKxBaseView {
    DECLARE_DYNCREATE(CViewCutPage)
public:
    CViewCutPage();
    ~CViewCutPage() override;

    // ---- the chart-page interface
    void ResetState() override;
    void RemoveAllObjects() override;
    void RequestAll() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    BOOL HasTableWindow() override;
    BOOL IsChartPage(const PageItem*) const override { return TRUE; }
    void OnInitialUpdate() override;
    void MoveMainObject(RECT rect, int mode) override;
    CKxBaseView* GetCutPage() override;

    // ---- received data
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify);
    virtual int OnFrameNotify(int code, LPARAM value);
    // The page focus moved: to or from this page, or somewhere on its split
    // page. A plain page ignores it.
    virtual void OnFocusChange(int how) { (void)how; }

    // ---- page
    virtual int GetPageKindCommand();
    // The product prefix of a futures code (digits from start on end it).
    static BOOL GetCodePrefix(const StockCode* code, char* out, int start);
    void ShowTechnicalAnalysis(const StockCodeInfo* stock);
    virtual BOOL ShowStock(const StockCodeInfo* stock, int mode, PageItem* record,
                           const std::vector<StockCodeInfo*>* codeList);
    virtual BOOL IsLinkedPanelKind();
    // On a table page the security the page's commands act on is the one of
    // the table's focus row.
    StockCodeInfo* GetCurrentStock() override;
    // A table page's stocks for a block are its selected rows, else the
    // focus row, so that adding to a block never adds nothing unasked.
    int SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind) override;
    // A table page's pushed securities are the rows the table shows, so that
    // every visible row of a ranked page stays live, not only the focus row.
    int CollectObjects(std::vector<StockCodeInfo*>& out) override;
    BOOL IsEmptyPage() { return !HasTableWindow() && !GetMainObject(); }
    virtual BOOL CanBeReplaced();
    // The frame's focus view is this one.
    BOOL IsActiveView();
    // The page focus moves to the window (a cut page of this page) and the
    // page's chart takes the display kind; 1 when the window is a cut page.
    int SwitchPageKind(int kind, CWnd* window);
    CPageFrame* GetParentChildFrame() const;
    CPageFrame* GetOwnerFrame() const { return GetParentChildFrame(); }

    // ---- linked views
    static CViewCutPage* LinkViews(CViewCutPage* view, CViewCutPage* other);
    CViewCutPage* GetLinkedView();
    void ShowInPageBox(const std::vector<std::string>* values, const StockCodeInfo* stock, int mode,
                       CWnd* valueWindow);
    CCutPageBox* GetPageBox();
    // The same box only when it exists: asking whether a box is shown must
    // not make one, which shows itself.
    CCutPageBox* ExistingPageBox();
    virtual int GetLinkedUnits(std::vector<std::string>& units);
    CViewCutPage* FindViewByUnit(int unit);
    virtual int ChangeStockAll(int reason, const StockCodeInfo* stock, int send);
    virtual int BroadcastViewCommand(int a, int b, int c);
    virtual int OnViewCommand(int ignored, int command, int value);
    int SetAutoPageTurn(int on);
    void ToggleTradingWindow();

    // ---- the linked right panel (ViewCutPageLinked.cpp)
    // The page's right-hand panel: its own manager, else the manager of the
    // right-panel view beside it, which the page's charts ask for their
    // requests and tell of their securities.
    CCutBase* GetRightPanelManager() override;
    // The right-panel manager, created by class name once: only with a data
    // manager and a security (the given one, else the page's).
    CCutBase* GetRightPanelManager(const StockCodeInfo* stock);
    // The manager's panel side, or null.
    IRightPanelManager* GetPanelManager();
    BOOL IsLinkedPanelCurrent() override;
    virtual BOOL UpdateLinkedPanel(int panelType, const StockCodeInfo* stock, BOOL noChange, CWnd* focusWindow);
    void OnStockChanged(const StockCodeInfo* stock) override;
    CKxBase* GetLinkedRightTable(int kind) override;
    // An embedded view's master is its linked view; other views are their own.
    CKxView* GetMasterView();
    // show: hide (0) or show; a type of 0 is the view kind.
    int ShowRightPanelFor(int show, int ignored, int panelType);
    // The page caption: the caption text, or the frame's security on the
    // fundamental-analysis pages.
    virtual void UpdateCaption(int flag);

    // ---- page-stepping hot keys (ViewCutPageHotKeys.cpp); the context is
    // the CKxView* whose page is stepped from, null for this one
    int32_t OnHotKeyShanghaiLead(void* context) override;
    int32_t OnHotKeyShenzhenLead(void* context) override;
    int32_t OnHotKeyToggleTrendDaily(void* context) override;
    int32_t OnHotKeyOwnBlock(void* context) override;
    int32_t OnHotKeyPrevPeriod(void* context, UINT repeatCount, UINT keyFlags) override;
    int32_t OnHotKeyNextPeriod(void* context, UINT repeatCount, UINT keyFlags) override;
    // The keyboard wizard's input (the tenth action), End and Home.
    int32_t OnHotKeyAction10(void* context) override;
    int32_t OnHotKeyAction11(void* context) override;
    int32_t OnHotKeyAction12(void* context) override;
    int32_t OnHotKeyNextChartPage(void* context) override;
    int32_t OnHotKeyPrevChartPage(void* context) override;
    int32_t OnHotKeyNextPageOfSet(void* context) override;
    int32_t OnHotKeyPrevPageOfSet(void* context) override;
    int32_t OnHotKeyStockInfo(void* context) override;
    // The security's F10 link of AdvanceFile.cfg: its link type (from the
    // title before "|") and the link with "%s" standing for the code; FALSE
    // when none is set.
    static BOOL GetStockInfoLink(const StockCodeInfo& stock, int& linkType, std::string& link);

    // ---- indicator tabs (ViewCutPageTabs.cpp); a null strip is the view's own
    BOOL AddTabItem(const std::string& text, void* data, int kind, BOOL select, UINT style, CQuorCoolTab* strip);
    // A heading of the first name, a formula tab of each further one, then
    // "更多..."; -1 for a list without names.
    int FillTabsFromList(const std::string& list, CQuorCoolTab* strip);
    // 1 when the menu had items, 0 without, -1 when it does not load.
    int FillTabsFromMenu(UINT menuId, CQuorCoolTab* strip);
    // The templates of the AdvanceFile.cfg section; 1 when there were any.
    int FillTemplateTabs(const std::string& section, CQuorCoolTab* strip, BOOL clear);
    int FillTrendIndicatorTabs(CQuorCoolTab* strip, BOOL clear);
    // True when the settings name the minute pages' indicator tabs; without
    // them the tabs are the items of the minute pages' tab menu.
    static bool HasTrendIndicatorList();
    int FillDailyIndicatorTabs(CQuorCoolTab* strip, BOOL clear);
    // A formula tab per named formula, then "其他指标..."; 0 without formulas.
    int FillTabsFromFormulas(const std::vector<CValue*>* formulas, CQuorCoolTab* strip);
    // The indicator strip's choice: refills, templates, formulas and commands.
    LRESULT OnIndicatorTabChanged(WPARAM wParam, LPARAM lParam);
    // Asks the name of a new indicator template; false when cancelled.
    static std::function<bool(CWnd* parent, std::string& name)>& TemplateNameAsker();
    // Keeps an indicator list as a template of the section; FALSE for a
    // name that cannot be a key of the file.
    BOOL SaveIndicatorTemplate(const std::string& section, const std::string& name, const std::string& list);

    // ---- titles (ViewCutPageTitle.cpp)
    // " name-code kind " of the current security; the base title without one.
    std::string GetPageTitle() override;
    // The name of the view's period ("日线", "5分钟", ...).
    std::string GetPeriodName();
    // The table window's title on a table page, else the security's name.
    virtual void GetCaptionText(std::string& text);

    // ---- analysis units (kept by the enclosing split view)
    virtual BOOL IsAnalysisUnit(int unit);
    virtual uint16_t GetAnalysisUnit();
    virtual void SetAnalysisUnit(int unit);
    virtual CViewCutPage* GetContentView() { return nullptr; }
    CKxSplitViewBase* FindParentSplitView() const;

    // ---- splits (ViewCutPageSplit.cpp)
    virtual BOOL SplitForRightPanel(int mode);
    BOOL SplitView(int mode);
    // Rebuilds a split from a page file's split record: each pane's presence
    // byte and record, sizes from the saved words. Reads nothing for mode 0;
    // a split it cannot rebuild (the view already split, an unknown mode) has
    // its pane records read and dropped.
    BOOL LoadSplit(CArchive& ar, int mode);
    virtual CViewCutPage* SplitIntoColumns(int which);
    virtual CViewCutPage* SplitIntoRows(int which);
    virtual void ClosePane();
    BOOL RemoveSplitKeep(CViewCutPage* split, CViewCutPage* keep);
    BOOL ReplacePaneRef(CViewCutPage* oldView, CViewCutPage* newView);
    void RebuildViewList();
    BOOL MaximizePane(CWnd* pane, int flag);
    BOOL IsCollapsedPane();
    BOOL HasSplitter();
    void Unsplit();
    // Lays a grid of cells of the class over the view for a multi-chart
    // command and fills them with the page record and code list.
    BOOL LayoutMultiChart(CViewCutPage* view, CRuntimeClass* cellClass, int command, const PageItem* item,
                          const std::vector<StockCodeInfo*>* codes);
    // Multi-chart hooks: before a layout, each cell's kind, after a layout.
    virtual void PrepareMultiLayout() {}
    virtual void SetMultiMode(int mode) { (void)mode; }
    virtual void ApplyMultiLayout(int command, const PageItem* item, const std::vector<StockCodeInfo*>* codes)
    {
        (void)command, (void)item, (void)codes;
    }
    int GetSplitMode() const { return m_splitMode; }

    // Steps the page record through the chart-page cycle; 1 when it moved.
    int32_t StepChartPage(CKxView* from, bool forward);
    // Steps the page record through its market's page set; 1 when it moved.
    int32_t StepPageOfSet(CKxView* from, bool forward);

    // ---- page files (ViewCutPageFile.cpp)
    void Serialize(CArchive& ar) override;
    // The objects record, the tab id and (from page-file version 4) the
    // table window's record behind a presence byte.
    void SerializeObjects(CArchive& ar) override;
    // The record a tab strip keeps for each of its tab views.
    void SerializeLinkedView(CArchive& ar);
    // Reads a view class name and makes that view in this one; null for an
    // empty or unknown name, or when this view already is of that class.
    CViewCutPage* CreateViewFromArchive(CArchive& ar, BOOL linked);
    // A view of the class over this view; the plain cut page makes none.
    virtual CViewCutPage* CreateChildView(CRuntimeClass* viewClass, const std::string& text, int flag, int value)
    {
        (void)viewClass, (void)text, (void)flag, (void)value;
        return nullptr;
    }
    // The saved page that shows the security for a page command under the
    // current page style; FALSE when the command has none.
    static BOOL GetPageFileName(const StockCode* stock, int command, std::string& name);
    // Opens the security's technical-analysis page (the current security
    // for null).
    void LoadPageFile(const StockCodeInfo* stock);
    // Opens the current security's minute-trend page: its saved page when
    // the page style names one, then the chart page of command 30223.
    void LoadTrendPageFile();
    CViewCutPage* GetPane1() const { return m_pPane1; }
    CViewCutPage* GetPane2() const { return m_pPane2; }
    ST_SplitterWnd* GetSplitter() const { return m_pSplitter; }
    std::array<uint32_t, 4>& SplitSizes() { return m_splitSizes; }

    // The page's tool bar (a title strip); the view owns it.
    void SetToolBar(std::unique_ptr<CViewBar> bar) { m_pToolBar = std::move(bar); }
    CViewBar* GetToolBar() override { return m_pToolBar.get(); }

    void SetTableWindow(CWnd* table) { m_pTableWnd = table; }
    CWnd* GetTableWindow() const { return m_pTableWnd; }

    // ---- table windows (ViewCutPageReport.cpp); each answers non-zero
    // when the item was shown
    virtual int ShowReportTable(const PageItem* item);
    virtual int ShowDetailTable(const PageItem* item);
    virtual int ShowAnalysisTable(const PageItem* item);
    virtual int ShowSecondReportTable(const PageItem* item);
    virtual int ShowMultiChartPage(const PageItem* item);
    // Shows the item on the report (or detail) page, or on this view when it
    // is that page's view; page type 0 is the report page.
    virtual int OpenReportOrDetailPage(const PageItem* item, int32_t pageType, BOOL request);
    // The big quote table of the multi-chart page; null when it was laid out
    // in place or could not be made.
    virtual CKxGridTable* ShowBigQuoteTable(const PageItem* item);
    int ShowCombinedRankingPage(const PageItem* item) override;
    // The view that took the item for the F10 information page, or null.
    virtual CKxView* ShowInfoPage(const PageItem* item);
    // As OpenReportOrDetailPage, with the detail page as the default and
    // without keeping a report item on a report view outside a splitter.
    BOOL ShowInDetailPage(const PageItem* item, int32_t pageType, BOOL request);
    // Shows this view's item in the table window of the role, on the page of
    // the page type unless the window belongs in this view.
    BOOL CreateTableWnd(TableWindowRole role, CRuntimeClass* windowClass, int32_t pageType, const PageItem* item);
    void DestroyTableWindows();
    CTableBaseWnd* GetRoleTableWindow(TableWindowRole role) const;
    BOOL IsInSplitter() const;
    // A message for the table window's grid; 0 without a grid.
    virtual LRESULT SendToTableGrid(UINT message, WPARAM wParam, LPARAM lParam);
    // A table page prints its table's grid.
    CKxGridCtrl* GetPrintGrid() override;
    // ---- command ranges and report commands (ViewCutPageRanges.cpp)
    // A report or block command of the page frame; non-zero when an item was
    // shown.
    int OpenReportCommand(UINT command);
    // The sort-field window's report of a sort code, on this view.
    void ShowSortFieldReport(int sortCode);
    // Turns a block command back into its block (resolve mode, no menu) or
    // lists the blocks under consecutive ids (build mode).
    int BuildBlockMenu(PageItem* item, CMenu* menu, UINT firstId, std::vector<std::unique_ptr<CMenu>>* created,
                       int listKind, const std::string& currentName, int idSet, const std::string& file, int extra);
    // The analysis page's grid takes a report command itself; TRUE when it did.
    virtual BOOL OfferReportCommand(UINT id, PageItem& item) { (void)id, (void)item; return FALSE; }
    // The block manager dialog in a mode; its end code. Installed by the
    // blocks' code; without it the commands do nothing.
    static std::function<int(CWnd* parent, int mode)>& BlockManagerDialog();
    int32_t OnHotKeyTradeDetail(void* context, int32_t value) override;
    int32_t OnHotKeyPriceTable(void* context, int32_t value) override;
    // F1 (trade detail) or F2 (price table) for a source item a caller
    // built, as the hot keys do for the view's own item.
    void RunDetailKey(UINT key, PageItem item);

    // Multi-chart page hooks of the big quote table; the multi-chart page
    // answers them.
    virtual uint32_t TestMultiOption(uint32_t mask) const { (void)mask; return 0; }
    virtual void SetMultiOptions(uint32_t options) { (void)options; }
    virtual CKxGridTable* CreateMultiTable(UINT id, const PageItem& item) { (void)id, (void)item; return nullptr; }
    void SetTabId(int id) { m_nTabId = id; }
    int GetTabId() const { return m_nTabId; }

    // ---- commands the view carries out itself (ViewCutPageCommands.cpp)
    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override;
    int EditObjectParams(int kind, void* record) override;
    // The ex-rights data of a security: a modal dialog, or the one modeless
    // "高级复权" window.
    void OpenExRightsDialog(BOOL modal, const StockCodeInfo* stock);
    // The K-line data maintenance window for the request's region; the
    // request gets the window.
    void OpenDataEditWindow(DataEditRequest* request);
    // WM_USER+101: K-line pan mode (wParam bit 0x8000) or a chart
    // notification record in lParam.
    LRESULT OnChartNotify(WPARAM wParam, LPARAM lParam);
    // Shows the chart page of a command for the security (the current one
    // for null), in the given page frame, the default chart page's frame or
    // this view; 1 when a page was shown.
    int OpenChartPage(const StockCodeInfo* stock, UINT command, CPageFrame* frame);
    // A chart-page command behind the account-right test of the VIP ones.
    int RunVipCommand(UINT command, CPageFrame* frame);
    // The table window when this is a table page, else null.
    CWnd* GetTableWndIfChartPage() { return HasTableWindow() ? m_pTableWnd : nullptr; }
    // The table window's grid while this view is its frame's active view.
    CKxGridTable* GetActiveGrid();
    // On a report page (view kinds 1 and 2) the grid's selected rows leave
    // the block of the current tab; 0 when there is no such table.
    int RemoveSelectedFromTable(int value);
    // Writes the page to a file the user chooses, after a confirmation: a
    // picture or the main object's text, or a table page's table.
    virtual void ExportPage();

    // ---- menus (ViewCutPageMenus.cpp)
    // The page menu; 31906 asks for the general menu.
    virtual void ShowPageMenu(int x, int y, UINT menuId);
    // The chart menu of what the page shows; trading enables the order items.
    void ShowChartMenu(int x, int y, UINT flags, BOOL trading);
    // The chart menu of the display kind with its block submenu filled; the
    // menu's handle, none when the kind has no menu or it does not load.
    HMENU LoadChartMenu(CMenu& menu);
    // The chart menu flattened, kept by the view until the next call; null
    // when the page's main object took the click or showed its own menu.
    virtual const MenuItemRecord* GetChartMenuItems(CPoint point, int* count);
    void CustomizeIndicatorMenu(CMenu* menu);
    // A separator and the display settings' common indicators, ids 29037 up.
    void AppendCommonIndicators(CMenu* menu);
    void AppendMaGroups(CMenu* menu);
    void AppendIndicatorGroups(CMenu* menu);
    // The context menu a view names for itself; 0 for none.
    virtual UINT GetContextMenuResource() { return 0; }
    // Commands of a page's own menu that the page frame passes on, and their
    // states; non-zero when the page took them.
    virtual int OnPageCommand(UINT id) { (void)id; return 0; }
    virtual int OnPageUpdateCommand(CCmdUI* cmd) { (void)cmd; return 0; }

    // ---- keys (ViewCutPageKeys.cpp)
    int HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The program's active page frame, or null.
    static CPageFrame* ActivePageFrame();

    // ---- input (ViewCutPageInput.cpp)
    // "Compile Drag Data": the code in wParam, the data in lParam.
    LRESULT OnCompileDragData(WPARAM code, LPARAM data);
    int OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT keys, short delta, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    // The page or chart menu, unless the chart takes the release itself.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // Esc: the low word is 1 when the page itself took the step back, 0 when
    // it moved on to the next page frame.
    int StepBack(int value);

    // The page view that last took a click or a chart notification.
    static CViewCutPage* GetCurrentCutPage();
    static void SetCurrentCutPage(CViewCutPage* view);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnReportCommandMessage(WPARAM wParam, LPARAM);
    LRESULT OnDropPaneMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnsplitMessage(WPARAM, LPARAM);
    LRESULT OnRequestAllMessage(WPARAM, LPARAM);
    LRESULT OnIsActiveFrameMessage(WPARAM, LPARAM);
    void OnTradingCommand() { ToggleTradingWindow(); }
    void OnVipChartCommand(UINT id) { RunVipCommand(id, nullptr); }
    void OnTrendInOtherFrameCommand() { OpenChartPage(nullptr, 30248, nullptr); }
    void OnGannParametersCommand();
    void OnMinuteCommand(UINT id);
    void OnUpdateMinuteCommand(CCmdUI* cmd);
    void OnChartObjectCommand(UINT id);
    void OnUpdateChartCommand(CCmdUI* cmd);
    void OnIndexChartCommand(UINT id);
    void OnCommonIndicatorCommand(UINT id);
    void OnIndicatorGroupCommand(UINT id);
    void OnMaGroupCommand(UINT id);
    void OnRightPanelCommand(UINT id);
    void OnUpdateRightPanelCommand(CCmdUI* cmd);
    // 中文经纪名, English Broker Name and 经纪代码 of a Hong Kong page.
    void OnBrokerViewCommand(UINT id) { OnViewCommand(0, static_cast<int>(id), 0); }
    DECLARE_MESSAGE_MAP()

    int ShowReportItem(UINT id, PageItem& item);
    void RunBlockManager(int mode);
    // The source item of the detail keys: a view's item with its current
    // security; FALSE when there is none.
    BOOL DetailSourceItem(CKxView* from, PageItem& item);
    int32_t RunLeadKey(UINT key, UINT command);
    // The frame's current cut page when it is a live window.
    CViewCutPage* FocusedCutPage();
    // The page's own keys when the hot-key table has none; backAllowed tells
    // whether Esc may step back.
    int32_t RunFallbackKey(UINT nChar, UINT nRepCnt, UINT nFlags, CViewCutPage& focused, bool& backAllowed);
    // Up, Down, "+" and "-" go to the linked right panel while it shows this
    // page's panel; 0 when they stay with the page.
    int32_t ForwardToLinkedPanel(UINT nChar);
    // What the key handler makes of the wizard input's answer.
    int32_t RunWizardResult(int32_t result, UINT nRepCnt, UINT nFlags);
    void ShowPageAgain(CViewCutPage& focused);
    void TellSecurityChanged();
    void RunIndicatorTab(CoolTabItem& item, CQuorCoolTab& strip, CPageFrame& frame);
    void ShowTabMenu(UINT menuId, CPageFrame& frame);
    void ShowCompanionGroups(const CoolTabItem& item, CQuorCoolTab& strip, bool show);
    // The menu variant of the current security's market.
    UINT MarketMenuId(UINT baseId);
    void FillAddToBlockMenu(CMenu& popup);
    void AdaptMenuToTable(CMenu& popup, CTableBaseWnd* table, CKxGridTable* grid);
    void AddGeneralGridEntries(CMenu& popup, CKxGridTable* grid);
    void AddGridEntries(CMenu& popup, CKxGridTable* grid);
    void MarkOwnBlockItem(CMenu& popup);
    BOOL HasStockInfoItem();
    void InsertTradingItems(CMenu& popup, BOOL trading);
    void ShowFinishedMenu(CMenu& popup, int x, int y);
    // The page shows the K-line of the period; 1 when it has a security.
    int32_t ShowPeriod(int period);
    // Sends the key to the enclosing splitter; its answer.
    int32_t PassKeyToSplitter(UINT key);
    int32_t RunWizardText(const std::string& text, const StockCode& chosen, void* context);
    int32_t RunWizardNumber(int number, void* context);
    int32_t ShowWizardSecurity(const std::string& text, const StockCode& chosen);

    // A splitter of the mode over the view; the panes are made by the caller.
    BOOL CreateSplitter(int mode);
    void DestroySplitter();
    // The splitter's current row and column sizes into m_splitSizes.
    void ReadSplitSizes();
    // A pane's presence byte and record; without a pane the record is read
    // into a throw-away view.
    static void ReadPaneRecord(CArchive& ar, CViewCutPage* pane);
    CViewCutPage* CreatePane(int row, int col, CRuntimeClass* viewClass);
    void CollectPanes(CViewCutPage* view, std::vector<CWnd*>& views, bool add, int& counter);
    std::vector<CViewCutPage*> PageCutViews();
    void ForgetPageViews();
    // The trading window moves to the rectangle (logical units), or hides
    // for none; only while it is up.
    void PlaceTradingWindow(const RECT* rect);
    int ShowChartPageInFrame(const StockCodeInfo& stock, UINT command, CPageFrame& frame);
    // The frame makes this view its active one and it takes the next clicks.
    void ActivateForClick(CPageFrame& frame);
    // Esc's last step: the next page frame becomes the active one and
    // requests its page again.
    void StepToNextPageFrame();
    // The saved page of the command for the security, when the page style
    // names one; FALSE (after the missing-page message) stops the command.
    BOOL OpenNamedPage(const StockCodeInfo& stock, int command, CPageFrame*& opened);
    void OnTechPageCommand() { LoadPageFile(nullptr); }
    // No other page frame is open.
    bool OnlyPageFrame() const;
    // Esc on a security's information page: its market's report.
    void OpenMarketReport();
    // The page's outermost cut page.
    CViewCutPage* OutermostCutPage();
    // Steps 2 and 3 of showing a table item: the role's window of this view,
    // reused while it lives, else made anew.
    BOOL AttachTableWindow(TableWindowRole role, CRuntimeClass* windowClass, const PageItem& item);
    BOOL ShowOnTablePage(const PageItem* item, int32_t pageType, BOOL request, bool reportViewKeepsItem);
    int ShowReportPage(const PageItem* item) override;
    int ShowSortPage(const PageItem* item) override;

    CButton m_btnPage;
    std::array<uint32_t, 4> m_splitSizes{};
    ST_SplitterWnd* m_pSplitter = nullptr;
    CViewCutPage* m_pSelf = nullptr;
    CViewCutPage* m_pPane1 = nullptr;
    CViewCutPage* m_pPane2 = nullptr;
    CViewCutPage* m_pLinkedView = nullptr;
    CWnd* m_pTableWnd = nullptr;
    std::array<std::unique_ptr<CTableBaseWnd>, kTableWindowRoleCount> m_tableWindows;
    int32_t m_nWorkState = 0;
    std::unique_ptr<CCutPageBox> m_pPageBox;
    int32_t m_nHomeState = 0;
    int32_t m_nTabId = -1;
    int32_t m_nMenuState = 0;
    int m_splitMode = kSplitNone;
    // The right-panel manager the view made; also its right-hand object.
    std::unique_ptr<CCutBase> m_pOwnedPanel;
    std::unique_ptr<CViewBar> m_pToolBar;
    std::vector<MenuItemRecord> m_chartMenuItems;
};
