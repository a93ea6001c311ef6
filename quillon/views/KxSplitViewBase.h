// The tabbed page host and the split page view: the panes of a split page
// are split views, numbered as the page's analysis units.
#pragma once

#include "ViewCutPage.h"

#include <kxplat/TabCtrl.h>

#include <memory>
#include <string>
#include <vector>

// Enlarges or shrinks one unit of a split page.
inline constexpr UINT kUnitZoomCommand = 30197;

// A content a unit of a split page can take: offered under its name and
// command id in "插入内容", made by its class name.
struct SplitPageContent {
    UINT id;
    const char* name;
    const char* viewClass;
};
// The registered contents, in menu order.
const std::vector<SplitPageContent>& SplitPageContents();
const SplitPageContent* FindSplitPageContent(UINT id);
// The "插入内容" popup of the registered contents; the menu it is appended
// to owns it.
HMENU BuildInsertContentMenu();

// A page view that hosts child views, one per tab, over a strip of tabs that
// shows while view option 16 is on.
class CKxTabManagerView : public CViewCutPage {
    DECLARE_DYNCREATE(CKxTabManagerView)
public:
    static constexpr uint32_t kTabStripOption = 16;
    static constexpr UINT kTabStripId = 30879;

    CKxTabManagerView();
    ~CKxTabManagerView() override;

    // A new child view of the class over the whole view; it becomes the
    // current tab. Null when the class makes no cut page.
    CViewCutPage* CreateChildView(CRuntimeClass* viewClass, const std::string& text, int flag, int value) override;
    // A new tab of a view of the class with the caption, made current when
    // activate is set; null when the class makes no view or it fails.
    CWnd* CreateTabView(CRuntimeClass* viewClass, const std::string& caption, BOOL activate);
    // Closes and destroys the current tab; FALSE for the last one.
    BOOL CloseCurrentTab();
    CWnd* GetCurrentTabView() const;
    CViewCutPage* GetContentView() override { return dynamic_cast<CViewCutPage*>(GetCurrentTabView()); }
    int GetCurrentTab() const { return m_current; }
    int GetTabCount() const { return int(m_tabs.size()); }
    CWnd* GetTabView(int index) const;
    const std::string& GetTabText(int index) const;
    BOOL ActivateTab(int index);
    // Brings the view's tab to the front.
    BOOL SelectViewTab(CWnd* view);
    BOOL SetViewTabText(const std::string& text, CWnd* view);

    // "总是激活最后一个窗口": new tabs always become current.
    BOOL IsActivateNewTab() const { return m_bActivateNewTab; }
    void SetActivateNewTab(BOOL on);

    // The tab manager's own page menu, tried before a derived view's; TRUE
    // when it handled the request. It has none of its own yet.
    virtual BOOL ShowTabPageMenu(CPoint screenPoint);
    // The user chose a tab on the strip; it is the current one already.
    virtual void OnTabChosen(int index) { (void)index; }

protected:
    // Places the strip at the top of the rectangle (hidden while option 16
    // is off); the height it takes.
    int LayoutTabStrip(const CRect& rect);
    // Lays the strip and the current tab out over the client area.
    virtual void LayoutTabPages();
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    afx_msg void OnTabSelChange(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct TabPage {
        CWnd* view = nullptr;
        std::string text;
    };
    int AddTab(CWnd* view, const std::string& caption, BOOL activate);
    int FindTab(const CWnd* view) const;
    void EnsureTabStrip();

    std::vector<TabPage> m_tabs;
    int m_current = -1;
    BOOL m_bActivateNewTab = FALSE;
    std::unique_ptr<CTabCtrl> m_strip;
};

class CKxSplitViewBase : public CKxTabManagerView {
    DECLARE_DYNCREATE(CKxSplitViewBase)
public:
    BOOL IsAnalysisUnit(int unit) override { return m_nUnit == unit; }
    uint16_t GetAnalysisUnit() override { return static_cast<uint16_t>(m_nUnit); }
    void SetAnalysisUnit(int unit) override { m_nUnit = unit; }
    // Whether the pane keeps its width or height when the splitter is resized.
    virtual BOOL IsWidthFixed() { return FALSE; }
    virtual BOOL IsHeightFixed() { return FALSE; }
    // Refreshes the unit after its splitter changed its layout.
    virtual void RefreshUnit() { MoveMainObject(CRect(), 0); }
    // A unit redraws when the page focus moves, so its frame follows it.
    void OnFocusChange(int) override { Invalidate(FALSE); }
    // Sends the enlarge-or-shrink command of the unit to its page frame when
    // the view lies in a page splitter; 1 when it did.
    int ToggleUnitZoom();
    // A unit command of the page frame; a content id inserts that content as
    // the unit's current view. 1 when it did.
    int OnUnitCommand(UINT id, int, int);

private:
    int m_nUnit = 0xFFFF;
};
