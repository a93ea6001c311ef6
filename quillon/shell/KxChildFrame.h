// The MDI child frame of one open page: its views, the page's commands and
// registered data messages, the one-time client start-up of the first frame
// and the page's part of the server session (FrameSession.cpp).
#pragma once

#include <PageFrame.h>

#include <MD5.h>
#include <KxBase.h>

#include <ToolBarEx.h>

#include <map>
#include <memory>
#include <vector>

class CCutPageBox;
class CCmdUI;
class CKxSplitterWnd;
struct DragDataRecord;
struct StockCode;
struct QuorTextRecord;
struct ServerSwitchRecord;
class CControlBar;
struct StockCodeInfo;
struct DataJobRecord;
struct UpdateCheckRequest;

class CKxChildFrame : public CPageFrame {
    DECLARE_DYNCREATE(CKxChildFrame)
public:
    CKxChildFrame();
    ~CKxChildFrame() override;

    // ---- virtual operations of the page frame
    virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCompileDragData(WPARAM kind, LPARAM record);
    virtual LRESULT OpenObject(WPARAM kind, LPARAM record);
    virtual LRESULT OnInitData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnWindowDataExchange(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDownloadKxMessage(WPARAM kind, LPARAM lParam);
    virtual LRESULT OnGetQuorMain(WPARAM wParam, LPARAM lParam);
    virtual void PrintPreview();
    virtual void Print();
    virtual CView* GetActiveFrameView();
    virtual void LayoutSplitter();
    virtual int RefreshViews();
    int NotifyViews() override;
    virtual void OnFrameHook(int, int, int) {}
    virtual int DropSharedMenu() { return 0; }
    virtual LRESULT OpenMultiChartCommand(UINT* command, int value, void* pointer, DragDataRecord* record);
    void MakeRequest(int serial, int type, int16_t* count, int extra, int, int, int) override;
    void ConnectServer() override;
    virtual void DisconnectServer();
    virtual void OnLoginCommand();
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    virtual int WriteData(const void* buffer, int length, int kind);
    virtual void ApplyPageMenu(int) {}
    StockCodeInfo* GetCurrentStock() override;
    virtual int OnFrameHook4(int, int, int, int) { return 0; }
    virtual int IsSplitPageFrame() { return 0; }

    // ---- the data-manager operations the page frame answers
    virtual StockCodeInfo* StepStockNext(const char* code, uint16_t marketType, int flags);
    virtual StockCodeInfo* StepStockPrev(const char* code, uint16_t marketType, int flags);
    // Sends a request through the page's connections or the local session;
    // keeps nothing of the buffer.
    int SendDataRequest(const void* buffer, int length, int kind, int flags) override;
    // Chart objects' commands (a formula reference as object for the formula commands).
    int RunPageCommand(UINT command, LPARAM object) override { return OnObjectCommand(command, object); }
    virtual int OnObjectCommand(UINT command, LPARAM object);
    virtual int GetPageFlagValue();
    void RefreshPageRequests() override;
    // The requests of the page's views with the serial; their number.
    virtual int CollectPageRequests(PacketArray& packets, LengthArray& lengths, int serial);

    // ---- the communication receiver (FrameSession.cpp)
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override;
    int OnInfoNotify(WPARAM wParam, CommNotify* notify) override;

    // ---- creation
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    // ---- views (kept as window handles: a view may go before the frame)
    void SetMainView(CWnd* view, BOOL reattach) override;
    void AddPageView(CWnd* view) override;
    void ClearPageViews() override { m_viewList.clear(); }
    CWnd* GetMainView() const override;
    std::vector<CWnd*> GetPageViews() const override;
    void ActivateView(CView* view, BOOL notify) override;
    // Activates a page view (null: the current one); a cut page also becomes
    // the focus view and its linked right panel follows it.
    void ActivateCutView(CView* view, BOOL notify) override;
    void SetActiveViewPointer(CView* view) override;
    CWnd* GetCurrentView() override;
    CWnd* GetCurrentCutPage() override;
    // The page's data box, made on first use; the frame owns it.
    CCutPageBox* GetDataBox();
    // The cut page whose document holds the page: the current cut page's,
    // else the first listed view's; null when neither is in a cut page.
    CWnd* GetPageObjectView() override;
    CWnd* GetFocusView() const override;
    int SetFocusView(CWnd* view) override;
    int SwitchFocusView(CWnd* window) override;
    void RestoreFocusView();
    CWnd* GetRightPanelView() const override;
    CWnd* GetFirstPaneCutPage() const;
    CWnd* FindSplitViewBase();
    // mode 0 hides, 1 shows, 2 re-applies the right panel.
    void ShowRightPanel(int mode, int x);
    // The page item of the current cut page (null without one).
    const PageItem* GetCurrentPageItem();
    // The current cut page's chart-page interface.
    IChartPage* GetActiveObject() override;
    void SetPreferredView(CWnd* view) { m_preferredView = KxSafeHwnd(view); }

    // ---- page information
    const PageInfo& GetPageInfo() const override { return m_pageInfo; }
    void SetPageInfo(const PageInfo* info, int rename);
    int FillOwnPageInfo(PageInfo* info) const;
    std::string ResolvePageName(const std::string& name, const void* object) const;

    // ---- pages by name
    CKxChildFrame* OpenPageByName(const std::string& name, const StockCode* stock) override;
    // Dropped objects: 1 when a split page took it; 0 (this page), 1 (by kind) or 30007.
    int RouteToSplitPage(int kind, DragDataRecord* record);
    int ChooseDropTarget(int kind, DragDataRecord* record);
    int32_t GetPageType() const override { return m_pageType; }
    // A split page's 32-bit split setting; the detail tables read it, the frame itself does not.
    int32_t GetSplitSetting() const { return m_splitSetting; }
    void SetPageType(int32_t type) { m_pageType = type; }
    void TogglePageSettingsFlags();
    bool IsPageResizable() const { return m_pageInfo.noResize == 0; }
    int32_t GetPageAutoZoom() const { return m_pageInfo.autoZoom; }
    void SetFrameFlags(uint32_t bits) { m_flags |= bits; }
    void ClearFrameFlags(uint32_t bits) { m_flags &= ~bits; }
    uint32_t GetFrameFlags() const { return m_flags; }

    // ---- the page's own control bars by id (4096: the right-side panel)
    std::map<uint16_t, CControlBar*>& ControlBars() override { return m_controlBars; }
    CKxSplitterWnd* GetSplitter() const override { return m_pSplitter; }

    // Opens the technical page (the default template) with the page item of
    // the cut page (this frame's current one when null); its cut page, or
    // null when no other page opened.
    CWnd* OpenTechPageForStock(CWnd* cutPage);
    // The cut page (this frame's current view when null) takes its own
    // display kind again and the page focus; 0 for a window that is no cut page.
    int SwitchCutPageKind(CWnd* window);

    // The information user-grade prompt; mode 1 honours the setting that suppresses it.
    int ShowUserGradePrompt(int mode);

    // The login start, once per process, after the start page opened.
    void StartLogin();
    // Fills the ranking placeholder of a menu (its update record) with the
    // user rankings; the report table's builder answers.
    int FillRankingMenu(CCmdUI* placeholder);

    // ---- information and service menus (ids 28490-28691, and -76 to -71 for
    // the information-tree entries the keyboard wizard numbers open)
    void OnInfoCommand(int id);
    void OnInfoPopupCommand(UINT id);
    void OnServiceTreeCommand(UINT id);

    // The address of a key of Setting\NewUrl.ini, opened by the desktop.
    void OpenNewUrlLink(const std::string& key);

    // ---- update check, start page and settings
    int CheckForUpdate(const UpdateCheckRequest& request);
    CKxChildFrame* OpenStartPage();
    void OnFinanceCommand(UINT id);
    void OnUpdateFinanceCommand(CCmdUI* pCmdUI);

    // ---- data jobs ("QUOR_DOWNLOADDATA_MSG")
    LRESULT OnDownloadDataMsg(WPARAM wParam, LPARAM lParam);
    void StartDataJob(DataJobRecord* job);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnClose() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    LRESULT OnRunMessageLoop(WPARAM, LPARAM);
    LRESULT ReturnZero(WPARAM, LPARAM) { return 0; }
    LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam) { return OnCommData(wParam, lParam); }
    LRESULT OnInitDataMessage(WPARAM wParam, LPARAM lParam) { return OnInitData(wParam, lParam); }
    LRESULT OnWindowDataExchangeMessage(WPARAM wParam, LPARAM lParam) { return OnWindowDataExchange(wParam, lParam); }
    LRESULT OnDownloadKxMessageMessage(WPARAM wParam, LPARAM lParam) { return OnDownloadKxMessage(wParam, lParam); }
    LRESULT OnCompileDataMessage(WPARAM wParam, LPARAM lParam) { return OnCompileData(wParam, lParam); }
    LRESULT OnCompileUpdateDataMessage(WPARAM wParam, LPARAM lParam) { return OnCompileUpdateData(wParam, lParam); }
    LRESULT OnCompileDragDataMessage(WPARAM wParam, LPARAM lParam) { return OnCompileDragData(wParam, lParam); }
    LRESULT OnGetQuorMainMessage(WPARAM wParam, LPARAM lParam) { return OnGetQuorMain(wParam, lParam); }
    LRESULT OnAllMenuMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInfoDataRequest(WPARAM wParam, LPARAM lParam);
    void OnPrintPreviewCommand() { PrintPreview(); }
    void OnPrintCommand() { Print(); }
    void OnUpdatePrintCommands(CCmdUI* pCmdUI);
    void OnConnectServerCommand() { ConnectServer(); }
    void OnDisconnectServerCommand() { DisconnectServer(); }
    void OnLoginCommandMessage() { OnLoginCommand(); }

    // The command ranges whose handlers belong to the page-command code:
    // each range keeps its entry and reaches its handler through these.
    void OnMainCommand(UINT id);
    bool RunMainTableRow(UINT id, CWnd* page);
    void RunRangeRow(UINT id, CWnd* page);
    void ForwardCommand(CWnd* page, UINT id);
    void OnForumCommand();
    void OnOnlineHelpCommand();
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnUpdateMainCommand(CCmdUI* pCmdUI);
    void OnAnalysisCommand(UINT id);
    void OnUpdateMenuRanges(CCmdUI* pCmdUI);
    void OnWindowStyleOrUnitCommand(UINT id);
    void OnPageStyleCommand(UINT id);
    // The commands of a page's own menu and their states go to the page.
    void OnOwnPageCommand(UINT id);
    void OnUpdateOwnPageCommand(CCmdUI* pCmdUI);
    void OnPageTypeCommand(UINT id);
    void OnUpdatePageTypeCommand(CCmdUI* pCmdUI);
    void OnIndexTrendCommand(UINT id);
    void OnInformationCommand(UINT id) { OnInfoCommand(int(id)); }
    void RunInfoPageCommand(UINT command);
    void ShowCompanyDataMenu();
    void OnUpdateInfoMenus(CCmdUI* pCmdUI);
    void OnUpdateServiceMenus(CCmdUI* pCmdUI);
    void OnBlockMenuCommand(UINT) {}
    void OnUpdateBlockMenu(CCmdUI* pCmdUI);
    void OnHelpCommand(UINT id);
    void OnPageCommand(UINT id);
    void SaveActivePage();
    void SaveActivePageAs();
    void OpenHelpFile();
    void ToggleContextHelp();
    void OnUpdateWebHelp(CCmdUI* pCmdUI);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OpenDroppedSecurity(DragDataRecord* record);
    void OpenAnalysisPeriod(const DragDataRecord* record);
    int OpenTypedSecurity(DragDataRecord* record);
    void OnIgnoredCommand(UINT) {}
    void OnLeaveItemEnabled(CCmdUI*) {}
    DECLARE_MESSAGE_MAP()

    // The page's data answers go to its views and the receivers of "QUOR Comm Data".
    void DispatchQuoteAnswer(WPARAM wParam, CommNotify* notify);
    void BroadcastAnswer(WPARAM wParam, CommNotify* notify, bool fromQuoteConnection);
    void HandleLoginAnswer(CommNotify* notify);
    void HandleLoginRefused(CommNotify* notify);

    // Sub-commands of "QUOR_GET_QUORMAIN" (QuorMainRequests.cpp).
    void BindFormulaLibrary();
    // The full data refresh (k 2), or the page's part of it (k 102).
    void RefreshAllData(bool full);
    void SwitchServer(const ServerSwitchRecord& record);
    void PromptAutoUpdate(const QuorTextRecord* record);

    HWND m_mainView;
    std::vector<HWND> m_viewList;
    HWND m_preferredView;
    HWND m_clientView;
    CMD5 m_md5;
    CKxSplitterWnd* m_pSplitter = nullptr;
    int32_t m_splitSetting = 0;
    int32_t m_rightPanelMode = -1;
    int32_t m_pageType = -1;
    int32_t m_reserved2 = 1;  // cleared by the home and information-tree pages
    HWND m_focusView;
    PageInfo m_pageInfo;
    int32_t m_pageTypeCopy = 0;
    int32_t m_secondPageType = -1;
    int32_t m_pageMenuId = 0;
    int32_t m_contextMenuId = 0;
    std::map<uint16_t, CControlBar*> m_controlBars;
    UINT m_lastRangeCommand = 0;
    StockCodeInfo* m_currentStock = nullptr;
    std::unique_ptr<CCutPageBox> m_dataBox;
    CToolBarEx m_smallToolBar;  // the page's own small bar, customisable as the main ones
    uint32_t m_flags = 0;
};

// The shell's page frame behind the interface: every page frame is one.
inline CKxChildFrame* KxFrame(CPageFrame* frame) { return static_cast<CKxChildFrame*>(frame); }
inline CKxChildFrame* ActiveKxFrame(CWnd* frame) { return KxFrame(GetActiveChildFrame(frame)); }
// Every live page frame, oldest first; a copy, so a frame may close meanwhile.
inline std::vector<CKxChildFrame*> AllKxFrames()
{
    std::vector<CKxChildFrame*> frames;
    for (CPageFrame* frame : AllChildFrames())
        frames.push_back(KxFrame(frame));
    return frames;
}

// Whether a page may close: the main window closes or closes all, or more than one page is open.
bool CanClosePage();

// The main window's work area: its window rectangle less its frame, the
// status bar and the left-hand tree bar when they show.
void GetMainWorkRect(RECT* out);
// The status bar of the main frame (made when missing), which hosts the
// scrolling ticker; 0 without a main frame.
int CreateTabBarTicker(CWnd* mainFrame);
