// The main window's strip of window tabs: one tab per open page frame, named
// after its page; choosing a tab brings that page forward. Once a page frame
// is activated a timer keeps the tabs in step with the open pages, except
// while a page is being made or switched.
#pragma once

#include <kxplat/ControlBar.h>
#include <kxplat/TabCtrl.h>

#include <string>
#include <vector>

class CKxChildFrame;
class CMDIFrameWnd;

class CTabManagerWnd : public CControlBar {
public:
    static constexpr UINT kBarId = 0xE810;
    static constexpr UINT kRefreshTimerId = 1;
    static constexpr UINT kRefreshMs = 1000;

    // The main window's strip; null when it is not shown.
    static CTabManagerWnd* Current();
    // Destroys the main window's strip and makes it again when the settings
    // show it: "页面管理是否显示" of "Tab设置" and the page style's tab switch.
    static void Rebuild(CMDIFrameWnd* main);

    // A tab for the frame, unless it has one; it becomes the chosen tab.
    void AddPageTab(const std::string& title, CKxChildFrame* frame);
    // Starts the refresh timer unless it runs already.
    void StartRefresh();
    // Set around page creation and switching: the timer leaves the tabs alone.
    void SuspendRefresh(bool suspended) { m_refreshSuspended = suspended; }
    // The tabs become the open page frames, in their order, the active one chosen.
    void RefreshTabs();

    int TabCount() const { return static_cast<int>(m_frames.size()); }
    CKxChildFrame* TabFrame(int tab) const { return m_frames.at(size_t(tab)); }
    std::string TabTitle(int tab) const;
    CTabCtrl& Tabs() { return m_tabs; }

protected:
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void PostNcDestroy() override;
    afx_msg void OnTabSelChange(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT kTabsId = 1;

    CTabManagerWnd() = default;
    void SetTab(int tab, const std::string& title, CKxChildFrame* frame);
    void ChooseActiveFrame();

    CTabCtrl m_tabs;
    std::vector<CKxChildFrame*> m_frames;  // the page frame of each tab
    bool m_refreshSuspended = false;
    bool m_refreshRunning = false;
};

// The table windows' guard around page creation and switching.
void SuspendWindowTabs(bool suspended);
