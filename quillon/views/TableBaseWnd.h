// The report-table window a page view places in its area: a strip of
// market tabs, one report grid that shows what the current tab selects,
// two skinned scroll bars and a splitter between the strip and the
// horizontal bar; an HTML view takes the grid's place for web tabs or
// shares the window with it for the HTML quote page. Tab sets come from
// Setting\ReportTabUsr.ini and Setting\ReportTab.ini.
#pragma once

#include "QuorCoolTab.h"
#include "TableTabItem.h"

#include <SkinScrollBar.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/Window.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CKxGridTable;
struct TableStateInfo;
class StockCodeInfo;

// Tab types of ReportTab.ini lines.
enum TableTabType : int32_t {
    kTableTabSubMenu = 0x100,
    kTableTabWebPage = 0x400,
    kTableTabWebOnly = 0x800,
    kTableTabLink = 0x40000000,
    kTableSpareTab = 49,
};

// Page kinds the report window makes a grid for.
inline constexpr int32_t kPageReport = 0x82;
inline constexpr int32_t kPageRanking = 0x84;
inline constexpr int32_t kPageRanking2 = 0x85;
inline constexpr int32_t kPageBlockReport = 0x110;

// Control ids and the window's constants.
inline constexpr UINT kTableHScrollId = 257;
inline constexpr UINT kTableVScrollId = 258;
inline constexpr UINT kTableHtmlViewId = 10163;
inline constexpr int kTableSplitterWidth = 5;
inline constexpr int kTableHScrollWidth = 120;
inline constexpr DWORD kTableGridStyle = 0x50810000;
inline constexpr char kTableLoadHint[] = "鼠标单击加载报价...";

// The window's HTML view: made on demand by the HTML issue's view class;
// here only what the window asks of it.
class CTableHtmlPane {
public:
    virtual ~CTableHtmlPane() = default;
    virtual CWnd* Window() = 0;
};

class CTableBaseWnd : public CWnd {
    DECLARE_DYNCREATE(CTableBaseWnd)
public:
    CTableBaseWnd();
    ~CTableBaseWnd() override;

    BOOL Create(PageItem* item, const RECT* rect, CWnd* parentView, UINT id);
    void RecalcLayout();
    CKxGridTable* GetGrid() const { return m_pGrid; }
    const PageItem* GetBlockKey() const;
    void AttachGrid(int bar, CKxGridTable* grid);
    void DeleteGrids(BOOL alsoGrid);
    TableTabItem* GetCurrentTabItem();
    int GetRequestStocks(std::vector<StockCodeInfo*>& out, int mode);
    int ActivateTabItem(TableTabItem* item, BOOL byUser);
    void RemoveSelectedFromTabBlock();
    // Makes the owning page view the page frame's active view.
    void ActivateOwnerView();

    // ---- virtual operations
    virtual void OnActiveTabChanged(WPARAM wParam, CoolTabNotice* notice);
    virtual void OnTabRightButtonUp(int index, CoolTabNotice* notice);
    virtual void SetParentView(CWnd* view);
    virtual uint32_t ApplyStyleFlags(int a, int b);
    virtual LRESULT OnCommDataTable(WPARAM wParam, LPARAM lParam);
    virtual void RequestData(int first, int last, const char* text, int flags);
    virtual StockCodeInfo* GetFocusStock();
    virtual void ExportAsText();
    virtual BOOL IsGridValid(CWnd* wnd = nullptr) const;
    virtual int ExportToFile(const std::string& path, int mode);
    virtual CKxGridTable* CreateTableForTab(const std::string& title, PageItem* item, TableTabItem* tabItem, int id,
                                            int a, int b, const std::string& text);
    virtual std::string GetPageItemTitle(const PageItem* item, std::string* marketName, int flags);
    virtual int ShowPageItem(PageItem* item, TableTabItem* preferTab, BOOL allowReload);
    virtual void SaveTabsToPage(int) {}
    virtual void SerializeTable(CArchive& ar);
    virtual BOOL IsParentLinkedView() const;
    virtual TableTabItem* FindOrAddTab(const std::string& name, const PageItem* item, int* index,
                                       TableTabItem* match);
    virtual TableTabItem* FindTabForPageItem(const PageItem* item, int* index, const std::string& name);
    virtual int LoadTabs(PageItem* item, int mode, const std::string& section);
    virtual std::string GetTitle();
    virtual int OnTableCommand(UINT id);
    virtual int ShowDetailItem(PageItem*, int, int, int, BOOL) { return 0; }
    virtual void OnTabShown(const PageItem*, int) {}
    virtual void RenameTab(const PageItem* item, int index = -1);

    // Parses one line of a tab set; the item made (owned by the window or
    // the parent), or null.
    TableTabItem* ParseTabLine(const std::string& key, const std::string& value, TableTabItem* parent);
    void Serialize(CArchive& ar) override;

    // ---- web tabs and the HTML quote page
    bool UseHtmlQuote() const;
    void ShowWebTab(TableTabItem* item, BOOL on);

    CQuorCoolTab& GetTabStrip() { return m_TabStrip; }
    const std::vector<std::unique_ptr<TableTabItem>>& GetTabItems() const { return m_TabItems; }
    const std::vector<std::string>& GetTabLines() const { return m_TabLines; }
    const TableTabItem& GetSpareTab() const { return m_SpareTab; }
    CRect GetSplitterRect() const { return m_rcSplitter; }
    int GetHScrollWidth() const { return m_nHScrollWidth; }
    CScrollBar& GetHScroll() { return m_HScroll; }
    CScrollBar& GetVScroll() { return m_VScroll; }
    CWnd* GetHtmlWindow() const { return m_pHtmlView ? m_pHtmlView->Window() : nullptr; }
    BOOL IsWebTabActive() const { return m_bWebTabActive; }
    void SetStripOptions(uint32_t options) { m_nStripOptions = options; }
    void SetShowTabs(BOOL show) { m_bShowTabs = show ? 1 : 0; }
    // Moves the splitter as a drag from one x to another does.
    void DragSplitter(int fromX, int toX);

    // ---- helpers of the same source file
    static CWnd* GetParentCutPage(CWnd* wnd);
    static CWnd* GetParentChildFrame(CWnd* wnd);
    std::string GetTabSectionName(const PageItem* item) const;
    const std::string& GetChosenSection() const { return m_strSection; }
    static void FillForeignFuturesMarkets(PageItem* item);
    static void ClearMarketListUnlessForeignFutures(PageItem* item);

    // Makes the report grid of a report tab; by default the report grid
    // class by name, else the report table it derives from.
    static CKxGridTable* (*s_makeReportGrid)();
    // Makes the HTML pane of a page; installed by the HTML views.
    static std::unique_ptr<CTableHtmlPane> (*s_makeHtmlPane)(CWnd* parent, const std::string& page);

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnDestroy() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnTabActiveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabRButtonMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam) { return OnCommDataTable(wParam, lParam); }
    DECLARE_MESSAGE_MAP()

    void LayoutChildren(int cx, int cy);
    void ApplyTabToGrid(TableTabItem* item);
    CKxGridTable* ConfigureGrid(CKxGridTable* grid, const std::string& title, PageItem* item,
                                TableTabItem* tabItem);
    // A grid of a runtime class made as this window's child; null when the
    // class is unknown or the window cannot be made.
    CKxGridTable* MakeGrid(const char* className, int id);
    void OpenTabManager();
    void ForwardScroll(UINT message, UINT code, UINT pos, CScrollBar* bar);
    void ReadTabSection(const std::string& section, TableTabItem* parent, bool keepLines,
                        TableTabItem** firstTab);

    CKxGridTable* m_pGrid = nullptr;
    CWnd* m_pOwnerView = nullptr;
    std::vector<std::string> m_TabLines;
    std::unique_ptr<CTableHtmlPane> m_pHtmlView;
    CQuorCoolTab m_TabStrip;
    uint8_t m_bShowTabs = 1;
    uint8_t m_bTabsOnTop = 0;
    uint8_t m_bWebTabActive = 0;
    std::vector<std::unique_ptr<TableTabItem>> m_TabItems;
    CSkinScrollBar m_HScroll;
    CSkinScrollBar m_VScroll;
    CBitmap m_hScrollSkin;
    uint32_t m_nStripOptions = 0;
    TableTabItem m_SpareTab;
    CRect m_rcSplitter;
    CPoint m_ptDrag;
    uint32_t m_bDragging = 0;
    int32_t m_nHScrollWidth = kTableHScrollWidth;
    std::map<uint16_t, TableTabItem*> m_TabByMarketClass;
    // The tab-set section chosen by name (the column style); empty: by market class.
    std::string m_strSection;
};

// The grid's parameters of every tab: the defaults with the set's name.
TableStateInfo DefaultTableState(const PageItem& item, const std::string& columnSet);

// The grid's hooks that the table windows answer: the linked table, the
// host page view and the skinned scroll bars.
void InstallTableWindowGridHooks();
