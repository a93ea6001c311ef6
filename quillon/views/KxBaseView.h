// The scroll view under every page view: it hosts the page's chart objects
// through the chart-page interface, routes keys, mouse gestures and data
// notifications to them in a fixed order and paints them double-buffered.
// Subclasses decide what the page shows.
#pragma once

#include <KxView.h>

#include <kxplat/ScrollView.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCutPageBox;
class CKxDrawObj;
class CKxGridCtrl;
class CKxMinuteFigure;
class CKxPropertySheetBase;
class CMenu;
class CPrintInfo;
class CQuorPrintWnd;
class CViewBar;
struct HistoryRecord;
class CWnd;

// "第 1 页,共 1 页": the footer text of a printed page.

// How much smaller than the paper's resolution a page is drawn for the
// printer, by the desktop's width.
double PrinterScaleFactor(int desktopWidth);

// Gestures of the left button.
enum ViewSelectMode : int32_t {
    kSelectNone = 0,
    kSelectNet = 1,
    kSelectMove = 2,
    kSelectSize = 3,
};

// The handle by which an object announces a drag of its own.
inline constexpr int32_t kObjectOwnDrag = -32000;

// View flags the base view reads besides the framework's.
enum BaseViewFlag : uint32_t {
    kViewTabStripTop = 0x8,
    kViewTabStripRoom = 0x10,
    kViewToolBarTop = 0x20,
    kViewTitleRoom = 0x100,
    kViewOwnDragOn = 0x100000,
    kViewOwnDragClip = 0x200000,
};

// A menu shown as a docking-kit popup at a screen point, owned by a page
// frame so that its commands take the frame's command routing.
struct KitPopupRecord {
    CWnd* owner = nullptr;
    CMenu* menu = nullptr;
    int x = 0;
    int y = 0;
    UINT flags = 0;
};
inline constexpr UINT kKitPopupFlags = 0x801;

// Where the page views reach the page frames and the messages they show;
// the shell's services by default, replaced in tests.
struct ViewHostHooks {
    std::function<CWnd*()> activeChildFrame;
    // The frame's current cut page, and making it the frame's active view.
    std::function<CWnd*(CWnd* frame)> currentCutPage;
    std::function<void(CWnd* frame, CWnd* view)> activateView;
    std::function<int(const char* text)> messageBox;
    // Whether a notice comes from the information connection.
    std::function<bool(uint32_t handle)> isInformationConnection;
    // The page frame's data box (made on demand), or null.
    std::function<CCutPageBox*(CWnd* frame)> framePageBox;
    // The page registry's list under a key in the active page's section.
    std::function<int(const std::string& key, std::vector<std::string>& out)> pageList;
    // Whether the page registry holds a page file of the name.
    std::function<bool(const std::string& name)> pageFileRegistered;
    // The report-table window of a table page: its requests, the packets of
    // a combined request and re-applying its style.
    std::function<void(CWnd* table)> tableRequestData;
    std::function<PacketBuffer(CWnd* table, int serial, int16_t* length, int type, LPARAM extra,
                               PacketArray* packets, LengthArray* lengths)>
        tableBuildRequest;
    std::function<void(CWnd* table)> tableApplyStyle;
    // Shows a kit popup; the owner when it was shown, else null.
    std::function<CWnd*(const KitPopupRecord& record)> trackKitPopupMenu;
    // Runs a modal property sheet; its end code.
    std::function<INT_PTR(CKxPropertySheetBase& sheet)> runPropertySheet;
    // Tells the page frame's right-side bar the panel type and security;
    // false when the frame has no such bar.
    std::function<bool(CWnd* frame, int panelType, const StockCodeInfo* stock)> rightBarPanelNotice;
    // Shows (1, 2) or hides (0) the page frame's right panel for a type.
    std::function<void(CWnd* frame, int show, int panelType)> showRightPanel;
    // Shows the record's security and day in the history window, made on demand.
    std::function<void(const HistoryRecord& record)> showHistory;
};
ViewHostHooks& GetViewHostHooks();

// A bar placed around the chart area: a tool bar or a tab strip.
class CViewBar {
public:
    virtual ~CViewBar() = default;
    virtual CWnd* Window() = 0;
    virtual int GetBarSize() = 0;
    virtual int GetItemCount() { return 0; }
    // The linked second strip shown above this one, or null.
    virtual CViewBar* LinkedStrip() { return nullptr; }
};

class CKxBaseView : public CScrollView, public CKxView {
    DECLARE_DYNCREATE(CKxBaseView)
public:
    CKxBaseView();
    ~CKxBaseView() override;

    // ---- virtual operations of the page views
    virtual void DrawPlaceholder(CDC* dc) { (void)dc; }
    virtual void DrawFrameRect(CDC* dc, CRect area) { (void)dc, (void)area; }
    virtual void DrawCaption(CDC* dc, CRect area) { (void)dc, (void)area; }
    virtual int OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL UpdateToolCursor(UINT nFlags, int x, int y);
    virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    virtual int HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL RedrawObjectsNow();
    virtual CViewBar* GetToolBar() { return nullptr; }
    virtual CViewBar* GetCoolTab() { return m_pCoolTab.get(); }
    // With flag 0x10 shows the bar (the view's tab strip, made on demand,
    // when none is given) and keeps room for it, else hides it; the bar,
    // or null when there is none.
    CViewBar* ShowToolBar(uint32_t flags, CViewBar* bar);
    virtual void AdjustClientForBars(CRect* rect);
    virtual void LayoutBars(int* top, CRect* rect);
    virtual CKxBaseView* GetCutPage() { return nullptr; }
    virtual int HandleDragData(int kind, void* data) { (void)kind, (void)data; return 0; }
    // The focus to the child that takes the page's keys: a report's grid.
    virtual void FocusMainChild() {}

    // ---- printing, preview and picture export (KxBaseViewPrint.cpp)
    virtual LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam);
    virtual void OnFilePrintPreview();
    virtual void PrintPageHeader(CDC* pDC, CPrintInfo* pInfo, CRect band);
    virtual void PrintPageFooter(CDC* pDC, CPrintInfo* pInfo, CRect band);
    virtual int GetPrintTopMargin();
    virtual std::string GetPageTitle();
    virtual std::string GetAppTitle();
    virtual BOOL ExportPicture(const std::string& file, CWnd* window, int value)
    {
        return WriteViewBitmap(file, window, value);
    }
    // FALSE when the picture cannot be made or the file cannot be written.
    virtual BOOL WriteViewBitmap(const std::string& file, CWnd* window, int value);
    // The grid that prints instead of the chart objects: a table page's
    // active grid; none on a chart page.
    virtual CKxGridCtrl* GetPrintGrid() { return nullptr; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    CQuorPrintWnd* GetPreviewFrame() const { return m_pPreviewFrame; }

    // ---- the chart-page interface's window side
    void LPtoDP(POINT* point) override;
    void DPtoLP(POINT* point) override;
    void LPtoDPRect(RECT* rect) override;
    void DPtoLPRect(RECT* rect) override;
    void GetClientArea(RECT* out) override;
    void SetScrollSizes(int cx, int cy, int apply) override;
    void RedrawObject(CKxBase* object) override;
    void RemoveAllObjects() override;
    // An object the view lets go leaves the selection too: the page may
    // delete it while the view still routes keys and mouse moves.
    void UnregisterObject(CKxBase* object) override;
    HWND GetSafeHwnd() override { return CWnd::GetSafeHwnd(); }
    // FALSE without an owner or a menu; a request from another window opens
    // at the cursor instead of the point given.
    virtual BOOL TrackContextMenu(CWnd* from, int x, int y, CMenu* menu, CWnd* owner);
    // The first popup of a menu resource at the point, for the active page frame.
    int TrackContextMenu(UINT menuId, int x, int y) override;
    int TrackPreparedMenu(CMenu* menu, int x, int y) override;
    // The "属性" sheet (KxBaseViewSheet.cpp); nothing is written back unless
    // it ends with OK. Answers 0.
    int ShowPropertySheet(CKxBase* object, const PropertySheetArg* const* args) override;
    CWnd* GetWnd() override { return this; }
    void RecalcLayout();

    // ---- selection
    void Select(CKxBase* object, BOOL add);
    void SelectWithinRect(CRect band, BOOL add);
    CKxBase* ObjectAt(CPoint logical);
    BOOL IsSelected(const CKxBase* object) const;
    const std::vector<CKxBase*>& GetSelection() const { return m_selection; }
    void DrawObjects(CDC* dc, const CRect* area);
    void GetContentRect(CRect* out);

    int GetSelectMode() const { return m_nSelectMode; }
    int GetDragHandle() const { return m_nDragHandle; }
    UINT GetLastMouseMessage() const { return m_lastMouseMessage; }

    // A view's record is its page interface's.
    void Serialize(CArchive& ar) override { SerializeView(ar); }
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // ---- input (the framework's handlers, replaceable by page kinds)
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnRButtonDown(UINT, CPoint) override {}
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnNcPaint() override {}

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnToolCommand(UINT id);
    // Whether the main object is the page's region of the kind.
    bool MainObjectIsPageCut(CutKind kind) const;
    // The figure of the user lines when the main object is the page's
    // technical-analysis cut, else null.
    CKxMinuteFigure* UserLineFigure();
    // Reloads the current security's saved lines, or deletes them all and
    // saves the empty list.
    void ExchangeUserLines(bool clear);
    LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam) { return OnCommData(wParam, lParam); }
    void OnFilePrintPreviewCommand() { OnFilePrintPreview(); }
    DECLARE_MESSAGE_MAP()

    // Sends a key or character to the active page frame with the view's
    // own lParam marker.
    void SendToPageFrame(UINT message, WPARAM key);
    bool InPanState() const { return TestMainObjectFlags(0x8000) != 0; }
    CKxDrawObj* SingleSelected() const;
    void DrawRubberBand(CPoint to);
    void DragSelection(CPoint device, CPoint logical, UINT nFlags);
    void PaintInto(CDC* dc, const CRect& area);
    // The registered objects no cut or page record deletes.
    std::vector<CKxBase*> ObjectsOnlyTheViewOwns();
    void DrawForPrinter(CDC* printer, const CRect& area);

    BOOL m_bActive = FALSE;
    std::string m_strTitle;
    int32_t m_nSelectMode = kSelectNone;
    int32_t m_nDragHandle = 0;
    UINT m_nDownFlags = 0;
    CPoint m_ptDown;
    CPoint m_ptLast;
    CPoint m_ptLastLogical;
    CPoint m_ptLastMove{-1, -1};
    BOOL m_bClickArmed = TRUE;
    CQuorPrintWnd* m_pPreviewFrame = nullptr;
    int m_nCharWidth = 0;
    int m_nCharHeight = 0;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nPrinterWidth = 0;
    int m_nPrinterHeight = 0;
    std::vector<CKxBase*> m_selection;
    UINT m_lastMouseMessage = 0;
    // The view's own tab strip, made by ShowToolBar.
    std::unique_ptr<CViewBar> m_pCoolTab;
    // The last redraw of one object: the source rectangle and its result,
    // kept per view since each view clips to its own area.
    CRect m_lastRedrawSource;
    CRect m_lastRedrawResult;
    bool m_hasRedrawCache = false;
};
